// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef PERIMETERGAPLIST_H
#define PERIMETERGAPLIST_H

#include "KXClientBaseWidget.h"
#include "PlanId.h"

class KXClientBaseComboBox;
class KXClientBaseLabel;
class KXClientBaseTableView;
class KXClientIconPushBtn;
class PerimeterGapModel;
class QHBoxLayout;
class QModelIndex;
class QSpacerItem;
class ThermalGraphicsView;

// The gaps of the plan's perimeters under the plan view: one row per
// uncovered stretch at the level chosen, following every check the plan's
// perimeter drawing runs. A click on a row centres the plan on its gap.
// The strip shows only while the plan has a perimeter.
class PerimeterGapList : public KXClientBaseWidget
{
    Q_OBJECT

public:
    explicit PerimeterGapList(ThermalGraphicsView *view, QWidget *parent = nullptr);

    PerimeterGapModel *model() const { return m_model; }
    KXClientBaseTableView *table() const { return m_table; }
    KXClientBaseComboBox *levelBox() const { return m_level; }
    KXClientIconPushBtn *placeButton() const { return m_place; }
    KXClientBaseLabel *summary() const { return m_summary; }
    // The perimeter of the row chosen last, while it is still on the plan;
    // else the first perimeter; NoPlanId with none.
    PlanId chosenPerimeter() const;

    // Whether the title stands on a line of its own above the controls.
    bool titleOnOwnLine() const;

    void retranslateUi();
    // Takes the drawing's latest check.
    void refresh();

signals:
    // The place button: the perimeter the user works on (chosenPerimeter).
    void placeRequested(quint32 perimeter);

protected:
    void resizeEvent(QResizeEvent *event) override;

private slots:
    void rowClicked(const QModelIndex &index);

private:
    void updateSummary();
    int oneLineHeaderWidth() const;
    void arrangeHeader();

    ThermalGraphicsView *m_view;
    PerimeterGapModel *m_model;
    KXClientBaseLabel *m_title;
    KXClientBaseLabel *m_levelLabel;
    KXClientBaseComboBox *m_level;
    KXClientBaseLabel *m_summary;
    KXClientBaseTableView *m_table;
    KXClientIconPushBtn *m_place;
    QHBoxLayout *m_header = nullptr;
    QHBoxLayout *m_titleRow = nullptr;
    QSpacerItem *m_titleGap = nullptr;
    PlanId m_chosen = NoPlanId;
};

#endif // PERIMETERGAPLIST_H
