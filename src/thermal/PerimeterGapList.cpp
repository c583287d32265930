// SPDX-License-Identifier: GPL-3.0-or-later
#include "PerimeterGapList.h"

#include "CoverageTexts.h"
#include "IColorConfig.h"
#include "IFontConfig.h"
#include "KXClientBaseComboBox.h"
#include "KXClientBaseLabel.h"
#include "KXClientBaseTableView.h"
#include "KXClientIconPushBtn.h"
#include "LanguageTable.h"
#include "PerimeterGapModel.h"
#include "PerimeterOverlay.h"
#include "PerimeterTexts.h"
#include "ThermalGraphicsView.h"
#include "adaptiveDpiServer.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QResizeEvent>
#include <QSignalBlocker>
#include <QSpacerItem>
#include <QVBoxLayout>

// Shows the perimeter check of the view's overlay as a table with a level box, a summary and a
// place button. A finished check or a new level leads to refresh(), which feeds the model, sets
// the strip's visibility and updates the summary. Changes of text or width end in arrangeHeader(),
// which moves the title between two rows. A clicked row is remembered as the chosen perimeter,
// which the place button then asks for.
PerimeterGapList::PerimeterGapList(ThermalGraphicsView *view, QWidget *parent)
    : KXClientBaseWidget(parent)
    , m_view(view)
    , m_model(new PerimeterGapModel(this))
{
    setObjectName(QStringLiteral("perimeterGapList"));
    SetBackgroundColor(Qt::white);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 6, 8, 6);
    layout->setSpacing(4);

    auto *header = new QHBoxLayout;
    header->setSpacing(8);
    m_title = new KXClientBaseLabel(this);
    QFont titleFont = IFontConfig::GetFont();
    titleFont.setBold(true);
    m_title->SetFont(titleFont);
    m_title->SetFontPixelSize(14);
    m_levelLabel = new KXClientBaseLabel(this);
    m_level = new KXClientBaseComboBox(this);
    m_level->SetBaseWidth(170);
    m_level->SetBaseHeight(25);
    // The entries start without words; retranslateUi() fills them in, so a change of language
    // keeps the entries and the selection.
    for (int i = 0; i < VisibilityLevelCount; ++i)
        m_level->addItem(QString(), i);
    // Set before the signal is connected, so this first choice does not call refresh() on a
    // half-built strip.
    m_level->setCurrentIndex(levelIndex(VisibilityLevel::Detection));
    m_summary = new KXClientBaseLabel(this);
    m_summary->SetTextColor(QColor(IColorConfig::GetColor(6)));
    m_place = new KXClientIconPushBtn(this);
    m_place->SetBaseHeight(25);
    const QColor accent(1, 185, 209);
    const QColor accentDark(1, 170, 193);
    m_place->SetBackgroundColors(accent, accentDark, accentDark, accentDark);
    m_place->SetTextColors(Qt::white, Qt::white, Qt::white, QColor(IColorConfig::GetColor(6)));
    // The title stands before the controls while the strip is wide enough
    // for both, and on a line of its own above them when it is not (a narrow
    // window, a large screen factor, a language of long words).
    m_titleRow = new QHBoxLayout;
    m_titleRow->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(m_titleRow);
    header->addWidget(m_title);
    m_titleGap = new QSpacerItem(12, 0, QSizePolicy::Fixed, QSizePolicy::Minimum);
    header->addSpacerItem(m_titleGap);
    header->addWidget(m_levelLabel);
    header->addWidget(m_level);
    header->addWidget(m_summary, 1);
    header->addWidget(m_place);
    layout->addLayout(header);
    m_header = header;

    m_table = new KXClientBaseTableView(this);
    m_table->setModel(m_model);
    m_table->SetColumnWidths({160, 130, 90, 90, 0});
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->SetBaseHeight(150);
    layout->addWidget(m_table);

    connect(m_table, &QAbstractItemView::clicked, this, &PerimeterGapList::rowClicked);
    connect(m_level, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &PerimeterGapList::refresh);
    connect(m_place, &QPushButton::clicked, this, [this] {
        const PlanId id = chosenPerimeter();
        if (id != NoPlanId)
            emit placeRequested(id);
    });
    // Without an overlay there is no check to follow, and refresh() returns early for the same
    // reason.
    if (PerimeterOverlay *overlay = m_view->perimeterOverlay())
        connect(overlay, &PerimeterOverlay::checked, this, &PerimeterGapList::refresh);
    // Must follow the building of the layouts: it ends in arrangeHeader(), which uses m_header,
    // m_titleRow and m_titleGap.
    retranslateUi();
    refresh();
}

void PerimeterGapList::retranslateUi()
{
    m_title->SetText(LanguageTable::text(PerimeterTexts::GapListTitle));
    m_levelLabel->SetText(LanguageTable::text(PerimeterTexts::GapListLevel));
    {
        // Blocks the box's signals while its words change, so that relabelling cannot set off a
        // refresh.
        const QSignalBlocker block(m_level);
        for (int i = 0; i < VisibilityLevelCount; ++i)
            m_level->setItemText(i, LanguageTable::text(CoverageTexts::levelText(levelAt(i))));
    }
    m_place->setText(LanguageTable::text(PerimeterTexts::PlaceButton));
    // The button is as wide as its words in any language.
    const double scale = adaptiveDpiServer::ScaleOfScreen(screen());
    // The text is measured in screen pixels and divided by the screen scale before the padding is
    // added: 150 pixels at scale 1.5 give a base width of 128.
    m_place->SetBaseWidth(m_place->fontMetrics().horizontalAdvance(m_place->text()) / scale + 28);
    m_place->SetScale(scale);
    m_model->retranslate();
    updateSummary();
}

void PerimeterGapList::resizeEvent(QResizeEvent *event)
{
    KXClientBaseWidget::resizeEvent(event);
    arrangeHeader();
}

// Adds up the width the header needs on one line. The labels are measured by their text and not by
// their present width, and the title and its gap are counted even while the title stands above, so
// the answer does not depend on the current arrangement. The header then has six entries, hence
// the five spacings.
int PerimeterGapList::oneLineHeaderWidth() const
{
    const auto textWidth = [](const KXClientBaseLabel *label) {
        return label->fontMetrics().horizontalAdvance(label->text()) + 2 * label->margin() + 4;
    };
    const QMargins m = layout()->contentsMargins();
    const int spacing = m_header->spacing();
    return m.left() + m.right() + textWidth(m_title) + m_titleGap->sizeHint().width() + textWidth(m_levelLabel)
           + m_level->width() + textWidth(m_summary) + m_place->width() + 5 * spacing;
}

void PerimeterGapList::arrangeHeader()
{
    const bool twoLines = oneLineHeaderWidth() > width();
    const bool titleAbove = m_titleRow->indexOf(m_title) >= 0;
    // Does nothing when the title is already where it belongs, which spares the layouts a change
    // on each resize.
    if (twoLines == titleAbove)
        return;
    if (twoLines) {
        m_header->removeWidget(m_title);
        // removeItem() takes the gap out of the layout without deleting it; m_titleGap keeps the
        // pointer so it can be put back.
        m_header->removeItem(m_titleGap);
        m_titleRow->addWidget(m_title);
    } else {
        m_titleRow->removeWidget(m_title);
        // Positions 0 and 1 restore the order of the constructor: title, gap, then the level
        // label.
        m_header->insertWidget(0, m_title);
        m_header->insertSpacerItem(1, m_titleGap);
    }
}

void PerimeterGapList::refresh()
{
    PerimeterOverlay *overlay = m_view->perimeterOverlay();
    if (!overlay)
        return;
    // A combo box without a selection reports -1, which the bound turns into the first level.
    const VisibilityLevel level = levelAt(qBound(0, m_level->currentIndex(), VisibilityLevelCount - 1));
    m_model->setCheck(overlay->input(), overlay->check(), level);
    // The perimeters' names are the user's, of any length: shown whole.
    m_table->resizeColumnToContents(0);
    // Visibility follows the perimeters and not the rows, so a plan whose perimeters have no gaps
    // at this level still shows the strip, with the summary saying there are none.
    setVisible(!m_model->perimeters().empty());
    updateSummary();
}

void PerimeterGapList::updateSummary()
{
    const int rows = m_model->rowCount();
    m_summary->SetText(rows == 0 ? LanguageTable::text(PerimeterTexts::GapListNone)
                                 : LanguageTable::text(PerimeterTexts::GapListCount).arg(rows));
    m_place->setEnabled(!m_model->perimeters().empty());
    // The summary's text counts towards the header's width, so the arrangement is checked after
    // the text is set.
    arrangeHeader();
}

// Checks m_chosen against the model's current perimeters at each call instead of clearing it when
// a perimeter goes. If perimeter 7 was chosen and the model now holds 3 and 5, the answer is 3;
// should 7 come back, it is the choice again.
PlanId PerimeterGapList::chosenPerimeter() const
{
    const auto &perimeters = m_model->perimeters();
    for (const auto &p : perimeters)
        if (p.first == m_chosen)
            return m_chosen;
    return perimeters.empty() ? NoPlanId : perimeters.front().first;
}

void PerimeterGapList::rowClicked(const QModelIndex &index)
{
    if (!index.isValid() || index.row() >= m_model->rowCount())
        return;
    const PerimeterGapModel::Row &row = m_model->row(index.row());
    // Stored before the view moves. The perimeter is kept rather than the row, since row numbers
    // can change with the next check or level.
    m_chosen = row.perimeter;
    m_view->showPoint(row.centre);
}

bool PerimeterGapList::titleOnOwnLine() const
{
    // The title's place in m_titleRow is itself the record of the arrangement; arrangeHeader()
    // makes the same test, so there is no separate flag to keep in step.
    return m_titleRow->indexOf(m_title) >= 0;
}
