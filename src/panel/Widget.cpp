// SPDX-License-Identifier: GPL-3.0-or-later
#include "Widget.h"
#include "KXClientIconPushBtn.h"
#include "VisiblePlanTexts.h"
#include "EditVisibleCameraCommand.h"
#include "ui_Widget.h"

#include "ComboRefill.h"
#include "DocumentMenu.h"
#include "DocumentTexts.h"
#include "ExportFlow.h"
#include "FileDialog.h"
#include "IColorConfig.h"
#include "IFontConfig.h"
#include "KXClientMsgPopup.h"
#include "JobDetailsDialog.h"
#include "MessagePopup.h"
#include "LanguageTable.h"
#include "LanguageLocale.h"
#include "PanelMessages.h"
#include "PanelTexts.h"
#include "PlanModel.h"
#include "PlanData.h"
#include "PlanDocument.h"
#include "PlanQuestionDialog.h"
#include "PlanReader.h"
#include "PlanSceneBinding.h"
#include "PlanSchema.h"
#include "PlanWriter.h"
#include "ScaleRules.h"
#include "ThermalGraphicsView.h"
#include "ThermalPanel.h"
#include "CurrentLanguage.h"
#include "ipcListModel.h"
#include "ThermalReportData.h"
#include "VisibleCameraFields.h"
#include "VisiblePanel.h"
#include "VisibleReportData.h"
#include "StartupLanguage.h"
#include "WindowFit.h"
#include "aboutWidget.h"
#include "CatalogueTexts.h"
#include "ThermalModel.h"
#include "cameraSelectedWidget.h"
#include "thermalIPCinstallWidget.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QColor>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QPalette>
#include <QScreen>
#include <QSettings>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStandardPaths>
#include <QMenu>
#include <QUndoStack>

#include <algorithm>

// Set as the last step of the constructor and cleared by the destructor, so it is null while the
// window is being built and after it has gone. With two windows it would point to the one built
// last.
Widget *mainWindow = nullptr;

namespace {

// Looks a text up in the language table. The combos are filled from the same lookup, and several
// methods find out what is chosen by comparing a combo's text with it, so after a language change
// the combos must be refilled before such a comparison is made.
QString entry(int n)
{
    return LanguageTable::text(n);
}

constexpr double kNoteBaseHeight = 45;
constexpr int kEntryUndo = 220;
constexpr int kEntryRedo = 221;
// "The report was not written: %1" with the reason.
constexpr int kEntryNoResultToReport = 230;
// The window's design size in units of the screen factor.
constexpr int kWindowBaseWidth = 1280;
constexpr int kWindowBaseHeight = 720;

constexpr unsigned modeBit(PanelMode mode)
{
    return 1u << mode;
}

constexpr unsigned kVisibleModes = modeBit(ModeFaceCapture) | modeBit(ModePlateCapture)
    | modeBit(ModeGeneral);
constexpr unsigned kThermalModes = modeBit(ModeFireDetection) | modeBit(ModeSizedTarget)
    | modeBit(ModeDetectRecogniseIdentify);

} // namespace

Widget::Widget(QWidget *parent)
    : KXClientBaseWidget(parent)
    , ui(new Ui::Widget)
    , m_resizer(this)
{
    ui->setupUi(this);

    m_thermalIPCinstallWidget = ui->m_thermalIPCinstallWidget;
    m_undoStack = new QUndoStack(this);
    m_thermalIPCinstallWidget->setUndoStack(m_undoStack);
    // A camera added while none is selected starts from what the panel shows.
    m_thermalIPCinstallWidget->setRecordFactory([this] { return m_thermal->ipcInfoFromPanel(); });
    m_thermalIPCinstallWidget->setVisibleFactory([this] { return m_lastVisibleSettings; });

    ipcInfo::registerMetaTypes();
    ui->stackedWidget->setCurrentIndex(0);

    ui->m_menuBar->SetBackgroundColor(QColor(46, 58, 72));
    ui->m_menuBar->SetBaseHeight(40);
    ui->m_menuBar->init(true);
    // The document's commands head the menu, undo and redo follow.
    m_documentMenu = new DocumentMenu(this);
    ui->m_menuBar->addMenuActions(m_documentMenu->actions());
    buildUndoActions();

    m_about = new aboutWidget(nullptr);
    m_picker = new cameraSelectedWidget(nullptr);

    m_messages = new PanelMessages(this);
    m_visible = new VisiblePanel(ui, m_messages, this);
    m_thermal = new ThermalPanel(ui, m_messages, m_thermalIPCinstallWidget, m_picker, m_undoStack,
                                 this);
    // Below the type selector, in place of the thermal fields while a
    // visible-light camera is current on the plan.
    m_planVisible = new VisibleCameraFields(m_messages, m_undoStack, ui->scrollAreaWidgetContents);
    m_planVisible->setPlan(m_thermalIPCinstallWidget->planModel());
    m_planVisible->hide();
    ui->verticalLayout->insertWidget(ui->verticalLayout->indexOf(ui->m_comboType) + 1, m_planVisible);

    applyLook();

    KXClientMsgPopup *popup = KXClientMsgPopup::Instance();
    popup->SetTitleBarColors(QColor(46, 58, 77), QColor(1, 185, 209));
    popup->SetBackgroundColor(Qt::white);
    popup->SetTextColor(Qt::black);

    setWindowFlags(Qt::FramelessWindowHint);
    setMouseTracking(true);
    qApp->installEventFilter(this);

    retranslate();
    // The first mode is applied in full once; later retranslations change
    // texts only.
    modelChanged(ui->m_comboModel->currentIndex());

    connectPanel();
    // Messages appear over the page, clear of the panel.
    KXClientMsgPopup::Instance()->SetAnchor(ui->stackedWidget);
    // The first figures were computed before anything listened.
    m_visible->updateScene();

    m_document = new PlanDocument(m_undoStack, this);
    m_document->setPlanModel(m_thermalIPCinstallWidget->planModel());
    connectDocument();

    mainWindow = this;
}

Widget::~Widget()
{
    // The undo stack empties itself on the way out; the document must not
    // answer that by retitling a window that is half gone.
    delete m_document;
    m_document = nullptr;
    // Removed by hand before the form is deleted, because eventFilter reads ui. Qt would drop the
    // filter by itself only in the QObject destructor, which runs later than this.
    qApp->removeEventFilter(this);
    if (mainWindow == this)
        mainWindow = nullptr;
    m_about->deleteLater();
    m_picker->deleteLater();
    LanguageTable::release();
    delete ui;
}

namespace {

const char WindowGeometryKey[] = "windowGeometry";
const char WindowMaximisedKey[] = "windowMaximised";

QSettings programSettings()
{
    return QSettings(QString::fromLatin1(StartupLanguage::organisation()),
                     QString::fromLatin1(StartupLanguage::application()));
}

} // namespace

bool Widget::restoreWindowPlace(double scale)
{
    const QSettings settings = programSettings();
    const QVariant kept = settings.value(QLatin1String(WindowGeometryKey));
    if (kept.userType() != QMetaType::QRect)
        return false;
    const QRect saved = kept.toRect();
    QScreen *screen = QGuiApplication::screenAt(saved.center());
    if (!screen)
        screen = this->screen();
    if (!screen)
        return false;
    const QRect available = screen->availableGeometry();
    const WindowFit fit = WindowFit::forScreen(QSize(kWindowBaseWidth, kWindowBaseHeight), scale, available);
    const QRect place = WindowFit::restored(saved, fit.minimum, available);
    if (place.isNull())
        return false;
    setGeometry(place);
    if (settings.value(QLatin1String(WindowMaximisedKey)).toBool())
        setWindowState(windowState() | Qt::WindowMaximized);
    return true;
}

void Widget::keepWindowPlace() const
{
    QSettings settings = programSettings();
    // The size it had before being maximised, so it comes back to that
    // when the user leaves the maximised state next time.
    settings.setValue(QLatin1String(WindowGeometryKey), isMaximized() ? normalGeometry() : geometry());
    settings.setValue(QLatin1String(WindowMaximisedKey), isMaximized());
}

// SetScale and showEvent both use this, so the least size and the opening size come from the same
// calculation. When the window has no screen, an empty rectangle is passed as the available area.
WindowFit Widget::fitForScreen(double scale) const
{
    const QScreen *screen = this->screen();
    return WindowFit::forScreen(QSize(kWindowBaseWidth, kWindowBaseHeight), scale,
                                screen ? screen->availableGeometry() : QRect());
}

void Widget::SetScale(double scale)
{
    KXClientBaseWidget::SetScale(scale);
    if (!ScaleRules::IsNullScale(scale)) {
        // Every control grows with the factor, so the window's least size
        // does too, as far as the screen has room.
        const WindowFit fit = fitForScreen(scale);
        setMinimumSize(fit.minimum);
        // Before the first showing nothing is resized, since showEvent still chooses the opening
        // size, and a maximised window keeps the size the desktop gave it.
        if (isVisible() && !isMaximized() && (width() < fit.minimum.width()
                                              || height() < fit.minimum.height())) {
            // Each direction grows on its own: a window of 1200 by 900 with a minimum of 1280 by
            // 720 becomes 1280 by 900.
            resize(size().expandedTo(fit.minimum));
        }
    }
    // The note wraps to as many lines as the language needs, so its height
    // is only a minimum; a fixed one would cut off the third line.
    ui->m_labTip2->setMinimumHeight(ScaleRules::Truncated(kNoteBaseHeight, scale));
}

bool Widget::isThermalMode() const
{
    return PanelModes::isThermal(m_panelMode);
}

void Widget::applyLook()
{
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);

    const QFont baseFont = IFontConfig::GetFont();

    QFont headingFont = baseFont;
    headingFont.setBold(true);
    headingFont.setPixelSize(18);
    ui->m_labTip1->SetFont(headingFont);

    QFont resultFont = baseFont;
    resultFont.setBold(false);
    resultFont.setPixelSize(14);
    ui->m_labTip2->SetFont(resultFont);

    const QList<KXClientBaseLabel *> values = {
        ui->m_labIpcScreenWidthValue, ui->m_labL2Size,           ui->m_labL1Size,
        ui->m_labL23Size,             ui->m_labW23Size,          ui->m_labLicensePlateValue,
        ui->m_labVehicleValue,        ui->m_labHumanFaceValue,   ui->m_labHumanValue,
    };
    for (KXClientBaseLabel *label : m_visible->resultCaptions() + values) {
        label->SetFont(resultFont);
        label->SetBaseHeight(25);
    }
    for (KXClientBaseLabel *label : values)
        label->SetTextColor(QColor(1, 185, 209));

    const QList<KXClientBaseLabel *> panel20 = {
        ui->m_labType,          ui->m_labCamera,         ui->m_labModel,
        ui->m_labSensorSize,    ui->m_labInstallModel,   ui->m_labFocalLength,
        ui->m_labLanesNum,      ui->m_labLanesWidth,     ui->m_labLicensePlateType,
        ui->m_labResolution,    ui->m_labIpcHeightTips2, ui->m_labDetectionTarget,
    };
    const QList<KXClientBaseLabel *> panel30 = {
        ui->m_labPitchAngle,   ui->m_labHorizontAlangle, ui->m_labTargetHeight,
        ui->m_labCaptureDistance, ui->m_labMinPixels,    ui->m_labMaxPixels,
        ui->m_labIpcName,      ui->m_labFirePWidth,      ui->m_labFirePHeight,
    };
    auto stylePanelLabel = [](KXClientBaseLabel *label, double baseHeight) {
        label->SetFontPixelSize(13);
        label->SetTextColor(QColor(80, 80, 80));
        label->SetBaseHeight(baseHeight);
    };
    for (KXClientBaseLabel *label : panel20)
        stylePanelLabel(label, 20);
    for (KXClientBaseLabel *label : panel30)
        stylePanelLabel(label, 30);
    stylePanelLabel(ui->m_labIpcHeightTips, 60);

    const QList<QWidget *> inputs = {
        ui->m_comboType,           ui->m_comboModel,
        ui->m_comboSensorSize,     ui->m_comboInstallModel,
        ui->m_comboLicensePlateType, ui->m_comboResolution,
        ui->m_comboDetectionTarget, ui->m_dSpinBoxFocalLength,
        ui->m_spinBoxPitchAngle,   ui->m_spinBoxHorizontalAngle,
        ui->m_dSpinBoxTargetHeight, ui->m_dSpinBoxCaptureDistanceValue,
        ui->m_spinBoxLanesNum,     ui->m_dSpinBoxLanesWidth,
        ui->m_spinBoxMinPixels,    ui->m_spinBoxMaxPixels,
        ui->m_dSpinBoxIpcHeight,   ui->m_dSpinBoxFirePWidth,
        ui->m_dSpinBoxFirePHeight, ui->m_lineIpcName,
    };
    for (QWidget *input : inputs) {
        IWidgetBase *scalable = IWidgetBase::FromObject(input);
        scalable->SetBaseWidth(305);
        scalable->SetBaseHeight(35);
    }
    ui->scrollArea->SetBaseWidth(330);
    ui->scrollAreaWidgetContents->SetBaseWidth(320);
    ui->m_lineCamera->SetBaseWidth(270);
    ui->m_lineCamera->SetBaseHeight(35);

    const QList<KXClientBaseComboBox *> combos = {
        ui->m_comboType,        ui->m_comboModel,           ui->m_comboSensorSize,
        ui->m_comboInstallModel, ui->m_comboLicensePlateType, ui->m_comboResolution,
        ui->m_comboDetectionTarget,
    };
    for (KXClientBaseComboBox *combo : combos) {
        combo->SetEditable(false);
        combo->SetMetrics(1, 2, 20);
        combo->SetColors(QColor(IColorConfig::GetColor(85)), QColor(IColorConfig::GetColor(85)),
                         QColor(IColorConfig::GetColor(4)), QColor(IColorConfig::GetColor(0)));
    }
    for (KXClientBaseLineEdit *edit : {ui->m_lineIpcName, ui->m_lineCamera}) {
        edit->SetColors(QColor(IColorConfig::GetColor(85)), QColor(IColorConfig::GetColor(85)),
                        QColor(IColorConfig::GetColor(4)));
        edit->SetMetrics(1, 2);
    }

    ui->m_btnSelectCamera->setText(QString());
    ui->m_btnSelectCamera->SetIcon(QStringLiteral(":/res/list.png"));
    ui->m_btnSelectCamera->SetBaseWidth(35);
    ui->m_btnSelectCamera->SetBaseHeight(35);

    QFont resetFont = baseFont;
    resetFont.setPixelSize(13);
    ui->m_toolBtnReset->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    ui->m_toolBtnReset->SetIcon(QStringLiteral(":/res/darkgreen/png/faceID/updateGroup.svg"));
    ui->m_toolBtnReset->SetIconSize(QSizeF(20, 20));
    ui->m_toolBtnReset->SetBaseWidth(100);
    ui->m_toolBtnReset->SetBaseHeight(30);
    ui->m_toolBtnReset->SetFont(resetFont);

    QFont exportFont = baseFont;
    exportFont.setBold(true);
    ui->m_btnExport->SetFont(exportFont);
    ui->m_btnExport->SetBaseWidth(150);
    const QColor exportHover(1, 170, 193);
    ui->m_btnExport->SetBackgroundColors(QColor(1, 185, 209), exportHover, exportHover,
                                         exportHover);
    ui->m_btnExport->SetTextColors(Qt::white, Qt::white, Qt::white,
                                   QColor(IColorConfig::GetColor(6)));

    // The visible page's camera can go onto the site plan, beside the export.
    m_btnPlaceOnPlan = new KXClientIconPushBtn(ui->m_btnExport->parentWidget());
    m_btnPlaceOnPlan->setObjectName(QStringLiteral("m_btnPlaceOnPlan"));
    m_btnPlaceOnPlan->SetFont(exportFont);
    m_btnPlaceOnPlan->SetBaseWidth(150);
    m_btnPlaceOnPlan->SetBackgroundColors(QColor(1, 185, 209), exportHover, exportHover, exportHover);
    m_btnPlaceOnPlan->SetTextColors(Qt::white, Qt::white, Qt::white, QColor(IColorConfig::GetColor(6)));
    ui->horizontalLayout_export->insertWidget(ui->horizontalLayout_export->indexOf(ui->m_btnExport) + 1,
                                              m_btnPlaceOnPlan);

    // The formats are offered in text order.
    ui->m_comboSensorSize->model()->sort(0);
    ui->m_comboSensorSize->setCurrentText(QStringLiteral("1/3''"));
}

void Widget::connectPanel()
{
    connect(ui->m_btnSelectCamera, &QPushButton::clicked, this, &Widget::selectCameraSlot);
    m_thermal->connectControls();
    m_visible->connectControls();
    connect(ui->m_comboType, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &Widget::typeChanged);
    connect(ui->m_comboModel, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &Widget::modelChanged);
    connect(m_btnPlaceOnPlan, &QPushButton::clicked, this, &Widget::placeVisibleOnPlan);
    connect(m_visible, &VisiblePanel::sceneUpdated, this, &Widget::editLinkedVisible);
    connect(m_thermalIPCinstallWidget, &thermalIPCinstallWidget::selectedIpcSig, this,
            &Widget::planCameraSelected);
    connect(m_thermalIPCinstallWidget->planModel(), &PlanModel::cameraChanged, this, &Widget::planCameraChanged);
    connect(ui->m_menuBar, &customMenuBar::aboutReq, this, &Widget::showAbout);
    connect(ui->m_menuBar, &customMenuBar::updateLanguage, this, &Widget::languageChanged);
}

void Widget::retranslate()
{
    m_visible->retranslate();
    m_thermal->retranslate();
    m_planVisible->retranslate();

    // Only the texts change: the mode, every input and the selection stay
    // as the user left them.
    refillCombo(ui->m_comboType, PanelModes::typeTexts());
    refillCombo(ui->m_comboModel,
                PanelModes::modeTexts(PanelModes::typeAt(ui->m_comboType->currentIndex())));
    applyModeVisibility();

    ui->m_labType->SetText(entry(PanelTexts::TypeCaption));
    ui->m_labModel->SetText(entry(11));
    ui->m_btnExport->setText(entry(37));
    m_btnPlaceOnPlan->setText(entry(VisiblePlanTexts::PlaceOnPlan));

    applyModeLabels();

    setWindowTitle(entry(48));
}

void Widget::applyModeLabels()
{
    struct ModeLabel
    {
        KXClientBaseLabel *label;
        int entries[6]; // modes 1..6
    };
    const ModeLabel table[] = {
        {ui->m_labMinPixels, {32, 34, 34, 34, 34, 34}},
        {ui->m_labMaxPixels, {33, 35, 35, 35, 35, 35}},
        {ui->m_labIpcHeightTips, {27, 28, 28, 28, 28, 28}},
        {ui->m_labPitchAngle, {20, 20, 20, 122, 122, 122}},
        {ui->m_labHorizontAlangle, {21, 21, 21, 123, 123, 123}},
        {ui->m_labFirePWidth, {139, 139, 139, 119, 139, 139}},
        {ui->m_labFirePHeight, {140, 140, 140, 120, 140, 140}},
    };
    const int column = std::clamp(int(m_panelMode), 1, 6) - 1;
    for (const ModeLabel &row : table)
        row.label->SetText(entry(row.entries[column]));
}

void Widget::applyModeVisibility()
{
    struct VisibilityRow
    {
        QList<QWidget *> widgets;
        unsigned modes;
    };
    const VisibilityRow table[] = {
        {{ui->m_toolBtnReset, ui->m_labSensorSize, ui->m_comboSensorSize, ui->m_labFocalLength,
          ui->m_dSpinBoxFocalLength, ui->m_labResolution, ui->m_comboResolution,
          ui->m_labIpcHeightTips},
         kVisibleModes},
        {{ui->m_labCamera, ui->m_lineCamera, ui->m_btnSelectCamera, ui->m_labIpcName,
          ui->m_lineIpcName, ui->m_labIpcHeightTips2},
         kThermalModes},
        {{ui->m_labInstallModel, ui->m_comboInstallModel, ui->m_labLanesNum, ui->m_spinBoxLanesNum,
          ui->m_labLanesWidth, ui->m_dSpinBoxLanesWidth},
         modeBit(ModePlateCapture)},
        {{ui->m_labHorizontAlangle, ui->m_spinBoxHorizontalAngle},
         modeBit(ModePlateCapture) | kThermalModes},
        {{ui->m_labTargetHeight, ui->m_dSpinBoxTargetHeight},
         modeBit(ModeFaceCapture) | modeBit(ModeGeneral)},
        {{ui->m_labCaptureDistance, ui->m_dSpinBoxCaptureDistanceValue}, modeBit(ModeGeneral)},
        {{ui->m_labLicensePlateType, ui->m_comboLicensePlateType},
         modeBit(ModePlateCapture) | modeBit(ModeGeneral)},
        {{ui->m_labMinPixels, ui->m_spinBoxMinPixels, ui->m_labMaxPixels, ui->m_spinBoxMaxPixels},
         modeBit(ModeFaceCapture) | modeBit(ModePlateCapture)},
        {{ui->m_labFirePWidth, ui->m_dSpinBoxFirePWidth, ui->m_labFirePHeight,
          ui->m_dSpinBoxFirePHeight},
         modeBit(ModeFireDetection) | modeBit(ModeSizedTarget)},
        {{ui->m_labDetectionTarget, ui->m_comboDetectionTarget, ui->m_cboxDetection,
          ui->m_cboxRecognition, ui->m_cboxIdentifcation},
         modeBit(ModeDetectRecogniseIdentify)},
        {{ui->m_labIpcScreenWidth, ui->m_labIpcScreenWidthValue, ui->m_labL2, ui->m_labL2Size,
          ui->m_labLicensePlate, ui->m_labLicensePlateValue, ui->m_labVehicle,
          ui->m_labVehicleValue, ui->m_labHumanFace, ui->m_labHumanFaceValue, ui->m_labHuman,
          ui->m_labHumanValue},
         modeBit(ModeGeneral)},
        {{ui->m_labL23, ui->m_labL23Size, ui->m_labW23, ui->m_labW23Size},
         modeBit(ModeFaceCapture) | modeBit(ModePlateCapture)},
    };
    const unsigned current = modeBit(m_panelMode);
    for (const VisibilityRow &row : table) {
        const bool shown = (row.modes & current) != 0;
        for (QWidget *widget : row.widgets)
            widget->setVisible(shown);
    }
    // A visible-light camera current on the site plan has fields of its
    // own; the thermal ones, the mode and the shared mounting rows give way.
    const bool planVisible = m_planVisibleShown && isThermalMode();
    m_planVisible->setVisible(planVisible);
    if (planVisible) {
        for (QWidget *widget : std::initializer_list<QWidget *>{
                 ui->m_labModel, ui->m_comboModel, ui->m_labCamera, ui->m_lineCamera, ui->m_btnSelectCamera,
                 ui->m_labIpcName, ui->m_lineIpcName, ui->m_labPitchAngle, ui->m_spinBoxPitchAngle,
                 ui->m_labHorizontAlangle, ui->m_spinBoxHorizontalAngle, ui->m_labIpcHeightTips2,
                 ui->m_dSpinBoxIpcHeight, ui->m_labFirePWidth, ui->m_dSpinBoxFirePWidth, ui->m_labFirePHeight,
                 ui->m_dSpinBoxFirePHeight, ui->m_labDetectionTarget, ui->m_comboDetectionTarget,
                 ui->m_cboxDetection, ui->m_cboxRecognition, ui->m_cboxIdentifcation })
            widget->setVisible(false);
    } else {
        ui->m_labModel->setVisible(true);
        ui->m_comboModel->setVisible(true);
        ui->m_labPitchAngle->setVisible(true);
        ui->m_spinBoxPitchAngle->setVisible(true);
        ui->m_dSpinBoxIpcHeight->setVisible(true);
    }
}

void Widget::planCameraSelected(const QSharedPointer<ipcInfo> &info)
{
    PlanModel *plan = m_thermalIPCinstallWidget->planModel();
    const PlanId id = info ? plan->cameraIdOf(info) : NoPlanId;
    const bool visible = id != NoPlanId && plan->cameraKind(id) == PlanCamera::Visible;
    m_planVisible->showCamera(visible ? id : NoPlanId);
    if (visible != m_planVisibleShown) {
        m_planVisibleShown = visible;
        applyModeVisibility();
    }
}

void Widget::planCameraChanged(PlanId id)
{
    if (id == NoPlanId || id != m_linkedVisible || m_loadingVisible
        || PanelModes::typeAt(ui->m_comboType->currentIndex()) != CameraType::Visible)
        return;
    PlanModel *plan = m_thermalIPCinstallWidget->planModel();
    if (!plan->contains(id) || plan->cameraKind(id) != PlanCamera::Visible)
        return;
    // The page's own edit comes back as it went; anything else is shown.
    if (plan->camera(id).visible != m_lastVisibleSettings)
        showLinkedVisible(id);
}

PanelMode Widget::chosenMode() const
{
    return PanelModes::modeAt(PanelModes::typeAt(ui->m_comboType->currentIndex()),
                              ui->m_comboModel->currentIndex());
}

void Widget::typeChanged(int index)
{
    const CameraType type = PanelModes::typeAt(index);
    const QSignalBlocker blocker(ui->m_comboModel);
    ui->m_comboModel->clear();
    ui->m_comboModel->addItems(PanelModes::modeTexts(type));
    // The visible page comes back in the mode it was left in.
    if (type == CameraType::Visible)
        ui->m_comboModel->setCurrentIndex(PanelModes::indexOf(m_lastVisibleMode));
    // Back in the thermal modes a selected camera keeps its own mode; the
    // list would otherwise start at fire detection and write that into it.
    const QSharedPointer<ipcInfo> camera = m_thermal->currentIpc();
    if (type == CameraType::Thermal && camera && camera->mode >= 0
        && camera->mode < ui->m_comboModel->count())
        ui->m_comboModel->setCurrentIndex(camera->mode);
    modelChanged(ui->m_comboModel->currentIndex());
    m_btnPlaceOnPlan->setVisible(type == CameraType::Visible);
    m_linkedVisible = NoPlanId;
    if (type == CameraType::Visible)
        showLinkedVisible();
}

void Widget::showLinkedVisible(PlanId id)
{
    // Opened with a visible-light camera of the plan current, the visible
    // page shows that camera, and its edits go to it.
    PlanModel *plan = m_thermalIPCinstallWidget->planModel();
    if (id == NoPlanId)
        id = plan->cameraIdOf(m_thermalIPCinstallWidget->currentIpc());
    if (id == NoPlanId || plan->cameraKind(id) != PlanCamera::Visible)
        return;
    const VisibleCameraSettings s = plan->camera(id).visible;
    PanelInputs p = panelInputs();
    p.cameraType = PanelModes::indexOf(CameraType::Visible);
    p.modeIndex = qBound(0, s.use - 1, 2);
    p.sensorFormat = s.sensorFormat;
    p.installMode = 0;
    p.focalLength = s.focalLength;
    p.pitchAngle = s.pitchAngle;
    p.horizontalAngle = 0;
    p.targetHeight = s.targetHeight;
    p.captureDistance = s.captureDistance;
    p.plateType = qBound(0, s.plateType - 1, 2);
    p.minPixels = s.minPixels;
    p.maxPixels = s.maxPixels;
    p.resolution = QStringLiteral("%1 * %2").arg(s.resolutionWidth).arg(s.resolutionHeight);
    p.poleHeight = s.poleHeight;
    m_loadingVisible = true;
    // Called while the page change holds the mode selector's signals: the
    // camera's mode is applied by hand.
    {
        const QSignalBlocker blocker(ui->m_comboModel);
        ui->m_comboModel->setCurrentIndex(p.modeIndex);
    }
    modelChanged(p.modeIndex);
    m_visible->applySelectors(p);
    m_visible->applyValues(p);
    m_visible->updateScene();
    m_loadingVisible = false;
    m_linkedVisible = id;
}

void Widget::placeVisibleOnPlan()
{
    if (!m_thermalIPCinstallWidget->placeVisibleCamera(m_lastVisibleSettings))
        return;
    // The plan shows where it went; the new camera is current there.
    ui->m_comboType->setCurrentIndex(PanelModes::indexOf(CameraType::Thermal));
}

void Widget::editLinkedVisible()
{
    if (PanelModes::typeAt(ui->m_comboType->currentIndex()) != CameraType::Visible)
        return;
    m_lastVisibleSettings =
        VisibleCameraSettings::fromSceneParam(m_visible->lastSceneParam(), ui->m_comboSensorSize->currentText());
    // The plan's camera shown here takes each edit, one undo step a field.
    PlanModel *plan = m_thermalIPCinstallWidget->planModel();
    if (m_loadingVisible || m_linkedVisible == NoPlanId)
        return;
    if (!plan->contains(m_linkedVisible) || plan->cameraKind(m_linkedVisible) != PlanCamera::Visible) {
        m_linkedVisible = NoPlanId;
        return;
    }
    const VisibleCameraSettings before = plan->camera(m_linkedVisible).visible;
    const VisibleCameraSettings &after = m_lastVisibleSettings;
    if (before == after)
        return;
    using E = EditVisibleCameraCommand;
    E::Field field = E::Whole;
    int changed = 0;
    auto note = [&](bool differs, E::Field f) {
        if (differs) {
            field = f;
            ++changed;
        }
    };
    note(before.use != after.use, E::Use);
    note(before.sensorFormat != after.sensorFormat || before.sensorWidth != after.sensorWidth, E::SensorFormat);
    note(before.focalLength != after.focalLength, E::FocalLength);
    note(before.resolutionWidth != after.resolutionWidth || before.resolutionHeight != after.resolutionHeight,
         E::Resolution);
    note(before.poleHeight != after.poleHeight, E::PoleHeight);
    note(before.pitchAngle != after.pitchAngle, E::PitchAngle);
    note(before.targetHeight != after.targetHeight, E::TargetHeight);
    note(before.plateType != after.plateType, E::PlateType);
    note(before.minPixels != after.minPixels || before.maxPixels != after.maxPixels, E::Pixels);
    note(before.captureDistance != after.captureDistance, E::CaptureDistance);
    m_undoStack->push(new E(plan, m_linkedVisible, changed == 1 ? field : E::Whole, after));
}

void Widget::modelChanged(int index)
{
    Q_UNUSED(index)
    // The mode left behind keeps its inputs for this session. The panel
    // still shows them: only the mode selector has changed so far.
    const PanelMode left = m_panelMode;
    if (!isThermalMode())
        m_modeInputs.insert(left, panelInputs());
    m_panelMode = chosenMode();
    if (!isThermalMode())
        m_lastVisibleMode = m_panelMode;
    m_visible->setMode(m_panelMode);
    m_thermal->setMode(m_panelMode);
    const bool thermal = isThermalMode();
    // A visible-light message is about the diagram, which is not shown now.
    if (thermal)
        m_visible->closeSceneError();

    applyModeVisibility();
    applyModeLabels();

    {
        // The pan of a visible-light camera is the rotation of a thermal one.
        const QSignalBlocker blocker(ui->m_spinBoxHorizontalAngle);
        if (thermal) {
            ui->m_spinBoxHorizontalAngle->setEnabled(true);
            ui->m_spinBoxHorizontalAngle->setMaximum(359.9);
        } else {
            ui->m_spinBoxHorizontalAngle->setValue(0);
            ui->m_spinBoxHorizontalAngle->setEnabled(ui->m_comboInstallModel->currentIndex() == 1);
            ui->m_spinBoxHorizontalAngle->setMaximum(45);
        }
    }

    // Not blocked: the resolution handler has to see the new list.
    ui->m_comboResolution->clear();
    ui->m_comboResolution->addItems(thermal ? ThermalPanel::resolutions()
                                            : VisiblePanel::resolutions());

    if (thermal) {
        m_thermal->applyMode();
    } else {
        m_visible->initScene();
        // A mode used before in this session comes back as it was left;
        // Reset still gives its defaults.
        const auto kept = m_modeInputs.constFind(m_panelMode);
        if (kept != m_modeInputs.cend() && left != m_panelMode) {
            m_visible->applySelectors(*kept);
            m_visible->applyValues(*kept);
            m_visible->updateScene();
        }
    }

    m_visible->applyResultSpacers();
    ui->stackedWidget->setCurrentIndex(thermal ? 1 : 0);
}

void Widget::showError(QString error)
{
    m_messages->showError(error);
}

bool Widget::exportPopupShown() const
{
    return m_messages->resultShown();
}

void Widget::setExportPopupShown(bool shown)
{
    m_messages->setResultShown(shown);
}

QString Widget::askExportPath(const QString &translatedFilter, QString *selectedFilter)
{
    // A thermal report's paper is chosen in the same dialog.
    return ExportFlow::askPath(this, planFolder(), translatedFilter, selectedFilter,
                               isThermalMode() ? &m_exportPaper : nullptr);
}

void Widget::on_m_btnExport_clicked()
{
    if (!isThermalMode() && !m_visible->hasResult()) {
        // The diagram is empty and the figures would be stale: say why
        // nothing can be reported instead of writing them.
        MessagePopup::showFailure(entry(kEntryNoResultToReport).arg(m_visible->sceneError()));
        setExportPopupShown(true);
        return;
    }
    const QString filter = ExportFlow::fileFilter(m_panelMode);
    QString selectedFilter;
    const QString path = askExportPath(filter, &selectedFilter);
    if (path.isEmpty())
        return;
    const ExportFlow::Outcome outcome = ExportFlow::run(
        ExportFlow::withDefaultSuffix(path, m_panelMode, selectedFilter), m_panelMode,
        [this] { return visibleReportData(); },
        [this](ThermalReportData &data) { return thermalReportData(data); }, m_exportPaper);
    // Keeps geometry messages from replacing the result until it closes.
    if (outcome != ExportFlow::NotExported)
        setExportPopupShown(true);
}

VisibleReportData Widget::visibleReportData() const
{
    VisibleReportData d = m_visible->reportData();
    d.language = currentLanguage;
    d.job = jobDetails();
    // The workbook lists the thermal plan's cameras on a sheet of their own.
    fillThermalPlacement(d.thermal);
    return d;
}

// False means that the plan page had nothing to export, and the placement is then not filled in.
// The plan picture must be there before fillThermalPlacement, which measures its width.
bool Widget::thermalReportData(ThermalReportData &data) const
{
    if (!m_thermalIPCinstallWidget->getExportData(data.plan, data.cameras))
        return false;
    fillThermalPlacement(data);
    return true;
}

void Widget::fillThermalPlacement(ThermalReportData &data) const
{
    const ThermalGraphicsView *view = m_thermalIPCinstallWidget->view();
    // The picture may reach past the site picture, to items placed beyond
    // it; the positions are still measured from the site picture's corner.
    data.takePlan(*m_thermalIPCinstallWidget->planModel(), view->planArea().topLeft());
    data.fillCoverage(*m_thermalIPCinstallWidget->planModel());
    data.fillPerimeters(*m_thermalIPCinstallWidget->planModel());
    const QRectF area = view->printedArea();
    if (!data.plan.isNull() && area.width() > 0)
        data.planPixelsPerUnit = data.plan.width() / area.width();
}

void Widget::selectCameraSlot()
{
    // A picker that is already open stays where the user has put it.
    if (m_picker->isHidden())
        showOverWindow(m_picker);
}

void Widget::showOverWindow(QWidget *window)
{
    // The picker and the about window have no parent, so nothing would
    // place them near the program. The size is only known once shown (the
    // screen factor is applied then), so it is placed right after.
    window->show();
    QRect frame = window->frameGeometry();
    frame.moveCenter(frameGeometry().center());
    if (QScreen *screen = this->screen()) {
        const QRect available = screen->availableGeometry();
        // Right and bottom are limited first, left and top last, so the upper left corner wins if
        // the window is larger than the screen. On a screen from 0 to 1919 a frame 2000 wide first
        // moves to -80 and then back to 0.
        frame.moveRight(std::min(frame.right(), available.right()));
        frame.moveBottom(std::min(frame.bottom(), available.bottom()));
        frame.moveLeft(std::max(frame.left(), available.left()));
        frame.moveTop(std::max(frame.top(), available.top()));
    }
    window->move(frame.topLeft());
}

void Widget::buildUndoActions()
{
    // Window-wide keys: a text field that has the focus still takes them
    // for its own typing first.
    m_undoAction = new QAction(entry(kEntryUndo), this);
    m_undoAction->setObjectName(QStringLiteral("undoAction"));
    m_undoAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    // The signal connected below reports changes only, so the state at the start has to be set by
    // hand. The redo action needs the same.
    m_undoAction->setEnabled(m_undoStack->canUndo());
    // A shape being drawn on the plan takes the undo first, point by point.
    connect(m_undoAction, &QAction::triggered, this, [this] {
        if (!m_thermalIPCinstallWidget->view()->undoDrawingStep())
            m_undoStack->undo();
    });
    connect(m_undoStack, &QUndoStack::canUndoChanged, m_undoAction, &QAction::setEnabled);

    m_redoAction = new QAction(entry(kEntryRedo), this);
    m_redoAction->setObjectName(QStringLiteral("redoAction"));
    m_redoAction->setShortcuts({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z),
                                QKeySequence(Qt::CTRL | Qt::Key_Y)});
    m_redoAction->setEnabled(m_undoStack->canRedo());
    // Not under a shape being drawn on the plan: the step would come back
    // beneath it.
    connect(m_redoAction, &QAction::triggered, this, [this] {
        if (!m_thermalIPCinstallWidget->view()->shapeInProgress())
            m_undoStack->redo();
    });
    connect(m_undoStack, &QUndoStack::canRedoChanged, m_redoAction, &QAction::setEnabled);

    // A shortcut works only for an action that belongs to a widget. Adding both to the window
    // makes the keys work without the menu being open.
    addAction(m_undoAction);
    addAction(m_redoAction);
    ui->m_menuBar->addMenuActions({m_undoAction, m_redoAction});
    // A shape being drawn on a plan with nothing else to undo can still
    // take back its points from the menu.
    for (QWidget *shown : m_undoAction->associatedWidgets()) {
        // The action belongs to this window as well as to the menu that shows it, and the cast
        // picks out the menu. This must follow addMenuActions, before which no menu is associated
        // with the action.
        if (auto *menu = qobject_cast<QMenu *>(shown)) {
            connect(menu, &QMenu::aboutToShow, this, [this] {
                // Worked out each time the menu opens, because canUndoChanged reports on the stack
                // and says nothing about a shape that is being drawn.
                m_undoAction->setEnabled(m_undoStack->canUndo()
                                         || m_thermalIPCinstallWidget->view()->shapeInProgress());
            });
        }
    }
}

void Widget::languageChanged()
{
    m_undoAction->setText(entry(kEntryUndo));
    m_redoAction->setText(entry(kEntryRedo));
    // Re-reading the texts refills the selectors; nothing is edited.
    m_quietPanel = true;
    retranslate();
    m_visible->updateScene();
    m_quietPanel = false;
    updateTitle();
    m_documentMenu->retranslate();
    update();
    ui->m_menuBar->retranslate();
    m_thermalIPCinstallWidget->retranslateUi();
    m_thermal->retranslateIpcName();
    m_about->retranslate();
    m_about->update();
    m_picker->retranslateUi();
}

void Widget::showAbout()
{
    if (m_about->isHidden())
        showOverWindow(m_about);
}

void Widget::showEvent(QShowEvent *event)
{
    // The first showing opens where the user left the window last time,
    // else at a good share of the screen for the factor the DPI watcher has
    // just set, or maximised where the design size does not fit.
    if (!m_sizedForScreen && !event->spontaneous() && CurrentScale() > 0) {
        m_sizedForScreen = true;
        const WindowFit fit = fitForScreen(CurrentScale());
        if (restoreWindowPlace(CurrentScale())) {
            // As it was.
        } else if (fit.maximise) {
            // The whole available area even where nothing maximises a
            // window (no window manager): never more than the screen.
            if (const QScreen *screen = this->screen())
                setGeometry(screen->availableGeometry());
            setWindowState(windowState() | Qt::WindowMaximized);
        } else {
            resize(fit.size);
            if (const QScreen *screen = this->screen()) {
                // Keep the whole window on the screen it opens on.
                const QRect available = screen->availableGeometry();
                QRect frame(pos(), fit.size);
                frame.moveRight(std::min(frame.right(), available.right()));
                frame.moveBottom(std::min(frame.bottom(), available.bottom()));
                frame.moveLeft(std::max(frame.left(), available.left()));
                frame.moveTop(std::max(frame.top(), available.top()));
                move(frame.topLeft());
            }
        }
    }
    KXClientBaseWidget::showEvent(event);
}

void Widget::closeEvent(QCloseEvent *event)
{
    if (!confirmDiscardChanges()) {
        event->ignore();
        return;
    }
    m_about->hide();
    if (m_sizedForScreen)
        keepWindowPlace();
    // A normal end: nothing to recover next time.
    m_document->recoveryTimer()->stop();
    m_document->removeRecovery();
    event->accept();
}

// --- plan document ---------------------------------------------------------------

void Widget::connectDocument()
{
    m_document->setCapture([this] { return capturePlan(); });
    m_document->setBusyProbe([this] {
        return m_thermalIPCinstallWidget->view()->editInProgress()
            || QGuiApplication::mouseButtons() != Qt::NoButton;
    });
    connect(m_document, &PlanDocument::modifiedChanged, this, [this](bool) { updateTitle(); });
    connect(m_document, &PlanDocument::readOnlyChanged, this, [this](bool) { updateTitle(); });
    connect(m_document, &PlanDocument::filePathChanged, this, [this](const QString &) { updateTitle(); });
    connect(m_document, &PlanDocument::recentFilesChanged, m_documentMenu, &DocumentMenu::setRecentFiles);
    m_documentMenu->setRecentFiles(m_document->recentFiles());

    DocumentMenu *menu = m_documentMenu;
    connect(menu, &DocumentMenu::newRequested, this, [this] { newPlan(); });
    connect(menu, &DocumentMenu::openRequested, this, [this] { openPlan(); });
    connect(menu, &DocumentMenu::saveRequested, this, [this] { savePlan(); });
    connect(menu, &DocumentMenu::saveAsRequested, this, [this] { savePlanAs(); });
    connect(menu, &DocumentMenu::openRecentRequested, this, [this](const QString &path) { openPlan(path); });
    // The example plan lies beside the program, as the language files do.
    connect(menu, &DocumentMenu::openExampleRequested, this, [this] {
        // Opened read-only wherever it lies, so Save asks for a name of the
        // user's own and the shipped example stays as it came.
        // Nothing is written beside it either, not even a lock: it may lie
        // in a folder the user cannot write, or be open in another copy.
        openPlan(QCoreApplication::applicationDirPath() + QStringLiteral("/examples/Depot.camplan"), OpenReadOnly);
    });
    connect(menu, &DocumentMenu::clearRecentRequested, m_document, &PlanDocument::clearRecentFiles);
    connect(menu, &DocumentMenu::jobDetailsRequested, this, [this] { editJobDetails(); });
    connect(m_thermalIPCinstallWidget->view(), &ThermalGraphicsView::sitePictureDamaged, this,
            [this](int, const QString &detail, bool partShown) { showLatePictureDamage(detail, partShown); });

    // Panel inputs are part of the plan but not on the undo stack.
    auto edited = [this] { panelEdited(); };
    for (QComboBox *combo : {static_cast<QComboBox *>(ui->m_comboType), static_cast<QComboBox *>(ui->m_comboModel),
                             static_cast<QComboBox *>(ui->m_comboSensorSize),
                             static_cast<QComboBox *>(ui->m_comboInstallModel),
                             static_cast<QComboBox *>(ui->m_comboLicensePlateType),
                             static_cast<QComboBox *>(ui->m_comboResolution),
                             static_cast<QComboBox *>(ui->m_comboDetectionTarget)})
        connect(combo, QOverload<int>::of(&QComboBox::currentIndexChanged), this, edited);
    for (QDoubleSpinBox *box : {static_cast<QDoubleSpinBox *>(ui->m_dSpinBoxFocalLength),
                                static_cast<QDoubleSpinBox *>(ui->m_spinBoxPitchAngle),
                                static_cast<QDoubleSpinBox *>(ui->m_spinBoxHorizontalAngle),
                                static_cast<QDoubleSpinBox *>(ui->m_dSpinBoxTargetHeight),
                                static_cast<QDoubleSpinBox *>(ui->m_dSpinBoxCaptureDistanceValue),
                                static_cast<QDoubleSpinBox *>(ui->m_dSpinBoxLanesWidth),
                                static_cast<QDoubleSpinBox *>(ui->m_dSpinBoxIpcHeight),
                                static_cast<QDoubleSpinBox *>(ui->m_dSpinBoxFirePWidth),
                                static_cast<QDoubleSpinBox *>(ui->m_dSpinBoxFirePHeight)})
        connect(box, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this, edited);
    for (QSpinBox *box : {static_cast<QSpinBox *>(ui->m_spinBoxLanesNum),
                          static_cast<QSpinBox *>(ui->m_spinBoxMinPixels),
                          static_cast<QSpinBox *>(ui->m_spinBoxMaxPixels)})
        connect(box, QOverload<int>::of(&QSpinBox::valueChanged), this, edited);
    for (QCheckBox *box : {static_cast<QCheckBox *>(ui->m_cboxDetection),
                           static_cast<QCheckBox *>(ui->m_cboxRecognition),
                           static_cast<QCheckBox *>(ui->m_cboxIdentifcation)})
        connect(box, &QCheckBox::stateChanged, this, edited);
    connect(ui->m_lineIpcName, &QLineEdit::textEdited, this, edited);

    updateTitle();
}

void Widget::panelEdited()
{
    if (m_quietPanel)
        return;
    // With a camera selected the thermal fields edit that camera, which is
    // a plan edit of its own; otherwise they are the panel's inputs.
    if (isThermalMode() && m_thermal->currentIpc())
        return;
    m_document->markEdited();
}

JobDetails Widget::jobDetails() const
{
    return m_document->jobDetails();
}

void Widget::updateTitle()
{
    // "plan.camplan *" while there are unsaved changes.
    QString title = m_document->displayName();
    if (m_document->isReadOnly())
        title += QStringLiteral(" [") + entry(DocumentTexts::ReadOnlyMark) + QStringLiteral("]");
    if (m_document->isModified())
        title += QStringLiteral(" *");
    // The bar centres it on its own, away from the program's name at the
    // left: no separator in front.
    ui->m_menuBar->setSubtitle(title);
    ui->m_menuBar->setSubtitleVisible(true);
    setWindowTitle(title + QStringLiteral(" — ") + entry(48));
}

PanelInputs Widget::panelInputs() const
{
    PanelInputs p;
    p.cameraType = std::max(0, ui->m_comboType->currentIndex());
    p.modeIndex = std::max(0, ui->m_comboModel->currentIndex());
    m_visible->fillInputs(p);
    m_thermal->fillInputs(p);
    return p;
}

void Widget::applyPanelInputs(const PanelInputs &p)
{
    // The selectors first: choosing a type, a mode, a sensor format or a
    // mounting resets the values below them.
    ui->m_comboType->setCurrentIndex(std::min(p.cameraType, ui->m_comboType->count() - 1));
    ui->m_comboModel->setCurrentIndex(std::min(p.modeIndex, ui->m_comboModel->count() - 1));
    m_visible->applySelectors(p);
    m_thermal->chooseCatalogueModel(p.catalogueModel);
    m_visible->applyValues(p);
    m_thermal->applyValues(p);
    m_visible->updateScene();
}

PlanData Widget::capturePlan() const
{
    PlanData plan;
    PlanSceneBinding::capture(m_thermalIPCinstallWidget, &plan);
    plan.panel = panelInputs();
    plan.panelMode = m_panelMode;
    // The visible page as the user left it, also when the plan is saved
    // from the site plan page.
    if (!isThermalMode()) {
        plan.hasVisiblePanel = true;
        plan.visiblePanel = plan.panel;
    } else if (const auto kept = m_modeInputs.constFind(m_lastVisibleMode); kept != m_modeInputs.cend()) {
        plan.hasVisiblePanel = true;
        plan.visiblePanel = *kept;
    }
    plan.visiblePanel.cameraType = PanelModes::indexOf(CameraType::Visible);
    plan.visiblePanel.modeIndex = PanelModes::indexOf(m_lastVisibleMode);
    plan.job = m_document->jobDetails();
    return plan;
}

void Widget::applyPlan(const PlanData &plan)
{
    m_quietPanel = true;
    // The picker lists the models the plan carries, so its cameras' models
    // can be chosen again even where the catalogue lacks them.
    QList<ThermalModel> models;
    for (const PlanCamera &camera : plan.cameras)
        models.append(ThermalModel::fromRecord(camera.info));
    m_picker->setPlanModels(models);
    // No step may be undone into a plan that is gone.
    m_undoStack->clear();
    // The cameras go first, so the panel values below land in no camera.
    m_thermalIPCinstallWidget->clearPlan();
    applyPanelInputs(plan.panel);
    // The visible page of this plan, not of the one before: the inputs the
    // plan kept for it, else its defaults.
    m_modeInputs.clear();
    if (isThermalMode()) {
        m_lastVisibleMode = ModeFaceCapture;
        if (plan.hasVisiblePanel) {
            m_lastVisibleMode = PanelModes::modeAt(CameraType::Visible, plan.visiblePanel.modeIndex);
            PanelInputs kept = plan.visiblePanel;
            kept.cameraType = PanelModes::indexOf(CameraType::Visible);
            kept.modeIndex = PanelModes::indexOf(m_lastVisibleMode);
            m_modeInputs.insert(m_lastVisibleMode, kept);
        }
    }
    PlanSceneBinding::apply(m_thermalIPCinstallWidget, plan);
    m_quietPanel = false;
}

QString Widget::planFolder() const
{
    // Where the planner keeps plans: beside the open plan, else beside the
    // one used last, else the documents folder; never the program's own
    // folder or wherever the program happened to be started from.
    QString known = m_document->filePath();
    if (known.isEmpty() && !m_document->recentFiles().isEmpty())
        known = m_document->recentFiles().constFirst();
    if (!known.isEmpty()) {
        const QDir folder = QFileInfo(known).absoluteDir();
        // A folder that no longer exists, on a drive that was taken out for example, is passed
        // over in favour of the documents folder.
        if (folder.exists())
            return folder.absolutePath();
    }
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // The home folder is the last resort, when the system names no documents folder or the named
    // one does not exist.
    return !documents.isEmpty() && QDir(documents).exists() ? documents : QDir::homePath();
}

QString Widget::askOpenPlanPath()
{
    return FileDialog::getOpenFileName(this, entry(DocumentTexts::OpenCaption), planFolder(),
                                        entry(DocumentTexts::FileFilter));
}

QString Widget::askSavePlanPath()
{
    QString start = m_document->filePath();
    if (start.isEmpty()) {
        const QString name = m_document->jobDetails().projectName;
        start = planFolder();
        if (!name.isEmpty())
            start = QDir(start).filePath(name + QStringLiteral(".camplan"));
    }
    return FileDialog::getSaveFileName(this, entry(DocumentTexts::SaveAsCaption), start,
                                        entry(DocumentTexts::FileFilter));
}

int Widget::askSaveChanges()
{
    return PlanQuestionDialog::askSaveChanges(this, m_document->displayName());
}

bool Widget::askRestoreRecovery(const QString &when, const QString &planName)
{
    PlanQuestionDialog dialog(this);
    dialog.setTitle(entry(DocumentTexts::RecoveredTitle));
    // Both values go into the longer question in one arg() call, so a plan name that happens to
    // contain %2 is shown as it is.
    if (planName.isEmpty())
        dialog.setText(entry(DocumentTexts::RecoveryQuestion).arg(when));
    else
        dialog.setText(entry(DocumentTexts::RecoveryQuestionNamed).arg(planName, when));
    dialog.addButton(entry(DocumentTexts::ButtonRestore), 1, true);
    dialog.addButton(entry(DocumentTexts::ButtonDiscard), 0, false);
    dialog.setRejectCode(0);
    // Any answer other than 1 gives false, and offerRecovery then deletes that copy.
    return dialog.ask() == 1;
}

bool Widget::askJobDetails(JobDetails *details)
{
    JobDetailsDialog dialog(this);
    dialog.setDetails(*details);
    // The caller's details are overwritten only after OK, so a cancelled dialog leaves them
    // untouched.
    if (dialog.ask() != JobDetailsDialog::Accepted)
        return false;
    *details = dialog.details();
    return true;
}

// True means that the current plan may be replaced or closed. It must be asked before the plan is
// touched, since its answer may be to save it first.
bool Widget::confirmDiscardChanges()
{
    if (!m_document->isModified())
        return true;
    switch (askSaveChanges()) {
    case PlanQuestionDialog::Save:
        // A cancelled file dialog or a failed write gives false here, so work that could not be
        // saved is not thrown away.
        return savePlan();
    case PlanQuestionDialog::DontSave:
        return true;
    default:
        return false;
    }
}

bool Widget::newPlan()
{
    if (!confirmDiscardChanges())
        return false;
    // A new plan is the program as it starts: empty plan, default panel.
    PlanData empty;
    empty.metresPerPixel = PlanScale::InitialMetresPerPixel;
    empty.panel = PanelInputs();
    empty.panel.sensorFormat = QStringLiteral("1/3''");
    empty.panel.resolution = VisiblePanel::resolutions().first();
    empty.panel.catalogueModel = m_thermal->catalogueCamera().model;
    applyPlan(empty);
    m_quietPanel = true;
    m_visible->initScene();
    m_quietPanel = false;
    m_document->setOpened(QString(), JobDetails());
    return true;
}

bool Widget::openPlan(const QString &requested, OpenAccess access)
{
    if (!confirmDiscardChanges())
        return false;
    const QString path = requested.isEmpty() ? askOpenPlanPath() : requested;
    if (path.isEmpty())
        return false;
    // A plan another running copy has open is opened read-only or not at
    // all: two copies saving one file would each lose the other's work.
    PlanFileLock::Holder holder;
    bool readOnly = access == OpenReadOnly;
    if (!readOnly && !m_document->fileLock()->holds(path) && PlanFileLock::heldElsewhere(path, &holder)) {
        if (!askOpenInUse(QFileInfo(path).fileName(), holder))
            return false;
        readOnly = true;
    }
    PlanReader::Result result = PlanReader::read(path, m_backgroundPicturePixels);
    if (!result.ok()) {
        if (result.problem == PlanReader::Unreadable)
            m_document->removeRecentFile(path);
        showOpenFailure(path, PlanReader::message(path, result));
        return false;
    }
    applyPlan(result.plan);
    const QString absolute = QFileInfo(path).absoluteFilePath();
    if (readOnly)
        m_document->fileLock()->release();
    else if (!m_document->fileLock()->take(absolute))
        readOnly = true;
    m_document->setOpened(absolute, result.plan.job);
    m_document->setReadOnly(readOnly);
    tellDifferingModels(result.plan);
    return true;
}

namespace {

QString holderText(const QString &text, const QString &planName, const PlanFileLock::Holder &holder)
{
    const QString unknown = LanguageTable::text(DocumentTexts::HolderUnknown);
    return text.arg(planName, holder.user.isEmpty() ? unknown : holder.user,
                    holder.host.isEmpty() ? unknown : holder.host,
                    holder.pid > 0 ? QString::number(holder.pid) : unknown);
}

} // namespace

bool Widget::askOpenInUse(const QString &planName, const PlanFileLock::Holder &holder)
{
    PlanQuestionDialog dialog(this);
    dialog.setTitle(entry(DocumentTexts::InUseTitle));
    dialog.setText(holderText(entry(DocumentTexts::InUseQuestion), planName, holder));
    dialog.addButton(entry(DocumentTexts::ButtonOpenReadOnly), 1, true);
    dialog.addButton(entry(DocumentTexts::ButtonCancel), 0, false);
    dialog.setRejectCode(0);
    return dialog.ask() == 1;
}

int Widget::askReplaceChanged(const QString &planName)
{
    PlanQuestionDialog dialog(this);
    dialog.setTitle(entry(DocumentTexts::ChangedTitle));
    dialog.setText(entry(DocumentTexts::ChangedQuestion).arg(planName));
    dialog.addButton(entry(DocumentTexts::ButtonSaveAsOther), ChangedSaveAs, true);
    dialog.addButton(entry(DocumentTexts::ButtonReplace), ChangedReplace, false);
    dialog.addButton(entry(DocumentTexts::ButtonCancel), ChangedCancel, false);
    dialog.setRejectCode(ChangedCancel);
    return dialog.ask();
}

bool Widget::askSaveReadOnlyAs(const QString &planName)
{
    PlanQuestionDialog dialog(this);
    dialog.setTitle(entry(DocumentTexts::ReadOnlyTitle));
    dialog.setText(entry(DocumentTexts::ReadOnlyQuestion).arg(planName));
    dialog.addButton(entry(DocumentTexts::ButtonSaveAsOther), 1, true);
    dialog.addButton(entry(DocumentTexts::ButtonCancel), 0, false);
    dialog.setRejectCode(0);
    return dialog.ask() == 1;
}

void Widget::tellDifferingModels(const PlanData &plan)
{
    // The plan keeps the figures its cameras were placed with; the user is
    // told where the local catalogue has other figures under the same name,
    // so a difference in the ranges is never a surprise.
    QList<ThermalModel> models;
    for (const PlanCamera &camera : plan.cameras)
        models.append(ThermalModel::fromRecord(camera.info));
    const QStringList names = m_picker->catalogue().differingModels(models);
    if (names.isEmpty())
        return;
    QStringList quoted;
    for (const QString &name : names)
        quoted << QStringLiteral("\u201c%1\u201d").arg(name.toHtmlEscaped());
    setExportPopupShown(true);
    MessagePopup::showInfo(entry(CatalogueTexts::PlanModelsDiffer).toHtmlEscaped().arg(quoted.join(QStringLiteral(", "))), 15);
}

void Widget::showLatePictureDamage(const QString &detail, bool partShown)
{
    // The plan is open by now; the popup names it and says what became of
    // its picture.
    QString text = m_document->displayName().toHtmlEscaped() + QStringLiteral("<br>")
        + entry(partShown ? DocumentTexts::PictureDamagedPartShown : DocumentTexts::PictureDamagedNotShown)
              .toHtmlEscaped();
    if (!detail.isEmpty())
        text += QStringLiteral(" (") + detail.toHtmlEscaped() + QStringLiteral(")");
    setExportPopupShown(true);
    MessagePopup::showFailure(text);
}

void Widget::showOpenFailure(const QString &path, const QString &message)
{
    Q_UNUSED(path)
    setExportPopupShown(true);
    MessagePopup::showFailure(message);
}

bool Widget::writePlan(const QString &path)
{
    const QString name = QFileInfo(path).fileName();
    // Another running copy has that file open: saving over it would lose
    // the changes made there.
    PlanFileLock::Holder holder;
    if (!m_document->fileLock()->holds(path) && PlanFileLock::heldElsewhere(path, &holder)) {
        setExportPopupShown(true);
        MessagePopup::showFailure(entry(DocumentTexts::SaveFailed).toHtmlEscaped() + QStringLiteral("<br>")
                                  + holderText(entry(DocumentTexts::SaveInUse), name, holder).toHtmlEscaped());
        return false;
    }
    QString error;
    PlanWriter::Refusal refusal = PlanWriter::NotRefused;
    if (!PlanWriter::write(capturePlan(), path, &error, &refusal)) {
        if (refusal == PlanWriter::ReadOnly)
            return askSaveReadOnlyAs(name) && savePlanAs();
        if (refusal == PlanWriter::NotPlainFile)
            error = entry(DocumentTexts::SaveNotPlainFile);
        if (refusal == PlanWriter::TooManyItems)
            error = entry(DocumentTexts::ProblemTooManyItems)
                        .arg(PlanSchema::MaxCameras)
                        .arg(PlanSchema::MaxLines)
                        .arg(PlanSchema::MaxPolygons)
                        .arg(PlanSchema::MaxIcons);
        QString text = entry(DocumentTexts::SaveFailed).toHtmlEscaped();
        text += QStringLiteral("<br>") + QFileInfo(path).fileName().toHtmlEscaped();
        if (!error.isEmpty())
            text += QStringLiteral("<br>") + error.toHtmlEscaped();
        setExportPopupShown(true);
        MessagePopup::showFailure(text);
        return false;
    }
    m_document->setSaved(QFileInfo(path).absoluteFilePath());
    setExportPopupShown(true);
    MessagePopup::showSuccess(entry(DocumentTexts::Saved).toHtmlEscaped() + QStringLiteral("<br>")
                                  + QFileInfo(path).fileName().toHtmlEscaped(),
                              3);
    return true;
}

bool Widget::savePlan()
{
    if (m_document->filePath().isEmpty() || m_document->isReadOnly())
        return savePlanAs();
    if (m_document->changedOnDisk()) {
        switch (askReplaceChanged(m_document->displayName())) {
        case ChangedReplace:
            break;
        case ChangedSaveAs:
            return savePlanAs();
        default:
            return false;
        }
    }
    return writePlan(m_document->filePath());
}

bool Widget::savePlanAs()
{
    QString path = askSavePlanPath();
    if (path.isEmpty())
        return false;
    // "site" becomes "site.camplan"; a name that already has a suffix is kept as typed.
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".camplan");
    return writePlan(path);
}

bool Widget::editJobDetails()
{
    JobDetails details = m_document->jobDetails();
    // The dialog works on a local copy, so cancelling leaves the document's details alone and does
    // not mark the plan as edited.
    if (!askJobDetails(&details))
        return false;
    m_document->setJobDetails(details);
    return true;
}

bool Widget::offerRecovery()
{
    // Only copies whose program has ended are offered; those of programs
    // still running are theirs. Newest first, until one is restored: the
    // rest wait for the next start.
    RecoveryStore *store = m_document->recoveryStore();
    bool restored = false;
    // With three leftovers, where the first is refused and the second restored, the first is
    // deleted, the second becomes this program's copy and the third is left for a later start. The
    // store holds the locks of all three until then.
    for (const RecoveryStore::Copy &copy : store->claimLeftovers()) {
        const QString when = LanguageLocale::shortDateTime(copy.written);
        const QString name = copy.sourceFile.isEmpty() ? QString() : QFileInfo(copy.sourceFile).fileName();
        if (!askRestoreRecovery(when, name)) {
            store->discard(copy);
            continue;
        }
        // A copy that cannot be read is reported and deleted, and the loop goes on to the next
        // older one.
        PlanReader::Result result = PlanReader::read(copy.planPath, m_backgroundPicturePixels);
        if (!result.ok()) {
            showOpenFailure(copy.planPath, PlanReader::message(copy.planPath, result));
            store->discard(copy);
            continue;
        }
        applyPlan(result.plan);
        // The copy stays, as this program's own, until the restored plan is
        // saved: the program could end abnormally again before that.
        store->adopt(copy);
        m_document->setRecovered(copy.sourceFile, result.plan.job);
        restored = true;
        break;
    }
    // Frees the locks that are still held, such as those of the copies behind the restored one, so
    // that another start can claim them. Discarded copies have already left the store.
    store->releaseLeftovers();
    return restored;
}

bool Widget::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Resize && watched == ui->normalIPC_installWidget)
        m_visible->fitResultRows();
    if (event->type() == QEvent::Wheel) {
        // A turn of the wheel over an input scrolls the panel; values only
        // change when the user means to change them.
        if (qobject_cast<QComboBox *>(watched) || qobject_cast<QDoubleSpinBox *>(watched)
            || qobject_cast<QSpinBox *>(watched)) {
            QApplication::sendEvent(ui->scrollArea->viewport(), event);
            return true;
        }
        return false;
    }
    if (m_resizer.handle(watched, event))
        return true;
    return KXClientBaseWidget::eventFilter(watched, event);
}
