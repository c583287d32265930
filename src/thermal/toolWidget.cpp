// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolWidget.h"

#include "PerimeterTexts.h"
#include "PlanViewTexts.h"
#include "VisiblePlanTexts.h"
#include "ui_toolWidget.h"

#include "CoverageTexts.h"
#include "KXClientBaseComboBox.h"
#include "KXClientBaseLabel.h"
#include "KXClientToolButton.h"
#include "LanguageTable.h"

#include <QColor>
#include <QFrame>
#include <QSignalBlocker>

// Builds a bar of tool buttons and turns clicks and selections into signals. The table m_tools
// ties each button to its icon, tooltip entry and operation; the constructor sets the buttons up
// from it, and setArmed and retranslateUi walk it again. The density button and the
// uncovered-level box stand outside the table and have signals of their own. A click arms nothing
// by itself: it emits operationSig, and a button stays held only once setArmed is called with its
// operation.
toolWidget::toolWidget(QWidget *parent)
    : KXClientBaseWidget(parent)
    , ui(new Ui::toolWidget)
{
    // Must run first: layout(), ui->horizontalLayout and the form's buttons used below exist only
    // after it.
    ui->setupUi(this);

    // Fitting the plan is not a tool: it sits at the bar's end.
    auto *fit = new KXClientToolButton(this);
    fit->setObjectName(QStringLiteral("m_btnFitPlan"));
    layout()->addWidget(fit);

    // The polyline tool sits beside the polygon's, past a separator like
    // the others.
    auto *separator = new QFrame(this);
    separator->setFrameShape(QFrame::VLine);
    separator->setFrameShadow(QFrame::Sunken);
    separator->setLineWidth(1);
    separator->setFixedHeight(25);
    auto *polyline = new KXClientToolButton(this);
    polyline->setObjectName(QStringLiteral("m_btnAddPolyline"));
    // The separator goes right after the polygon button and the polyline button one further: with
    // the polygon at index 12, they land at 13 and 14.
    const int afterPolygon = ui->horizontalLayout->indexOf(ui->m_btnAddPolygon) + 1;
    ui->horizontalLayout->insertWidget(afterPolygon, separator);
    ui->horizontalLayout->insertWidget(afterPolygon + 1, polyline);

    // The polyline and fit buttons are created above because the table copies their pointers. The
    // order of rows does not move a button; its place comes from the layouts.
    m_tools = {
        {ui->m_btnImage, ":/res/graphicsScene/image.png", 107, OpLoadPicture},
        {ui->m_btnAddIpc, ":/res/graphicsScene/ipc.png", 108, OpPlaceMarker},
        {ui->m_btnAddCar, ":/res/graphicsScene/car.png", 109, OpPlaceCar},
        {ui->m_btnAddPerson, ":/res/graphicsScene/persion.png", 110, OpPlacePerson},
        {ui->m_btnAddLine, ":/res/graphicsScene/line.png", 111, OpDrawLine},
        {ui->m_btnAddPolygon, ":/res/graphicsScene/polygon.png", 112, OpDrawPolygon},
        {polyline, ":/res/graphicsScene/polyline.png", PerimeterTexts::DrawPolyline, OpDrawPolyline},
        {ui->m_btnScale, ":/res/graphicsScene/scale.png", 113, OpCalibrate},
        {fit, ":/res/graphicsScene/fit.svg", PlanViewTexts::FitPlan, OpFitPlan},
    };

    for (const Tool &tool : qAsConst(m_tools)) {
        KXClientToolButton *button = tool.button;
        // Checked only through setArmed: the view says which tool is armed.
        // Loading a picture and fitting the plan arm nothing.
        button->setCheckable(tool.operation != OpLoadPicture && tool.operation != OpFitPlan);
        button->SetBaseWidth(36);
        button->SetBaseHeight(36);
        button->SetIconSize(QSizeF(36, 36));
        button->SetIcon(QString::fromLatin1(tool.icon));
        // Copied so that the lambda holds a value and not a reference to the loop's entry.
        const int operation = tool.operation;
        connect(button, &QToolButton::clicked, this, [this, button, operation] {
            // Qt toggles a checkable button before it emits clicked, so the state is put back to
            // what m_armed says. With OpNone armed, a click on the line button checks it and this
            // line releases it again. It must come before the signal: a setArmed call made in
            // answer to it would otherwise be overwritten.
            button->setChecked(button->isCheckable() && m_armed == operation);
            emit operationSig(operation);
        });
    }

    // The plan's own setting of what its visible-light cameras are judged
    // by, beside the tools that shape the plan.
    m_densityLevels = new KXClientToolButton(this);
    m_densityLevels->setObjectName(QStringLiteral("m_btnDensityLevels"));
    m_densityLevels->SetBaseWidth(36);
    m_densityLevels->SetBaseHeight(36);
    m_densityLevels->SetIconSize(QSizeF(36, 36));
    m_densityLevels->SetIcon(QStringLiteral(":/res/graphicsScene/densityLevels.svg"));
    layout()->addWidget(m_densityLevels);
    connect(m_densityLevels, &QToolButton::clicked, this, &toolWidget::densityLevelsSig);

    // Which level's uncovered ground the plan hatches (and probes).
    m_uncoveredLabel = new KXClientBaseLabel(this);
    m_uncoveredLabel->SetBaseWidth(84);
    m_uncoveredLabel->SetBaseHeight(36);
    m_uncoveredLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_uncovered = new KXClientBaseComboBox(this);
    m_uncovered->setObjectName(QStringLiteral("m_comboUncovered"));
    m_uncovered->SetBaseWidth(140);
    m_uncovered->SetBaseHeight(30);
    // One row more than there are levels: row 0 stands for none, row l + 1 for level l. The rows
    // stay empty until retranslateUi, which only sets texts and adds no rows. They are added
    // before the connection below, so no index change on the way is reported.
    for (int i = 0; i <= VisibilityLevelCount; ++i)
        m_uncovered->addItem(QString());
    ui->horizontalLayout->addSpacing(6);
    ui->horizontalLayout->addWidget(m_uncoveredLabel);
    ui->horizontalLayout->addSpacing(4);
    ui->horizontalLayout->addWidget(m_uncovered);
    ui->horizontalLayout->addSpacing(4);
    // The signal's argument is a row, not a level, so it is dropped and uncoveredLevel() converts
    // the current row.
    connect(m_uncovered, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            [this](int) { emit uncoveredLevelSig(uncoveredLevel()); });

    SetBackgroundColor(Qt::white);
    SetBorderColor(QColor(130, 135, 144));
    SetBorderWidth(1);
    SetBorderRadius(0);
    // Adds up to 620. The last five terms repeat the spacings and base widths given above (6,
    // label 84, 4, box 140, 4), so a change to one of those must be made here too.
    SetBaseWidth(272 + 36 + 38 + 36 + 6 + 84 + 4 + 140 + 4);
    SetBaseHeight(36);

    // Comes last because it writes to each button, the label and the box's rows, which must exist
    // by then.
    retranslateUi();
}

// Defined here, where ui_toolWidget.h makes Ui::toolWidget a complete type; the unique_ptr in the
// header could not delete the forward-declared one.
toolWidget::~toolWidget() = default;

// Sets each button by comparing its operation with the armed one, so at most one stays held.
// OpNone matches no entry. OpLoadPicture and OpFitPlan are stored in m_armed but hold no button
// down. setChecked does not emit clicked, so this never leads back to operationSig.
void toolWidget::setArmed(int operation)
{
    m_armed = operation;
    for (const Tool &tool : qAsConst(m_tools))
        tool.button->setChecked(tool.operation == operation && operation != OpLoadPicture
                                && operation != OpFitPlan);
}

// Replaces texts in place and keeps the rows, so the chosen level survives a change of language.
void toolWidget::retranslateUi()
{
    for (const Tool &tool : qAsConst(m_tools))
        tool.button->setToolTip(LanguageTable::text(tool.tooltipEntry));
    m_densityLevels->setToolTip(LanguageTable::text(VisiblePlanTexts::LevelsButtonTip));
    m_uncoveredLabel->SetText(LanguageTable::text(CoverageTexts::Uncovered));
    // The box emits nothing while its texts change, so a new language is not reported as a new
    // level.
    const QSignalBlocker blocker(m_uncovered);
    m_uncovered->setItemText(0, LanguageTable::text(CoverageTexts::UncoveredNone));
    for (int l = 0; l < VisibilityLevelCount; ++l)
        m_uncovered->setItemText(l + 1, LanguageTable::text(CoverageTexts::levelText(levelAt(l))));
}

int toolWidget::uncoveredLevel() const
{
    // Undoes the row offset: row 0 gives -1, row 1 gives level 0.
    return m_uncovered->currentIndex() - 1;
}
