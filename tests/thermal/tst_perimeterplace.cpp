// SPDX-License-Identifier: GPL-3.0-or-later
#include "KXClientBaseComboBox.h"
#include "KXClientBaseDoubleSpinBox.h"
#include "KXClientIconPushBtn.h"
#include "KXClientMsgPopup.h"
#include "LanguageTable.h"
#include "PerimeterGapList.h"
#include "PerimeterGapModel.h"
#include "PerimeterOverlay.h"
#include "PerimeterPlaceDialog.h"
#include "PlanModel.h"
#include "ThermalGraphicsView.h"
#include "thermalIPCinstallWidget.h"

#include <QApplication>
#include <QUndoStack>
#include <QtTest>

#include <functional>
#include <memory>

// "Place cameras along the perimeter" as the user meets it: the button
// under the plan opens the form, the form's choices place cameras in one
// undoable step, and the user is told what is left uncovered or why
// nothing was placed.
class tst_PerimeterPlace : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void placesInOneStep();
    void nothingPlaced_data();
    void nothingPlaced();
    void cancelChangesNothing();

private:
    // Clicks the place button and, once the form is up, lets fill set it
    // and then clicks the form's button given (0: place, 1: cancel).
    void runForm(const std::function<void(PerimeterPlaceDialog *)> &fill, int button);

    std::unique_ptr<thermalIPCinstallWidget> m_page;
    QUndoStack m_stack;
    PlanId m_fence = NoPlanId;
};

void tst_PerimeterPlace::initTestCase()
{
    LanguageTable::release();
    LanguageTable::load(QStringLiteral(CAMSITE_SOURCE_DIR "/language/ENU.xml"));
}

void tst_PerimeterPlace::init()
{
    m_stack.clear();
    m_page = std::make_unique<thermalIPCinstallWidget>();
    m_page->setUndoStack(&m_stack);
    m_page->resize(1400, 900);
    m_page->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_page.get()));
    PlanModel *model = m_page->planModel();
    PlanScale scale;
    scale.metresPerPixel = 0.1;
    scale.set = true;
    model->setScale(scale);
    // A closed fence: a right-angled triangle with legs of 200 m and 100 m.
    PlanShape fence = PlanShape::makePolygon(QPolygonF({QPointF(0, 0), QPointF(2000, 0), QPointF(2000, 1000)}));
    fence.marks.perimeter = true;
    fence.marks.name = QStringLiteral("Yard fence");
    m_fence = model->addShape(fence);
    m_page->view()->perimeterOverlay()->refresh();
}

void tst_PerimeterPlace::cleanup()
{
    KXClientMsgPopup::Instance()->ClosePopup();
    m_page.reset();
}

void tst_PerimeterPlace::runForm(const std::function<void(PerimeterPlaceDialog *)> &fill, int button)
{
    bool seen = false;
    QTimer::singleShot(0, this, [&] {
        auto *dialog = qobject_cast<PerimeterPlaceDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        seen = true;
        fill(dialog);
        QTest::mouseClick(dialog->buttons().at(button), Qt::LeftButton);
    });
    QTest::mouseClick(m_page->gapList()->placeButton(), Qt::LeftButton);
    QVERIFY(seen);
}

void tst_PerimeterPlace::placesInOneStep()
{
    PerimeterGapList *list = m_page->gapList();
    QString perimeterShown;
    runForm(
        [&](PerimeterPlaceDialog *d) {
            perimeterShown = d->perimeterBox()->currentText();
            QVERIFY(d->modelBox()->count() > 1);
            d->modelBox()->setCurrentIndex(d->modelBox()->findText(QStringLiteral("256*192@3.2mm")));
            d->heightBox()->setValue(6.0);
            d->pitchBox()->setValue(10.0);
            d->levelBox()->setCurrentIndex(levelIndex(VisibilityLevel::Recognition));
            d->overlapBox()->setValue(3.0);
        },
        0);
    QCOMPARE(perimeterShown, QStringLiteral("Yard fence"));
    PlanModel *model = m_page->planModel();
    const int placed = model->cameraCount();
    QVERIFY(placed > 3);
    // One step, named for what it did.
    QCOMPARE(m_stack.count(), 1);
    QCOMPARE(m_stack.text(0), QStringLiteral("Place %1 cameras along Yard fence").arg(placed));
    const PlanCamera first = model->camera(model->cameraIds().constFirst());
    QCOMPARE(first.info.model, QStringLiteral("256*192@3.2mm"));
    QCOMPARE(first.info.installHeight, 6.0);
    QCOMPARE(first.info.pitchAngle, 10.0);
    QCOMPARE(first.info.mode, 1);
    QCOMPARE(first.info.name, QStringLiteral("Camera-1"));
    // The user is told how many, and what the proposal could not cover.
    KXClientMsgPopup *popup = KXClientMsgPopup::Instance();
    QVERIFY(popup->isVisible());
    QVERIFY2(popup->Msg().startsWith(QStringLiteral("%1 cameras placed along Yard fence.").arg(placed)),
             qPrintable(popup->Msg()));
    // The gap list now shows the level placed for, and it follows the plan.
    QCOMPARE(list->levelBox()->currentIndex(), levelIndex(VisibilityLevel::Recognition));
    const bool allCovered = popup->Msg().contains(QStringLiteral("Every stretch reaches the level"));
    QTRY_COMPARE(list->model()->rowCount() == 0, allCovered);
    // Undone in one: no camera is left, the fence is open again.
    m_stack.undo();
    QCOMPARE(model->cameraCount(), 0);
    QTRY_COMPARE(list->model()->rowCount(), 0);
    m_stack.redo();
    QCOMPARE(model->cameraCount(), placed);
}

void tst_PerimeterPlace::nothingPlaced_data()
{
    QTest::addColumn<double>("height");
    QTest::addColumn<double>("pitch");
    QTest::addColumn<int>("level");
    QTest::addColumn<double>("overlap");
    QTest::addColumn<int>("message");
    // Steep and high: the blind zone reaches past where a person is still
    // identified.
    QTest::newRow("level not reached") << 60.0 << 45.0 << levelIndex(VisibilityLevel::Identification) << 2.0 << 588;
    // Neighbours overlapping by more than one camera reaches.
    QTest::newRow("overlap too long") << 6.0 << 10.0 << levelIndex(VisibilityLevel::Identification) << 50.0 << 589;
}

void tst_PerimeterPlace::nothingPlaced()
{
    QFETCH(double, height);
    QFETCH(double, pitch);
    QFETCH(int, level);
    QFETCH(double, overlap);
    QFETCH(int, message);
    runForm(
        [&](PerimeterPlaceDialog *d) {
            d->modelBox()->setCurrentIndex(d->modelBox()->findText(QStringLiteral("256*192@3.2mm")));
            d->heightBox()->setValue(height);
            d->pitchBox()->setValue(pitch);
            d->levelBox()->setCurrentIndex(level);
            d->overlapBox()->setValue(overlap);
        },
        0);
    QCOMPARE(m_page->planModel()->cameraCount(), 0);
    QCOMPARE(m_stack.count(), 0);
    KXClientMsgPopup *popup = KXClientMsgPopup::Instance();
    QVERIFY(popup->isVisible());
    QCOMPARE(popup->Msg(), LanguageTable::text(message));
}

void tst_PerimeterPlace::cancelChangesNothing()
{
    runForm([](PerimeterPlaceDialog *d) { d->overlapBox()->setValue(5.0); }, 1);
    QCOMPARE(m_page->planModel()->cameraCount(), 0);
    QCOMPARE(m_stack.count(), 0);
    QVERIFY(!KXClientMsgPopup::Instance()->isVisible());
}

QTEST_MAIN(tst_PerimeterPlace)
#include "tst_perimeterplace.moc"
