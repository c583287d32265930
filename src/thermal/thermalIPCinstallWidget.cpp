// SPDX-License-Identifier: GPL-3.0-or-later
#include "thermalIPCinstallWidget.h"

#include "PlanEditRecorder.h"
#include "KXClientBaseComboBox.h"
#include "VisiblePlanTexts.h"
#include "ui_thermalIPCinstallWidget.h"

#include "IColorConfig.h"
#include "IFontConfig.h"
#include "KXClientBaseComboBox.h"
#include "LanguageTable.h"
#include "MessagePopup.h"
#include "PerimeterGapList.h"
#include "PerimeterGapModel.h"
#include "PerimeterPlaceDialog.h"
#include "PerimeterPlacement.h"
#include "PlanModel.h"
#include "toolWidget.h"
#include "DensityLevelsDialog.h"
#include "DensityTableCommand.h"
#include "ThermalCatalogue.h"
#include "ScaleRules.h"
#include "ThermalGraphicsView.h"
#include "colorSettingWidget.h"
#include "ipcListDelegate.h"
#include "ipcListModel.h"

#include <QAbstractItemView>
#include <QColor>
#include <QEvent>
#include <QFont>
#include <QPixmap>
#include <QPointF>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

// Joins the camera list, the plan view and the gap list under it into one page. A new camera goes
// to the plan view first; the view's signals then insert its row into the list model and report
// the selection, which planSelectionChanged stores in m_currentIpc and passes on as
// selectedIpcSig. A click in the list takes the other direction, through the view's showIpc. The
// plan's model holds the scale, the numbering and the camera kinds, so the page asks it instead of
// keeping its own copies. Placing a new camera needs a plan with a usable scale.
constexpr int kEntryNoScale = 97;
constexpr int kEntryList = 115;
constexpr int kEntryHideList = 116;
constexpr int kEntryShowList = 117;
constexpr int kEntryAdd = 118;
constexpr int kEntryCameraName = 121;
constexpr int kEntryNoCamera = 127;

} // namespace

thermalIPCinstallWidget::thermalIPCinstallWidget(QWidget *parent)
    : KXClientBaseWidget(parent)
    , ui(std::make_unique<Ui::thermalIPCinstallWidget>())
{
    ipcInfo::registerMetaTypes();
    ui->setupUi(this);

    ui->m_ipListWidget->SetBaseWidth(220);
    ui->m_labipcIcon1->SetImage(QStringLiteral(":/res/graphicsScene/ipc.png"));
    QFont titleFont = IFontConfig::GetFont();
    titleFont.setBold(true);
    ui->m_labList->SetFont(titleFont);
    ui->m_labList->SetFontPixelSize(16);

    const QSizeF iconSize(30, 30);
    ui->m_btnHide->SetIcon(QStringLiteral(":/res/hide.png"));
    ui->m_btnShow->SetIcon(QStringLiteral(":/res/show.png"));
    ui->m_btnipcIcon->SetIcon(QStringLiteral(":/res/graphicsScene/ipc.png"));
    for (KXClientToolButton *button : {ui->m_btnHide, ui->m_btnShow, ui->m_btnipcIcon}) {
        button->SetIconSize(iconSize);
        // These buttons act on a click and hold no state, so they must not stay pressed.
        button->setCheckable(false);
    }

    ui->m_btnAdd->SetBaseWidth(90);
    ui->m_btnAdd->SetBaseHeight(25);
    const QColor accent(1, 185, 209);
    const QColor accentDark(1, 170, 193);
    ui->m_btnAdd->SetBackgroundColors(accent, accentDark, accentDark, accentDark);
    ui->m_btnAdd->SetTextColors(Qt::white, Qt::white, Qt::white, QColor(IColorConfig::GetColor(6)));

    // A camera added is thermal or visible-light, as chosen beside the
    // button; thermal until the user picks the other.
    m_addKind = new KXClientBaseComboBox(ui->m_ipListWidget);
    m_addKind->setObjectName(QStringLiteral("m_comboAddKind"));
    // Two empty entries hold the places: index 0 is thermal, index 1 visible-light. retranslateUi
    // writes their words and addChosenKind reads the index, so the order must stay the same in all
    // three.
    m_addKind->addItems({QString(), QString()});
    m_addKind->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    // Whatever the language's words, the list keeps its width: the box
    // takes what the button leaves.
    m_addKind->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_addKind->setMinimumContentsLength(4);
    m_addKind->SetBaseWidth(105);
    m_addKind->SetBaseHeight(25);
    ui->horizontalLayout_3->insertWidget(1, m_addKind, 1);
    {
        QMargins margins = ui->horizontalLayout_3->contentsMargins();
        margins.setRight(5);
        ui->horizontalLayout_3->setContentsMargins(margins);
    }

    m_model = new ipcListModel(this);
    // The kind is held by the plan, not by the record, so the list model asks through this lookup.
    // Without a plan model a camera counts as not visible-light.
    m_model->setVisibleLookup([this](const ipcInfo *record) {
        PlanModel *plan = planModel();
        return plan && plan->cameraKind(plan->cameraIdOf(record)) == PlanCamera::Visible;
    });
    m_delegate = new ipcListDelegate(this);
    ui->listView->setModel(m_model);
    ui->listView->setItemDelegate(m_delegate);
    ui->listView->SetItemHeight(35);
    // The view emits entered for a bare pointer only with mouse tracking on; listRowEntered
    // depends on it.
    ui->listView->setMouseTracking(true);
    ui->listView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The view has no signal for the pointer leaving it, so eventFilter watches for the Leave
    // event.
    ui->listView->installEventFilter(this);

    // The list starts collapsed to its strip.
    ui->m_ipListWidget->hide();
    ui->m_simpleWidget->show();

    ThermalGraphicsView *plan = ui->graphicsView;
    // The plan view shares its column with the gap list under it.
    auto *planColumn = new QWidget(this);
    m_planColumn = planColumn;
    auto *columnLayout = new QVBoxLayout(planColumn);
    columnLayout->setContentsMargins(0, 0, 0, 0);
    columnLayout->setSpacing(0);
    // replaceWidget hands back the layout item that held the plan, and the caller owns it.
    // Deleting it frees only that item; the plan widget lives on and moves into the column on the
    // next line.
    delete ui->horizontalLayout->replaceWidget(plan, planColumn);
    // Stretch 1 gives the spare height to the plan; the gap list below has no stretch.
    columnLayout->addWidget(plan, 1);
    m_gapList = new PerimeterGapList(plan, planColumn);
    columnLayout->addWidget(m_gapList);
    connect(m_gapList, &PerimeterGapList::placeRequested, this, &thermalIPCinstallWidget::placeAlongPerimeter);
    connect(ui->m_btnAdd, &QPushButton::clicked, this, &thermalIPCinstallWidget::addChosenKind);
    connect(plan, &ThermalGraphicsView::deleteIpcSig, m_model, &ipcListModel::removeIpc);
    // Cameras come onto the plan through the undo stack, new or restored;
    // the list follows the plan.
    connect(plan, &ThermalGraphicsView::ipcInsertedSig, m_model,
            [this](QSharedPointer<ipcInfo> info, int row) { m_model->insertIpc(row, info); });
    connect(plan, &ThermalGraphicsView::ipcEditedSig, m_model, &ipcListModel::refreshIpc);
    // The delete icon in a row goes to the plan, not straight to the list model. The row is taken
    // out by the deleteIpcSig connection above, so list and plan cannot disagree about a removal.
    connect(m_delegate, &ipcListDelegate::deleteIpcSig, plan, &ThermalGraphicsView::removeIpc);
    connect(ui->m_btnHide, &QToolButton::clicked, this, &thermalIPCinstallWidget::hideList);
    connect(ui->m_btnShow, &QToolButton::clicked, this, &thermalIPCinstallWidget::showList);
    connect(ui->m_btnipcIcon, &QToolButton::clicked, this, &thermalIPCinstallWidget::showList);
    connect(plan, &ThermalGraphicsView::selectedIpcSig, this,
            &thermalIPCinstallWidget::planSelectionChanged);
    connect(plan, &ThermalGraphicsView::planReset, this, &thermalIPCinstallWidget::planReset);
    // The page records what the user does on the plan, on the stack the
    // plan's edits go through.
    m_recorder = new PlanEditRecorder(plan->planModel(), plan->undoStack(), this);
    // The recorder connected below puts the moves, turns and shape edits on the stack. If the view
    // recorded them as well, one edit would take two undo steps.
    plan->setRecordsOwnEdits(false);
    connect(plan, &ThermalGraphicsView::itemMoved, m_recorder, &PlanEditRecorder::itemMoved);
    connect(plan, &ThermalGraphicsView::cameraTurned, m_recorder, &PlanEditRecorder::cameraTurned);
    connect(plan, &ThermalGraphicsView::shapeReshaped, m_recorder, &PlanEditRecorder::shapeReshaped);
    connect(plan, &ThermalGraphicsView::shapeFinished, m_recorder, &PlanEditRecorder::shapeFinished);
    connect(plan->toolBar(), &toolWidget::densityLevelsSig, this, &thermalIPCinstallWidget::editDensityLevels);
    connect(ui->listView, &QAbstractItemView::clicked, this,
            &thermalIPCinstallWidget::listRowClicked);
    connect(ui->listView, &QAbstractItemView::entered, this,
            &thermalIPCinstallWidget::listRowEntered);

    // Comes last because it needs the list model, the kind box and the gap list. It also stores
    // the first default-name word, against which later language changes are compared.
    retranslateUi();
}

thermalIPCinstallWidget::~thermalIPCinstallWidget() = default;

void thermalIPCinstallWidget::setRecordFactory(RecordFactory factory)
{
    m_recordFactory = std::move(factory);
}

void thermalIPCinstallWidget::setUndoStack(QUndoStack *stack)
{
    ui->graphicsView->setUndoStack(stack);
    // The recorder takes the stack the view reports after the change, not the argument, so both
    // work on the same one.
    m_recorder->setStack(ui->graphicsView->undoStack());
}

void thermalIPCinstallWidget::SetScale(double scale)
{
    KXClientBaseWidget::SetScale(scale);
    ScaleRules::PropagateToChildren(m_planColumn, scale);
}

ThermalGraphicsView *thermalIPCinstallWidget::view() const
{
    return ui->graphicsView;
}

PlanModel *thermalIPCinstallWidget::planModel() const
{
    return ui->graphicsView->planModel();
}

// Gives how many numbers were handed out, not how many cameras stand on the plan now. It is the
// figure that placeIpcs takes back as cameraCount.
int thermalIPCinstallWidget::cameraCount() const
{
    return planModel()->camerasNumbered();
}

bool thermalIPCinstallWidget::isListShown() const
{
    // isHidden tells whether the panel itself was hidden. isVisible would also be false while the
    // page around it is not on screen.
    return !ui->m_ipListWidget->isHidden();
}

// Works in two layers: the first built-in model writes its values, then the start values and
// colours below are set and win wherever both touch a field. Name and number are left to the
// caller.
ipcInfo thermalIPCinstallWidget::defaultRecord(const PlanColors &colors)
{
    ipcInfo info;
    ThermalCatalogue::builtInModels().first().applyTo(info);
    // The parameter panel's own start values for a thermal camera.
    info.pitchAngle = 10;
    info.installHeight = 2.5;
    info.mode = 0;
    info.detectionTarget = 0;
    info.firePointWidth = 1.0;
    info.firePointHeight = 1.0;
    info.targetWidth = 0.5;
    info.targetHeight = 1.8;
    info.targetColor = colors.target;
    info.fireColor = colors.fire;
    info.detectionColor = colors.detection;
    info.recognitionColor = colors.recognition;
    info.identificationColor = colors.identification;
    return info;
}

// An empty factory is allowed: addVisibleCamera then starts from default-constructed settings.
void thermalIPCinstallWidget::setVisibleFactory(VisibleFactory factory)
{
    m_visibleFactory = std::move(factory);
}

// Only index 1 means visible-light; any other index, also -1 for no choice, adds a thermal camera.
void thermalIPCinstallWidget::addChosenKind()
{
    if (m_addKind->currentIndex() == 1)
        addVisibleCamera();
    else
        addIpc();
}

void thermalIPCinstallWidget::addVisibleCamera()
{
    PlanModel *plan = planModel();
    const PlanId current = plan->cameraIdOf(m_currentIpc);
    // Only the optical settings are taken from the current camera; placeVisibleCamera sets name,
    // number and colours anew. NoPlanId means there is no current camera on the plan to copy.
    if (current != NoPlanId && plan->cameraKind(current) == PlanCamera::Visible)
        placeVisibleCamera(plan->camera(current).visible);
    else
        placeVisibleCamera(m_visibleFactory ? m_visibleFactory() : VisibleCameraSettings());
}

// The scale is checked first, then the record is built, and the view decides last whether the
// camera fits. Only the missing scale gets a popup from here; when the view refuses, the result is
// just false.
bool thermalIPCinstallWidget::placeVisibleCamera(const VisibleCameraSettings &settings)
{
    PlanModel *plan = planModel();
    if (!plan->scale().usable()) {
        showFailure(kEntryNoScale);
        return false;
    }
    // One more than the numbers handed out, which need not be the number of cameras present: with
    // 5 handed out, the new one is 6 even if only three remain.
    const int number = plan->camerasNumbered() + 1;
    ipcInfo record;
    const PlanColors colours = plan->newCameraColors();
    record.targetColor = colours.target;
    record.fireColor = colours.fire;
    record.detectionColor = colours.detection;
    record.recognitionColor = colours.recognition;
    record.identificationColor = colours.identification;
    record.name = defaultCameraName(number);
    record.number = number;
    // The number is taken once the camera is on the plan: a camera the
    // plan has no room for uses none up.
    if (!ui->graphicsView->addIpcItem(QSharedPointer<ipcInfo>::create(record), PlanCamera::Visible, settings))
        return false;
    // The larger value wins, so a count that rose while the camera was being added is not set
    // back.
    plan->setCamerasNumbered(std::max(plan->camerasNumbered(), number));
    return true;
}

// Picks the starting record in a fixed order: the current camera if it is thermal, then the record
// factory, then defaultRecord. Whatever the source, name and number are replaced, and the rest is
// carried over, so a new camera repeats the settings of the one being worked on.
void thermalIPCinstallWidget::addIpc()
{
    PlanModel *plan = planModel();
    if (!plan->scale().usable()) {
        showFailure(kEntryNoScale);
        return;
    }

    const int number = plan->camerasNumbered() + 1;
    ipcInfo record;
    // A visible-light camera's record holds no thermal optics to copy.
    if (m_currentIpc && plan->cameraKind(plan->cameraIdOf(m_currentIpc)) == PlanCamera::Thermal)
        record = *m_currentIpc;
    else if (m_recordFactory)
        record = m_recordFactory();
    else
        record = defaultRecord(plan->newCameraColors());

    // create copies the record into an object of its own. Sharing the current camera's pointer
    // would make an edit of one camera change the other.
    auto info = QSharedPointer<ipcInfo>::create(record);
    info->name = defaultCameraName(number);
    info->number = number;

    // Lists the camera and makes it current, which comes back through
    // planSelectionChanged and selects its row.
    if (ui->graphicsView->addIpcItem(info))
        plan->setCamerasNumbered(std::max(plan->camerasNumbered(), number));
}

void thermalIPCinstallWidget::editDensityLevels()
{
    PlanModel *plan = planModel();
    DensityLevelsDialog dialog(this);
    dialog.setTable(plan->densityTable());
    if (dialog.ask() != DensityLevelsDialog::Accepted)
        return;
    const PixelDensityTable table = dialog.table();
    // An unchanged table ends here, so confirming the dialog without an edit leaves no empty undo
    // step.
    if (table == plan->densityTable())
        return;
    // The stack takes ownership of the command, and push runs its redo at once, so the table needs
    // no separate setting here.
    ui->graphicsView->undoStack()->push(new DensityTableCommand(plan, table));
}

// Gathers a starting record, the models and the perimeters, lets the user settle the details in a
// dialog, and hands the answer to PerimeterPlacement as one request. The perimeter passed in is
// only the dialog's first choice; the one placed along is read back from it. Cancelling leaves the
// plan untouched.
void thermalIPCinstallWidget::placeAlongPerimeter(quint32 perimeter)
{
    PlanModel *plan = planModel();
    if (!plan->scale().usable()) {
        showFailure(kEntryNoScale);
        return;
    }
    ipcInfo record;
    if (m_currentIpc)
        record = *m_currentIpc;
    else if (m_recordFactory)
        record = m_recordFactory();
    else
        record = defaultRecord(plan->newCameraColors());

    ThermalCatalogue catalogue;
    catalogue.load();
    QList<ThermalModel> models;
    for (const ThermalCatalogue::Entry &entry : catalogue.entries())
        models << entry.model;
    // An empty catalogue falls back to the built-in models, so the dialog has something to offer
    // and constFirst below has an element to return.
    if (models.isEmpty())
        models = ThermalCatalogue::builtInModels();

    QList<QPair<PlanId, QString>> perimeters;
    for (const auto &p : m_gapList->model()->perimeters())
        perimeters << qMakePair(p.first, p.second);
    // With no perimeter there is nothing to place along, so the dialog is not opened.
    if (perimeters.isEmpty())
        return;

    PerimeterPlaceDialog dialog(this);
    dialog.setPerimeters(perimeters);
    dialog.setModels(models);
    PerimeterPlaceDialog::Settings settings;
    settings.perimeter = perimeter;
    settings.model = record.model;
    // A height that is NaN, infinite, zero or negative would make a poor start, so the dialog's
    // own default stays. The pitch below needs only to be finite, since an angle of 0 is an
    // ordinary value.
    if (std::isfinite(record.installHeight) && record.installHeight > 0.0)
        settings.height = record.installHeight;
    if (std::isfinite(record.pitchAngle))
        settings.pitch = record.pitchAngle;
    // The index is held within the known levels: -1, an empty choice, becomes 0, and anything past
    // the end becomes VisibilityLevelCount - 1.
    settings.level = levelAt(qBound(0, m_gapList->levelBox()->currentIndex(), VisibilityLevelCount - 1));
    dialog.setSettings(settings);
    if (dialog.ask() != PerimeterPlaceDialog::Accepted)
        return;
    settings = dialog.settings();

    PerimeterPlacement::Request request;
    request.perimeter = settings.perimeter;
    // The dialog gives back a model name, so the model is looked up again. The loop runs to the
    // end, so of two models with the same name the later one is used.
    for (const ThermalModel &model : qAsConst(models))
        if (model.name == settings.model)
            request.model = model;
    // An empty name means that no model matched, for example when the record names one the
    // catalogue does not have; the first model stands in.
    if (request.model.name.isEmpty())
        request.model = models.constFirst();
    request.record = record;
    request.height = settings.height;
    request.pitch = settings.pitch;
    request.level = settings.level;
    request.overlap = settings.overlap;
    request.nameBase = LanguageTable::text(kEntryCameraName);
    const PerimeterPlacement::Outcome outcome =
        PerimeterPlacement::place(plan, ui->graphicsView->undoStack(), request);
    // The list shows the level the cameras were placed for.
    m_gapList->levelBox()->setCurrentIndex(levelIndex(settings.level));
    // The level box has been changed by now, also for a refused request. A refusal ends without a
    // popup from here.
    if (outcome.refused)
        return;
    // The most serious result picks the popup: a failure first, then stretches left unreached or
    // unwatched, and success only when neither applies.
    if (outcome.failed)
        MessagePopup::showFailure(outcome.message, 15);
    else if (!outcome.unreached.isEmpty() || !outcome.unwatched.isEmpty())
        MessagePopup::showInfo(outcome.message, 20);
    else
        MessagePopup::showSuccess(outcome.message);
}

void thermalIPCinstallWidget::updateCurrentIpc()
{
    // Through the plan's model: the coverage is worked out again, the plan
    // and the camera's row follow.
    ui->graphicsView->updateCurrentIpcItem();
}

// Both outputs are written before the check for cameras, so after false the picture is filled and
// the list is empty. The list holds shared pointers to the plan's records, not copies.
bool thermalIPCinstallWidget::getExportData(QPixmap &plan, QList<QSharedPointer<ipcInfo>> &cameras)
{
    cameras = planModel()->cameraRecords();
    // The report draws its scale bar on the page, with the scale figure.
    plan = ui->graphicsView->renderPlan(false);
    if (cameras.isEmpty()) {
        showFailure(kEntryNoCamera);
        return false;
    }
    return true;
}

// retranslateUi builds the same "%1-%2" pattern to recognise a default name, so the two must
// change together; otherwise default names would be taken for the user's own.
QString thermalIPCinstallWidget::defaultCameraName(int number)
{
    return QStringLiteral("%1-%2").arg(LanguageTable::text(kEntryCameraName)).arg(number);
}

void thermalIPCinstallWidget::clearPlan()
{
    ui->graphicsView->clearPlan();
    m_model->setCameras({});
    // The page drops its own pointer too, or the next addIpc could start from a camera that is
    // gone. The null pointer sent below tells listeners the same.
    m_currentIpc.reset();
    emit selectedIpcSig(QSharedPointer<ipcInfo>());
}

// Cameras and positions are paired by index. The order matters: cameras onto the plan, then the
// list, then the numbering, and the current camera last.
void thermalIPCinstallWidget::placeIpcs(const QList<QSharedPointer<ipcInfo>> &cameras,
                                        const QList<QPointF> &positions, int cameraCount)
{
    // The shorter list sets the limit: with 5 cameras and 4 positions the fifth camera is not
    // placed.
    const int n = std::min(cameras.size(), positions.size());
    QList<QSharedPointer<ipcInfo>> placed;
    for (int i = 0; i < n; ++i) {
        if (ui->graphicsView->placeIpcItem(cameras.at(i), positions.at(i)))
            placed.append(cameras.at(i));
    }
    // Only cameras the view accepted are listed. The list must be filled before setCurrentIpc
    // below, because planSelectionChanged looks up the row in it.
    m_model->setCameras(placed);
    // Ends as the largest of the plan's count, the given count and the numbers on the placed
    // cameras. With 0, 3 and a camera numbered 7 it becomes 7, so the next camera gets 8 and no
    // number is used twice.
    int numbered = std::max(planModel()->camerasNumbered(), cameraCount);
    for (const auto &info : qAsConst(placed))
        numbered = std::max(numbered, info->number);
    planModel()->setCamerasNumbered(numbered);
    if (!placed.isEmpty())
        ui->graphicsView->setCurrentIpc(placed.first());
}

void thermalIPCinstallWidget::retranslateUi()
{
    // Only a name the user has not changed is the program's text; a name
    // the user typed is kept whatever the language.
    const QString word = LanguageTable::text(kEntryCameraName);
    // The stored word is null on the first call, from the constructor, when there is no earlier
    // language to compare with.
    const bool wordChanged = !m_defaultNameWord.isNull() && word != m_defaultNameWord;
    for (const QSharedPointer<ipcInfo> &camera : m_model->cameras()) {
        // A name counts as untouched only if it is the old word with the camera's own number. With
        // "Camera" replaced by "Kamera", number 3 named "Camera-3" becomes "Kamera-3", while
        // "Gate" or "Camera-4" on number 3 stays.
        const bool renamed = wordChanged
            && camera->name == QStringLiteral("%1-%2").arg(m_defaultNameWord).arg(camera->number);
        if (renamed) {
            // No step of the user's: the model is told directly.
            ipcInfo renamedRecord = *camera;
            renamedRecord.name = defaultCameraName(camera->number);
            // The model gets a changed copy, so the new name reaches the record through the plan's
            // model and not behind its back.
            planModel()->setCameraInfo(planModel()->cameraIdOf(camera), renamedRecord);
        } else {
            // Every label on the plan is in the language in use, whatever the name.
            ui->graphicsView->updateIpcItem(camera);
        }
    }
    // Stored only after the loop, which still needs the old word to recognise default names.
    m_defaultNameWord = word;

    ui->m_labList->SetText(LanguageTable::text(kEntryList));
    ui->m_btnAdd->setText(LanguageTable::text(kEntryAdd));
    m_addKind->setItemText(0, LanguageTable::text(VisiblePlanTexts::AddKindThermal));
    m_addKind->setItemText(1, LanguageTable::text(VisiblePlanTexts::AddKindVisible));
    m_addKind->setToolTip(LanguageTable::text(VisiblePlanTexts::AddKindTip));
    ui->m_btnHide->setToolTip(LanguageTable::text(kEntryHideList));
    ui->m_btnShow->setToolTip(LanguageTable::text(kEntryShowList));
    ui->m_btnipcIcon->setToolTip(LanguageTable::text(kEntryList));
    ui->graphicsView->retranslateUi();
    if (m_gapList)
        m_gapList->retranslateUi();
}

bool thermalIPCinstallWidget::eventFilter(QObject *watched, QEvent *event)
{
    // Once the pointer is gone only the current row keeps its delete icon.
    if (watched == ui->listView && event->type() == QEvent::Leave)
        m_model->setHoverRows({currentRow()});
    // The filter only watches: the event is passed on to the base class, not consumed here.
    return KXClientBaseWidget::eventFilter(watched, event);
}

// Keeps m_currentIpc in step with the plan, whether the selection came from the plan, the list or
// a new camera. For a camera not in the list the row is left alone, but selectedIpcSig is still
// sent.
void thermalIPCinstallWidget::planSelectionChanged(QSharedPointer<ipcInfo> info)
{
    m_currentIpc = info;
    const int row = m_model->indexOf(info);
    if (row != -1) {
        m_model->setHoverRows({row});
        // Setting the row from code does not run listRowClicked, which listens to clicks only, so
        // the selection does not bounce back to the plan.
        ui->listView->setCurrentIndex(m_model->index(row));
    }
    emit selectedIpcSig(info);
}

void thermalIPCinstallWidget::planReset()
{
    PlanModel *plan = planModel();
    const QList<QSharedPointer<ipcInfo>> cameras = plan->cameraRecords();
    // The list is filled before a camera is made current, since planSelectionChanged needs its
    // row.
    m_model->setCameras(cameras);
    // The count is raised to the highest number present: a plan that says 2 but holds a camera
    // numbered 5 goes on with 6.
    int numbered = plan->camerasNumbered();
    for (const auto &info : cameras)
        numbered = std::max(numbered, info->number);
    plan->setCamerasNumbered(numbered);
    // Lets go of a camera of the plan just replaced; setCurrentIpc below brings the new one in
    // through planSelectionChanged.
    m_currentIpc.reset();
    // With none, the view has told already that there is no current camera.
    if (!cameras.isEmpty())
        ui->graphicsView->setCurrentIpc(cameras.first());
}

void thermalIPCinstallWidget::listRowClicked(const QModelIndex &index)
{
    if (!index.isValid())
        return;
    const auto info = index.data(ipcListModel::RecordRole).value<QSharedPointer<ipcInfo>>();
    // Picked in the list, the camera is brought into view as well.
    ui->graphicsView->showIpc(info);
    ui->listView->setCurrentIndex(index);
    // Narrows the marked rows to the one clicked, so the row that was current before loses its
    // delete icon.
    m_model->setHoverRows({index.row()});
}

// Marks two rows, the current one and the one under the pointer, so both show the delete icon.
// Only entering a valid row changes the marks; leaving the list is handled in eventFilter.
void thermalIPCinstallWidget::listRowEntered(const QModelIndex &index)
{
    if (index.isValid())
        m_model->setHoverRows({currentRow(), index.row()});
}

// The list panel and the narrow strip trade places. Both calls belong together here and in
// hideList, so that one of the two is shown, and isListShown can ask the panel alone.
void thermalIPCinstallWidget::showList()
{
    ui->m_ipListWidget->show();
    ui->m_simpleWidget->hide();
}

void thermalIPCinstallWidget::hideList()
{
    ui->m_ipListWidget->hide();
    ui->m_simpleWidget->show();
}

// Gives -1 when the list has no current row. The callers pass that on to setHoverRows, where it
// stands for no row.
int thermalIPCinstallWidget::currentRow() const
{
    const QModelIndex current = ui->listView->currentIndex();
    return current.isValid() ? current.row() : -1;
}

void thermalIPCinstallWidget::showFailure(int entry)
{
    MessagePopup::showFailure(LanguageTable::text(entry));
}
