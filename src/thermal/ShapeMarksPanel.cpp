// SPDX-License-Identifier: GPL-3.0-or-later
#include "ShapeMarksPanel.h"

#include "CoverageTexts.h"
#include "LanguageTable.h"
#include "PerimeterTexts.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>

// A small form for the marks of one shape. setMarks fills the fields silently, while a change by
// the user runs edited, which first updates what can be entered for the height and then emits the
// complete set that marks reads back from the fields.
ShapeMarksPanel::ShapeMarksPanel(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("shapeMarksPanel"));
    // A QWidget subclass needs this attribute to paint the background and border of its style
    // sheet.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#shapeMarksPanel { background: white; border: 1px solid #9aa5b1; }"));
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(8, 6, 8, 6);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(4);
    m_nameLabel = new QLabel(this);
    m_name = new QLineEdit(this);
    m_name->setMaxLength(200);
    m_obstacle = new QCheckBox(this);
    m_heightLabel = new QLabel(this);
    m_height = new QDoubleSpinBox(this);
    // The box clamps to this range and rounds to two decimals, so a height of 1.234 given to
    // setMarks comes back from marks as 1.23, if in range.
    m_height->setRange(CoverageMarks::MinHeight, CoverageMarks::MaxHeight);
    m_height->setDecimals(2);
    m_height->setSingleStep(0.1);
    m_height->setSuffix(QStringLiteral(" m"));
    m_fullHeight = new QCheckBox(this);
    m_area = new QCheckBox(this);
    m_perimeter = new QCheckBox(this);
    grid->addWidget(m_nameLabel, 0, 0);
    grid->addWidget(m_name, 0, 1, 1, 2);
    grid->addWidget(m_obstacle, 1, 0, 1, 3);
    grid->addWidget(m_heightLabel, 2, 0);
    grid->addWidget(m_height, 2, 1);
    grid->addWidget(m_fullHeight, 2, 2);
    grid->addWidget(m_area, 3, 0, 1, 3);
    grid->addWidget(m_perimeter, 4, 0, 1, 3);

    // editingFinished comes on Enter or loss of focus, so a name is told once and not at each
    // keystroke.
    connect(m_name, &QLineEdit::editingFinished, this, &ShapeMarksPanel::edited);
    connect(m_obstacle, &QCheckBox::toggled, this, &ShapeMarksPanel::edited);
    connect(m_fullHeight, &QCheckBox::toggled, this, &ShapeMarksPanel::edited);
    connect(m_area, &QCheckBox::toggled, this, &ShapeMarksPanel::edited);
    connect(m_perimeter, &QCheckBox::toggled, this, &ShapeMarksPanel::edited);
    connect(m_height, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this, &ShapeMarksPanel::edited);
    retranslateUi();
    enableHeight();
}

void ShapeMarksPanel::retranslateUi()
{
    m_nameLabel->setText(LanguageTable::text(CoverageTexts::Name));
    m_obstacle->setText(LanguageTable::text(CoverageTexts::Obstacle));
    m_obstacle->setToolTip(LanguageTable::text(CoverageTexts::ObstacleHint));
    m_heightLabel->setText(LanguageTable::text(CoverageTexts::Height));
    m_fullHeight->setText(LanguageTable::text(CoverageTexts::FullHeight));
    m_area->setText(LanguageTable::text(CoverageTexts::AreaToCover));
    m_perimeter->setText(LanguageTable::text(PerimeterTexts::MarkPerimeter));
    adjustSize();
}

void ShapeMarksPanel::setMarks(const CoverageMarks &marks, bool polygon)
{
    // The blockers last until the method returns. Without them the first setter to change a field
    // would emit a mix of this shape's marks and the previous one's.
    const QSignalBlocker a(m_name), b(m_obstacle), c(m_height), d(m_fullHeight), e(m_area), f(m_perimeter);
    m_name->setText(marks.name);
    m_obstacle->setChecked(marks.obstacle);
    m_height->setValue(marks.height);
    m_fullHeight->setChecked(marks.fullHeight);
    m_area->setChecked(polygon && marks.coverArea);
    m_area->setVisible(polygon);
    m_perimeter->setChecked(marks.perimeter);
    // With the signals blocked edited does not run, so the height fields are updated here.
    enableHeight();
    adjustSize();
}

CoverageMarks ShapeMarksPanel::marks() const
{
    CoverageMarks m;
    m.name = m_name->text().trimmed();
    m.obstacle = m_obstacle->isChecked();
    m.height = m_height->value();
    m.fullHeight = m_fullHeight->isChecked();
    m.coverArea = m_area->isVisible() && m_area->isChecked();
    m.perimeter = m_perimeter->isChecked();
    return m;
}

void ShapeMarksPanel::enableHeight()
{
    m_fullHeight->setEnabled(m_obstacle->isChecked());
    // With obstacle and full height both ticked, the number is greyed out but keeps its value, and
    // marks still returns it.
    m_height->setEnabled(m_obstacle->isChecked() && !m_fullHeight->isChecked());
}

void ShapeMarksPanel::edited()
{
    enableHeight();
    emit marksEdited(marks());
}
