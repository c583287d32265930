// SPDX-License-Identifier: GPL-3.0-or-later
#include "DensityLevelsDialog.h"
#include "KXClientBaseDoubleSpinBox.h"
#include "KXClientBaseLabel.h"
#include "KXClientBaseLineEdit.h"
#include "KXClientIconPushBtn.h"
#include "KXClientToolButton.h"
#include "LanguageTable.h"
#include "PlanModel.h"
#include "ThermalGraphicsView.h"
#include "VisiblePlanTexts.h"
#include "thermalIPCinstallWidget.h"
#include "toolWidget.h"

#include <QApplication>
#include <QTimer>
#include <QUndoStack>
#include <QtTest>

class tst_DensityLevelsDialog : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void refusesWhatIsNoTable_data();
    void refusesWhatIsNoTable();
    void rowsAddedMovedRemovedRestored();
    void pageEditsTheLevelsInOneStep();
};

void tst_DensityLevelsDialog::initTestCase()
{
    LanguageTable::load(QStringLiteral(CAMSITE_SOURCE_DIR "/language/ENU.xml"));
    QVERIFY(!LanguageTable::text(VisiblePlanTexts::LevelsTitle).isEmpty());
}

void tst_DensityLevelsDialog::cleanupTestCase()
{
    LanguageTable::release();
}

void tst_DensityLevelsDialog::refusesWhatIsNoTable_data()
{
    // Row edited, its new name and density, and the complaint.
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("name");
    QTest::addColumn<double>("density");
    QTest::addColumn<QString>("said");
    QTest::newRow("no name") << 2 << "  " << 62.5 << "Level 3 needs a name.";
    QTest::newRow("nothing per metre") << 1 << "Detect" << 0.0
                                       << "Level 2: the density must be a number above 0 and at most 100,000 px/m.";
    QTest::newRow("a density twice") << 4 << "Identify" << 125.0
                                     << "Levels 4 and 5 have the same density; each level needs a density of its own.";
    QTest::newRow("a name twice") << 5 << " detect " << 1000.0
                                  << "Levels 2 and 6 have the same name; each level needs a name of its own.";
}

// OK with levels that make no table keeps the form open, names the rows
// and the reason, and changes nothing; mended, the table is taken sorted.
void tst_DensityLevelsDialog::refusesWhatIsNoTable()
{
    QFETCH(int, row);
    QFETCH(QString, name);
    QFETCH(double, density);
    QFETCH(QString, said);

    DensityLevelsDialog dialog;
    dialog.setTable(PixelDensityTable::standardTable());
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QCOMPARE(dialog.rowCount(), 6);
    dialog.nameEdit(row)->setText(name);
    dialog.densityBox(row)->setValue(density);
    static_cast<QDialog &>(dialog).done(DensityLevelsDialog::Accepted);
    QVERIFY(dialog.isVisible());
    QVERIFY(dialog.problemLabel()->isVisible());
    QCOMPARE(dialog.problemLabel()->text(), said);
    // Wrapped inside the form, not cut at its edge.
    QVERIFY(dialog.problemLabel()->geometry().right() <= dialog.problemLabel()->parentWidget()->width());

    // Typing in a row takes the complaint away; the table goes back to one
    // that holds, and then it is taken.
    QTest::keyClicks(dialog.nameEdit(row), QStringLiteral("x"));
    QVERIFY(!dialog.problemLabel()->isVisible());
    const PixelDensityLevel standard = PixelDensityTable::standardTable().at(row);
    dialog.nameEdit(row)->setText(PixelDensityTable::nameOf(standard));
    dialog.densityBox(row)->setValue(standard.pixelsPerMetre);
    static_cast<QDialog &>(dialog).done(DensityLevelsDialog::Accepted);
    QVERIFY(!dialog.isVisible());
    QVERIFY(dialog.table().isStandard());
}

void tst_DensityLevelsDialog::rowsAddedMovedRemovedRestored()
{
    DensityLevelsDialog dialog;
    dialog.setTable(PixelDensityTable::standardTable());

    // A new row comes last, denser than the rest, with a name to edit.
    dialog.addLevel();
    QCOMPARE(dialog.rowCount(), 7);
    QCOMPARE(dialog.densityBox(6)->value(), 2000.0);
    dialog.nameEdit(6)->setText(QStringLiteral("Plate"));
    dialog.densityBox(6)->setValue(300);
    // Moved to the top: the form keeps the order, the table rises.
    dialog.moveLevel(6, -1);
    dialog.moveLevel(5, -1);
    QCOMPARE(dialog.nameEdit(4)->text(), QStringLiteral("Plate"));
    dialog.moveLevel(0, -1); // nowhere to go
    QCOMPARE(dialog.nameEdit(0)->text(), QStringLiteral("Monitor"));
    // The standard "Recognise" renamed and set to the newer figure keeps
    // its role; "Monitor" removed.
    dialog.nameEdit(3)->setText(QStringLiteral("Recognise (customer)"));
    dialog.densityBox(3)->setValue(150);
    dialog.removeLevel(0);
    QCOMPARE(dialog.rowCount(), 6);
    QVERIFY(dialog.problem().isEmpty());
    const PixelDensityTable t = dialog.table();
    QCOMPARE(t.size(), 6);
    for (int i = 1; i < t.size(); ++i)
        QVERIFY(t.at(i - 1).pixelsPerMetre < t.at(i).pixelsPerMetre);
    QCOMPARE(t.at(2).standard, PixelDensityLevel::Recognise);
    QCOMPARE(t.name(2), QStringLiteral("Recognise (customer)"));
    QCOMPARE(t.at(2).pixelsPerMetre, 150.0);
    QCOMPARE(t.at(4).standard, PixelDensityLevel::Custom);
    QCOMPARE(t.name(4), QStringLiteral("Plate"));
    // Untouched standard names follow the language, as the standard's do.
    QVERIFY(t.at(0).name.isEmpty() && t.at(0).standard == PixelDensityLevel::Detect);

    // The last row cannot go; the standard comes back at one click.
    while (dialog.rowCount() > 1)
        dialog.removeLevel(0);
    dialog.removeLevel(0);
    QCOMPARE(dialog.rowCount(), 1);
    QTest::mouseClick(dialog.restoreButton(), Qt::LeftButton);
    QCOMPARE(dialog.rowCount(), 6);
    QVERIFY(dialog.table().isStandard());
}

// The tool bar's button opens the form on the plan's levels; what is
// accepted is one undoable step, and cancelling changes nothing.
void tst_DensityLevelsDialog::pageEditsTheLevelsInOneStep()
{
    thermalIPCinstallWidget page;
    QUndoStack stack;
    page.setUndoStack(&stack);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    PlanModel *plan = page.planModel();

    auto answer = [](bool accept) {
        QTimer::singleShot(0, [accept] {
            auto *dialog = qobject_cast<DensityLevelsDialog *>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            dialog->nameEdit(0)->setText(QStringLiteral("Yard"));
            dialog->densityBox(0)->setValue(10);
            dialog->addLevel();
            dialog->nameEdit(6)->setText(QStringLiteral("Plate reading"));
            dialog->densityBox(6)->setValue(400);
            static_cast<QDialog *>(dialog)->done(accept ? DensityLevelsDialog::Accepted
                                                        : DensityLevelsDialog::Cancelled);
        });
    };
    KXClientToolButton *button = page.view()->toolBar()->densityLevelsButton();
    answer(false);
    QTest::mouseClick(button, Qt::LeftButton);
    QVERIFY(plan->densityTable().isStandard());
    QCOMPARE(stack.count(), 0);

    answer(true);
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(stack.count(), 1);
    QCOMPARE(plan->densityTable().size(), 7);
    QCOMPARE(plan->densityTable().name(0), QStringLiteral("Yard"));
    QCOMPARE(plan->densityTable().at(0).pixelsPerMetre, 10.0);
    QCOMPARE(plan->densityTable().name(5), QStringLiteral("Plate reading"));
    stack.undo();
    QVERIFY(plan->densityTable().isStandard());
    stack.redo();
    QCOMPARE(plan->densityTable().size(), 7);
}

QTEST_MAIN(tst_DensityLevelsDialog)
#include "tst_densitylevelsdialog.moc"
