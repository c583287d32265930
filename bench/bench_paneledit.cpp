// SPDX-License-Identifier: GPL-3.0-or-later
#include "KXClientMsgPopup.h"
#include "LanguageTable.h"
#include "Widget.h"
#include "VisiblePanel.h"
#include "painterWidget.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QtTest>

// One panel edit as the user makes it, end to end: the spin box changes, the
// panel builds the record and hands it to the diagram, and the diagram
// repaints, which runs the geometry, fills the result labels and draws.
class bench_PanelEdit : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void focalLengthEdit_data();
    void focalLengthEdit();

private:
    Widget *m_window = nullptr;
};

void bench_PanelEdit::initTestCase()
{
    LanguageTable::load(QStringLiteral(CAMSITE_SOURCE_DIR "/language/ENU.xml"));
    QVERIFY(LanguageTable::count() > 0);
    m_window = new Widget;
    m_window->resize(1280, 720);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
    m_window->SetScale(1.0);
}

void bench_PanelEdit::cleanupTestCase()
{
    KXClientMsgPopup::Instance()->ClosePopup();
    delete m_window;
}

void bench_PanelEdit::focalLengthEdit_data()
{
    QTest::addColumn<int>("modelIndex");
    QTest::newRow("face capture") << 0;
    QTest::newRow("plate capture") << 1;
    QTest::newRow("general camera") << 2;
}

void bench_PanelEdit::focalLengthEdit()
{
    QFETCH(int, modelIndex);
    m_window->findChild<QComboBox *>(QStringLiteral("m_comboModel"))->setCurrentIndex(modelIndex);
    auto *focal = m_window->findChild<QDoubleSpinBox *>(QStringLiteral("m_dSpinBoxFocalLength"));
    auto *diagram = m_window->findChild<painterWidget *>(QStringLiteral("m_painterWidget"));
    QVERIFY(focal && diagram);
    QCoreApplication::processEvents();

    double value = 12;
    QBENCHMARK {
        value = value >= 30 ? 8 : value + 0.1;
        focal->setValue(value);
        diagram->repaint();
    }
    QCOMPARE(m_window->visiblePanel()->lastSceneParam().focalLength, focal->value());
}

QTEST_MAIN(bench_PanelEdit)
#include "bench_paneledit.moc"
