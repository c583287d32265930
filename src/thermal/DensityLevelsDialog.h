// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef DENSITYLEVELSDIALOG_H
#define DENSITYLEVELSDIALOG_H

#include "DocumentDialog.h"
#include "PixelDensityTable.h"

#include <QList>
#include <QVector>

class KXClientBaseDoubleSpinBox;
class KXClientBaseLabel;
class KXClientBaseLineEdit;
class KXClientIconPushBtn;
class KXClientScrollArea;
class QGridLayout;
class QWidget;

// The form for the plan's table of pixel-density levels: a name and a
// px/m per row, rows added, removed and moved, the standard levels back at
// one click. OK with a table that does not hold (no name, a density of
// nothing, two levels alike) keeps the form open and says which rows and
// why; an accepted table is put in rising order of px/m.
//
// A row that came from a standard level keeps that role (what the plan's
// areas and perimeters count it as) whatever it is renamed or set to; its
// name follows the language until the user gives it another.
class DensityLevelsDialog : public DocumentDialog
{
    Q_OBJECT

public:
    enum Result { Cancelled = 0, Accepted = 1 };

    explicit DensityLevelsDialog(QWidget *parent = nullptr);

    void setTable(const PixelDensityTable &table);
    // The levels as the form holds them, in its order.
    QVector<PixelDensityLevel> levels() const;
    // The table of those levels, in rising order; the standard table while
    // they do not make one.
    PixelDensityTable table() const;

    // What is wrong with the form's levels, in the words shown; empty when
    // they make a table.
    QString problem() const;

    int rowCount() const { return m_rows.size(); }
    KXClientBaseLineEdit *nameEdit(int row) const;
    KXClientBaseDoubleSpinBox *densityBox(int row) const;
    KXClientBaseLabel *problemLabel() const { return m_problem; }
    KXClientIconPushBtn *addLevelButton() const { return m_add; }
    KXClientIconPushBtn *restoreButton() const { return m_restore; }

    void addLevel();
    void removeLevel(int row);
    // Moves a row by one place up (-1) or down (+1).
    void moveLevel(int row, int by);
    void restoreStandard();

    void SetScale(double scale) override;

protected:
    void done(int code) override;

private:
    struct Row
    {
        PixelDensityLevel::Standard standard = PixelDensityLevel::Custom;
        KXClientBaseLineEdit *name = nullptr;
        KXClientBaseDoubleSpinBox *density = nullptr;
        QList<KXClientIconPushBtn *> buttons; // up, down, remove
    };

    // Builds the rows anew for these levels.
    void fill(const QVector<PixelDensityLevel> &levels);
    // problem(), and the row it is in (-1 for the table as a whole).
    QString problemAt(int *row) const;
    KXClientIconPushBtn *smallButton(const QString &text, const QString &tip);
    void showProblem(const QString &text);

    KXClientBaseLabel *m_note = nullptr;
    KXClientScrollArea *m_scroll = nullptr;
    QWidget *m_table = nullptr;
    QGridLayout *m_grid = nullptr;
    QList<KXClientBaseLabel *> m_headers;
    QVector<Row> m_rows;
    KXClientBaseLabel *m_problem = nullptr;
    KXClientIconPushBtn *m_add = nullptr;
    KXClientIconPushBtn *m_restore = nullptr;
    double m_scale = 1.0;
};

#endif // DENSITYLEVELSDIALOG_H
