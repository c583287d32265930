#include "Widget.h"
#include "ui_Widget.h"

#include "EditCameraFieldCommand.h"
#include "EditVisibleCameraCommand.h"
#include "KXClientIconPushBtn.h"
#include "VisiblePlanTexts.h"
#include "DocumentMenu.h"
#include "DocumentTexts.h"
#include "ExportFlow.h"
#include "FileDialog.h"
#include "IColorConfig.h"
#include "IFontConfig.h"
#include "IiconBase.h"
#include "InterfaceTexts.h"
#include "KXClientMsgPopup.h"
#include "JobDetailsDialog.h"
#include "MessagePopup.h"
#include "LanguageTable.h"
#include "LanguageLocale.h"
#include "PanelTexts.h"
#include "PlanModel.h"
#include "PlanData.h"
#include "PlanDocument.h"
#include "PlanQuestionDialog.h"
#include "PlanReader.h"
#include "PlanSceneBinding.h"
#include "PlanWriter.h"
#include "ScaleRules.h"
#include "ThermalGraphicsView.h"
#include "CurrentLanguage.h"
#include "DiagramUnits.h"
#include "ipcListModel.h"
#include "ThermalReportData.h"
#include "VisibleReportData.h"
#include "WindowFit.h"
#include "aboutWidget.h"
#include "CatalogueTexts.h"
#include "ThermalModel.h"
#include "cameraSelectedWidget.h"
#include "colorSettingWidget.h"
#include "ThermalGraphicsView.h"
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
#include <QShowEvent>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStandardPaths>
#include <QMenu>
#include <QUndoStack>

#include <algorithm>

Widget *mainWindow = nullptr;

namespace {

QString entry(int n)
{
    return LanguageTable::text(n);
}

constexpr int kPixelLimitMs = 2000;
constexpr int kPixelCap = 1080;
constexpr double kNoteBaseHeight = 45;
constexpr int kEntryEmptyName = 126;
constexpr int kEntryUndo = 220;
constexpr int kEntryRedo = 221;
// "The report was not written: %1" with the reason.
constexpr int kEntryNoResultToReport = 230;
// What a result label shows while the inputs give no result.
const QString kNoResult = QStringLiteral("-");
// The window's design size in units of the screen factor.
constexpr int kWindowBaseWidth = 1280;
constexpr int kWindowBaseHeight = 720;
// Detector pitch of the thermal cameras the planner places, in µm.
constexpr int kThermalPixelSize = 12;

const QStringList &visibleResolutions()
{
    static const QStringList list = {
        QStringLiteral("3072 * 1728"), QStringLiteral("2880 * 1620"), QStringLiteral("2592 * 1944"),
        QStringLiteral("2048 * 1536"), QStringLiteral("3840 * 2160"), QStringLiteral("2592 * 1520"),
        QStringLiteral("2560 * 1440"), QStringLiteral("2304 * 1296"), QStringLiteral("1920 * 1080"),
        QStringLiteral("1280 * 960"),  QStringLiteral("1280 * 720"),  QStringLiteral("640 * 480"),
        QStringLiteral("320 * 240"),   QStringLiteral("256 * 192"),
    };
    return list;
}

const QStringList &thermalResolutions()
{
    static const QStringList list = {QStringLiteral("256 * 192")};
    return list;
}

// "W * H" as two integers; false unless the text has exactly one "*".
bool splitResolution(const QString &text, int *width, int *height)
{
    const QStringList parts = text.split(QLatin1Char('*'));
    if (parts.size() != 2)
        return false;
    *width = parts.at(0).trimmed().toInt();
    *height = parts.at(1).trimmed().toInt();
    return true;
}

constexpr unsigned modeBit(int mode)
{
    return 1u << mode;
}

constexpr unsigned kVisibleModes = modeBit(1) | modeBit(2) | modeBit(3);
constexpr unsigned kThermalModes = modeBit(4) | modeBit(5) | modeBit(6);

} // namespace

Widget::Widget(QWidget *parent)
    : KXClientBaseWidget(parent)
    , ui(new Ui::Widget)
    , m_resizer(this)
    , m_pixelLimitTimer(this)
{
    ui->setupUi(this);

    m_thermalIPCinstallWidget = ui->m_thermalIPCinstallWidget;
    m_undoStack = new QUndoStack(this);
    m_thermalIPCinstallWidget->setUndoStack(m_undoStack);
    // A camera added while none is selected starts from what the panel shows.
    m_thermalIPCinstallWidget->setRecordFactory([this] { return ipcInfoFromPanel(); });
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

    applyLook();
    m_defaultIpcName = thermalIPCinstallWidget::defaultCameraName(1);
    ui->m_lineIpcName->setText(m_defaultIpcName);

    m_sensorSizes.insert(QStringLiteral("1/3''"), {5.088, 2.862});
    m_sensorSizes.insert(QStringLiteral("1/2.8''"), {5.568, 3.132});
    m_sensorSizes.insert(QStringLiteral("1/2.7''"), {5.76, 3.24});
    m_sensorSizes.insert(QStringLiteral("1/1.8''"), {7.68, 4.32});

    KXClientMsgPopup *popup = KXClientMsgPopup::Instance();
    popup->SetTitleBarColors(QColor(46, 58, 77), QColor(1, 185, 209));
    popup->SetBackgroundColor(Qt::white);
    popup->SetTextColor(Qt::black);

    m_pixelLimitTimer.setObjectName(QStringLiteral("pixelLimitTimer"));
    m_pixelLimitTimer.setSingleShot(true);
    m_pixelLimitTimer.setInterval(kPixelLimitMs);

    m_about = new aboutWidget(nullptr);
    m_picker = new cameraSelectedWidget(nullptr);

    setWindowFlags(Qt::FramelessWindowHint);
    setMouseTracking(true);
    qApp->installEventFilter(this);

    retranslate();
    // The first mode is applied in full once; later retranslations change
    // texts only.
    modelChanged(ui->m_comboModel->currentText());

    m_catalogueCamera = m_picker->currentCamera();
    ui->m_lineCamera->setText(m_catalogueCamera.model);

    connectPanel();
    // Messages appear over the page, clear of the panel.
    KXClientMsgPopup::Instance()->SetAnchor(ui->stackedWidget);
    // The first figures were computed before anything listened.
    updateScene();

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
    qApp->removeEventFilter(this);
    if (mainWindow == this)
        mainWindow = nullptr;
    m_about->deleteLater();
    m_picker->deleteLater();
    LanguageTable::release();
    delete ui;
}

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
        if (isVisible() && !isMaximized() && (width() < fit.minimum.width()
                                              || height() < fit.minimum.height())) {
            resize(size().expandedTo(fit.minimum));
        }
    }
    // The note wraps to as many lines as the language needs, so its height
    // is only a minimum; a fixed one would cut off the third line.
    ui->m_labTip2->setMinimumHeight(ScaleRules::Truncated(kNoteBaseHeight, scale));
}

bool Widget::isThermalMode() const
{
    return m_panelMode >= ModeFireDetection && m_panelMode <= ModeDetectRecogniseIdentify;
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
    for (KXClientBaseLabel *label : resultCaptions() + values) {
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
    connect(m_btnPlaceOnPlan, &QPushButton::clicked, this, &Widget::placeVisibleOnPlan);

    // The formats are offered in text order.
    ui->m_comboSensorSize->model()->sort(0);
    ui->m_comboSensorSize->setCurrentText(QStringLiteral("1/3''"));
}

QList<KXClientBaseLabel *> Widget::resultCaptions() const
{
    return {ui->m_labIpcScreenWidth, ui->m_labL2,      ui->m_labL1,
            ui->m_labL23,            ui->m_labW23,     ui->m_labLicensePlate,
            ui->m_labVehicle,        ui->m_labHumanFace, ui->m_labHuman};
}

void Widget::connectPanel()
{
    connect(ui->m_btnSelectCamera, &QPushButton::clicked, this, &Widget::selectCameraSlot);
    connect(ui->m_lineIpcName, &QLineEdit::editingFinished, this, &Widget::updateThermalScene);
    connect(ui->m_dSpinBoxFirePWidth, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this,
            &Widget::updateThermalScene);
    connect(ui->m_comboDetectionTarget, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &Widget::updateThermalScene);
    for (QCheckBox *box : {static_cast<QCheckBox *>(ui->m_cboxDetection),
                           static_cast<QCheckBox *>(ui->m_cboxRecognition),
                           static_cast<QCheckBox *>(ui->m_cboxIdentifcation)}) {
        connect(box, &QCheckBox::stateChanged, this, &Widget::updateThermalScene);
    }
    connect(ui->m_dSpinBoxFirePHeight, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this,
            &Widget::updateThermalScene);
    connect(ui->m_comboSensorSize, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &Widget::initScene);
    connect(ui->m_dSpinBoxFocalLength, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this,
            &Widget::updateScene);
    connect(ui->m_dSpinBoxTargetHeight, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this,
            &Widget::updateScene);
    connect(ui->m_painterWidget, &painterWidget::RangeValueSignal, this, &Widget::updateRangeValue);
    connect(ui->m_painterWidget, &painterWidget::rangeUnavailable, this, &Widget::clearRangeValue);
    connect(ui->m_painterWidget, &painterWidget::error, this, &Widget::showSceneError);
    connect(ui->m_spinBoxLanesNum, QOverload<int>::of(&QSpinBox::valueChanged), this,
            &Widget::updateScene);
    connect(ui->m_dSpinBoxLanesWidth, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this,
            &Widget::updateScene);
    connect(ui->m_comboLicensePlateType, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &Widget::updateScene);
    // The selectors hand on the text of the new item.
    connect(ui->m_comboType, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            [this](int index) { typeChanged(ui->m_comboType->itemText(index)); });
    connect(ui->m_comboModel, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            [this](int index) { modelChanged(ui->m_comboModel->itemText(index)); });
    connect(ui->m_toolBtnReset, &QToolButton::clicked, this, &Widget::initScene);
    connect(ui->m_dSpinBoxCaptureDistanceValue,
            QOverload<double>::of(&QDoubleSpinBox::valueChanged), this, &Widget::updateScene);
    connect(m_thermalIPCinstallWidget, &thermalIPCinstallWidget::selectedIpcSig, this,
            &Widget::selectedIpcSlot);
    connect(ui->m_spinBoxMinPixels, QOverload<int>::of(&QSpinBox::valueChanged), this,
            &Widget::minPixelsChanged);
    connect(ui->m_spinBoxMaxPixels, QOverload<int>::of(&QSpinBox::valueChanged), this,
            &Widget::maxPixelsChanged);
    connect(&m_pixelLimitTimer, &QTimer::timeout, this, &Widget::settlePixelLimits);
    connect(ui->m_comboInstallModel, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &Widget::installModeChanged);
    connect(ui->m_menuBar, &customMenuBar::aboutReq, this, &Widget::showAbout);
    connect(ui->m_menuBar, &customMenuBar::updateLanguage, this, &Widget::languageChanged);
    connect(KXClientMsgPopup::Instance(), &QDialog::finished, this, [this](int) {
        m_exportPopupShown = false;
        // A complaint that an export message pushed aside comes back once
        // that message has gone (and only then: this runs while the next
        // message may still be on its way in).
        QTimer::singleShot(0, this, [this] {
            if (!isThermalMode() && !m_sceneError.isEmpty()
                && !KXClientMsgPopup::Instance()->isVisible()) {
                showError(m_sceneError);
            }
        });
    });
    connect(ui->m_comboResolution, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &Widget::resolutionChanged);
    connect(ui->m_painterWidget, &painterWidget::IdentificationPixelValue, this,
            &Widget::showPixelRanges);
    connect(m_picker, &cameraSelectedWidget::selectedCameraChanged, this,
            &Widget::catalogueCameraChanged);
    connect(ui->m_dSpinBoxIpcHeight, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this,
            &Widget::installHeightChanged);
    connect(ui->m_spinBoxPitchAngle, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this,
            &Widget::pitchAngleChanged);
    connect(ui->m_spinBoxHorizontalAngle, QOverload<double>::of(&QDoubleSpinBox::valueChanged),
            this, &Widget::horizontalAngleChanged);
}

QStringList Widget::modeTexts() const
{
    if (cameraType() == VisibleCamera)
        return {entry(PanelTexts::FaceCapture), entry(PanelTexts::PlateCapture), entry(PanelTexts::GeneralCamera)};
    return {entry(PanelTexts::FireDetection), entry(PanelTexts::DetectRecogniseIdentify),
            entry(PanelTexts::SizedTarget)};
}

void Widget::refillCombo(QComboBox *combo, const QStringList &texts)
{
    const int index = combo->currentIndex();
    const QSignalBlocker blocker(combo);
    combo->clear();
    combo->addItems(texts);
    if (index != -1)
        combo->setCurrentIndex(index);
}

void Widget::retranslate()
{
    ui->m_labIpcHeightTips2->SetText(entry(124));
    ui->m_labTip1->SetText(entry(0));
    ui->m_labTip2->SetText(entry(1));
    ui->m_labIpcScreenWidth->SetText(entry(6));
    ui->m_labL2->SetText(entry(3));
    ui->m_labL1->SetText(entry(2));
    ui->m_labL23->SetText(entry(4));
    ui->m_labW23->SetText(entry(5));
    ui->m_labLicensePlate->SetText(entry(7));
    ui->m_labVehicle->SetText(entry(8));
    ui->m_labHumanFace->SetText(entry(9));
    ui->m_labHuman->SetText(entry(10));
    ui->m_toolBtnReset->setText(entry(40));

    // The second page holds the whole site plan, thermal and visible-light.
    refillCombo(ui->m_comboType, {entry(PanelTexts::VisibleCamera), entry(VisiblePlanTexts::SitePlanPage)});
    refillCombo(ui->m_comboModel, modeTexts());
    // Only the texts change: the mode, every input and the selection stay
    // as the user left them.
    m_panelMode = modeOf(cameraType(), ui->m_comboModel->currentIndex());
    applyModeVisibility();
    refillCombo(ui->m_comboLicensePlateType, {entry(29), entry(30), entry(31)});
    refillCombo(ui->m_comboInstallModel, {entry(17), entry(18)});
    refillCombo(ui->m_comboDetectionTarget, {entry(143), entry(144)});

    ui->m_labType->SetText(entry(134));
    ui->m_labCamera->SetText(entry(141));
    ui->m_labModel->SetText(entry(11));
    ui->m_labIpcName->SetText(entry(125));
    ui->m_labSensorSize->SetText(entry(15));
    ui->m_labInstallModel->SetText(entry(16));
    ui->m_labFocalLength->SetText(entry(19));
    ui->m_labTargetHeight->SetText(entry(22));
    ui->m_labCaptureDistance->SetText(entry(23));
    ui->m_labLanesNum->SetText(entry(24));
    ui->m_labLanesWidth->SetText(entry(25));
    ui->m_labLicensePlateType->SetText(entry(26));
    ui->m_labResolution->SetText(entry(36));
    ui->m_labDetectionTarget->SetText(entry(142));
    ui->m_cboxDetection->setText(entry(145));
    ui->m_cboxRecognition->setText(entry(146));
    ui->m_cboxIdentifcation->setText(entry(147));
    ui->m_btnExport->setText(entry(37));
    m_btnPlaceOnPlan->setText(entry(VisiblePlanTexts::PlaceOnPlan));

    applyModeLabels();

    // Captions may be cut short on a narrow window; the tool tip keeps them readable.
    for (KXClientBaseLabel *caption : resultCaptions())
        caption->setToolTip(caption->Text());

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
    const int column = std::clamp(m_panelMode, 1, 6) - 1;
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
         modeBit(2)},
        {{ui->m_labHorizontAlangle, ui->m_spinBoxHorizontalAngle}, modeBit(2) | kThermalModes},
        {{ui->m_labTargetHeight, ui->m_dSpinBoxTargetHeight}, modeBit(1) | modeBit(3)},
        {{ui->m_labCaptureDistance, ui->m_dSpinBoxCaptureDistanceValue}, modeBit(3)},
        {{ui->m_labLicensePlateType, ui->m_comboLicensePlateType}, modeBit(2) | modeBit(3)},
        {{ui->m_labMinPixels, ui->m_spinBoxMinPixels, ui->m_labMaxPixels, ui->m_spinBoxMaxPixels},
         modeBit(1) | modeBit(2)},
        {{ui->m_labFirePWidth, ui->m_dSpinBoxFirePWidth, ui->m_labFirePHeight,
          ui->m_dSpinBoxFirePHeight},
         modeBit(4) | modeBit(5)},
        {{ui->m_labDetectionTarget, ui->m_comboDetectionTarget, ui->m_cboxDetection,
          ui->m_cboxRecognition, ui->m_cboxIdentifcation},
         modeBit(6)},
        {{ui->m_labIpcScreenWidth, ui->m_labIpcScreenWidthValue, ui->m_labL2, ui->m_labL2Size,
          ui->m_labLicensePlate, ui->m_labLicensePlateValue, ui->m_labVehicle,
          ui->m_labVehicleValue, ui->m_labHumanFace, ui->m_labHumanFaceValue, ui->m_labHuman,
          ui->m_labHumanValue},
         modeBit(3)},
        {{ui->m_labL23, ui->m_labL23Size, ui->m_labW23, ui->m_labW23Size},
         modeBit(1) | modeBit(2)},
    };
    const unsigned current = modeBit(m_panelMode);
    for (const VisibilityRow &row : table) {
        const bool shown = (row.modes & current) != 0;
        for (QWidget *widget : row.widgets)
            widget->setVisible(shown);
    }
}

void Widget::applyResultSpacers()
{
    const bool general = m_panelMode == ModeGeneral;
    auto setSpacer = [](QSpacerItem *spacer, bool open) {
        if (open)
            spacer->changeSize(20, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
        else
            spacer->changeSize(0, 0, QSizePolicy::Fixed, QSizePolicy::Minimum);
    };
    for (QSpacerItem *spacer : {ui->horizontalSpacer_screenWidth, ui->horizontalSpacer_L2,
                                ui->horizontalSpacer_plate, ui->horizontalSpacer_vehicle,
                                ui->horizontalSpacer_face}) {
        setSpacer(spacer, general);
    }
    for (QSpacerItem *spacer : {ui->horizontalSpacer_L23, ui->horizontalSpacer_W23})
        setSpacer(spacer, !general);
    ui->horizontalLayout_3->invalidate();
    ui->horizontalLayout_4->invalidate();
    fitResultRows();
}

void Widget::fitResultRows()
{
    const QMargins pageMargins = ui->verticalLayout_2->contentsMargins();
    const int available =
        ui->normalIPC_installWidget->width() - pageMargins.left() - pageMargins.right();
    const QList<KXClientBaseLabel *> captions = resultCaptions();

    for (QBoxLayout *row : {static_cast<QBoxLayout *>(ui->horizontalLayout_3),
                            static_cast<QBoxLayout *>(ui->horizontalLayout_4)}) {
        // The width the row needs with every caption in full.
        const QMargins margins = row->contentsMargins();
        int needed = margins.left() + margins.right();
        int shown = 0;
        for (int i = 0; i < row->count(); ++i) {
            QLayoutItem *item = row->itemAt(i);
            if (QWidget *widget = item->widget()) {
                if (widget->isHidden())
                    continue;
                needed += widget->minimumSizeHint().width();
                ++shown;
            } else {
                needed += item->minimumSize().width();
            }
        }
        needed += std::max(0, shown - 1) * std::max(0, row->spacing());

        // Captions stay whole while the figures fit; only when they do not
        // are the captions cut (the tool tip keeps the whole text), so the
        // window never has to grow past the screen for long figures.
        const int captionMinimum = needed > available ? 1 : 0;
        for (int i = 0; i < row->count(); ++i) {
            auto *label = qobject_cast<KXClientBaseLabel *>(row->itemAt(i)->widget());
            if (label && captions.contains(label))
                label->setMinimumWidth(captionMinimum);
        }
    }
}

void Widget::typeChanged(const QString &text)
{
    Q_UNUSED(text)
    const QSignalBlocker blocker(ui->m_comboModel);
    ui->m_comboModel->clear();
    ui->m_comboModel->addItems(modeTexts());
    // Back in the thermal modes a selected camera keeps its own mode; the
    // list would otherwise start at fire detection and write that into it.
    const bool thermal = cameraType() == ThermalCamera;
    if (thermal && m_currentIpc && m_currentIpc->mode >= 0
        && m_currentIpc->mode < ui->m_comboModel->count())
        ui->m_comboModel->setCurrentIndex(m_currentIpc->mode);
    modelChanged(ui->m_comboModel->currentText());
    m_btnPlaceOnPlan->setVisible(!thermal);

    // Opened with a visible-light camera of the plan current, the visible
    // page shows that camera, and its edits go to it.
    m_linkedVisible = NoPlanId;
    PlanModel *plan = m_thermalIPCinstallWidget->planModel();
    const PlanId id = plan->cameraIdOf(m_currentIpc);
    if (thermal || id == NoPlanId || plan->cameraKind(id) != PlanCamera::Visible)
        return;
    const VisibleCameraSettings s = plan->camera(id).visible;
    PanelInputs p = panelInputs();
    p.cameraType = int(VisibleCamera);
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
    applyPanelInputs(p);
    m_loadingVisible = false;
    m_linkedVisible = id;
}

void Widget::placeVisibleOnPlan()
{
    if (!m_thermalIPCinstallWidget->placeVisibleCamera(m_lastVisibleSettings))
        return;
    // The plan shows where it went; the new camera is current there.
    ui->m_comboType->setCurrentIndex(int(ThermalCamera));
}

Widget::CameraType Widget::cameraType() const
{
    return ui->m_comboType->currentIndex() == ThermalCamera ? ThermalCamera : VisibleCamera;
}

int Widget::modeOf(int cameraType, int modeIndex)
{
    static const int visible[] = {ModeFaceCapture, ModePlateCapture, ModeGeneral};
    static const int thermal[] = {ModeFireDetection, ModeDetectRecogniseIdentify, ModeSizedTarget};
    const int index = qBound(0, modeIndex, 2);
    return cameraType == ThermalCamera ? thermal[index] : visible[index];
}

void Widget::modelChanged(const QString &text)
{
    Q_UNUSED(text)
    m_panelMode = modeOf(cameraType(), ui->m_comboModel->currentIndex());
    const bool thermal = isThermalMode();
    // A visible-light message is about the diagram, which is not shown now.
    if (thermal)
        closeSceneError();

    applyModeVisibility();
    applyModeLabels();

    {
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
    ui->m_comboResolution->addItems(thermal ? thermalResolutions() : visibleResolutions());

    if (thermal && m_currentIpc) {
        // The panel may have been reset by a visible-light mode meanwhile,
        // so it shows the whole camera again, not only its target size.
        showIpcValues(*m_currentIpc, m_panelMode == ModeFireDetection);
        const int mode = ui->m_comboModel->currentIndex();
        editCurrentIpc(EditCameraFieldCommand::Mode, [mode](ipcInfo &c) { c.mode = mode; });
    } else if (thermal) {
        initThermalScene();
    } else {
        initScene();
    }

    applyResultSpacers();
    ui->stackedWidget->setCurrentIndex(thermal ? 1 : 0);
}

void Widget::initScene()
{
    ui->m_dSpinBoxFocalLength->setValue(12);
    ui->m_spinBoxPitchAngle->setValue(10);
    ui->m_dSpinBoxTargetHeight->setValue(1.6);
    ui->m_comboResolution->setCurrentIndex(0);
    ui->m_dSpinBoxIpcHeight->setValue(2.5);
    ui->m_spinBoxLanesNum->setValue(1);
    ui->m_dSpinBoxLanesWidth->setValue(3.75);
    ui->m_comboLicensePlateType->setCurrentIndex(0);
    {
        const QSignalBlocker minBlocker(ui->m_spinBoxMinPixels);
        const QSignalBlocker maxBlocker(ui->m_spinBoxMaxPixels);
        // Range first, so the reset values are not clamped by a smaller
        // range left behind by another resolution.
        ui->m_spinBoxMinPixels->setRange(0, kPixelCap);
        ui->m_spinBoxMaxPixels->setRange(0, kPixelCap);
        ui->m_spinBoxMinPixels->setValue(120);
        ui->m_spinBoxMaxPixels->setValue(320);
    }
    ui->m_dSpinBoxCaptureDistanceValue->setValue(40);
    // The pan only exists where its field is shown.
    if (m_panelMode == ModePlateCapture && ui->m_comboInstallModel->currentIndex() == 1)
        ui->m_spinBoxHorizontalAngle->setValue(10);
    updateScene();
}

void Widget::initThermalScene()
{
    ui->m_dSpinBoxFocalLength->setValue(m_catalogueCamera.focalLength);
    ui->m_comboResolution->setCurrentText(QStringLiteral("%1 * %2")
                                              .arg(m_catalogueCamera.resolutionWidth)
                                              .arg(m_catalogueCamera.resolutionHeight));
    ui->m_spinBoxPitchAngle->setValue(10);
    // The rotation on the plan is a camera's own: a new one starts from the
    // record's default, never from a pan left by a visible-light mode.
    ui->m_spinBoxHorizontalAngle->setValue(ipcInfo().horizontalAngle);
    ui->m_dSpinBoxIpcHeight->setValue(2.5);
    ui->m_cboxDetection->setChecked(true);
    ui->m_cboxIdentifcation->setChecked(true);
    ui->m_cboxRecognition->setChecked(true);
    ui->m_comboDetectionTarget->setCurrentIndex(0);
    const bool fire = m_panelMode == ModeFireDetection;
    ui->m_dSpinBoxFirePWidth->setValue(fire ? 1.0 : 0.5);
    ui->m_dSpinBoxFirePHeight->setValue(fire ? 1.0 : 1.8);
}

void Widget::updateScene()
{
    sceneParam p;
    // By item, whatever the language: pole or side mounting; the three
    // visible-light modes (1 face, 2 plate, 3 general); the plate types.
    p.sideMount = ui->m_comboInstallModel->currentIndex() == 1;
    p.modelType = cameraType() == VisibleCamera ? modeOf(VisibleCamera, ui->m_comboModel->currentIndex())
                                                : int(ModePlateCapture);
    const int plate = ui->m_comboLicensePlateType->currentIndex();
    p.plateType = plate == 0 ? 1 : plate == 1 ? 2 : 3;

    p.minPixels = ui->m_spinBoxMinPixels->value();
    p.maxPixels = ui->m_spinBoxMaxPixels->value();
    if (!splitResolution(ui->m_comboResolution->currentText(), &p.resolutionWidth,
                         &p.resolutionHeight)) {
        p.resolutionWidth = 0;
        p.resolutionHeight = 0;
    }
    p.laneCount = ui->m_spinBoxLanesNum->value();
    p.pitchAngle = ui->m_spinBoxPitchAngle->value();
    // A value the user cannot see must not change the result.
    p.horizontalAngle =
        m_panelMode == ModePlateCapture ? ui->m_spinBoxHorizontalAngle->value() : 0.0;
    p.laneWidth = ui->m_dSpinBoxLanesWidth->value();
    p.focalLength = ui->m_dSpinBoxFocalLength->value();
    p.targetHeight = ui->m_dSpinBoxTargetHeight->value();

    const QList<double> sensor = m_sensorSizes.value(ui->m_comboSensorSize->currentText());
    if (sensor.size() >= 2) {
        p.sensorWidth = sensor.at(0);
        p.sensorHeight = sensor.at(1);
    }
    p.poleHeight = ui->m_dSpinBoxIpcHeight->value();
    p.captureDistance = ui->m_dSpinBoxCaptureDistanceValue->value();

    m_lastSceneParam = p;
    ui->m_painterWidget->setSceneParam(p);

    if (cameraType() != VisibleCamera)
        return;
    m_lastVisibleSettings = VisibleCameraSettings::fromSceneParam(p, ui->m_comboSensorSize->currentText());
    // The plan's camera shown here takes each edit, one undo step a field.
    PlanModel *plan = m_thermalIPCinstallWidget->planModel();
    if (m_loadingVisible || m_linkedVisible == NoPlanId)
        return;
    if (plan->cameraKind(m_linkedVisible) != PlanCamera::Visible || !plan->contains(m_linkedVisible)) {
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

void Widget::updateThermalScene()
{
    // Panel edits only reach a camera selected on the plan; without one the
    // panel just keeps the values for the next camera.
    if (!m_currentIpc)
        return;

    const QString name = ui->m_lineIpcName->text();
    if (name.isEmpty()) {
        if (sender() == ui->m_lineIpcName) {
            showError(entry(kEntryEmptyName));
            return;
        }
        // Another field changed while the name box is still empty: the
        // camera keeps the name it has.
    } else {
        closeNameError();
    }

    // Which field this is decides which edits merge into one step.
    const QObject *source = sender();
    EditCameraFieldCommand::Field field = EditCameraFieldCommand::Name;
    if (source == ui->m_dSpinBoxFirePWidth)
        field = EditCameraFieldCommand::SizeWidth;
    else if (source == ui->m_dSpinBoxFirePHeight)
        field = EditCameraFieldCommand::SizeHeight;
    else if (source == ui->m_comboDetectionTarget)
        field = EditCameraFieldCommand::DetectionTarget;
    else if (source == ui->m_cboxDetection)
        field = EditCameraFieldCommand::ShowDetection;
    else if (source == ui->m_cboxRecognition)
        field = EditCameraFieldCommand::ShowRecognition;
    else if (source == ui->m_cboxIdentifcation)
        field = EditCameraFieldCommand::ShowIdentification;

    editCurrentIpc(field, [this, &name](ipcInfo &c) {
        if (!name.isEmpty())
            c.name = name;
        c.detectionTarget = ui->m_comboDetectionTarget->currentIndex();
        c.showDetection = ui->m_cboxDetection->isChecked();
        c.showRecognition = ui->m_cboxRecognition->isChecked();
        c.showIdentification = ui->m_cboxIdentifcation->isChecked();
        // The two size boxes mean the fire in fire detection and the target
        // in sized-target mode; D/R/I uses standard targets and keeps both.
        if (c.mode == 0) {
            c.firePointWidth = ui->m_dSpinBoxFirePWidth->value();
            c.firePointHeight = ui->m_dSpinBoxFirePHeight->value();
        } else if (c.mode == 2) {
            c.targetWidth = ui->m_dSpinBoxFirePWidth->value();
            c.targetHeight = ui->m_dSpinBoxFirePHeight->value();
        }
    });
}

void Widget::editCurrentIpc(int field, const std::function<void(ipcInfo &)> &change)
{
    if (!m_currentIpc)
        return;
    ipcInfo after = *m_currentIpc;
    change(after);
    // A value set back to what the camera has is no step of its own.
    if (!EditCameraFieldCommand::differs(*m_currentIpc, after))
        return;
    PlanModel *plan = m_thermalIPCinstallWidget->planModel();
    m_undoStack->push(new EditCameraFieldCommand(plan, plan->cameraIdOf(m_currentIpc),
                                                 EditCameraFieldCommand::Field(field), after));
}

void Widget::closeNameError()
{
    // The complaint about an empty name has no close button; it goes once
    // the camera has a name again or another camera is chosen.
    KXClientMsgPopup *popup = KXClientMsgPopup::Instance();
    if (!m_exportPopupShown && popup->isVisible() && popup->Msg() == entry(kEntryEmptyName))
        popup->ClosePopup();
}

void Widget::retranslateIpcName()
{
    const QSignalBlocker blocker(ui->m_lineIpcName);
    if (m_currentIpc) {
        // The page has given a default-named camera its new name.
        ui->m_lineIpcName->setText(m_currentIpc->name);
        return;
    }
    if (ui->m_lineIpcName->text() != m_defaultIpcName)
        return;
    m_defaultIpcName = thermalIPCinstallWidget::defaultCameraName(1);
    ui->m_lineIpcName->setText(m_defaultIpcName);
}

void Widget::showIpcValues(const ipcInfo &info, bool fireSize)
{
    {
        const QSignalBlocker pitch(ui->m_spinBoxPitchAngle);
        const QSignalBlocker angle(ui->m_spinBoxHorizontalAngle);
        const QSignalBlocker height(ui->m_dSpinBoxIpcHeight);
        const QSignalBlocker width(ui->m_dSpinBoxFirePWidth);
        const QSignalBlocker targetHeight(ui->m_dSpinBoxFirePHeight);
        const QSignalBlocker name(ui->m_lineIpcName);
        ui->m_spinBoxPitchAngle->setValue(info.pitchAngle);
        ui->m_spinBoxHorizontalAngle->setValue(info.horizontalAngle);
        ui->m_dSpinBoxIpcHeight->setValue(info.installHeight);
        ui->m_dSpinBoxFirePWidth->setValue(fireSize ? info.firePointWidth : info.targetWidth);
        ui->m_dSpinBoxFirePHeight->setValue(fireSize ? info.firePointHeight : info.targetHeight);
        ui->m_lineIpcName->setText(info.name);
    }

    ui->m_lineCamera->setText(info.model);
    m_picker->selectCamera(info.model);
    // The camera's own model is the one in use, with the figures it was
    // placed with, whether or not the local catalogue knows it (or knows it
    // with other figures).
    m_catalogueCamera = ipcInfo();
    ThermalModel::fromRecord(info).applyTo(m_catalogueCamera);

    const QSignalBlocker target(ui->m_comboDetectionTarget);
    const QSignalBlocker detection(ui->m_cboxDetection);
    const QSignalBlocker recognition(ui->m_cboxRecognition);
    const QSignalBlocker identification(ui->m_cboxIdentifcation);
    ui->m_comboDetectionTarget->setCurrentIndex(info.detectionTarget);
    ui->m_cboxDetection->setChecked(info.showDetection);
    ui->m_cboxRecognition->setChecked(info.showRecognition);
    ui->m_cboxIdentifcation->setChecked(info.showIdentification);
}

void Widget::selectedIpcSlot(QSharedPointer<ipcInfo> info)
{
    m_currentIpc = info;
    if (!info)
        return;
    closeNameError();
    // The mode combo lists visible-light modes outside the thermal modes;
    // the camera is shown when a thermal mode is chosen again.
    if (!isThermalMode())
        return;

    showIpcValues(*info, info->mode == 0);
    // Not blocked: a camera of another mode switches the panel to it, and
    // modelChanged writes the index back into the record.
    if (info->mode >= 0 && info->mode < ui->m_comboModel->count())
        ui->m_comboModel->setCurrentIndex(info->mode);
}

void Widget::catalogueCameraChanged()
{
    m_catalogueCamera = m_picker->currentCamera();
    ui->m_lineCamera->setText(m_catalogueCamera.model);
    if (!m_currentIpc)
        return;
    // The selected camera takes the new optics and keeps its place, angles,
    // height, name and colours.
    const ThermalModel model = ThermalModel::fromRecord(m_catalogueCamera);
    editCurrentIpc(EditCameraFieldCommand::CatalogueModel, [&model](ipcInfo &c) {
        model.applyTo(c);
        if (c.pixelSize <= 0)
            c.pixelSize = kThermalPixelSize;
    });
}

ipcInfo Widget::ipcInfoFromPanel() const
{
    ipcInfo info;
    ThermalModel::fromRecord(m_catalogueCamera).applyTo(info);
    // A model without a pitch of its own is one of the first catalogue's.
    if (info.pixelSize <= 0)
        info.pixelSize = kThermalPixelSize;

    info.pitchAngle = ui->m_spinBoxPitchAngle->value();
    info.horizontalAngle = ui->m_spinBoxHorizontalAngle->value();
    info.installHeight = ui->m_dSpinBoxIpcHeight->value();
    info.showDetection = ui->m_cboxDetection->isChecked();
    info.showRecognition = ui->m_cboxRecognition->isChecked();
    info.showIdentification = ui->m_cboxIdentifcation->isChecked();
    info.mode = ui->m_comboModel->currentIndex();
    info.detectionTarget = ui->m_comboDetectionTarget->currentIndex();

    const PlanColors colors = m_thermalIPCinstallWidget->planModel()->newCameraColors();
    info.targetColor = colors.target;
    info.fireColor = colors.fire;
    info.detectionColor = colors.detection;
    info.recognitionColor = colors.recognition;
    info.identificationColor = colors.identification;

    // The size boxes hold the fire in fire detection and the target in the
    // other modes; the size they do not show keeps its usual value.
    const double width = ui->m_dSpinBoxFirePWidth->value();
    const double height = ui->m_dSpinBoxFirePHeight->value();
    if (info.mode == 0) {
        info.firePointWidth = width;
        info.firePointHeight = height;
        info.targetWidth = 0.5;
        info.targetHeight = 1.8;
    } else {
        info.firePointWidth = 1.0;
        info.firePointHeight = 1.0;
        info.targetWidth = width;
        info.targetHeight = height;
    }
    return info;
}

void Widget::updateRangeValue(qreal L1, qreal W1, qreal L2, qreal W2, qreal L3, qreal W3,
                              qreal L4, qreal W4)
{
    // The units as the language writes them, a space after the figure
    // ("2.98 м"); -1 is the engine's mark for a view without far edge.
    ui->m_labIpcScreenWidthValue->SetText(DiagramUnits::metresRange(W1, W4));
    ui->m_labL2Size->SetText(DiagramUnits::metres(L4));
    ui->m_labL1Size->SetText(DiagramUnits::metres(L1));
    ui->m_labL23Size->SetText(DiagramUnits::metresRange(L2, L3));
    ui->m_labW23Size->SetText(DiagramUnits::metresRange(W2, W3));
    m_hasResult = true;
    fitResultRows();
}

void Widget::clearRangeValue()
{
    for (KXClientBaseLabel *label :
         {ui->m_labIpcScreenWidthValue, ui->m_labL2Size, ui->m_labL1Size, ui->m_labL23Size,
          ui->m_labW23Size, ui->m_labLicensePlateValue, ui->m_labVehicleValue,
          ui->m_labHumanFaceValue, ui->m_labHumanValue}) {
        label->SetText(kNoResult);
    }
    m_hasResult = false;
    fitResultRows();
}

void Widget::showPixelRanges(QString plate, QString vehicle, QString face, QString human)
{
    ui->m_labLicensePlateValue->SetText(plate);
    ui->m_labVehicleValue->SetText(vehicle);
    ui->m_labHumanFaceValue->SetText(face);
    ui->m_labHumanValue->SetText(human);
    fitResultRows();
}

void Widget::showError(QString error)
{
    if (m_exportPopupShown)
        return;
    KXClientMsgPopup *popup = KXClientMsgPopup::Instance();
    if (error.isEmpty()) {
        popup->ClosePopup();
        return;
    }
    // The popup always shows the current complaint: one already on screen
    // takes the new text where it is.
    if (popup->isVisible() && popup->Msg() == error)
        return;
    MessagePopup::showPersistentFailure(error);
}

void Widget::showSceneError(QString error)
{
    // The diagram is computed in every mode so that its figures stay
    // current, but its complaints only matter while it is shown.
    if (isThermalMode())
        return;
    m_sceneError = error;
    showError(error);
}

void Widget::closeSceneError()
{
    KXClientMsgPopup *popup = KXClientMsgPopup::Instance();
    if (!m_exportPopupShown && !m_sceneError.isEmpty() && popup->isVisible()
        && popup->Msg() == m_sceneError) {
        popup->ClosePopup();
    }
}

QString Widget::askExportPath(const QString &translatedFilter, QString *selectedFilter)
{
    // A thermal report's paper is chosen in the same dialog.
    return ExportFlow::askPath(this, planFolder(), translatedFilter, selectedFilter,
                               isThermalMode() ? &m_exportPaper : nullptr);
}

void Widget::on_m_btnExport_clicked()
{
    if (!isThermalMode() && !m_hasResult) {
        // The diagram is empty and the figures would be stale: say why
        // nothing can be reported instead of writing them.
        MessagePopup::showFailure(entry(kEntryNoResultToReport).arg(m_sceneError));
        m_exportPopupShown = true;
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
        m_exportPopupShown = true;
}

VisibleReportData Widget::visibleReportData() const
{
    VisibleReportData d;
    d.modelType = m_lastSceneParam.modelType;
    d.diagram = ui->m_painterWidget->grab();

    d.labModel = ui->m_labModel->text();
    d.comboModel = ui->m_comboModel->currentText();
    d.labSensorSize = ui->m_labSensorSize->text();
    d.comboSensorSize = ui->m_comboSensorSize->currentText();
    d.ipcHeight = ui->m_dSpinBoxIpcHeight->value();
    d.focalLength = ui->m_dSpinBoxFocalLength->value();
    d.pitchAngle = ui->m_spinBoxPitchAngle->value();
    d.labResolution = ui->m_labResolution->text();
    d.comboResolution = ui->m_comboResolution->currentText();
    d.labL1 = ui->m_labL1->text();
    d.labL1Size = ui->m_labL1Size->text();

    d.targetHeight = ui->m_dSpinBoxTargetHeight->value();

    d.minPixels = ui->m_spinBoxMinPixels->value();
    d.maxPixels = ui->m_spinBoxMaxPixels->value();
    d.labW23 = ui->m_labW23->text();
    d.labW23Size = ui->m_labW23Size->text();
    d.labL23 = ui->m_labL23->text();
    d.labL23Size = ui->m_labL23Size->text();

    d.labInstallModel = ui->m_labInstallModel->text();
    d.comboInstallModel = ui->m_comboInstallModel->currentText();
    d.labHorizontAlangle = ui->m_labHorizontAlangle->text();
    d.horizontalAngle = ui->m_spinBoxHorizontalAngle->value();
    d.labLanesNum = ui->m_labLanesNum->text();
    d.lanesNum = ui->m_spinBoxLanesNum->value();
    d.labLanesWidth = ui->m_labLanesWidth->text();
    d.lanesWidth = ui->m_dSpinBoxLanesWidth->value();

    d.labLicensePlateType = ui->m_labLicensePlateType->text();
    d.comboLicensePlateType = ui->m_comboLicensePlateType->currentText();

    d.labLicensePlate = ui->m_labLicensePlate->text();
    d.labLicensePlateValue = ui->m_labLicensePlateValue->text();
    d.labVehicle = ui->m_labVehicle->text();
    d.labVehicleValue = ui->m_labVehicleValue->text();
    d.captureDistance = ui->m_dSpinBoxCaptureDistanceValue->value();
    d.labHumanFace = ui->m_labHumanFace->text();
    d.labHumanFaceValue = ui->m_labHumanFaceValue->text();
    d.labHuman = ui->m_labHuman->text();
    d.labHumanValue = ui->m_labHumanValue->text();
    d.labIpcScreenWidth = ui->m_labIpcScreenWidth->text();
    d.labIpcScreenWidthValue = ui->m_labIpcScreenWidthValue->text();
    d.labL2 = ui->m_labL2->text();
    d.labL2Size = ui->m_labL2Size->text();

    d.param = ui->m_painterWidget->sceneParameters();
    d.result = ui->m_painterWidget->engine().result();
    d.diagramSize = ui->m_painterWidget->size();
    d.diagramScale = ui->m_painterWidget->CurrentScale() > 0 ? ui->m_painterWidget->CurrentScale() : 1.0;
    d.language = currentLanguage;
    d.job = jobDetails();
    // The workbook lists the thermal plan's cameras on a sheet of their own.
    fillThermalPlacement(d.thermal);
    return d;
}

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
    const QRectF area = view->printedArea();
    if (!data.plan.isNull() && area.width() > 0)
        data.planPixelsPerUnit = data.plan.width() / area.width();
}

void Widget::selectCameraSlot()
{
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
        frame.moveRight(std::min(frame.right(), available.right()));
        frame.moveBottom(std::min(frame.bottom(), available.bottom()));
        frame.moveLeft(std::max(frame.left(), available.left()));
        frame.moveTop(std::max(frame.top(), available.top()));
    }
    window->move(frame.topLeft());
}

void Widget::minPixelsChanged(int value)
{
    if (ui->m_spinBoxMaxPixels->value() >= value) {
        updateScene();
        return;
    }
    // Give the user time to finish typing before the other limit is moved.
    m_lastEditedMin = true;
    if (!m_pixelLimitTimer.isActive())
        m_pixelLimitTimer.start();
}

void Widget::maxPixelsChanged(int value)
{
    if (value >= ui->m_spinBoxMinPixels->value()) {
        updateScene();
        return;
    }
    m_lastEditedMin = false;
    if (!m_pixelLimitTimer.isActive())
        m_pixelLimitTimer.start();
}

void Widget::settlePixelLimits()
{
    const int minimum = ui->m_spinBoxMinPixels->value();
    const int maximum = ui->m_spinBoxMaxPixels->value();
    if (maximum < minimum) {
        // What the user typed stays; the other limit moves next to it. The
        // boxes clamp that to their ranges: should it still clash (a
        // minimum typed at the top of the range), the typed value gives
        // way as far as needed.
        const QSignalBlocker minBlocker(ui->m_spinBoxMinPixels);
        const QSignalBlocker maxBlocker(ui->m_spinBoxMaxPixels);
        if (m_lastEditedMin) {
            ui->m_spinBoxMaxPixels->setValue(minimum + 1);
            if (ui->m_spinBoxMaxPixels->value() < minimum)
                ui->m_spinBoxMinPixels->setValue(ui->m_spinBoxMaxPixels->value());
        } else {
            ui->m_spinBoxMinPixels->setValue(maximum - 1);
            if (ui->m_spinBoxMinPixels->value() > maximum)
                ui->m_spinBoxMaxPixels->setValue(ui->m_spinBoxMinPixels->value());
        }
    }
    updateScene();
}

void Widget::resolutionChanged(int index)
{
    Q_UNUSED(index)
    int width = 0;
    int height = 0;
    if (splitResolution(ui->m_comboResolution->currentText(), &width, &height)) {
        // A wanted pixel count beyond the picture's rows cannot be met.
        const int cap = std::min(height, kPixelCap);
        ui->m_spinBoxMinPixels->setMaximum(cap);
        ui->m_spinBoxMaxPixels->setMaximum(cap);
    }
    updateScene();
}

void Widget::installModeChanged(int index)
{
    ui->m_spinBoxHorizontalAngle->setEnabled(index == 1);
    if (index == 0)
        ui->m_spinBoxHorizontalAngle->setValue(0);
    initScene();
}

void Widget::installHeightChanged(double value)
{
    if (!isThermalMode()) {
        updateScene();
        return;
    }
    // Thermal modes edit the selected camera; without one the value only
    // waits in the panel for the next camera.
    if (!m_currentIpc)
        return;
    editCurrentIpc(EditCameraFieldCommand::InstallHeight, [value](ipcInfo &c) { c.installHeight = value; });
}

void Widget::pitchAngleChanged(double value)
{
    if (!isThermalMode()) {
        updateScene();
        return;
    }
    if (!m_currentIpc)
        return;
    editCurrentIpc(EditCameraFieldCommand::PitchAngle, [value](ipcInfo &c) { c.pitchAngle = value; });
}

void Widget::horizontalAngleChanged(double value)
{
    if (!isThermalMode()) {
        updateScene();
        return;
    }
    if (!m_currentIpc)
        return;
    editCurrentIpc(EditCameraFieldCommand::HorizontalAngle,
                   [value](ipcInfo &c) { c.horizontalAngle = value; });
}

void Widget::buildUndoActions()
{
    // Window-wide keys: a text field that has the focus still takes them
    // for its own typing first.
    m_undoAction = new QAction(entry(kEntryUndo), this);
    m_undoAction->setObjectName(QStringLiteral("undoAction"));
    m_undoAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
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

    addAction(m_undoAction);
    addAction(m_redoAction);
    ui->m_menuBar->addMenuActions({m_undoAction, m_redoAction});
    // A shape being drawn on a plan with nothing else to undo can still
    // take back its points from the menu.
    for (QWidget *shown : m_undoAction->associatedWidgets()) {
        if (auto *menu = qobject_cast<QMenu *>(shown)) {
            connect(menu, &QMenu::aboutToShow, this, [this] {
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
    updateScene();
    m_quietPanel = false;
    updateTitle();
    m_documentMenu->retranslate();
    update();
    ui->m_menuBar->retranslate();
    m_thermalIPCinstallWidget->retranslateUi();
    retranslateIpcName();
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
    // The first showing opens at the design size for the factor the DPI
    // watcher has just set, or maximised where that does not fit.
    if (!m_sizedForScreen && !event->spontaneous() && CurrentScale() > 0) {
        m_sizedForScreen = true;
        const WindowFit fit = fitForScreen(CurrentScale());
        if (fit.maximise) {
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
    connect(m_document, &PlanDocument::filePathChanged, this, [this](const QString &) { updateTitle(); });
    connect(m_document, &PlanDocument::recentFilesChanged, m_documentMenu, &DocumentMenu::setRecentFiles);
    m_documentMenu->setRecentFiles(m_document->recentFiles());

    DocumentMenu *menu = m_documentMenu;
    connect(menu, &DocumentMenu::newRequested, this, [this] { newPlan(); });
    connect(menu, &DocumentMenu::openRequested, this, [this] { openPlan(); });
    connect(menu, &DocumentMenu::saveRequested, this, [this] { savePlan(); });
    connect(menu, &DocumentMenu::saveAsRequested, this, [this] { savePlanAs(); });
    connect(menu, &DocumentMenu::openRecentRequested, this, [this](const QString &path) { openPlan(path); });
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
    if (isThermalMode() && m_currentIpc)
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
    p.sensorFormat = ui->m_comboSensorSize->currentText();
    p.installMode = std::max(0, ui->m_comboInstallModel->currentIndex());
    p.focalLength = ui->m_dSpinBoxFocalLength->value();
    p.pitchAngle = ui->m_spinBoxPitchAngle->value();
    p.horizontalAngle = ui->m_spinBoxHorizontalAngle->value();
    p.targetHeight = ui->m_dSpinBoxTargetHeight->value();
    p.captureDistance = ui->m_dSpinBoxCaptureDistanceValue->value();
    p.laneCount = ui->m_spinBoxLanesNum->value();
    p.laneWidth = ui->m_dSpinBoxLanesWidth->value();
    p.plateType = std::max(0, ui->m_comboLicensePlateType->currentIndex());
    p.minPixels = ui->m_spinBoxMinPixels->value();
    p.maxPixels = ui->m_spinBoxMaxPixels->value();
    p.resolution = ui->m_comboResolution->currentText();
    p.poleHeight = ui->m_dSpinBoxIpcHeight->value();
    p.sizeWidth = ui->m_dSpinBoxFirePWidth->value();
    p.sizeHeight = ui->m_dSpinBoxFirePHeight->value();
    p.detectionTarget = std::max(0, ui->m_comboDetectionTarget->currentIndex());
    p.showDetection = ui->m_cboxDetection->isChecked();
    p.showRecognition = ui->m_cboxRecognition->isChecked();
    p.showIdentification = ui->m_cboxIdentifcation->isChecked();
    p.cameraName = ui->m_lineIpcName->text();
    p.catalogueModel = m_catalogueCamera.model;
    return p;
}

void Widget::applyPanelInputs(const PanelInputs &p)
{
    // The selectors first: choosing a type, a mode, a sensor format or a
    // mounting resets the values below them.
    ui->m_comboType->setCurrentIndex(std::min(p.cameraType, ui->m_comboType->count() - 1));
    ui->m_comboModel->setCurrentIndex(std::min(p.modeIndex, ui->m_comboModel->count() - 1));
    const int sensor = ui->m_comboSensorSize->findText(p.sensorFormat);
    if (sensor >= 0)
        ui->m_comboSensorSize->setCurrentIndex(sensor);
    ui->m_comboInstallModel->setCurrentIndex(std::min(p.installMode, ui->m_comboInstallModel->count() - 1));
    const int resolution = ui->m_comboResolution->findText(p.resolution);
    if (resolution >= 0)
        ui->m_comboResolution->setCurrentIndex(resolution);

    if (!p.catalogueModel.isEmpty()) {
        m_picker->selectCamera(p.catalogueModel);
        const ipcInfo chosen = m_picker->currentCamera();
        if (!chosen.model.isEmpty()) {
            m_catalogueCamera = chosen;
            ui->m_lineCamera->setText(chosen.model);
        }
    }

    ui->m_dSpinBoxFocalLength->setValue(p.focalLength);
    ui->m_spinBoxPitchAngle->setValue(p.pitchAngle);
    ui->m_spinBoxHorizontalAngle->setValue(p.horizontalAngle);
    ui->m_dSpinBoxTargetHeight->setValue(p.targetHeight);
    ui->m_dSpinBoxCaptureDistanceValue->setValue(p.captureDistance);
    ui->m_spinBoxLanesNum->setValue(p.laneCount);
    ui->m_dSpinBoxLanesWidth->setValue(p.laneWidth);
    ui->m_comboLicensePlateType->setCurrentIndex(std::min(p.plateType, ui->m_comboLicensePlateType->count() - 1));
    {
        // Both limits at once: one at a time the pair could pass through a
        // state the 2-second settling would correct.
        const QSignalBlocker minBlocker(ui->m_spinBoxMinPixels);
        const QSignalBlocker maxBlocker(ui->m_spinBoxMaxPixels);
        ui->m_spinBoxMinPixels->setValue(std::min(p.minPixels, p.maxPixels));
        ui->m_spinBoxMaxPixels->setValue(std::max(p.minPixels, p.maxPixels));
    }
    ui->m_dSpinBoxIpcHeight->setValue(p.poleHeight);
    ui->m_dSpinBoxFirePWidth->setValue(p.sizeWidth);
    ui->m_dSpinBoxFirePHeight->setValue(p.sizeHeight);
    ui->m_comboDetectionTarget->setCurrentIndex(std::min(p.detectionTarget, ui->m_comboDetectionTarget->count() - 1));
    ui->m_cboxDetection->setChecked(p.showDetection);
    ui->m_cboxRecognition->setChecked(p.showRecognition);
    ui->m_cboxIdentifcation->setChecked(p.showIdentification);
    ui->m_lineIpcName->setText(p.cameraName);
    updateScene();
}

PlanData Widget::capturePlan() const
{
    PlanData plan;
    PlanSceneBinding::capture(m_thermalIPCinstallWidget, &plan);
    plan.panel = panelInputs();
    plan.panelMode = m_panelMode;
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
        if (folder.exists())
            return folder.absolutePath();
    }
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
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
    if (planName.isEmpty())
        dialog.setText(entry(DocumentTexts::RecoveryQuestion).arg(when));
    else
        dialog.setText(entry(DocumentTexts::RecoveryQuestionNamed).arg(planName, when));
    dialog.addButton(entry(DocumentTexts::ButtonRestore), 1, true);
    dialog.addButton(entry(DocumentTexts::ButtonDiscard), 0, false);
    dialog.setRejectCode(0);
    return dialog.ask() == 1;
}

bool Widget::askJobDetails(JobDetails *details)
{
    JobDetailsDialog dialog(this);
    dialog.setDetails(*details);
    if (dialog.ask() != JobDetailsDialog::Accepted)
        return false;
    *details = dialog.details();
    return true;
}

bool Widget::confirmDiscardChanges()
{
    if (!m_document->isModified())
        return true;
    switch (askSaveChanges()) {
    case PlanQuestionDialog::Save:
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
    empty.panel.resolution = visibleResolutions().first();
    empty.panel.catalogueModel = m_catalogueCamera.model;
    applyPlan(empty);
    m_quietPanel = true;
    initScene();
    m_quietPanel = false;
    m_document->setOpened(QString(), JobDetails());
    return true;
}

bool Widget::openPlan(const QString &requested)
{
    if (!confirmDiscardChanges())
        return false;
    const QString path = requested.isEmpty() ? askOpenPlanPath() : requested;
    if (path.isEmpty())
        return false;
    PlanReader::Result result = PlanReader::read(path, m_backgroundPicturePixels);
    if (!result.ok()) {
        if (result.problem == PlanReader::Unreadable)
            m_document->removeRecentFile(path);
        showOpenFailure(path, PlanReader::message(path, result));
        return false;
    }
    applyPlan(result.plan);
    m_document->setOpened(QFileInfo(path).absoluteFilePath(), result.plan.job);
    tellDifferingModels(result.plan);
    return true;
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
    m_exportPopupShown = true;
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
    m_exportPopupShown = true;
    MessagePopup::showFailure(text);
}

void Widget::showOpenFailure(const QString &path, const QString &message)
{
    Q_UNUSED(path)
    m_exportPopupShown = true;
    MessagePopup::showFailure(message);
}

bool Widget::writePlan(const QString &path)
{
    QString error;
    if (!PlanWriter::write(capturePlan(), path, &error)) {
        QString text = entry(DocumentTexts::SaveFailed).toHtmlEscaped();
        text += QStringLiteral("<br>") + QFileInfo(path).fileName().toHtmlEscaped();
        if (!error.isEmpty())
            text += QStringLiteral("<br>") + error.toHtmlEscaped();
        m_exportPopupShown = true;
        MessagePopup::showFailure(text);
        return false;
    }
    m_document->setSaved(QFileInfo(path).absoluteFilePath());
    m_exportPopupShown = true;
    MessagePopup::showSuccess(entry(DocumentTexts::Saved).toHtmlEscaped() + QStringLiteral("<br>")
                                  + QFileInfo(path).fileName().toHtmlEscaped(),
                              3);
    return true;
}

bool Widget::savePlan()
{
    if (m_document->filePath().isEmpty())
        return savePlanAs();
    return writePlan(m_document->filePath());
}

bool Widget::savePlanAs()
{
    QString path = askSavePlanPath();
    if (path.isEmpty())
        return false;
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".camplan");
    return writePlan(path);
}

bool Widget::editJobDetails()
{
    JobDetails details = m_document->jobDetails();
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
    for (const RecoveryStore::Copy &copy : store->claimLeftovers()) {
        const QString when = LanguageLocale::shortDateTime(copy.written);
        const QString name = copy.sourceFile.isEmpty() ? QString() : QFileInfo(copy.sourceFile).fileName();
        if (!askRestoreRecovery(when, name)) {
            store->discard(copy);
            continue;
        }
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
    store->releaseLeftovers();
    return restored;
}

bool Widget::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Resize && watched == ui->normalIPC_installWidget)
        fitResultRows();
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
