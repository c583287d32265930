// SPDX-License-Identifier: GPL-3.0-or-later
#include "DensityLevelsDialog.h"

#include "DocumentTexts.h"
#include "IColorConfig.h"
#include "IFontConfig.h"
#include "KXClientBaseDoubleSpinBox.h"
#include "KXClientBaseLabel.h"
#include "KXClientBaseLineEdit.h"
#include "KXClientBaseWidget.h"
#include "KXClientIconPushBtn.h"
#include "KXClientScrollArea.h"
#include "LanguageTable.h"
#include "PlanUnits.h"
#include "ScaleRules.h"
#include "VisiblePlanTexts.h"

#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLocale>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Lets the user edit a list of named pixel densities: rename, retune, add, remove, reorder or
// restore the standard set. The rows' widgets hold the working state, and levels() reads them back
// into plain values. Adding, removing and moving read that list, change the copy and hand it to
// fill(), which deletes the old rows and builds new ones, so row indexes and widget pointers last
// only until the next fill(). Accepting goes through done(), which refuses to close while
// problemAt() finds something wrong and shows the message under the table.
const QColor kBorder(IColorConfig::GetColor(85));
const QColor kCaption(80, 80, 80);
const QColor kProblem(200, 40, 40);
const QColor kAccent(1, 185, 209);
const QColor kAccentDark(1, 170, 193);
// Rows shown before the table scrolls.
constexpr int kRowsShown = 8;
// Used both for the height of the row's fields and, with kRowSpacing, for the height of the scroll
// area in SetScale(), so the visible row count stays right only while both use the same values.
constexpr int kRowHeight = 32;
constexpr int kRowSpacing = 6;

QString entry(int n)
{
    return LanguageTable::text(n);
}

KXClientBaseLabel *caption(QWidget *parent, int size, const QColor &colour)
{
    auto *label = new KXClientBaseLabel(parent);
    label->SetFontPixelSize(size);
    label->SetTextColor(colour);
    return label;
}

} // namespace

// The table is built before any button because smallButton() parents its buttons to m_table.
// fill() comes after every other widget, since it enables m_add and ends in SetScale(), which
// reaches the note, the headers, the problem line and both action buttons.
DensityLevelsDialog::DensityLevelsDialog(QWidget *parent)
    : DocumentDialog(parent)
{
    SetBaseWidth(560);
    setTitle(entry(VisiblePlanTexts::LevelsTitle));

    m_note = caption(body(), 13, kCaption);
    m_note->setWordWrap(true);
    m_note->SetText(entry(VisiblePlanTexts::LevelsNote));
    bodyLayout()->addWidget(m_note);

    m_scroll = new KXClientScrollArea(body());
    m_scroll->setWidgetResizable(true);
    m_table = new KXClientBaseWidget(m_scroll);
    m_grid = new QGridLayout(m_table);
    m_grid->setContentsMargins(0, 0, 0, 0);
    m_grid->setHorizontalSpacing(8);
    m_grid->setVerticalSpacing(kRowSpacing);
    // Only the name column stretches. Column 0 holds the row number, 2 the density and 3 to 5 the
    // row's buttons.
    m_grid->setColumnStretch(1, 1);
    for (int header : {VisiblePlanTexts::LevelNameHeader, VisiblePlanTexts::PixelsPerMetreUnit}) {
        KXClientBaseLabel *label = caption(m_table, 13, kCaption);
        QFont bold = label->font();
        bold.setBold(true);
        label->SetFont(bold);
        label->SetFontPixelSize(13);
        label->SetText(entry(header));
        m_headers.append(label);
    }
    // Grid row 0 belongs to the headers, so level i sits in grid row i + 1.
    m_grid->addWidget(m_headers.at(0), 0, 1);
    m_grid->addWidget(m_headers.at(1), 0, 2);
    m_scroll->setWidget(m_table);
    bodyLayout()->addWidget(m_scroll);

    m_problem = caption(body(), 13, kProblem);
    m_problem->setObjectName(QStringLiteral("levelsProblem"));
    m_problem->setWordWrap(true);
    m_problem->hide();
    bodyLayout()->addWidget(m_problem);

    auto *actions = new QHBoxLayout;
    actions->setSpacing(10);
    m_add = smallButton(entry(VisiblePlanTexts::LevelAdd), QString());
    m_add->setObjectName(QStringLiteral("levelsAdd"));
    m_restore = smallButton(entry(VisiblePlanTexts::LevelsRestore), QString());
    m_restore->setObjectName(QStringLiteral("levelsRestore"));
    // smallButton() gives a width of 30, meant for a single glyph; these two carry words, so they
    // are widened to their text plus 28. The text is measured at the unscaled 13 pixels because
    // the result is a base width.
    for (KXClientIconPushBtn *button : {m_add, m_restore}) {
        QFont font = IFontConfig::GetFont();
        font.setPixelSize(13);
        button->SetBaseWidth(QFontMetrics(font).horizontalAdvance(button->text()) + 28);
    }
    actions->addWidget(m_add);
    actions->addWidget(m_restore);
    actions->addStretch();
    bodyLayout()->addLayout(actions);
    connect(m_add, &QPushButton::clicked, this, &DensityLevelsDialog::addLevel);
    connect(m_restore, &QPushButton::clicked, this, &DensityLevelsDialog::restoreStandard);

    DocumentDialog::addButton(entry(DocumentTexts::ButtonOk), Accepted, true);
    DocumentDialog::addButton(entry(DocumentTexts::ButtonCancel), Cancelled, false);
    setRejectCode(Cancelled);
    fill(PixelDensityTable::standardTable().levels());
    SetScale(1.0);
}

// Makes both the glyph buttons of a row and the two worded buttons below the table. The current
// m_scale is applied at once, so a button made after the dialog was scaled matches the rest.
KXClientIconPushBtn *DensityLevelsDialog::smallButton(const QString &text, const QString &tip)
{
    auto *button = new KXClientIconPushBtn(m_table);
    button->setText(text);
    button->setToolTip(tip);
    // An auto-default button in a QDialog can be triggered by Enter pressed in a field; without
    // this, Enter while typing a name could add, move or remove a level.
    button->setAutoDefault(false);
    button->SetBaseHeight(30);
    button->SetBaseWidth(30);
    button->SetMetrics(4, 2, 0, 1);
    QFont font = IFontConfig::GetFont();
    font.setPixelSize(13);
    button->SetFont(font);
    button->SetBackgroundColors(Qt::white, QColor(240, 250, 252), QColor(230, 245, 248), Qt::white);
    button->SetBorderColor(kAccent);
    button->SetTextColors(kAccentDark, kAccentDark, kAccentDark, QColor(IColorConfig::GetColor(6)));
    button->SetScale(m_scale);
    return button;
}

// Replaces whatever the rows held, edits included, and drops any message about them.
void DensityLevelsDialog::setTable(const PixelDensityTable &table)
{
    showProblem(QString());
    fill(table.levels());
}

// Rebuilds the whole table from levels. Edits not yet read through levels() are lost with the old
// widgets, so callers that want to keep them must read first.
void DensityLevelsDialog::fill(const QVector<PixelDensityLevel> &levels)
{
    for (const Row &row : qAsConst(m_rows)) {
        delete row.name;
        delete row.density;
        qDeleteAll(row.buttons);
    }
    m_rows.clear();

    const int count = levels.size();
    for (int i = 0; i < count; ++i) {
        const PixelDensityLevel &level = levels.at(i);
        Row row;
        // The form has no field for the standard kind, so the row remembers it for levels() to
        // hand back.
        row.standard = level.standard;
        row.name = new KXClientBaseLineEdit(m_table);
        row.name->setObjectName(QStringLiteral("levelName%1").arg(i));
        row.name->SetColors(kBorder, kBorder, Qt::white);
        row.name->SetMetrics(1, 2);
        row.name->SetBaseHeight(kRowHeight);
        row.name->SetBaseWidth(0);
        row.name->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        row.name->setMaxLength(PixelDensityTable::MaxNameLength);
        // Shows the name nameOf() gives rather than level.name, which levels() leaves empty for a
        // standard level under its usual name.
        row.name->setText(PixelDensityTable::nameOf(level));
        row.density = new KXClientBaseDoubleSpinBox(m_table);
        row.density->setObjectName(QStringLiteral("levelDensity%1").arg(i));
        // The range has to be set before the value: a QDoubleSpinBox stops at 99.99 by default, so
        // a level of 250 would be cut to 99.99. Zero can be entered here; judging it is left to
        // the check in problemAt().
        row.density->setRange(0.0, PixelDensityTable::MaxPixelsPerMetre);
        // The box rounds to two decimals, and levels() reads the rounded value back: 33.333
        // becomes 33.33.
        row.density->setDecimals(2);
        row.density->setSingleStep(1.0);
        row.density->setValue(level.pixelsPerMetre);
        row.density->SetBaseHeight(kRowHeight);
        row.density->SetBaseWidth(130);
        KXClientIconPushBtn *up = smallButton(QStringLiteral("\u25B2"), entry(VisiblePlanTexts::LevelUp));
        KXClientIconPushBtn *down = smallButton(QStringLiteral("\u25BC"), entry(VisiblePlanTexts::LevelDown));
        KXClientIconPushBtn *remove = smallButton(QStringLiteral("\u2715"), entry(VisiblePlanTexts::LevelRemove));
        // The first row cannot go up, the last cannot go down, and a lone row cannot be removed.
        // With three rows, row 0 has only down and remove, row 1 has all three, and row 2 has up
        // and remove.
        up->setEnabled(i > 0);
        down->setEnabled(i + 1 < count);
        remove->setEnabled(count > 1);
        row.buttons = {up, down, remove};
        // The captured index stays right because every change of order or count rebuilds the rows
        // and their connections.
        connect(up, &QPushButton::clicked, this, [this, i] { moveLevel(i, -1); });
        connect(down, &QPushButton::clicked, this, [this, i] { moveLevel(i, +1); });
        connect(remove, &QPushButton::clicked, this, [this, i] { removeLevel(i); });
        // Editing a row takes the complaint about it away.
        connect(row.name, &QLineEdit::textEdited, this, [this] { showProblem(QString()); });
        // Connected after setValue() above, since valueChanged also fires for values set in code
        // and filling the table would otherwise clear the message. textEdited fires only for the
        // user's typing.
        connect(row.density, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this,
                [this] { showProblem(QString()); });

        auto *number = caption(m_table, 13, kCaption);
        number->SetText(QStringLiteral("%1.").arg(i + 1));
        number->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        const int r = i + 1;
        m_grid->addWidget(number, r, 0);
        m_grid->addWidget(row.name, r, 1);
        m_grid->addWidget(row.density, r, 2);
        m_grid->addWidget(up, r, 3);
        m_grid->addWidget(down, r, 4);
        m_grid->addWidget(remove, r, 5);
        // The number goes with the row.
        connect(row.name, &QObject::destroyed, number, &QObject::deleteLater);
        m_rows.append(row);
    }
    m_add->setEnabled(count < PixelDensityTable::MaxLevels);
    SetScale(m_scale);
}

// Reads the rows in display order, with each name's outer spaces dropped and inner runs of spaces
// reduced to one. The result is a copy, so it survives the fill() that deletes the widgets it came
// from.
QVector<PixelDensityLevel> DensityLevelsDialog::levels() const
{
    QVector<PixelDensityLevel> out;
    out.reserve(m_rows.size());
    for (const Row &row : m_rows) {
        PixelDensityLevel l;
        l.standard = row.standard;
        l.pixelsPerMetre = row.density->value();
        const QString name = row.name->text().simplified();
        // A standard level keeps following the language while it has the
        // language's name.
        PixelDensityLevel standardName;
        // Left without a name of its own, so nameOf() gives the name the language has for that
        // standard level.
        standardName.standard = row.standard;
        if (row.standard != PixelDensityLevel::Custom && name == PixelDensityTable::nameOf(standardName))
            l.name.clear();
        else
            l.name = name;
        // A standard row renamed to nothing is a level without a name.
        if (row.standard != PixelDensityLevel::Custom && name.isEmpty())
            l.standard = PixelDensityLevel::Custom;
        out.append(l);
    }
    return out;
}

// Does not run problemAt() itself; the rows are read as they stand, and done() is where a faulty
// list is held back.
PixelDensityTable DensityLevelsDialog::table() const
{
    PixelDensityTable t;
    t.setLevels(levels());
    return t;
}

QString DensityLevelsDialog::problem() const
{
    return problemAt(nullptr);
}

// Returns the message for the first problem found, or an empty string when there is none. The row
// it concerns goes to *row when a pointer is given, and is -1 when nothing is wrong.
QString DensityLevelsDialog::problemAt(int *row) const
{
    int where = -1, other = -1;
    const QVector<PixelDensityLevel> all = levels();
    PixelDensityTable::Problem found = PixelDensityTable::check(all, &where, &other);
    if (found == PixelDensityTable::NoProblem) {
        // Two levels may also read alike only as shown (a level of the
        // user's named as a standard one is in this language).
        for (int i = 0; i < all.size() && found == PixelDensityTable::NoProblem; ++i) {
            for (int j = 0; j < i; ++j) {
                // Compared as displayed, ignoring case and extra spaces, so "Detect" and " detect"
                // count as the same name.
                if (PixelDensityTable::nameOf(all.at(i)).simplified().toCaseFolded()
                    == PixelDensityTable::nameOf(all.at(j)).simplified().toCaseFolded()) {
                    found = PixelDensityTable::SameName;
                    where = i;
                    other = j;
                    break;
                }
            }
        }
    }
    if (row)
        *row = where;
    switch (found) {
    case PixelDensityTable::NoProblem:
        return QString();
    case PixelDensityTable::NoLevels:
        return entry(VisiblePlanTexts::LevelsNone);
    case PixelDensityTable::TooManyLevels:
        return entry(VisiblePlanTexts::LevelsTooMany).arg(PixelDensityTable::MaxLevels);
    case PixelDensityTable::BadDensity:
        return entry(VisiblePlanTexts::LevelBadDensity)
            .arg(where + 1)
            .arg(QLocale().toString(PixelDensityTable::MaxPixelsPerMetre, 'f', 0));
    case PixelDensityTable::SameDensity:
        return entry(VisiblePlanTexts::LevelSameDensity).arg(other + 1).arg(where + 1);
    case PixelDensityTable::NoName:
        return entry(VisiblePlanTexts::LevelNoName).arg(where + 1);
    case PixelDensityTable::NameTooLong:
        return entry(VisiblePlanTexts::LevelNameTooLong).arg(where + 1).arg(PixelDensityTable::MaxNameLength);
    case PixelDensityTable::SameName:
        return entry(VisiblePlanTexts::LevelSameName).arg(other + 1).arg(where + 1);
    }
    return QString();
}

KXClientBaseLineEdit *DensityLevelsDialog::nameEdit(int row) const
{
    return row >= 0 && row < m_rows.size() ? m_rows.at(row).name : nullptr;
}

KXClientBaseDoubleSpinBox *DensityLevelsDialog::densityBox(int row) const
{
    return row >= 0 && row < m_rows.size() ? m_rows.at(row).density : nullptr;
}

void DensityLevelsDialog::addLevel()
{
    QVector<PixelDensityLevel> all = levels();
    if (all.size() >= PixelDensityTable::MaxLevels)
        return;
    // Twice the densest level: a level of its own, at the end where the
    // rising order puts it.
    PixelDensityLevel level;
    level.standard = PixelDensityLevel::Custom;
    double densest = 0.0;
    for (const PixelDensityLevel &l : all)
        densest = std::max(densest, l.pixelsPerMetre);
    level.pixelsPerMetre = densest > 0.0 ? std::min(densest * 2.0, PixelDensityTable::MaxPixelsPerMetre) : 25.0;
    level.name = entry(VisiblePlanTexts::LevelNewName);
    all.append(level);
    showProblem(QString());
    fill(all);
    m_rows.last().name->setFocus();
    m_rows.last().name->selectAll();
}

void DensityLevelsDialog::removeLevel(int row)
{
    QVector<PixelDensityLevel> all = levels();
    if (row < 0 || row >= all.size() || all.size() <= 1)
        return;
    all.remove(row);
    showProblem(QString());
    fill(all);
}

void DensityLevelsDialog::moveLevel(int row, int by)
{
    QVector<PixelDensityLevel> all = levels();
    const int to = row + by;
    if (row < 0 || row >= all.size() || to < 0 || to >= all.size())
        return;
    std::swap(all[row], all[to]);
    fill(all);
}

void DensityLevelsDialog::restoreStandard()
{
    showProblem(QString());
    fill(PixelDensityTable::standardTable().levels());
}

void DensityLevelsDialog::showProblem(const QString &text)
{
    m_problem->SetText(text);
    m_problem->setVisible(!text.isEmpty());
}

void DensityLevelsDialog::done(int code)
{
    if (code == Accepted) {
        // A table that does not hold is never taken in part: the form stays
        // open on what is wrong.
        int where = -1;
        const QString wrong = problemAt(&where);
        if (!wrong.isEmpty()) {
            showProblem(wrong);
            if (where >= 0 && where < m_rows.size()) {
                m_scroll->ensureWidgetVisible(m_rows.at(where).name);
                m_rows.at(where).name->setFocus();
            }
            adjustSize();
            return;
        }
    }
    DocumentDialog::done(code);
}

void DensityLevelsDialog::SetScale(double scale)
{
    if (ScaleRules::IsNullScale(scale))
        return;
    m_scale = scale;
    DocumentDialog::SetScale(scale);
    m_note->SetScale(scale);
    m_problem->SetScale(scale);
    for (KXClientBaseLabel *label : qAsConst(m_headers))
        label->SetScale(scale);
    for (const Row &row : qAsConst(m_rows)) {
        row.name->SetScale(scale);
        row.density->SetScale(scale);
        for (KXClientIconPushBtn *button : row.buttons)
            button->SetScale(scale);
    }
    for (KXClientBaseLabel *number : m_table->findChildren<KXClientBaseLabel *>())
        number->SetScale(scale);
    m_add->SetScale(scale);
    m_restore->SetScale(scale);
    m_grid->setHorizontalSpacing(ScaleRules::Truncated(8, scale));
    m_grid->setVerticalSpacing(ScaleRules::Truncated(kRowSpacing, scale));
    // Up to kRowsShown rows without scrolling, then the table scrolls.
    const int rows = std::min<int>(m_rows.size(), kRowsShown) + 1;
    m_scroll->setFixedHeight(ScaleRules::Truncated(rows * (kRowHeight + kRowSpacing) + 4, scale));
    adjustSize();
}
