// SPDX-License-Identifier: GPL-3.0-or-later
#include "FileDialog.h"
#include "IFontConfig.h"
#include "KXClientBaseComboBox.h"
#include "KXClientBaseDoubleSpinBox.h"
#include "KXClientBaseSpinBox.h"

#include <QAbstractItemView>
#include <QFileDialog>
#include <QImage>
#include <QScreen>
#include <QToolButton>
#include <QtTest>

namespace {

// Width of the drawn arrow marks in the right-hand strip of a control:
// the columns holding pixels of the arrows' colour (their height would
// grow with the box alone, the two arrows of a spin box moving apart).
int arrowWidth(QWidget *control, int strip)
{
    const QImage image = control->grab().toImage();
    int top = image.width(), bottom = -1;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = std::max(0, image.width() - strip); x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // The arrows' slate grey, also where antialiasing lightens it.
            if (c.red() < 150 && qAbs(c.red() - c.green()) < 30 && c.blue() > c.red()) {
                top = std::min(top, x);
                bottom = std::max(bottom, x);
            }
        }
    }
    return bottom < 0 ? 0 : bottom - top + 1;
}

} // namespace

// The marks of the styled controls grow with the screen's factor: the
// arrows of spin and combo boxes are drawn from vector pictures (a style
// sheet never enlarges a bitmap), and the program's file dialog is scaled.
class tst_HighDpiMarks : public QObject
{
    Q_OBJECT

private slots:
    void arrowsGrow_data();
    void arrowsGrow();
    void fileDialogScaled_data();
    void fileDialogScaled();
};

void tst_HighDpiMarks::arrowsGrow_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("spin box") << "spin";
    QTest::newRow("decimal spin box") << "double";
    QTest::newRow("combo box") << "combo";
}

void tst_HighDpiMarks::arrowsGrow()
{
    QFETCH(QString, kind);
    int widths[2] = {0, 0};
    const double factors[2] = {1.0, 2.0};
    for (int i = 0; i < 2; ++i) {
        QWidget *control = nullptr;
        if (kind == QLatin1String("spin")) {
            auto *box = new KXClientBaseSpinBox;
            box->SetScale(factors[i]);
            control = box;
        } else if (kind == QLatin1String("double")) {
            auto *box = new KXClientBaseDoubleSpinBox;
            box->SetScale(factors[i]);
            control = box;
        } else {
            auto *box = new KXClientBaseComboBox;
            box->addItems({QStringLiteral("One"), QStringLiteral("Two")});
            box->SetEditable(false);
            box->SetScale(factors[i]);
            control = box;
        }
        control->show();
        QVERIFY(QTest::qWaitForWindowExposed(control));
        widths[i] = arrowWidth(control, int(24 * factors[i]));
        delete control;
    }
    QVERIFY2(widths[0] > 0, "no arrow drawn");
    // Twice the factor, about twice the mark (it was the same size).
    QVERIFY2(widths[1] >= 1.7 * widths[0], qPrintable(QStringLiteral("%1 -> %2").arg(widths[0]).arg(widths[1])));
}

void tst_HighDpiMarks::fileDialogScaled_data()
{
    QTest::addColumn<double>("factor");
    QTest::newRow("1") << 1.0;
    QTest::newRow("1.5") << 1.5;
    QTest::newRow("2") << 2.0;
}

void tst_HighDpiMarks::fileDialogScaled()
{
    QFETCH(double, factor);
    QFileDialog dialog(nullptr, QStringLiteral("Save"), QDir::tempPath());
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    FileDialog::scale(dialog, factor);
    QCOMPARE(dialog.font().pixelSize(), int(IFontConfig::GetFont().pixelSize() * factor));
    const int icon = int(FileDialog::BaseIconSize * factor);
    const QList<QAbstractItemView *> views = dialog.findChildren<QAbstractItemView *>();
    QVERIFY(!views.isEmpty());
    for (QAbstractItemView *view : views)
        QCOMPARE(view->iconSize(), QSize(icon, icon));
    for (QToolButton *button : dialog.findChildren<QToolButton *>())
        QCOMPARE(button->iconSize(), QSize(icon, icon));
    const QSize wanted(int(FileDialog::BaseWidth * factor), int(FileDialog::BaseHeight * factor));
    const QSize room = QGuiApplication::primaryScreen()->availableGeometry().size();
    QCOMPARE(dialog.size(), wanted.boundedTo(room));
    // Its texts are the kit's font at the factor, whatever Qt would pick.
    for (QWidget *child : dialog.findChildren<QWidget *>()) {
        if (child->isVisibleTo(&dialog) && !child->testAttribute(Qt::WA_SetFont))
            QCOMPARE(child->font().pixelSize(), dialog.font().pixelSize());
    }
}

QTEST_MAIN(tst_HighDpiMarks)
#include "tst_highdpimarks.moc"
