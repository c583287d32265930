// SPDX-License-Identifier: GPL-3.0-or-later
#include "ThermalGraphicsView.h"

#include "CoveragePlanInput.h"
#include "CoverageTexts.h"
#include "CoverageTracker.h"
#include "GeosGeometry.h"
#include "InterfaceTexts.h"
#include "VisibilityProbe.h"

#include <QGraphicsPathItem>
#include <QToolTip>
#include "EditShapeMarksCommand.h"
#include "ShapeMarksPanel.h"

#include "DrawingScale.h"
#include "DrawingTexts.h"
#include "GraphicsItemBase.h"
#include "IColorConfig.h"
#include "IiconBase.h"
#include "KXClientIconPushBtn.h"
#include "KXClientMsgPopup.h"
#include "MessagePopup.h"
#include "LanguageTable.h"
#include "DocumentTexts.h"
#include "PlanMarks.h"
#include "PlanModel.h"
#include "PlanUnits.h"
#include "VisiblePlanTexts.h"
#include "ThermalGraphicsScene.h"
#include "colorSettingWidget.h"
#include "planDisplayList.h"
#include "planPictureJob.h"
#include "customPixmapItem.h"
#include "ipcCoverageItem.h"
#include "PerimeterOverlay.h"
#include "ipcGraphicsItem.h"
#include "ipcInfo.h"
#include "lineGraphicsItem.h"
#include "polygonAssistedDrawingItem.h"
#include "polygonGraphicsItem.h"
#include "polylineGraphicsItem.h"
#include "SitePictureDecoder.h"
#include "SitePictureLoader.h"
#include "drawingPagePicker.h"
#include "drawingProgressWidget.h"
#include "scaleBarItem.h"
#include "sitePictureItem.h"
#include "scaleSettingWidget.h"
#include "toolWidget.h"

#include "AddCameraCommand.h"
#include "AddIconCommand.h"
#include "CalibrateTool.h"
#include "IconTool.h"
#include "LineTool.h"
#include "LabelPlacement.h"
#include "PlanLabelLayout.h"
#include "PlanViewTexts.h"
#include "PlanPrinter.h"
#include "ObstacleDragFollower.h"
#include "PlanEditRecorder.h"
#include "PlanViewPicture.h"
#include "PolygonTool.h"
#include "PolylineTool.h"
#include "SelectTool.h"
#include "CalibrateCommand.h"
#include "ColourChangeCommand.h"
#include "DeleteCameraCommand.h"
#include "DeleteIconCommand.h"
#include "DeleteLineCommand.h"
#include "DeletePolygonCommand.h"
#include "DeletePolylineCommand.h"
#include "LoadPictureCommand.h"
#include "TextInputDialog.h"

#include <QEventLoop>
#include <QPushButton>
#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QFile>
#include <QImageReader>
#include <QFileDialog>
#include "FileDialog.h"
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QGraphicsPixmapItem>
#include <QGraphicsProxyWidget>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPixmap>
#include <QResizeEvent>
#include <QUndoStack>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <thread>

namespace {

// String-table entries of the plan's texts.
constexpr int TextNoScale = 97;
constexpr int TextNothingToMeasure = 98;
constexpr int TextOpenPictureCaption = 99;
constexpr int TextDelete = 100;
constexpr int TextMarkerTitle = 101;
constexpr int TextMarkerLabel = 102;
constexpr int TextScaleKept = 247;
constexpr int TextScaleApplied = 248;
// The note about a kept scale is long enough to need more than the usual.
constexpr int ScaleKeptSeconds = 15;

// The tool bar sits below the colour panel, which is this tall on screen.
constexpr int ColorPanelHeight = 36;
// The drawing-scale input opens below the tool bar, this far from the
// view's left edge and the tool bar's bottom.
constexpr int ToolBarHeight = 36;
constexpr int ScaleInputGap = 6;
// The scale bar's distance from the view's bottom-left corner.
constexpr int ScaleBarMargin = PlanPrinter::ScaleBarMargin;
// A page that takes longer than this to draw shows the progress window.
constexpr int ProgressDelayMs = 300;

} // namespace

bool ThermalGraphicsView::samePoint(const QPointF &a, const QPointF &b)
{
    auto same = [](qreal x, qreal y) {
        if (qFuzzyIsNull(x) || qFuzzyIsNull(y))
            return std::fabs(x - y) <= 1e-12;
        return qFuzzyCompare(x, y);
    };
    return same(a.x(), b.x()) && same(a.y(), b.y());
}

namespace {

QGraphicsItem *graphicsItem(GraphicsItemBase *item)
{
    return dynamic_cast<QGraphicsItem *>(item);
}

// Restores the cursor when a long load ends, however it ends.
class WaitCursor
{
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    Q_DISABLE_COPY(WaitCursor)
};

} // namespace

ThermalGraphicsView::ThermalGraphicsView(QWidget *parent)
    : QGraphicsView(parent)
{
    // Plans read back with a drawing under them draw it with the plan's
    // renderer.
    DrawingRenderer::installForSitePictures();
    // The mouse is followed without a button held, for the pixel density
    // under it.
    setMouseTracking(true);
    viewport()->setMouseTracking(true);
    m_scene = new ThermalGraphicsScene(this);
    m_backgroundItem = new sitePictureItem;
    m_scaleLine = new lineGraphicsItem;
    m_drawingGuide = new polygonAssistedDrawingItem;
    m_toolBar = new toolWidget(nullptr);
    m_colorPanel = new colorSettingWidget(nullptr);
    m_scaleInput = new scaleSettingWidget(nullptr);
    m_deleteButton = new KXClientIconPushBtn(nullptr);
    m_ownUndoStack = new QUndoStack(this);
    m_model = new PlanModel(this);
    m_pictureDecoder = new SitePictureDecoder(this);
    connect(m_pictureDecoder, &SitePictureDecoder::decoded, this, &ThermalGraphicsView::sitePictureDecoded);
    m_undoStack = m_ownUndoStack;
    m_recorder = new PlanEditRecorder(m_model, m_undoStack, this);
    setRecordsOwnEdits(true);
    m_scaleBar = new scaleBarItem;
    m_selectTool = std::make_unique<SelectTool>(this);
    m_iconTool = std::make_unique<IconTool>(this);
    m_lineTool = std::make_unique<LineTool>(this);
    m_polygonTool = std::make_unique<PolygonTool>(this);
    m_polylineTool = std::make_unique<PolylineTool>(this);
    m_calibrateTool = std::make_unique<CalibrateTool>(this);
    m_printer = std::make_unique<PlanPrinter>(this);
    m_picture = std::make_unique<PlanViewPicture>(this);
    m_obstacleDrag = new ObstacleDragFollower(this);
    connect(m_obstacleDrag, &ObstacleDragFollower::bandsChanged, m_picture.get(), &PlanViewPicture::bandsChanged);

    initialise();
    connectModel();
    m_perimeterOverlay = new PerimeterOverlay(m_model, m_scene, this);
    m_perimeterOverlay->setLabelScale(PlanMarks::unitsPerScreenPixel(m_zoom));
    // Its chainages are new texts each time: the plan's pass takes them in.
    connect(m_perimeterOverlay, &PerimeterOverlay::checked, this, &ThermalGraphicsView::scheduleLabels);
    m_colorPanel->setPlanModel(m_model);

    connect(m_toolBar, &toolWidget::operationSig, this, &ThermalGraphicsView::operationSlot);
    connect(m_scaleInput, &scaleSettingWidget::scaleChangeSig, this, &ThermalGraphicsView::scaleChangeSlot);
    connect(m_scaleInput, &scaleSettingWidget::scaleCancelSig, this, &ThermalGraphicsView::abandonCalibration);
    connect(m_scaleInput, &scaleSettingWidget::drawingScaleSig, this, &ThermalGraphicsView::drawingScaleSlot);
    connect(m_deleteButton, &QPushButton::clicked, this, &ThermalGraphicsView::deleteItem);
    connect(m_colorPanel, &colorSettingWidget::updateCurIpc, this, &ThermalGraphicsView::updateCurrentIpcItem);
    connect(this, &ThermalGraphicsView::selectedIpcSig, m_colorPanel, &colorSettingWidget::setCurrentIpc);
    m_colorPanel->setColourEditor([this](QSharedPointer<ipcInfo> info, QColor ipcInfo::*field, const QColor &c) {
        pushColourChange(info, field, c);
    });

    connect(m_scene, &QGraphicsScene::changed, m_picture.get(), &PlanViewPicture::planChanged);
}

ThermalGraphicsView::~ThermalGraphicsView()
{
    restoreCursor();
    // The scene owns the plan items and the floating controls. It is taken
    // down here, while the view is still whole, and with nothing connected
    // that could reach back into the view on the way out.
    for (GraphicsItemBase *item : qAsConst(m_items))
        item->disconnect(this);
    m_items.clear();
    m_itemById.clear();
    m_model->disconnect(this);
    // Items off the plan are in no scene; they go here.
    for (const auto &parked : qAsConst(m_parked))
        delete graphicsItem(parked.second);
    m_parked.clear();
    m_currentIpcItem = nullptr;
    m_focusedItem = nullptr;
    m_toolBar->disconnect(this);
    m_scaleInput->disconnect(this);
    m_deleteButton->disconnect(this);
    m_colorPanel->disconnect(this);
    m_colorPanel->setColourEditor(nullptr);
    disconnect(this, nullptr, m_colorPanel, nullptr);
    m_scene->disconnect(this);
    // Nothing is drawn in the background any more.
    m_picture.reset();
    setScene(nullptr);
    delete m_scene;
    m_scene = nullptr;
}

void ThermalGraphicsView::initialise()
{
    setScene(m_scene);
    setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    setViewportUpdateMode(QGraphicsView::FullViewportUpdate);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scene->setStickyFocus(true);
    m_scene->setSceneRect(-1000, -1000, 2000, 2000);

    m_toolBarProxy = m_scene->addWidget(m_toolBar);
    m_toolBarProxy->setZValue(5);
    m_colorPanelProxy = m_scene->addWidget(m_colorPanel);
    m_colorPanelProxy->setZValue(5);
    m_scaleInputProxy = m_scene->addWidget(m_scaleInput);
    m_scaleInputProxy->setZValue(5);
    m_scaleInputProxy->hide();

    m_backgroundItem->setVisible(false);
    m_backgroundItem->setZValue(0);
    // The picture is the plan's whole area, transparent parts included, and
    // a mask of a large picture would be costly to build for every hit test.
    m_backgroundItem->setShapeMode(QGraphicsPixmapItem::BoundingRectShape);
    m_backgroundItem->setTransformationMode(Qt::SmoothTransformation);
    m_backgroundItem->setCacheMode(QGraphicsItem::DeviceCoordinateCache);
    m_scene->addItem(m_backgroundItem);
    m_scaleLine->setLengthVisible(false);
    m_scaleLine->setVisible(false);
    m_scene->addItem(m_scaleLine);
    m_drawingGuide->setVisible(false);
    m_drawingGuide->setZValue(PlanLayer::DrawingGuide);
    m_scene->addItem(m_drawingGuide);

    m_deleteButton->SetBaseHeight(35);
    m_deleteButton->SetBaseWidth(70);
    m_deleteButton->SetMetrics(5, 0, 0, 2);
    m_deleteButton->SetBackgroundColors(Qt::white, Qt::white, Qt::white, Qt::white);
    const QColor deleteText(1, 170, 193);
    m_deleteButton->SetTextColors(deleteText, deleteText, deleteText, QColor(IColorConfig::GetColor(6)));
    m_deleteButtonProxy = m_scene->addWidget(m_deleteButton);
    m_deleteButtonProxy->setZValue(5);
    m_deleteButtonProxy->hide();
    m_marksPanel = new ShapeMarksPanel;
    m_marksProxy = m_scene->addWidget(m_marksPanel);
    m_marksProxy->setZValue(5);
    m_marksProxy->hide();
    connect(m_marksPanel, &ShapeMarksPanel::marksEdited, this, [this](const CoverageMarks &marks) {
        if (m_model->typeOf(m_marksShape) != PlanModel::ShapeItem)
            return;
        const CoverageMarks now = m_model->shape(m_marksShape).marks;
        if (now == marks)
            return;
        m_undoStack->push(new EditShapeMarksCommand(m_model, m_marksShape, now, marks));
        if ((marks.coverArea && !now.coverArea) || (marks.obstacle && !now.obstacle))
            tellShapeRepairs(m_marksShape);
    });

    // The uncovered ground, hatched over the bands and under the shapes.
    m_uncoveredItem = new QGraphicsPathItem;
    m_uncoveredItem->setZValue(PlanLayer::Coverage + 0.25);
    m_uncoveredItem->setBrush(QBrush(QColor(205, 30, 40, 190), Qt::BDiagPattern));
    QPen outline(QColor(205, 30, 40));
    outline.setCosmetic(true);
    m_uncoveredItem->setPen(outline);
    m_uncoveredItem->setAcceptedMouseButtons(Qt::NoButton);
    m_uncoveredItem->setVisible(false);
    m_scene->addItem(m_uncoveredItem);
    m_coverageTimer.setSingleShot(true);
    m_coverageTimer.setInterval(30);
    connect(&m_coverageTimer, &QTimer::timeout, this, &ThermalGraphicsView::updateCoverage);
    connect(m_toolBar, &toolWidget::uncoveredLevelSig, this, &ThermalGraphicsView::setUncoveredLevel);

    // Over the plan, under the floating controls; hidden until calibrated.
    m_scaleBar->setZValue(PlanLayer::Controls - 0.5);
    m_scaleBar->setVisible(false);
    m_scene->addItem(m_scaleBar);

    // The floating controls are not in the page's widget tree, so they only
    // get their sizes from here; start them at the plain factor.
    SetScale(1.0);

    m_zoom = InitialZoom;
    scale(InitialZoom, InitialZoom);
    centerOn(mapToScene(viewport()->rect().center()));

    // Once the user pauses: a run of wheel steps or a pan is one pass, and
    // the moves it makes reach the view's picture as changes of the plan.
    m_labelTimer.setSingleShot(true);
    m_labelTimer.setInterval(LabelPassDelayMs);
    connect(&m_labelTimer, &QTimer::timeout, this, [this] {
        // Not under the user's hands: a drag in progress keeps the plan as
        // it was taken; the pass follows once it is let go.
        if (editInProgress() || QApplication::mouseButtons() != Qt::NoButton)
            scheduleLabels();
        else
            arrangeLabels();
    });

    m_indexTimer.setSingleShot(true);
    m_indexTimer.setInterval(IndexPauseMs);
    connect(&m_indexTimer, &QTimer::timeout, this, &ThermalGraphicsView::restoreSceneIndex);

    placeOverlays();
    applyZoomToItems();
    retranslateUi();
}

void ThermalGraphicsView::restoreSceneIndex()
{
    m_indexTimer.stop();
    if (m_scene->itemIndexMethod() == QGraphicsScene::BspTreeIndex)
        return;
    m_scene->setItemIndexMethod(QGraphicsScene::BspTreeIndex);
    m_scene->setBspTreeDepth(LargePlanIndexDepth);
}

void ThermalGraphicsView::scheduleLabels()
{
    if (m_labelPassAutomatic)
        m_labelTimer.start();
}

void ThermalGraphicsView::setLabelPassAutomatic(bool automatic)
{
    m_labelPassAutomatic = automatic;
    if (!automatic)
        m_labelTimer.stop();
}

void ThermalGraphicsView::arrangeLabels()
{
    m_labelTimer.stop();
    QVector<QRectF> marks;
    for (QGraphicsItem *control : std::initializer_list<QGraphicsItem *>{
             m_scaleBar, m_toolBarProxy, m_colorPanelProxy }) {
        if (control && control->isVisible())
            marks.append(control->sceneBoundingRect());
    }
    arrangeLabelsIn(visibleSceneRect(), marks, PlanMarks::unitsPerScreenPixel(m_zoom) * LabelGap);
}

void ThermalGraphicsView::arrangeLabelsIn(const QRectF &bounds, const QVector<QRectF> &marks, qreal gap,
                                          QVector<QRectF> *shown)
{
    static const std::vector<QGraphicsItem *> none;
    const QList<QRectF> changed = PlanLabelLayout::arrange(
        m_items, bounds, marks, gap, m_perimeterOverlay ? m_perimeterOverlay->labelItems() : none, shown);
    Q_UNUSED(changed)
}

void ThermalGraphicsView::setUndoStack(QUndoStack *stack)
{
    m_undoStack = stack ? stack : m_ownUndoStack;
    m_recorder->setStack(m_undoStack);
}

void ThermalGraphicsView::setRecordsOwnEdits(bool own)
{
    for (const QMetaObject::Connection &link : qAsConst(m_recorderLinks))
        disconnect(link);
    m_recorderLinks.clear();
    if (!own)
        return;
    m_recorderLinks = {
        connect(this, &ThermalGraphicsView::itemMoved, m_recorder, &PlanEditRecorder::itemMoved),
        connect(this, &ThermalGraphicsView::cameraTurned, m_recorder, &PlanEditRecorder::cameraTurned),
        connect(this, &ThermalGraphicsView::shapeReshaped, m_recorder, &PlanEditRecorder::shapeReshaped),
        connect(this, &ThermalGraphicsView::shapeFinished, m_recorder, &PlanEditRecorder::shapeFinished),
    };
}

void ThermalGraphicsView::SetScale(double scale)
{
    if (!(scale > 0.0) || !std::isfinite(scale))
        return;
    m_uiScale = scale;
    if (m_markScale != scale) {
        // The plan's own marks take the screen factor too: a new picture.
        m_markScale = scale;
        if (m_scaleLine && m_drawingGuide && m_scaleInputProxy && m_deleteButtonProxy && m_model) {
            m_picture->ignoreZoomChanges();
            applyZoomToItems();
        }
        m_picture->dropPicture();
        viewport()->update();
    }
    for (QWidget *control : std::initializer_list<QWidget *>{ m_toolBar, m_colorPanel, m_scaleInput, m_deleteButton }) {
        if (IWidgetBase *scalable = IWidgetBase::FromObject(control))
            scalable->SetScale(scale);
    }
    if (m_toolBarProxy)
        placeOverlays();
}

void ThermalGraphicsView::paintEvent(QPaintEvent *event)
{
    if (!m_picture->paint())
        QGraphicsView::paintEvent(event);
}

void ThermalGraphicsView::setPictureCacheEnabled(bool enabled)
{
    m_picture->setPictureCacheEnabled(enabled);
}

bool ThermalGraphicsView::pictureCacheEnabled() const
{
    return m_picture->pictureCacheEnabled();
}

void ThermalGraphicsView::finishPicture()
{
    m_picture->finishPicture();
}

bool ThermalGraphicsView::pictureInProgress() const
{
    return m_picture->pictureInProgress();
}

// --- overlays and zoom ---------------------------------------------------

void ThermalGraphicsView::placeProxy(QGraphicsProxyWidget *proxy, const QPointF &scenePoint)
{
    // A hidden proxy takes its widget's whole-pixel position back when it is
    // shown, which at a deep zoom is several screen pixels off; so a
    // control is shown first and placed afterwards.
    proxy->show();
    proxy->setPos(scenePoint);
}

void ThermalGraphicsView::placeOverlays()
{
    m_picture->noteControlPlaces();
    const qreal k = PlanMarks::unitsPerScreenPixel(m_zoom);
    m_colorPanelProxy->setPos(mapToScene(QPoint(0, 0)));
    m_colorPanelProxy->setScale(k);
    m_toolBarProxy->setPos(mapToScene(QPoint(0, int(ColorPanelHeight * m_uiScale))));
    m_toolBarProxy->setScale(k);
    placeScaleBar();
    m_picture->noteControlPlaces();
    if (!m_keepCentre)
        m_keptCentre = viewCentre();
    scheduleLabels();
}

QString ThermalGraphicsView::scaleCaption() const
{
    switch (scaleSource()) {
    case ScaleFromDrawing:
        return LanguageTable::text(DrawingTexts::ScaleBarDrawing).arg(QString::number(drawingDenominator(), 'g', 10));
    case ScaleFromLine:
        return LanguageTable::text(DrawingTexts::ScaleBarLine);
    case ScaleUnset:
        // Calibrated on an earlier picture (or by a plan that did not keep
        // how): said so rather than nothing.
        if (m_model->scale().set)
            return LanguageTable::text(PlanViewTexts::ScaleCarriedOver);
        break;
    }
    return QString();
}

bool ThermalGraphicsView::scaleBarWanted() const
{
    return m_model->scale().set && m_model->metresPerPixel() > 0.0 && std::isfinite(m_model->metresPerPixel()) && m_zoom > 0.0;
}

void ThermalGraphicsView::placeScaleBar()
{
    if (!m_scaleBar)
        return;
    if (!scaleBarWanted()) {
        m_scaleBar->setVisible(false);
        return;
    }
    m_scaleBar->setBar(m_zoom / m_model->metresPerPixel(), m_uiScale, scaleCaption());
    m_scaleBar->setScale(PlanMarks::unitsPerScreenPixel(m_zoom));
    const int margin = int(ScaleBarMargin * m_uiScale);
    const QRectF box = m_scaleBar->boundingRect();
    m_scaleBar->setPos(mapToScene(QPoint(margin, viewport()->height() - margin - int(std::ceil(box.height())))));
    m_scaleBar->setVisible(true);
}

void ThermalGraphicsView::applyZoomToItems()
{
    applyZoomToItems(m_zoom, m_markScale);
    // A large plan opened or fitted far out is thinned out before it is
    // first drawn: the thousands of texts the pass leaves out are then never
    // drawn at all, which costs more than the pass.
    if (m_labelPassAutomatic && !m_wheelZooming && m_items.size() > IndexedItemsAtMost)
        arrangeLabels();
    else
        scheduleLabels();
}

void ThermalGraphicsView::applyZoomToItems(qreal zoom, qreal markScale)
{
    m_picture->itemsRelaidOut();
    m_scene->setGridPenWidth(PlanMarks::unitsPerMark(zoom, markScale));
    m_scene->setGridStep(int(std::lround(ThermalGraphicsScene::GridStep * markScale)));
    for (GraphicsItemBase *helper : std::initializer_list<GraphicsItemBase *>{ m_scaleLine, m_drawingGuide }) {
        helper->setMarkScale(markScale);
        helper->zoomChanged(zoom);
    }
    // Every item changes its size at once. On a plan of many thousand
    // items the scene's index costs more than it saves: each change is taken
    // one by one, an item changed twice before the index catches up is
    // looked for in a list of all the others, and far out, where the marks
    // are large on the ground, every item lies in a great many of its
    // cells. A wheel step took seconds, building the index anew as long.
    // Such a plan is looked through item by item while its items change,
    // and gets a shallow index again, once, afterwards: at once, or when
    // the user pauses a run of wheel steps.
    const bool large = m_items.size() > IndexedItemsAtMost;
    if (large && m_scene->itemIndexMethod() != QGraphicsScene::NoIndex)
        m_scene->setItemIndexMethod(QGraphicsScene::NoIndex);
    for (GraphicsItemBase *item : qAsConst(m_items)) {
        item->setMarkScale(markScale);
        item->zoomChanged(zoom);
    }
    if (large && m_wheelZooming)
        m_indexTimer.start();
    else
        restoreSceneIndex();
    const qreal k = PlanMarks::unitsPerScreenPixel(zoom);
    // Texts on the plan grow with the screen factor, the chainages too.
    if (m_perimeterOverlay) {
        m_perimeterOverlay->setLabelScale(PlanMarks::unitsPerMark(zoom, markScale));
        m_perimeterOverlay->setMarkScale(markScale);
    }
    if (m_uncoveredItem && m_uncoveredItem->pen().widthF() != markScale) {
        QPen outline = m_uncoveredItem->pen();
        outline.setWidthF(markScale);
        m_uncoveredItem->setPen(outline);
    }
    m_scaleInputProxy->setScale(k);
    m_deleteButtonProxy->setScale(k);
    m_marksProxy->setScale(k);
}

void ThermalGraphicsView::zoomBy(qreal factor, const QPointF &centre)
{
    m_zoom *= factor;
    scale(factor, factor);
    centreOn(centre);
    placeOverlays();
    m_picture->ignoreZoomChanges();
    applyZoomToItems();
}

void ThermalGraphicsView::centreOn(const QPointF &centre)
{
    // The scene reaches wherever the view is sent, so centerOn is not held
    // back at the scene's edge; it grows by whole views, as a pan grows it.
    const QSizeF room(viewport()->width() / m_zoom, viewport()->height() / m_zoom);
    const QRectF wanted(centre - QPointF(room.width() / 2, room.height() / 2), room);
    const QRectF area = m_scene->sceneRect();
    if (std::isfinite(wanted.width()) && !area.contains(wanted)) {
        const qreal w = std::max<qreal>(room.width(), 1);
        const qreal h = std::max<qreal>(room.height(), 1);
        m_scene->setSceneRect(area.united(wanted.adjusted(-w, -h, w, h)));
        m_picture->sceneGrew();
    }
    centerOn(centre);
}

void ThermalGraphicsView::zoomAt(qreal factor, const QPoint &at)
{
    // The point under the mouse stays under it, as on a map. The view
    // scrolls by whole pixels; turning on with the mouse still, the point
    // taken at the first notch is kept, so the rounding does not add up.
    QPointF fixed = mapToScene(at);
    if (m_zoomAnchor.valid && m_zoomAnchor.at == at && m_zoomAnchor.centre == viewCentre())
        fixed = m_zoomAnchor.scenePoint;
    const QPointF offset = QPointF(at) - QPointF(viewport()->rect().center());
    const qreal zoom = m_zoom * factor;
    // A run of wheel steps keeps a large plan without its index until the
    // user pauses (see applyZoomToItems()).
    m_wheelZooming = true;
    zoomBy(factor, fixed - offset / zoom);
    m_wheelZooming = false;
    m_zoomAnchor = { true, at, fixed, viewCentre() };
}

void ThermalGraphicsView::fitPlan()
{
    QRectF area;
    if (m_backgroundItem->isVisible())
        area = m_backgroundItem->sceneBoundingRect();
    for (GraphicsItemBase *item : qAsConst(m_items)) {
        QGraphicsItem *g = graphicsItem(item);
        if (!g || !g->isVisible())
            continue;
        // A camera's coverage may reach far past the site: its place counts.
        const QRectF r = item->isIpc ? QRectF(g->scenePos() - QPointF(1, 1), QSizeF(2, 2)) : g->sceneBoundingRect();
        if (std::isfinite(r.width()) && std::isfinite(r.height()))
            area |= r;
    }
    if (area.isEmpty())
        area = QRectF(-InitialFitSpan / 2, -InitialFitSpan / 2, InitialFitSpan, InitialFitSpan);
    fitRect(area);
}

void ThermalGraphicsView::fitRect(const QRectF &area)
{
    const QSizeF room = viewport()->size();
    if (room.isEmpty() || area.isEmpty())
        return;
    // A margin of FitMargin screen pixels all round.
    const qreal margin = FitMargin * m_uiScale;
    const qreal w = std::max<qreal>(room.width() - 2 * margin, 1);
    const qreal h = std::max<qreal>(room.height() - 2 * margin, 1);
    qreal zoom = std::min(w / area.width(), h / area.height());
    const qreal low = m_backgroundItem->isVisible() ? MinZoomWithPicture : MinZoomWithoutPicture;
    zoom = std::clamp(zoom, std::min(low, zoom), MaxZoom);
    if (!std::isfinite(zoom) || zoom <= 0)
        return;
    const qreal factor = zoom / m_zoom;
    m_zoom = zoom;
    scale(factor, factor);
    centreOn(area.center());
    placeOverlays();
    m_picture->ignoreZoomChanges();
    applyZoomToItems();
}

void ThermalGraphicsView::showPoint(const QPointF &point)
{
    if (!std::isfinite(point.x()) || !std::isfinite(point.y()))
        return;
    // Half a view of room round the point, so it can come to the middle.
    const QRectF room = mapToScene(viewport()->rect()).boundingRect();
    const QRectF around(point.x() - room.width(), point.y() - room.height(), 2 * room.width(), 2 * room.height());
    if (!m_scene->sceneRect().contains(around))
        m_scene->setSceneRect(m_scene->sceneRect().united(around));
    centerOn(point);
    placeOverlays();
}

void ThermalGraphicsView::zoomToShowPicture()
{
    if (!m_backgroundItem->isVisible())
        return;
    // Zoomed out step by step, as the wheel would, until the whole picture
    // is in view; one that fits already is left as it opened.
    const QRectF picture = m_backgroundItem->sceneBoundingRect();
    const QSizeF room = viewport()->size();
    if (room.isEmpty())
        return;
    qreal factor = 1.0;
    while (m_zoom * factor > MinZoomWithPicture
           && (picture.width() * m_zoom * factor > room.width()
               || picture.height() * m_zoom * factor > room.height()))
        factor /= ZoomStep;
    if (factor < 1.0)
        zoomBy(factor, picture.center());
    else if (!visibleSceneRect().contains(picture))
        centreOn(picture.center());
}

QRectF ThermalGraphicsView::visibleSceneRect() const
{
    return QRectF(mapToScene(QPoint(0, 0)), mapToScene(QPoint(viewport()->width(), viewport()->height())))
        .normalized();
}

void ThermalGraphicsView::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (m_scaleInputProxy->isVisible()) {
        event->ignore();
        return;
    }
    // A double click on a control is the control's: the plan does not zoom.
    QGraphicsItem *hit = topItemAt(mapToScene(event->pos()));
    if (hit && isFloatingControl(hit) && hit->isVisible()) {
        m_controlPress = true;
        m_toolJustEnded = false;
        QGraphicsView::mouseDoubleClickEvent(event);
        return;
    }
    // While a shape is drawn a double click is a click on the plan, whose
    // first half has placed its point already: it finishes a polygon there,
    // and otherwise adds nothing. Nor does it zoom, as it does not when its
    // first click has just ended a tool.
    if (shapeInProgress() || m_toolJustEnded) {
        m_toolJustEnded = false;
        m_skipRelease = true;
        if (m_mouseState == StatePolygonDrawing)
            finishPolygonByDoubleClick();
        event->accept();
        return;
    }
    if (m_zoom < MaxZoom)
        zoomAt(ZoomStep, event->pos());
    QGraphicsView::mouseDoubleClickEvent(event);
    // The second press of a double click can start a drag as well.
    if (!m_drag.item)
        beginDrag();
}

void ThermalGraphicsView::wheelEvent(QWheelEvent *event)
{
    if (m_scaleInputProxy->isVisible()) {
        event->ignore();
        return;
    }
    const QPoint at = event->position().toPoint();
    if (event->angleDelta().y() > 0) {
        if (m_zoom < MaxZoom)
            zoomAt(ZoomStep, at);
    } else {
        const qreal limit = m_backgroundItem->isVisible() ? MinZoomWithPicture : MinZoomWithoutPicture;
        if (m_zoom > limit)
            zoomAt(1.0 / ZoomStep, at);
    }
    event->accept();
}

void ThermalGraphicsView::resizeEvent(QResizeEvent *event)
{
    // What was in the middle of the view stays there: the base class
    // scrolls while it resizes, and that must not be taken for a move.
    const QPointF centre = m_keptCentre;
    m_keepCentre = true;
    QGraphicsView::resizeEvent(event);
    centreOn(centre);
    // Whole-pixel scrolling must not creep over a run of resizes: the
    // centre kept stays the one the user left.
    placeOverlays();
    m_keepCentre = false;
}

// --- tools -----------------------------------------------------------------

void ThermalGraphicsView::syncToolBar()
{
    if (m_toolBar)
        m_toolBar->setArmed(m_operation);
}

void ThermalGraphicsView::operationSlot(int type)
{
    // A second click on the armed tool's button disarms it. The press on
    // the tool bar has cancelled the tool already (mousePressEvent); the
    // click that follows must not arm it again.
    const int disarmed = m_disarmedByPress;
    m_disarmedByPress = OpNone;
    // A shape half drawn starts afresh instead.
    const bool armedOnly = m_mouseState == StateIdle || m_mouseState == StateShapeArmed;
    if (type != OpLoadPicture && type != OpNone
        && (type == disarmed || (type == m_operation && armedOnly))) {
        if (type == m_operation)
            cancelTool();
        syncToolBar();
        return;
    }
    // Another tool chosen from the tool bar while a line or polygon is half
    // drawn drops the half-drawn shape.
    if (type == OpCameraMarker || type == OpCar || type == OpPerson || type == OpScale) {
        switch (m_mouseState) {
        case StateShapeArmed:
        case StateLinePressed:
        case StateLineDrawing:
        case StatePolygonPressed:
        case StatePolygonDrawing:
            m_drawingGuide->setVisible(false);
            m_drawingGuide->reset();
            m_mouseState = StateIdle;
            m_operation = OpNone;
            break;
        default:
            break;
        }
    }
    if (type == toolWidget::OpFitPlan) {
        fitPlan();
        return;
    }
    switch (type) {
    case OpLoadPicture: {
        const QString path = choosePicturePath();
        if (!path.isEmpty()) {
            m_lastPicturePath = path;
            loadBackground(path);
        }
        break;
    }
    case OpCameraMarker:
    case OpCar:
    case OpPerson:
        if (m_model->metresPerPixel() == 0.0) {
            showFailure(LanguageTable::text(TextNoScale));
            return;
        }
        if (type == OpCameraMarker) {
            const QString name = chooseMarkerName();
            if (name.isEmpty())
                return;
            m_markerName = name;
        }
        m_operation = type;
        setCrossCursor();
        break;
    case OpLine:
    case OpPolygon:
    case OpPolyline:
        m_mouseState = StateShapeArmed;
        m_operation = type;
        restoreCursor();
        m_drawingGuide->reset();
        m_drawingGuide->setClosing(type == OpPolygon);
        m_drawingGuide->setVisible(true);
        break;
    case OpScale:
        if (!hasShape() && !m_backgroundItem->isVisible()) {
            showFailure(LanguageTable::text(TextNothingToMeasure));
            return;
        }
        m_toolBarProxy->setEnabled(false);
        m_mouseState = StateIdle;
        m_operation = OpScale;
        restoreCursor();
        // A drawing with a known paper size can take its printed scale at
        // once; drawing a line over a known distance still works as before.
        if (m_backgroundItem->isVisible() && m_model->picture().hasPaperSize()) {
            m_scaleInput->setMode(scaleSettingWidget::DrawingScaleMode);
            const int x = int(ScaleInputGap * m_uiScale);
            const int y = int((ColorPanelHeight + ToolBarHeight + ScaleInputGap) * m_uiScale);
            showScaleInput(mapToScene(QPoint(x, y)));
        }
        break;
    default:
        break;
    }
    syncToolBar();
}

QString ThermalGraphicsView::choosePicturePath()
{
    const QString filter = LanguageTable::text(DrawingTexts::FileFilterCaption)
        + QStringLiteral(" (*.png *.jpeg *.jpg *.bmp *.pdf *.svg *.svgz)");
    return FileDialog::getOpenFileName(this, LanguageTable::text(TextOpenPictureCaption),
                                        pictureDialogFolder(m_lastPicturePath), filter);
}

QString ThermalGraphicsView::pictureDialogFolder(const QString &lastPicture)
{
    if (!lastPicture.isEmpty()) {
        const QDir folder = QFileInfo(lastPicture).absoluteDir();
        if (folder.exists())
            return folder.absolutePath();
    }
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    return !pictures.isEmpty() && QDir(pictures).exists() ? pictures : QDir::homePath();
}

QString ThermalGraphicsView::chooseMarkerName()
{
    return TextInputDialog::getText(this, LanguageTable::text(TextMarkerTitle),
                                    LanguageTable::text(TextMarkerLabel));
}

bool ThermalGraphicsView::hasShape() const
{
    for (GraphicsItemBase *item : m_items) {
        if (item->isShape)
            return true;
    }
    return false;
}

void ThermalGraphicsView::setCrossCursor()
{
    restoreCursor();
    QApplication::setOverrideCursor(Qt::CrossCursor);
    m_crossCursor = true;
}

void ThermalGraphicsView::restoreCursor()
{
    // Only the view's own override: a wait cursor someone else set stays.
    if (!m_crossCursor)
        return;
    QApplication::restoreOverrideCursor();
    m_crossCursor = false;
}

void ThermalGraphicsView::cancelTool()
{
    // Back to idle: an armed line or polygon tool would otherwise go on
    // taking every mouse move, and nothing on the plan could be dragged.
    m_operation = OpNone;
    m_mouseState = StateIdle;
    m_drawingGuide->setVisible(false);
    m_drawingGuide->reset();
    restoreCursor();
    // An armed calibration disabled the tool bar; with no metres input
    // open nothing else would enable it again.
    if (!m_scaleInputProxy->isVisible())
        m_toolBarProxy->setEnabled(true);
    syncToolBar();
}

void ThermalGraphicsView::finishPolygon(const QPolygonF &guidePoints)
{
    const QPolygonF scenePoints = m_drawingGuide->mapToScene(guidePoints);
    emit shapeFinished(m_operation == OpPolyline ? PlanShape::makePolyline(scenePoints)
                                                 : PlanShape::makePolygon(scenePoints));
    m_drawingGuide->setVisible(false);
    m_drawingGuide->reset();
    m_operation = OpNone;
    m_mouseState = StateIdle;
    syncToolBar();
}

bool ThermalGraphicsView::finishPolygonByDoubleClick()
{
    // A point the mouse could not have been meant to move from the one
    // before (a click there, then the double click) is the same point.
    const qreal slop = QApplication::startDragDistance() * PlanMarks::unitsPerMark(m_zoom, m_markScale);
    while (m_drawingGuide->points().size() > 1) {
        const QPolygonF points = m_drawingGuide->points();
        if (QLineF(points.at(points.size() - 2), points.last()).length() > slop)
            break;
        m_drawingGuide->removeLastPoint();
    }
    return finishPolygonByKey();
}

bool ThermalGraphicsView::finishPolygonByKey()
{
    // Two clicks on one spot place one corner: a shape of corners on top
    // of each other measures nothing.
    const qreal slop = QApplication::startDragDistance() * PlanMarks::unitsPerMark(m_zoom, m_markScale);
    QPolygonF points;
    for (const QPointF &p : m_drawingGuide->points()) {
        if (points.isEmpty() || QLineF(points.last(), p).length() > slop)
            points.append(p);
    }
    if (points.size() < (m_operation == OpPolyline ? 2 : 3))
        return false;
    finishPolygon(points);
    return true;
}

void ThermalGraphicsView::showFailure(const QString &text, int seconds)
{
    MessagePopup::showFailure(text, seconds);
}

void ThermalGraphicsView::showPictureMessage(bool failure, int entry, const QString &path,
                                             const QString &detail)
{
    // The popup shows rich text: the file name must not be read as markup.
    QString text = LanguageTable::text(entry).toHtmlEscaped();
    if (!text.isEmpty())
        text += QStringLiteral("<br>");
    text += QFileInfo(path).fileName().toHtmlEscaped();
    if (!detail.isEmpty())
        text += QStringLiteral("<br>") + detail.toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<br>"));

    if (failure) {
        showFailure(text);
        return;
    }
    MessagePopup::showInfo(text);
}

// --- site picture ------------------------------------------------------------

int ThermalGraphicsView::choosePage(const DrawingRenderer &drawing)
{
    drawingPagePicker picker(drawing, window());
    return picker.exec();
}

DrawingRenderer::Picture ThermalGraphicsView::renderPage(const DrawingRenderer &drawing, int page)
{
    // The page is drawn here, on the one thread; a slow one keeps the
    // events flowing through the abort check, so the progress window can
    // be seen and its button pressed.
    std::unique_ptr<drawingProgressWidget> progress;
    QElapsedTimer clock;
    clock.start();
    const auto abort = [&]() {
        if (!progress && clock.elapsed() >= ProgressDelayMs) {
            progress = std::make_unique<drawingProgressWidget>(window());
            progress->setText(LanguageTable::text(DrawingTexts::RenderProgress).arg(page + 1));
            progress->adjustSize();
            progress->move(window()->frameGeometry().center() - progress->rect().center());
            progress->show();
        }
        if (!progress)
            return false;
        QCoreApplication::processEvents(QEventLoop::ExcludeSocketNotifiers);
        return progress->cancelled();
    };
    WaitCursor wait;
    return drawing.render(page, QSize(), abort);
}

bool ThermalGraphicsView::runInBackground(const QString &text,
                                          const std::function<void(const std::atomic<bool> *)> &work)
{
    std::atomic<bool> stop{ false };
    std::atomic<bool> done{ false };
    QEventLoop loop;
    WaitCursor wait;
    std::thread worker([&] {
        work(&stop);
        done = true;
        QMetaObject::invokeMethod(&loop, "quit", Qt::QueuedConnection);
    });
    // A short piece of work ends unseen; until then the window is drawn
    // but takes no input.
    QTimer delay;
    delay.setSingleShot(true);
    connect(&delay, &QTimer::timeout, &loop, &QEventLoop::quit);
    delay.start(ProgressDelayMs);
    if (!done)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    if (!done) {
        // The progress window is modal: only its button takes input.
        drawingProgressWidget progress(window());
        progress.setText(text);
        progress.adjustSize();
        progress.move(window()->frameGeometry().center() - progress.rect().center());
        connect(progress.cancelButton(), &QPushButton::clicked, &loop, [&stop] { stop = true; });
        progress.show();
        if (!done)
            loop.exec();
        progress.hide();
    }
    worker.join();
    return !stop;
}

bool ThermalGraphicsView::loadBackground(const QString &path)
{
    // The picture this one replaces must be whole for an undo to bring it
    // back.
    finishSitePicture();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        showPictureMessage(true, SitePictureLoader::load(path).messageEntry, path, QString());
        return false;
    }
    if (file.size() > MaxPictureFileBytes) {
        showPictureMessage(true, DrawingTexts::FileTooLarge, path, QString());
        return false;
    }
    SitePicture source;
    {
        WaitCursor wait;
        source.data = file.readAll();
    }
    file.close();
    source.fileName = QFileInfo(path).fileName();

    QImage image;
    int noteEntry = -1;
    bool noteIsFailure = false;
    QString noteDetail;
    const DrawingRenderer::Kind kind = DrawingRenderer::kindOf(source.data, path);
    if (kind == DrawingRenderer::Raster) {
        // Decoded on a thread of its own: a large or slow picture keeps the
        // window drawn and can be stopped.
        SitePicture::Decoded decoded;
        if (!runInBackground(LanguageTable::text(DrawingTexts::PictureProgress),
                             [&](const std::atomic<bool> *stop) {
                                 decoded = SitePicture::decode(source.data, QByteArray(), 0, QSize(), stop);
                             }))
            return false;
        if (decoded.image.isNull()) {
            showPictureMessage(true, decoded.messageEntry, path, decoded.detail);
            return false;
        }
        QBuffer buffer(&source.data);
        buffer.open(QIODevice::ReadOnly);
        source.format = QImageReader::imageFormat(&buffer);
        source.dotsPerMetre = decoded.dotsPerMetre;
        image = decoded.image;
        noteEntry = decoded.messageEntry;
        noteIsFailure = decoded.damaged;
        noteDetail = decoded.detail;
    } else {
        DrawingRenderer drawing;
        bool opened = false;
        DrawingRenderer::Picture drawn;
        int page = 0;
        if (kind == DrawingRenderer::Svg) {
            // Read and drawn on a thread of its own, as one piece of work:
            // an SVG has one page.
            const QString text = LanguageTable::text(DrawingTexts::RenderProgress).arg(1);
            if (!runInBackground(text, [&](const std::atomic<bool> *stop) {
                    opened = drawing.open(source.data, kind);
                    if (opened)
                        drawn = drawing.render(0, QSize(), [stop] { return stop->load(); });
                }))
                return false;
        } else {
            WaitCursor wait;
            opened = drawing.open(source.data, kind);
        }
        if (!opened) {
            showPictureMessage(true, drawing.messageEntry(), path, QString());
            return false;
        }
        if (kind == DrawingRenderer::Pdf) {
            page = drawing.pageCount() > 1 ? choosePage(drawing) : 0;
            if (page < 0 || page >= drawing.pageCount())
                return false;
            drawn = renderPage(drawing, page);
        }
        if (drawn.stopped)
            return false;
        if (drawn.image.isNull()) {
            showPictureMessage(true, drawn.messageEntry >= 0 ? drawn.messageEntry : DrawingTexts::PageNotDrawn,
                               path, QString());
            return false;
        }
        source.format = kind == DrawingRenderer::Pdf ? QByteArray("pdf") : QByteArray("svg");
        source.page = page;
        source.renderSize = drawn.image.size();
        source.dotsPerMetre = drawn.dotsPerMetre;
        image = drawn.image;
    }
    const QPixmap picture = QPixmap::fromImage(image);
    image = QImage();
    if (picture.isNull()) {
        showPictureMessage(true, SitePictureLoader::load(QByteArray()).messageEntry, path, QString());
        return false;
    }

    // A picture loaded onto a calibrated plan, over another picture or over
    // lines measured on the empty grid, keeps the plan's scale: cameras and
    // lines stay as they are, but the picture may be drawn to another
    // scale, so the user is told and shown how to calibrate again.
    const bool scaleKept = m_model->scale().set;
    const int scaleNote = m_backgroundItem->isVisible() ? TextScaleKept : TextScaleApplied;
    const QPointF centre = mapToScene(viewport()->rect().center());
    const QPointF topLeft = centre - QPointF(picture.width() / 2, picture.height() / 2);
    // The model keeps the picture as shown, sharing the pixmap's pixels.
    source.image = picture.toImage();
    m_shownPictures.prepend({source.image.cacheKey(), picture});
    const PlanScale kept = m_model->scale();
    if (scaleKept && kept.source == ScaleFromDrawing) {
        // The scale carried over was the old drawing's printed 1:N; on the
        // new one the same metres per pixel mean another 1:N, or none at
        // all on a photo. The caption says what is in force, in the same
        // undo step as the picture.
        auto *step = new QUndoCommand;
        step->setText(LanguageTable::text(PlanViewTexts::DrawingScaleKept));
        new LoadPictureCommand(m_model, source, topLeft, step);
        const double inForce = kept.metresPerPixel * source.dotsPerMetre;
        if (source.hasPaperSize() && std::isfinite(inForce) && inForce > 0.0 && inForce <= DrawingScale::MaxDenominator)
            new CalibrateCommand(m_model, kept.metresPerPixel, ScaleFromDrawing, std::round(inForce * 10.0) / 10.0, step);
        else
            new CalibrateCommand(m_model, kept.metresPerPixel, ScaleUnset, 0.0, step);
        m_undoStack->push(step);
    } else {
        m_undoStack->push(new LoadPictureCommand(m_model, source, topLeft));
    }
    // A new picture opens whole in the view, whatever its size and the
    // screen's factor: a drawing comes drawn many times the view, and a
    // photo may be larger than it too.
    zoomToShowPicture();

    if (noteEntry >= 0) {
        QString detail = noteDetail;
        if (scaleKept) {
            if (!detail.isEmpty())
                detail += QLatin1Char('\n');
            detail += LanguageTable::text(scaleNote);
        }
        showPictureMessage(noteIsFailure, noteEntry, path, detail);
    } else if (scaleKept) {
        MessagePopup::showInfo(LanguageTable::text(scaleNote).toHtmlEscaped(), ScaleKeptSeconds);
    }
    return true;
}

bool ThermalGraphicsView::showSitePicture(const SitePicture &source)
{
    const QPixmap picture = QPixmap::fromImage(source.image);
    if (picture.isNull())
        return false;
    const QPointF centre = mapToScene(viewport()->rect().center());
    setSitePicture(picture, centre - QPointF(picture.width() / 2, picture.height() / 2), source);
    return true;
}

void ThermalGraphicsView::setSitePicture(const QPixmap &picture, const QPointF &topLeft,
                                         const SitePicture &source)
{
    if (picture.isNull()) {
        m_model->setPicture(SitePicture(), QPointF());
        return;
    }
    SitePicture shown = source;
    shown.image = picture.toImage();
    m_shownPictures.prepend({shown.image.cacheKey(), picture});
    m_model->setPicture(shown, topLeft);
}

// --- calibration ---------------------------------------------------------------

void ThermalGraphicsView::scaleChangeSlot(qreal metres)
{
    const qreal length = m_scaleLine->sceneLine().length();
    // The input only sends positive distances and the mouse never draws a
    // zero-length line; anything else would give an unusable scale.
    if (!(metres > 0.0) || !std::isfinite(metres))
        return;
    if (length > 0.0 && std::isfinite(length)) {
        const double mpp = metres / length;
        if (std::isfinite(mpp) && mpp > 0.0) {
            m_undoStack->push(new CalibrateCommand(m_model, mpp, ScaleFromLine));
            MessagePopup::showInfo(LanguageTable::text(DrawingTexts::ScaleFromLine)
                                       .arg(QString::number(metres, 'g', 10), QString::number(mpp, 'g', 4)));
        }
    }
    abandonCalibration();
}

void ThermalGraphicsView::drawingScaleSlot(qreal denominator)
{
    const double mpp = DrawingScale::metresPerPixel(denominator, m_model->picture().dotsPerMetre);
    if (mpp > 0.0 && m_backgroundItem->isVisible()) {
        m_undoStack->push(new CalibrateCommand(m_model, mpp, ScaleFromDrawing, denominator));
        MessagePopup::showInfo(LanguageTable::text(DrawingTexts::ScaleFromDrawing)
                                   .arg(QString::number(denominator, 'g', 10), QString::number(mpp, 'g', 4)));
    }
    abandonCalibration();
}

void ThermalGraphicsView::abandonCalibration()
{
    m_scaleInputProxy->hide();
    m_toolBarProxy->setEnabled(true);
    m_scaleLine->setVisible(false);
    // The drawing-scale input opens with the calibration tool armed; once
    // it is answered or dismissed the tool is done.
    if (m_operation == OpScale && m_mouseState == StateIdle) {
        m_operation = OpNone;
        restoreCursor();
    }
    syncToolBar();
}

void ThermalGraphicsView::showScaleInput(const QPointF &at)
{
    m_scaleInput->clearInput();
    placeProxy(m_scaleInputProxy, at);
    // The user types next, without reaching for the mouse.
    setFocus(Qt::OtherFocusReason);
    m_scene->setFocusItem(m_scaleInputProxy, Qt::OtherFocusReason);
    m_scaleInput->focusInput();
}

void ThermalGraphicsView::openScaleInput(const QPointF &lineEnd)
{
    m_scaleInput->setMode(scaleSettingWidget::DistanceMode);
    m_scaleInput->clearInput();
    const QSizeF box = m_scaleInputProxy->sceneBoundingRect().size();
    const QRectF visible = visibleSceneRect();
    const qreal w = std::trunc(box.width());
    const qreal h = std::trunc(box.height());
    QPointF at = lineEnd;
    if (lineEnd.x() + w > visible.right())
        at.rx() -= w;
    if (lineEnd.y() + h > visible.bottom())
        at.ry() -= h;
    placeProxy(m_scaleInputProxy, at);
    // The user types the metres next, without reaching for the mouse.
    setFocus(Qt::OtherFocusReason);
    m_scene->setFocusItem(m_scaleInputProxy, Qt::OtherFocusReason);
    m_scaleInput->focusInput();
}

void ThermalGraphicsView::applyPlanScale(double mpp, bool notSet, ScaleSource source, double drawingDenominator)
{
    PlanScale scale;
    scale.metresPerPixel = mpp;
    scale.set = !notSet;
    scale.source = source;
    scale.drawingDenominator = drawingDenominator;
    m_model->setScale(scale);
}

// --- cameras ---------------------------------------------------------------------

void ThermalGraphicsView::setCurrentItem(ipcGraphicsItem *item)
{
    if (m_currentIpcItem)
        m_currentIpcItem->setFocused(false);
    m_currentIpcItem = item;
    if (item)
        m_selectedItem = item;
    if (item) {
        item->setFocused(true);
        emit selectedIpcSig(item->info());
    } else {
        emit selectedIpcSig(QSharedPointer<ipcInfo>());
    }
}

bool ThermalGraphicsView::addIpcItem(QSharedPointer<ipcInfo> info)
{
    return addIpcItem(std::move(info), PlanCamera::Thermal, VisibleCameraSettings());
}

bool ThermalGraphicsView::addIpcItem(QSharedPointer<ipcInfo> info, PlanCamera::Kind kind,
                                     const VisibleCameraSettings &visible)
{
    if (!info)
        return false;
    PlanCamera camera;
    camera.info = *info;
    camera.kind = kind;
    camera.visible = visible;
    // A new camera goes beside the current one (or in the middle of the
    // view), never onto another camera, where their names would garble.
    QVector<QPointF> taken;
    for (GraphicsItemBase *item : qAsConst(m_items)) {
        if (item->isIpc)
            taken.append(static_cast<ipcGraphicsItem *>(item)->pos());
    }
    const qreal clearance = NewCameraClearance * PlanMarks::unitsPerScreenPixel(m_zoom) * m_uiScale;
    const QPointF start = m_currentIpcItem ? m_currentIpcItem->pos() + QPointF(clearance, 0) : viewCentre();
    camera.position = LabelPlacement::freeSpot(taken, start, clearance);
    return PlanItemCommand::push(m_undoStack, new AddCameraCommand(m_model, camera, info));
}

ipcGraphicsItem *ThermalGraphicsView::ipcItemFor(const QSharedPointer<ipcInfo> &info) const
{
    GraphicsItemBase *item = itemFor(m_model->cameraIdOf(info));
    return item && item->isIpc ? static_cast<ipcGraphicsItem *>(item) : nullptr;
}

void ThermalGraphicsView::refreshIpc(const QSharedPointer<ipcInfo> &info, bool select)
{
    const PlanId id = m_model->cameraIdOf(info);
    if (id == NoPlanId)
        return;
    // Through the model, so the computed figures follow the record.
    m_model->setCameraInfo(id, *info);
    if (select)
        modelItemShown(id);
}

void ThermalGraphicsView::setCurrentIpc(QSharedPointer<ipcInfo> info)
{
    m_colorPanel->setCurrentIpc(info);
    if (!info)
        return;
    if (ipcGraphicsItem *camera = ipcItemFor(info))
        setCurrentItem(camera);
}

void ThermalGraphicsView::showIpc(QSharedPointer<ipcInfo> info)
{
    setCurrentIpc(info);
    if (ipcGraphicsItem *camera = ipcItemFor(info)) {
        centreOn(camera->scenePos());
        placeOverlays();
    }
}

void ThermalGraphicsView::removeIpc(QSharedPointer<ipcInfo> info)
{
    if (!info)
        return;
    if (ipcGraphicsItem *camera = ipcItemFor(info)) {
        m_focusedItem = camera;
        m_deleteButtonProxy->hide();
    m_marksProxy->hide();
        pushDelete(camera);
    }
}

void ThermalGraphicsView::updateCurrentIpcItem()
{
    if (m_currentIpcItem)
        refreshIpc(m_currentIpcItem->info(), false);
}

void ThermalGraphicsView::updateIpcItem(QSharedPointer<ipcInfo> info)
{
    refreshIpc(info, false);
}

void ThermalGraphicsView::ipcInfoChanged()
{
    if (m_currentIpcItem)
        emit selectedIpcSig(m_currentIpcItem->info());
}

void ThermalGraphicsView::focusSlot()
{
    auto *source = qobject_cast<GraphicsItemBase *>(sender());
    if (!source || !m_items.contains(source))
        return;
    if (source->isIpc && source != m_currentIpcItem)
        setCurrentItem(static_cast<ipcGraphicsItem *>(source));
    m_selectedItem = source;
    for (GraphicsItemBase *item : qAsConst(m_items)) {
        if (item != source && item != m_currentIpcItem)
            item->setFocused(false);
    }
}

void ThermalGraphicsView::deleteItem()
{
    m_deleteButtonProxy->hide();
    m_marksProxy->hide();
    if (!m_focusedItem)
        return;
    pushDelete(m_focusedItem);
}

void ThermalGraphicsView::pushDelete(GraphicsItemBase *item)
{
    if (!item || !m_items.contains(item))
        return;
    const PlanId id = item->planId;
    QUndoCommand *command = nullptr;
    switch (m_model->typeOf(id)) {
    case PlanModel::CameraItem:
        command = new DeleteCameraCommand(m_model, id);
        break;
    case PlanModel::ShapeItem:
        switch (m_model->shape(id).kind) {
        case PlanShape::Line:
            command = new DeleteLineCommand(m_model, id);
            break;
        case PlanShape::Polygon:
            command = new DeletePolygonCommand(m_model, id);
            break;
        case PlanShape::Polyline:
            command = new DeletePolylineCommand(m_model, id);
            break;
        }
        break;
    case PlanModel::IconItem:
        command = new DeleteIconCommand(m_model, id);
        break;
    case PlanModel::NoItem:
        break;
    }
    if (command)
        m_undoStack->push(command);
    if (m_focusedItem == item)
        m_focusedItem = nullptr;
}

void ThermalGraphicsView::pushColourChange(QSharedPointer<ipcInfo> info, QColor ipcInfo::*field,
                                           const QColor &colour)
{
    const PlanId id = m_model->cameraIdOf(info);
    if (id == NoPlanId || (*info).*field == colour)
        return;
    m_undoStack->push(new ColourChangeCommand(m_model, id, field, colour));
}

// --- the scene following the model ------------------------------------------------

void ThermalGraphicsView::connectModel()
{
    connect(m_model, &PlanModel::itemAdded, this, &ThermalGraphicsView::modelItemAdded);
    connect(m_model, &PlanModel::itemRemoved, this, &ThermalGraphicsView::modelItemRemoved);
    connect(m_model, &PlanModel::cameraChanged, this, &ThermalGraphicsView::modelCameraChanged);
    connect(m_model, &PlanModel::shapeChanged, this, &ThermalGraphicsView::modelShapeChanged);
    connect(m_model, &PlanModel::iconChanged, this, &ThermalGraphicsView::modelIconChanged);
    connect(m_model, &PlanModel::scaleChanged, this, &ThermalGraphicsView::modelScaleChanged);
    connect(m_model, &PlanModel::pictureChanged, this, &ThermalGraphicsView::modelPictureChanged);
    connect(m_model, &PlanModel::itemShown, this, &ThermalGraphicsView::modelItemShown);
    connect(m_model, &PlanModel::reset, this, &ThermalGraphicsView::modelReset);
    connect(m_model, &PlanModel::additionRefused, this, &ThermalGraphicsView::modelAdditionRefused);
}

void ThermalGraphicsView::modelAdditionRefused(PlanLimits::Limit limit)
{
    int entry = -1;
    switch (limit) {
    case PlanLimits::CameraLimit: entry = DocumentTexts::LimitCameras; break;
    case PlanLimits::LineLimit: entry = DocumentTexts::LimitLines; break;
    case PlanLimits::PolygonLimit: entry = DocumentTexts::LimitPolygons; break;
    case PlanLimits::VertexLimit: entry = DocumentTexts::LimitVertices; break;
    case PlanLimits::PolylineLimit: entry = DocumentTexts::LimitPolylines; break;
    case PlanLimits::PolylineVertexLimit: entry = DocumentTexts::LimitPolylineVertices; break;
    case PlanLimits::IconLimit: entry = DocumentTexts::LimitIcons; break;
    case PlanLimits::NoLimit: return;
    }
    const QString text = LanguageTable::text(entry).arg(PlanLimits::maximum(limit))
                             .arg(PlanLimits::countOf(m_model->counts(), limit));
    showFailure(text.toHtmlEscaped(), 15);
}

void ThermalGraphicsView::prepareItem(GraphicsItemBase *item) const
{
    item->setMetresPerPixel(m_model->metresPerPixel());
    item->setMarkScale(m_markScale);
    item->zoomChanged(m_zoom);
}

void ThermalGraphicsView::showKind(ipcGraphicsItem *camera, PlanId id) const
{
    if (m_model->cameraKind(id) == PlanCamera::Visible)
        camera->setFootprint(m_model->footprint(id), m_model->densityTable());
    else
        camera->clearFootprint();
}

GraphicsItemBase *ThermalGraphicsView::makeItem(PlanId id)
{
    GraphicsItemBase *item = takeParked(id);
    switch (m_model->typeOf(id)) {
    case PlanModel::CameraItem: {
        const PlanCamera c = m_model->camera(id);
        const QSharedPointer<ipcInfo> record = m_model->cameraRecord(id);
        auto *camera = item && item->isIpc ? static_cast<ipcGraphicsItem *>(item) : nullptr;
        if (!camera)
            delete graphicsItem(item);
        if (camera)
            camera->setInfo(record);
        else
            camera = new ipcGraphicsItem(record);
        camera->planId = id;
        // Laid out once, by the drawing for this view's scale and zoom.
        camera->setMetresPerPixel(m_model->metresPerPixel());
        camera->setMarkScale(m_markScale);
        camera->setZoom(m_zoom);
        showKind(camera, id);
        camera->setPos(c.position);
        camera->setTextFlip(c.textFlip);
        camera->updateItem();
        return camera;
    }
    case PlanModel::ShapeItem: {
        const PlanShape shape = m_model->shape(id);
        if (shape.kind == PlanShape::Line) {
            auto *line = dynamic_cast<lineGraphicsItem *>(item);
            if (!line) {
                delete graphicsItem(item);
                line = new lineGraphicsItem;
            }
            line->planId = id;
            prepareItem(line);
            line->setLineColor(shape.color);
            line->setLineWidth(shape.width);
            line->setLine(shape.line());
            return line;
        }
        auto *polygon = dynamic_cast<polygonGraphicsItem *>(item);
        const bool open = shape.kind == PlanShape::Polyline;
        if (!polygon || polygon->isOpen() != open) {
            delete graphicsItem(item);
            polygon = open ? new polylineGraphicsItem : new polygonGraphicsItem;
        }
        polygon->planId = id;
        prepareItem(polygon);
        polygon->setPolygon(shape.points);
        return polygon;
    }
    case PlanModel::IconItem: {
        const PlanIcon icon = m_model->icon(id);
        auto *pixmap = dynamic_cast<customPixmapItem *>(item);
        if (!pixmap || pixmap->kind() != icon.kind || pixmap->text() != icon.text) {
            delete graphicsItem(item);
            pixmap = new customPixmapItem(icon.kind, icon.text);
        }
        pixmap->planId = id;
        prepareItem(pixmap);
        pixmap->setPos(icon.position);
        return pixmap;
    }
    case PlanModel::NoItem:
        break;
    }
    delete graphicsItem(item);
    return nullptr;
}

void ThermalGraphicsView::modelItemAdded(PlanId id, int index)
{
    scheduleLabels();
    GraphicsItemBase *item = makeItem(id);
    if (!item)
        return;
    m_itemById.insert(id, item);
    insertPlanItem(item, index);
    if (m_model->typeOf(id) == PlanModel::ShapeItem && m_model->shape(id).marks.obstacle)
        refreshObstacles();
    scheduleCoverage();
}

void ThermalGraphicsView::modelItemRemoved(PlanId id, int)
{
    scheduleLabels();
    GraphicsItemBase *item = m_itemById.take(id);
    if (!item)
        return;
    takePlanItem(item);
    // The step that took the thing off keeps what it takes to bring it
    // back; the item waits for it a while.
    const bool shape = item->isShape;
    park(id, item);
    if (shape)
        refreshObstacles();
    scheduleCoverage();
}

void ThermalGraphicsView::refreshObstacles()
{
    auto *plan = qobject_cast<ThermalGraphicsScene *>(scene());
    if (!plan)
        return;
    const CoveragePlanInput in = CoveragePlanInput::fromModel(*m_model);
    plan->setObstacles(in.obstacles, m_model->scale().usable() ? m_model->metresPerPixel() : 0.0);
    scheduleCoverage();
}

void ThermalGraphicsView::tellShapeRepairs(PlanId id)
{
    // A marked polygon that crosses itself counts with the parts it
    // encloses, one that encloses nothing not at all; the outline as drawn
    // stays on the plan either way, and the user is told which.
    if (m_model->typeOf(id) != PlanModel::ShapeItem)
        return;
    const PlanShape shape = m_model->shape(id);
    if (shape.kind != PlanShape::Polygon || (!shape.marks.coverArea && !shape.marks.obstacle))
        return;
    auto *plan = qobject_cast<ThermalGraphicsScene *>(scene());
    if (!plan)
        return;
    CoveragePolygon outline;
    outline.outer = shape.points;
    const GeosGeometry g = GeosGeometry::polygon(plan->geosContext(), outline);
    const bool crosses = !g.isEmpty() && !g.isValid();
    const bool empty = g.isEmpty() || (crosses ? g.madeValid().polygonalPart().area() : g.area()) <= 0.0;
    if (!crosses && !empty)
        return;
    int number = 0, n = 0;
    for (PlanId other : m_model->shapeIds()) {
        const CoverageMarks &m = m_model->shape(other).marks;
        if (shape.marks.coverArea ? m.coverArea : m.obstacle)
            ++n;
        if (other == id) {
            number = n;
            break;
        }
    }
    QString name = shape.marks.name;
    if (name.isEmpty())
        name = LanguageTable::text(shape.marks.coverArea ? CoverageTexts::DefaultAreaName
                                                         : CoverageTexts::DefaultObstacleName).arg(number);
    int text = CoverageTexts::ObstacleCrossesItself;
    if (shape.marks.coverArea)
        text = empty ? CoverageTexts::AreaHasNoGround : CoverageTexts::AreaCrossesItself;
    MessagePopup::showInfo(LanguageTable::text(text).arg(name).toHtmlEscaped());
}

void ThermalGraphicsView::showMarksPanel(GraphicsItemBase *item, const QPointF &p)
{
    m_marksProxy->hide();
    if (!item || !item->isShape || m_model->typeOf(item->planId) != PlanModel::ShapeItem)
        return;
    const PlanShape shape = m_model->shape(item->planId);
    m_marksShape = item->planId;
    m_marksPanel->setMarks(shape.marks, shape.kind == PlanShape::Polygon);
    const qreal k = m_deleteButtonProxy->scale();
    m_marksProxy->setScale(k);
    QPointF at = p + QPointF(0, m_deleteButtonProxy->boundingRect().height() * k + 4 * k);
    // Kept inside the view, so none of it is cut off at the plan's edge.
    const QRectF shown = mapToScene(viewport()->rect()).boundingRect();
    const QSizeF size = m_marksProxy->boundingRect().size() * k;
    at.setX(std::max(shown.left(), std::min(at.x(), shown.right() - size.width())));
    at.setY(std::max(shown.top(), std::min(at.y(), shown.bottom() - size.height())));
    placeProxy(m_marksProxy, at);
}

void ThermalGraphicsView::scheduleCoverage()
{
    if (m_uncoveredLevel >= 0)
        m_coverageTimer.start();
}

void ThermalGraphicsView::setUncoveredLevel(int level)
{
    m_uncoveredLevel = level >= 0 && level < VisibilityLevelCount ? level : -1;
    updateCoverage();
    if (m_uncoveredLevel < 0)
        QToolTip::hideText();
}

void ThermalGraphicsView::updateCoverage()
{
    m_coverageTimer.stop();
    if (m_uncoveredLevel < 0 || !m_model->scale().usable()) {
        m_uncoveredItem->setVisible(false);
        return;
    }
    if (!m_coverage)
        m_coverage = std::make_unique<CoverageTracker>();
    m_coverage->update(CoveragePlanInput::fromModel(*m_model));
    const CoverageAnalysis &analysis = m_coverage->analysis();
    const double s = m_model->metresPerPixel();
    QPainterPath path;
    path.setFillRule(Qt::OddEvenFill);
    for (int a = 0; a < int(analysis.areas().size()); ++a) {
        for (const CoveragePolygon &p : analysis.uncovered(a, levelAt(m_uncoveredLevel))) {
            auto ring = [&](const QPolygonF &metres) {
                QPolygonF scenePoints;
                for (const QPointF &m : metres)
                    scenePoints.append(QPointF(m.x() / s, -m.y() / s));
                if (scenePoints.size() >= 3) {
                    scenePoints.append(scenePoints.first());
                    path.addPolygon(scenePoints);
                }
            };
            ring(p.outer);
            for (const QPolygonF &h : p.holes)
                ring(h);
        }
    }
    m_uncoveredItem->setPath(path);
    m_uncoveredItem->setVisible(!path.isEmpty());
}

QString ThermalGraphicsView::probeText(const QPointF &scenePoint)
{
    if (!m_coverage || m_coverageTimer.isActive())
        updateCoverage();
    if (!m_coverage)
        return QString();
    const CoveragePlanInput &in = m_coverage->input();
    const VisibilityProbe::Answer answer =
        VisibilityProbe::probe(m_coverage->analysis().scene(), in.cameras, in.toMetres(scenePoint));
    auto obstacleName = [&](int id) {
        if (id < 0 || id >= in.obstacleSources.size())
            return QString();
        const CoveragePlanInput::Source &src = in.obstacleSources[id];
        return src.name.isEmpty() ? LanguageTable::text(CoverageTexts::DefaultObstacleName).arg(src.number) : src.name;
    };
    QStringList lines;
    if (answer.insideObstacle >= 0)
        lines << LanguageTable::text(CoverageTexts::ProbeInside).arg(obstacleName(answer.insideObstacle));
    for (const VisibilityProbe::CameraAnswer &c : answer.cameras) {
        const VisibilityCamera &camera = in.cameras[size_t(c.camera)];
        const QString name = LanguageTable::text(InterfaceTexts::CameraLabel)
                                 .arg(in.cameraSources[c.camera].number).arg(in.cameraSources[c.camera].name);
        QStringList seen;
        const VisibilityProbe::LevelAnswer *why = nullptr;
        for (const VisibilityProbe::LevelAnswer &l : c.levels) {
            if (l.reason == VisibilityProbe::Reason::Seen)
                seen << LanguageTable::text(CoverageTexts::levelText(l.level));
            else if (!why || l.level == VisibilityLevel::Detection || l.level == VisibilityLevel::Fire
                     || l.level == VisibilityLevel::SizedTarget)
                why = &l;
        }
        if (!seen.isEmpty()) {
            lines << LanguageTable::text(CoverageTexts::ProbeSees).arg(name, seen.join(QStringLiteral(", ")));
            continue;
        }
        // Cameras far beyond their reach are left out: the point is simply not theirs.
        if (!why || (why->reason == VisibilityProbe::Reason::OutOfRange && c.distance > 1.5 * camera.farthest()))
            continue;
        QString reason;
        switch (why->reason) {
        case VisibilityProbe::Reason::OutOfRange: reason = LanguageTable::text(CoverageTexts::ReasonOutOfRange); break;
        case VisibilityProbe::Reason::BlindZone: reason = LanguageTable::text(CoverageTexts::ReasonBlindZone); break;
        case VisibilityProbe::Reason::OutsideField: reason = LanguageTable::text(CoverageTexts::ReasonOutsideField); break;
        case VisibilityProbe::Reason::BehindObstacle:
            reason = LanguageTable::text(CoverageTexts::ReasonBehind).arg(obstacleName(why->obstacle));
            break;
        default: break;
        }
        if (why->reason == VisibilityProbe::Reason::OutsideField && c.distance > camera.farthest())
            continue;
        lines << LanguageTable::text(CoverageTexts::ProbeDoesNotSee).arg(name, reason);
    }
    if (lines.isEmpty() || (answer.insideObstacle >= 0 && lines.size() == 1 && answer.cameras.empty()))
        lines << LanguageTable::text(CoverageTexts::ProbeNoCamera);
    return lines.join(QLatin1Char('\n'));
}

void ThermalGraphicsView::park(PlanId id, GraphicsItemBase *item)
{
    // The record is the step's to keep, not the item's.
    if (item->isIpc)
        static_cast<ipcGraphicsItem *>(item)->setInfo(QSharedPointer<ipcInfo>());
    m_parked.prepend({id, item});
    while (m_parked.size() > ParkedItems)
        delete graphicsItem(m_parked.takeLast().second);
}

GraphicsItemBase *ThermalGraphicsView::takeParked(PlanId id)
{
    for (int i = 0; i < m_parked.size(); ++i) {
        if (m_parked.at(i).first == id)
            return m_parked.takeAt(i).second;
    }
    return nullptr;
}

void ThermalGraphicsView::modelCameraChanged(PlanId id)
{
    scheduleLabels();
    auto *camera = static_cast<ipcGraphicsItem *>(m_itemById.value(id));
    if (!camera || !camera->isIpc)
        return;
    const PlanCamera c = m_model->camera(id);
    if (camera->pos() != c.position)
        camera->setPos(c.position);
    if (camera->textFlip() != c.textFlip)
        camera->setTextFlip(c.textFlip);
    showKind(camera, id);
    camera->updateItem();
    scheduleCoverage();
    emit ipcEditedSig(camera->info());
}

void ThermalGraphicsView::modelShapeChanged(PlanId id)
{
    scheduleLabels();
    GraphicsItemBase *item = m_itemById.value(id);
    if (!item)
        return;
    const PlanShape shape = m_model->shape(id);
    // Drawn again whole, as when it was drawn; the focus look stays.
    const bool focused = item->focused;
    if (auto *line = dynamic_cast<lineGraphicsItem *>(item)) {
        if (line->parentLine() != shape.line())
            line->setLine(shape.line());
    } else if (auto *polygon = dynamic_cast<polygonGraphicsItem *>(item)) {
        if (polygon->scenePolygon() != shape.points)
            polygon->setPolygon(shape.points);
    }
    item->setFocused(focused);
    refreshObstacles();
    tellShapeRepairs(id);
}

void ThermalGraphicsView::modelIconChanged(PlanId id)
{
    scheduleLabels();
    if (auto *icon = dynamic_cast<customPixmapItem *>(m_itemById.value(id)))
        icon->setPos(m_model->icon(id).position);
}

void ThermalGraphicsView::modelScaleChanged()
{
    scheduleLabels();
    const double mpp = m_model->metresPerPixel();
    m_scaleLine->setMetresPerPixel(mpp);
    m_drawingGuide->setMetresPerPixel(mpp);
    for (GraphicsItemBase *item : qAsConst(m_items)) {
        item->setMetresPerPixel(mpp);
        item->updateItem();
    }
    placeScaleBar();
    refreshObstacles();
}

void ThermalGraphicsView::modelPictureChanged()
{
    showModelPicture();
}

void ThermalGraphicsView::modelItemShown(PlanId id)
{
    scheduleLabels();
    GraphicsItemBase *item = m_itemById.value(id);
    if (!item || !item->isIpc)
        return;
    auto *camera = static_cast<ipcGraphicsItem *>(item);
    // Current once, so the panels show the change once.
    if (camera != m_currentIpcItem)
        setCurrentItem(camera);
    else
        emit selectedIpcSig(camera->info());
}

void ThermalGraphicsView::dropAllItems()
{
    setCurrentItem(nullptr);
    m_focusedItem = nullptr;
    m_selectedItem = nullptr;
    m_drag = DragStart();
    const QList<GraphicsItemBase *> items = m_items;
    m_items.clear();
    m_itemById.clear();
    for (GraphicsItemBase *item : items) {
        item->disconnect(this);
        QGraphicsItem *graphics = graphicsItem(item);
        m_scene->removeItem(graphics);
        delete graphics;
    }
    for (const auto &parked : qAsConst(m_parked))
        delete graphicsItem(parked.second);
    m_parked.clear();
}

void ThermalGraphicsView::modelReset()
{
    scheduleLabels();
    dropAllItems();
    m_shownPictures.clear();
    m_scaleLine->setMetresPerPixel(m_model->metresPerPixel());
    m_drawingGuide->setMetresPerPixel(m_model->metresPerPixel());
    showModelPicture();
    for (PlanId id : m_model->items()) {
        GraphicsItemBase *item = makeItem(id);
        if (!item)
            continue;
        m_itemById.insert(id, item);
        insertPlanItem(item, -1, true);
    }
    placeScaleBar();
    refreshObstacles();
    emit planReset();
}

QPixmap ThermalGraphicsView::pixmapFor(const QImage &image)
{
    const qint64 key = image.cacheKey();
    for (int i = 0; i < m_shownPictures.size(); ++i) {
        if (m_shownPictures.at(i).first == key) {
            const QPixmap found = m_shownPictures.at(i).second;
            m_shownPictures.move(i, 0);
            return found;
        }
    }
    // Shares the image's pixels where the formats allow.
    const QPixmap made = QPixmap::fromImage(QImage(image));
    m_shownPictures.prepend({key, made});
    return made;
}

void ThermalGraphicsView::showModelPicture()
{
    // A picture still being decoded is replaced as well.
    m_pictureDecoder->cancel();
    const SitePicture &picture = m_model->picture();
    const QPointF topLeft = m_model->picturePosition();
    m_backgroundItem->setTransform(QTransform());
    m_backgroundItem->setPos(topLeft);
    QPixmap shown;
    if (!picture.image.isNull()) {
        shown = pixmapFor(picture.image);
    } else if (!picture.data.isEmpty() && !picture.shownSize.isEmpty()) {
        // A one-pixel sheet stretched over the picture's place: the picture's
        // area pans, zooms, calibrates and prints like the picture it stands
        // for, at no cost in memory, until it is drawn.
        QPixmap sheet(1, 1);
        sheet.fill(QColor(226, 228, 230));
        m_backgroundItem->setPixmap(sheet);
        m_backgroundItem->setVisible(true);
        m_scene->setGridVisible(false);
        m_backgroundItem->setTransform(
            QTransform::fromScale(picture.shownSize.width(), picture.shownSize.height()));
        m_scene->setSceneRect(m_scene->sceneRect().united(m_backgroundItem->sceneBoundingRect()));
        m_pictureDecoder->start(picture);
        return;
    }
    // Only the pictures an undo or redo can still bring back are kept.
    while (m_shownPictures.size() > 2)
        m_shownPictures.removeLast();
    if (shown.isNull()) {
        m_backgroundItem->setPixmap(QPixmap());
        m_backgroundItem->setVisible(false);
        m_scene->setGridVisible(true);
        return;
    }
    m_backgroundItem->setPixmap(shown);
    m_backgroundItem->setVisible(true);
    m_scene->setGridVisible(false);
    // The whole picture must be reachable when zooming onto a point near
    // its edge, not only by panning.
    m_scene->setSceneRect(m_scene->sceneRect().united(m_backgroundItem->sceneBoundingRect()));
}

void ThermalGraphicsView::insertPlanItem(GraphicsItemBase *item, int index, bool quietly)
{
    QGraphicsItem *graphics = graphicsItem(item);
    if (!graphics || m_items.contains(item))
        return;
    if (index < 0 || index > m_items.size())
        index = m_items.size();
    m_scene->addItem(graphics);
    graphics->setVisible(true);
    m_items.insert(index, item);
    // Back in its place in the stacking order (an undone deletion): under
    // what was placed after it, a camera's coverage under the coverage of
    // the cameras placed after it.
    if (index + 1 < m_items.size()) {
        if (QGraphicsItem *next = graphicsItem(m_items.at(index + 1)))
            graphics->stackBefore(next);
        if (item->isIpc) {
            for (int i = index + 1; i < m_items.size(); ++i) {
                if (!m_items.at(i)->isIpc)
                    continue;
                auto *mine = static_cast<ipcGraphicsItem *>(item)->coverageItem();
                auto *theirs = static_cast<ipcGraphicsItem *>(m_items.at(i))->coverageItem();
                if (mine && theirs && mine->parentItem() == theirs->parentItem())
                    mine->stackBefore(theirs);
                break;
            }
        }
    }
    connect(item, &GraphicsItemBase::focusSig, this, &ThermalGraphicsView::focusSlot);
    if (!item->isIpc)
        return;

    auto *camera = static_cast<ipcGraphicsItem *>(item);
    connect(camera, &GraphicsItemBase::itemChanged, this, &ThermalGraphicsView::ipcInfoChanged);
    if (quietly)
        return;
    int row = 0;
    for (int i = 0; i < index; ++i) {
        if (m_items.at(i)->isIpc)
            ++row;
    }
    emit ipcInsertedSig(camera->info(), row);
    setCurrentItem(camera);
}

int ThermalGraphicsView::takePlanItem(GraphicsItemBase *item)
{
    const int index = m_items.indexOf(item);
    if (index < 0)
        return -1;
    if (item->isIpc) {
        auto *camera = static_cast<ipcGraphicsItem *>(item);
        if (camera == m_currentIpcItem) {
            ipcGraphicsItem *next = nullptr;
            for (GraphicsItemBase *other : qAsConst(m_items)) {
                if (other != item && other->isIpc) {
                    next = static_cast<ipcGraphicsItem *>(other);
                    break;
                }
            }
            setCurrentItem(next);
        }
        emit deleteIpcSig(camera->info());
    }

    m_items.removeAll(item);
    if (m_focusedItem == item) {
        m_focusedItem = nullptr;
        m_deleteButtonProxy->hide();
    m_marksProxy->hide();
    }
    if (m_currentIpcItem == item)
        m_currentIpcItem = nullptr;
    if (m_selectedItem == item)
        m_selectedItem = m_currentIpcItem;
    if (m_drag.item == item)
        m_drag = DragStart();
    item->disconnect(this);
    // Back on the plan it starts without the focus look.
    item->setFocused(false);
    QGraphicsItem *graphics = graphicsItem(item);
    graphics->setVisible(false);
    if (graphics->scene())
        graphics->scene()->removeItem(graphics);
    return index;
}

GraphicsItemBase *ThermalGraphicsView::selectedPlanItem() const
{
    if (m_focusedItem && m_items.contains(m_focusedItem))
        return m_focusedItem;
    if (m_selectedItem && m_items.contains(m_selectedItem))
        return m_selectedItem;
    return m_currentIpcItem;
}

void ThermalGraphicsView::abandonTool()
{
    cancelTool();
    abandonCalibration();
    m_panAnchor = QPoint(0, 0);
    m_panViewRect = QRectF();
    m_deleteButtonProxy->hide();
    m_marksProxy->hide();
    m_focusedItem = nullptr;
}

bool ThermalGraphicsView::shapeInProgress() const
{
    switch (m_mouseState) {
    case StateScalePressed:
    case StateScaleDragging:
    case StateLinePressed:
    case StateLineDrawing:
    case StatePolygonPressed:
    case StatePolygonDrawing:
        return true;
    default:
        return false;
    }
}

bool ThermalGraphicsView::undoDrawingStep()
{
    if (!shapeInProgress())
        return false;
    if (m_mouseState == StatePolygonDrawing && m_drawingGuide->points().size() > 1) {
        // Backspace takes back the last corner placed.
        m_drawingGuide->removeLastPoint();
        return true;
    }
    // The first point (or a calibration line, which has only its start)
    // was the last one: nothing is left to draw from.
    abandonTool();
    return true;
}

namespace {

// Undo, or Backspace, which takes back a point while a shape is drawn.
bool isDrawingUndoKey(const QKeyEvent *event)
{
    const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    return event->matches(QKeySequence::Undo) || (event->key() == Qt::Key_Backspace && plain);
}

// Redo, as the window offers it.
bool isRedoKey(const QKeyEvent *event)
{
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    return event->matches(QKeySequence::Redo) || (event->key() == Qt::Key_Y && mods == Qt::ControlModifier)
        || (event->key() == Qt::Key_Z && mods == (Qt::ControlModifier | Qt::ShiftModifier));
}

} // namespace

bool ThermalGraphicsView::event(QEvent *event)
{
    // While a shape is drawn, undo belongs to the shape: the window's undo
    // key must not take a step off the plan under the half-drawn shape, nor
    // its redo key put one back there.
    if (event->type() == QEvent::ShortcutOverride && shapeInProgress()
        && (isDrawingUndoKey(static_cast<QKeyEvent *>(event)) || isRedoKey(static_cast<QKeyEvent *>(event)))) {
        event->accept();
        return true;
    }
    return QGraphicsView::event(event);
}

void ThermalGraphicsView::keyPressEvent(QKeyEvent *event)
{
    // The Delete key of the number pad is Delete too.
    const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (event->key() == Qt::Key_Escape && plain) {
        abandonTool();
        event->accept();
        return;
    }
    // While the metres input has the keyboard, Delete edits its text.
    QGraphicsItem *keyTarget = m_scene->focusItem();
    const bool controlHasKeys = keyTarget && m_scaleInputProxy->isVisible()
        && keyTarget->topLevelItem() == m_scaleInputProxy;
    if (!controlHasKeys && isDrawingUndoKey(event) && undoDrawingStep()) {
        event->accept();
        return;
    }
    // Nothing to redo in a shape being drawn; the plan's redo waits until
    // it is finished or abandoned.
    if (!controlHasKeys && isRedoKey(event) && shapeInProgress()) {
        event->accept();
        return;
    }
    // Enter ends a polygon or polyline on the corners placed.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && plain && !controlHasKeys
        && m_mouseState == StatePolygonDrawing) {
        finishPolygonByKey();
        syncToolBar();
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_F && plain && !controlHasKeys) {
        fitPlan();
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_Delete && plain && !controlHasKeys
        && m_mouseState == StateIdle && !scene()->mouseGrabberItem()) {
        m_deleteButtonProxy->hide();
    m_marksProxy->hide();
        pushDelete(selectedPlanItem());
        m_focusedItem = nullptr;
        event->accept();
        return;
    }
    QGraphicsView::keyPressEvent(event);
}

// --- dragging --------------------------------------------------------------------

void ThermalGraphicsView::beginDrag()
{
    m_drag = DragStart();
    QGraphicsItem *grabber = m_scene->mouseGrabberItem();
    GraphicsItemBase *item = planItemFor(grabber ? grabber->topLevelItem() : nullptr);
    if (!item)
        return;
    QGraphicsItem *graphics = graphicsItem(item);
    m_drag.item = item;
    m_drag.pos = graphics->pos();
    if (item->isIpc) {
        auto *camera = static_cast<ipcGraphicsItem *>(item);
        m_drag.angle = camera->rotation();
        m_drag.flip = camera->textFlip();
    } else if (auto *line = dynamic_cast<lineGraphicsItem *>(item)) {
        m_drag.line = line->parentLine();
    } else if (auto *polygon = dynamic_cast<polygonGraphicsItem *>(item)) {
        m_drag.outline = polygon->scenePolygon();
    }
    m_obstacleDrag->begin(*m_model, m_itemById, item);
}

void ThermalGraphicsView::followDrag()
{
    GraphicsItemBase *item = m_drag.item.data();
    if (!item || !m_perimeterOverlay || !m_items.contains(item))
        return;
    PerimeterOverlay::Moving moving;
    moving.id = item->planId;
    if (item->isIpc) {
        auto *camera = static_cast<ipcGraphicsItem *>(item);
        moving.camera = true;
        moving.position = camera->pos();
        moving.direction = camera->rotation();
    } else if (auto *line = dynamic_cast<lineGraphicsItem *>(item)) {
        const QLineF l = line->parentLine();
        moving.points = QPolygonF(QVector<QPointF>{ l.p1(), l.p2() });
    } else if (auto *outline = dynamic_cast<polygonGraphicsItem *>(item)) {
        moving.points = outline->scenePolygon();
    } else {
        return;
    }
    m_perimeterOverlay->follow(moving);
}

void ThermalGraphicsView::endDrag()
{
    // The bands show where the obstacle was let go, whether or not the
    // plan takes a new place for it.
    m_obstacleDrag->finish();
    const DragStart drag = m_drag;
    m_drag = DragStart();
    if (m_perimeterOverlay)
        m_perimeterOverlay->stopFollowing();
    GraphicsItemBase *item = drag.item.data();
    if (!item || !m_items.contains(item))
        return;
    const QPointF pos = graphicsItem(item)->pos();

    // What the user did is told; the step is recorded where the plan's
    // stack is kept.
    const PlanId id = item->planId;
    if (item->isIpc) {
        auto *camera = static_cast<ipcGraphicsItem *>(item);
        // The handle turns the item; the record follows through the step.
        const qreal angle = camera->rotation();
        if (angle != drag.angle || camera->textFlip() != drag.flip) {
            const qreal from = camera->info() ? camera->info()->horizontalAngle : 0.0;
            emit cameraTurned(id, from, drag.flip, angle, camera->textFlip());
        } else if (pos != drag.pos) {
            emit itemMoved(id, drag.pos, pos);
        }
    } else if (auto *line = dynamic_cast<lineGraphicsItem *>(item)) {
        const QLineF now = line->parentLine();
        if (now != drag.line)
            emit shapeReshaped(id, QPolygonF(QVector<QPointF>{ drag.line.p1(), drag.line.p2() }),
                               QPolygonF(QVector<QPointF>{ now.p1(), now.p2() }));
    } else if (auto *polygon = dynamic_cast<polygonGraphicsItem *>(item)) {
        const QPolygonF outline = polygon->scenePolygon();
        if (outline.size() == drag.outline.size() && outline != drag.outline)
            emit shapeReshaped(id, drag.outline, outline);
    } else if (dynamic_cast<customPixmapItem *>(item)) {
        if (pos != drag.pos)
            emit itemMoved(id, drag.pos, pos);
    }
}

// --- plan picture ------------------------------------------------------------------

qreal ThermalGraphicsView::printZoom(const QSizeF &area)
{
    return PlanPrinter::printZoom(area);
}

qreal ThermalGraphicsView::printPixelsPerUnit(const QSizeF &area, bool sitePicture)
{
    return PlanPrinter::printPixelsPerUnit(area, sitePicture);
}

QPixmap ThermalGraphicsView::renderPlan(bool withScaleBar)
{
    return m_printer->render(withScaleBar);
}

QRectF ThermalGraphicsView::printedArea() const
{
    return m_printer->printedArea();
}

QVector<QRectF> ThermalGraphicsView::printedLabels() const
{
    return m_printer->printedLabels();
}

QRectF ThermalGraphicsView::planArea() const
{
    if (m_backgroundItem->isVisible())
        return m_backgroundItem->sceneBoundingRect();
    return visibleSceneRect();
}

bool ThermalGraphicsView::cameraPlanPosition(const QSharedPointer<ipcInfo> &info,
                                             QPointF *position) const
{
    for (GraphicsItemBase *item : m_items) {
        auto *camera = dynamic_cast<ipcGraphicsItem *>(item);
        if (camera && camera->info() == info) {
            if (position)
                *position = camera->scenePos() - planArea().topLeft();
            return true;
        }
    }
    return false;
}

void ThermalGraphicsView::retranslateUi()
{
    m_toolBar->retranslateUi();
    m_scaleInput->retranslateUi();
    // The colour panel lives in the scene, outside the page's widget tree,
    // so a language switch reaches it only through here.
    m_colorPanel->retranslateUi();
    m_deleteButton->setText(LanguageTable::text(TextDelete));
    m_marksPanel->retranslateUi();
    placeScaleBar();
    // Every text on the plan is spelt in the language now in use: names,
    // ranges and lengths, with their units.
    if (m_model->metresPerPixel() > 0.0) {
        for (GraphicsItemBase *item : qAsConst(m_items))
            item->updateItem();
    }
    scheduleLabels();
}

// --- mouse -----------------------------------------------------------------------------

bool ThermalGraphicsView::isFloatingControl(const QGraphicsItem *item) const
{
    return item == m_toolBarProxy || item == m_colorPanelProxy || item == m_scaleInputProxy
        || item == m_deleteButtonProxy || item == m_marksProxy;
}

QGraphicsItem *ThermalGraphicsView::topItemAt(const QPointF &scenePoint) const
{
    // The perimeters' colours and chainages lie over the plan but are no
    // part of it: a click goes through them.
    QGraphicsItem *hit = nullptr;
    for (QGraphicsItem *item : m_scene->items(scenePoint, Qt::IntersectsItemShape, Qt::DescendingOrder, QTransform())) {
        if (!m_perimeterOverlay || !m_perimeterOverlay->owns(item)) {
            hit = item;
            break;
        }
    }
    if (!hit)
        return nullptr;
    hit = hit->topLevelItem();
    // A camera's bands lie on a layer of their own, but they are still the
    // camera's, as before: a press there is one outside the camera's icon
    // and handle (over a site picture it pans), and a right click there
    // offers the camera for deletion.
    if (hit->type() == ipcCoverageItem::Type) {
        if (ipcGraphicsItem *camera = static_cast<ipcCoverageItem *>(hit)->camera())
            return camera;
    }
    return hit;
}

GraphicsItemBase *ThermalGraphicsView::planItemFor(QGraphicsItem *item) const
{
    if (!item)
        return nullptr;
    for (GraphicsItemBase *planItem : m_items) {
        if (graphicsItem(planItem) == item)
            return planItem;
    }
    return nullptr;
}

void ThermalGraphicsView::mousePressEvent(QMouseEvent *event)
{
    // A drag whose release never reached the view is over.
    m_drag = DragStart();
    if (m_perimeterOverlay)
        m_perimeterOverlay->stopFollowing();
    m_controlPress = false;
    m_skipRelease = false;
    m_toolJustEnded = false;
    m_disarmedByPress = OpNone;
    const QPointF p = mapToScene(event->pos());
    QGraphicsItem *hit = topItemAt(p);

    // The drawing-scale input opens while the calibration tool is armed;
    // typing into it must not start a calibration line.
    if (hit == m_scaleInputProxy && m_scaleInputProxy->isVisible()) {
        QGraphicsView::mousePressEvent(event);
        return;
    }

    if (hit == m_toolBarProxy && m_operation != OpNone
        && (m_mouseState == StateIdle || m_mouseState == StateShapeArmed)) {
        m_disarmedByPress = m_operation;
        cancelTool();
    }

    if (m_scaleInputProxy->isVisible() && hit != m_scaleInputProxy) {
        if (m_operation == OpScale) {
            // Past the drawing-scale input a calibration line may still be
            // drawn, and the tool bar waits for it as for any calibration.
            m_scaleInputProxy->hide();
        } else {
            abandonCalibration();
        }
    }

    // The marks beside the delete button are the same offer: a press on
    // them keeps both open.
    if (m_deleteButtonProxy->isVisible() && hit != m_deleteButtonProxy && hit != m_marksProxy) {
        m_focusedItem = nullptr;
        m_deleteButtonProxy->hide();
    m_marksProxy->hide();
    }

    for (GraphicsItemBase *item : qAsConst(m_items)) {
        if (!item->isIpc && graphicsItem(item) != hit)
            item->setFocused(false);
    }
    // A press away from the item taken last lets go of it; taking another
    // item takes it instead (focusSlot).
    if (m_selectedItem && planItemFor(hit) != m_selectedItem)
        m_selectedItem = m_currentIpcItem;

    // A control floating over the plan takes its clicks whatever tool is in
    // use: no point, icon or calibration line goes under it, and a shape
    // being drawn waits for the next click on the plan.
    if (hit && isFloatingControl(hit) && hit->isVisible()) {
        m_controlPress = true;
        QGraphicsView::mousePressEvent(event);
        return;
    }

    toolForOperation()->press(event, p, hit);
}

void ThermalGraphicsView::mouseMoveEvent(QMouseEvent *event)
{
    const QPointF p = mapToScene(event->pos());
    // While a level's uncovered ground is shown, the mouse probes it.
    if (m_uncoveredLevel >= 0 && event->buttons() == Qt::NoButton && m_mouseState == StateIdle) {
        const QString text = probeText(p);
        if (!text.isEmpty())
            QToolTip::showText(event->globalPos(), text, viewport());
    }
    if (m_controlPress && (event->buttons() & Qt::LeftButton)) {
        QGraphicsView::mouseMoveEvent(event);
        return;
    }
    toolForState()->move(event, p);
    if (m_obstacleDrag->following())
        m_obstacleDrag->moved();
    if (m_drag.item && (event->buttons() & Qt::LeftButton))
        followDrag();
    if (event->buttons() == Qt::NoButton)
        showDensityUnderMouse(p, event->globalPos());
}

QString ThermalGraphicsView::densityTextAt(const QPointF &scenePoint) const
{
    struct Seen
    {
        double density;
        QString label;
    };
    QVector<Seen> seen;
    const QString format = LanguageTable::text(InterfaceTexts::CameraLabel);
    for (PlanId id : m_model->cameraIds()) {
        auto *camera = static_cast<ipcGraphicsItem *>(m_itemById.value(id));
        if (!camera || !camera->isIpc || !camera->isVisibleLight() || !camera->isVisible())
            continue;
        const double density = camera->pixelsPerMetreAt(scenePoint);
        if (density > 0)
            seen.append({density, camera->info()->labelText(format)});
    }
    // The camera that sees the point best first; a few at most.
    std::sort(seen.begin(), seen.end(), [](const Seen &a, const Seen &b) { return a.density > b.density; });
    QStringList lines;
    for (int i = 0; i < seen.size() && i < 4; ++i) {
        lines << LanguageTable::text(VisiblePlanTexts::DensityUnderMouse)
                     .arg(seen.at(i).label, PlanUnits::pixelsPerMetre(seen.at(i).density));
    }
    return lines.join(QLatin1Char('\n'));
}

void ThermalGraphicsView::showDensityUnderMouse(const QPointF &scenePoint, const QPoint &globalPos)
{
    const QString text = densityTextAt(scenePoint);
    if (text == m_densityText && (text.isEmpty() || QToolTip::isVisible()))
        return;
    m_densityText = text;
    if (text.isEmpty())
        QToolTip::hideText();
    else
        QToolTip::showText(globalPos + QPoint(16, 16), text, viewport());
}

void ThermalGraphicsView::mouseReleaseEvent(QMouseEvent *event)
{
    const QPointF p = mapToScene(event->pos());
    const QPointF guidePoint = m_drawingGuide->mapFromScene(p);
    if (m_controlPress) {
        m_controlPress = false;
        QGraphicsView::mouseReleaseEvent(event);
        return;
    }
    if (m_skipRelease) {
        m_skipRelease = false;
        event->accept();
        return;
    }
    toolForState()->release(event, p);
    syncToolBar();
}

PlanTool *ThermalGraphicsView::toolForOperation() const
{
    switch (m_operation) {
    case OpCameraMarker:
    case OpCar:
    case OpPerson:
        return m_iconTool.get();
    case OpLine:
        return m_lineTool.get();
    case OpPolygon:
        return m_polygonTool.get();
    case OpPolyline:
        return m_polylineTool.get();
    case OpScale:
        return m_calibrateTool.get();
    default:
        return m_selectTool.get();
    }
}

PlanTool *ThermalGraphicsView::toolForState() const
{
    switch (m_mouseState) {
    case StateIconPressed:
        return m_iconTool.get();
    case StateScalePressed:
    case StateScaleDragging:
        return m_calibrateTool.get();
    case StateShapeArmed:
    case StatePolygonPressed:
    case StatePolygonDrawing:
        return toolForOperation();
    case StateLinePressed:
    case StateLineDrawing:
        return m_lineTool.get();
    default:
        return m_selectTool.get();
    }
}

bool ThermalGraphicsView::guideFollows(QMouseEvent *event, const QPointF &p)
{
    // Over a control the rubber band stays on the plan where the mouse
    // left it, and the control shows its hover look.
    QGraphicsItem *over = topItemAt(p);
    if (over && isFloatingControl(over) && over->isVisible())
        return false;
    m_drawingGuide->moveTo(m_drawingGuide->mapFromScene(p));
    event->accept();
    return true;
}

void ThermalGraphicsView::sceneMousePress(QMouseEvent *event)
{
    QGraphicsView::mousePressEvent(event);
}

void ThermalGraphicsView::sceneMouseMove(QMouseEvent *event)
{
    QGraphicsView::mouseMoveEvent(event);
}

void ThermalGraphicsView::sceneMouseRelease(QMouseEvent *event)
{
    QGraphicsView::mouseReleaseEvent(event);
}

// --- plan document -----------------------------------------------------------------

void ThermalGraphicsView::clearPlan()
{
    cancelTool();
    m_mouseState = StateIdle;
    m_scaleInputProxy->hide();
    m_deleteButtonProxy->hide();
    m_marksProxy->hide();
    m_toolBarProxy->setEnabled(true);
    m_scaleLine->setVisible(false);
    m_drawingGuide->reset();
    m_drawingGuide->setVisible(false);

    // The scene follows (modelReset).
    m_model->clear();
    m_backgroundItem->setPos(0, 0);
    m_scene->setGridVisible(true);
    m_scene->setSceneRect(-1000, -1000, 2000, 2000);
    setZoomAndCentre(InitialZoom, QPointF(0, 0));
}

void ThermalGraphicsView::setBackgroundPicture(const SitePicture &picture, const QPointF &pos)
{
    if (picture.image.isNull())
        return;
    m_model->setPicture(picture, pos);
}

void ThermalGraphicsView::setBackgroundPictureLater(const SitePicture &picture, const QPointF &pos)
{
    if (picture.data.isEmpty() || picture.shownSize.isEmpty())
        return;
    SitePicture later = picture;
    later.image = QImage();
    m_model->setPicture(later, pos);
}

bool ThermalGraphicsView::sitePictureDecoding() const
{
    return m_pictureDecoder->busy();
}

void ThermalGraphicsView::finishSitePicture()
{
    if (!m_pictureDecoder->busy())
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_pictureDecoder->finish();
    QApplication::restoreOverrideCursor();
}

void ThermalGraphicsView::sitePictureDecoded(const SitePicture::Decoded &decoded)
{
    // The plan that asked for the picture is still the one shown: opening
    // or starting another stops the decoding and drops its result.
    const bool damaged = decoded.damaged || decoded.image.isNull();
    if (!decoded.image.isNull()) {
        // The same picture, drawn now: no change of the plan.
        const QPixmap shown = QPixmap::fromImage(decoded.image);
        m_model->setPictureImage(shown.toImage(), decoded.dotsPerMetre);
        m_shownPictures.prepend({m_model->picture().image.cacheKey(), shown});
        showModelPicture();
    }
    if (damaged)
        emit sitePictureDamaged(decoded.messageEntry, decoded.detail, !decoded.image.isNull());
}

ipcGraphicsItem *ThermalGraphicsView::placeIpcItem(QSharedPointer<ipcInfo> info, const QPointF &pos)
{
    if (!info)
        return nullptr;
    PlanCamera camera;
    camera.info = *info;
    camera.position = pos;
    // Placed, not added by the user: neither listed nor made current here.
    m_model->blockSignals(true);
    const PlanId id = m_model->addCamera(camera, -1, info);
    m_model->blockSignals(false);
    GraphicsItemBase *item = makeItem(id);
    if (!item)
        return nullptr;
    m_itemById.insert(id, item);
    insertPlanItem(item, m_model->indexOf(id), true);
    return static_cast<ipcGraphicsItem *>(item);
}

lineGraphicsItem *ThermalGraphicsView::addLine(const QLineF &sceneLine, const QColor &color, qreal width)
{
    return dynamic_cast<lineGraphicsItem *>(itemFor(m_model->addShape(PlanShape::makeLine(sceneLine, color, width))));
}

polygonGraphicsItem *ThermalGraphicsView::addPolygon(const QPolygonF &scenePoints)
{
    if (scenePoints.isEmpty())
        return nullptr;
    return dynamic_cast<polygonGraphicsItem *>(itemFor(m_model->addShape(PlanShape::makePolygon(scenePoints))));
}

polylineGraphicsItem *ThermalGraphicsView::addPolyline(const QPolygonF &scenePoints)
{
    if (scenePoints.size() < 2)
        return nullptr;
    return dynamic_cast<polylineGraphicsItem *>(itemFor(m_model->addShape(PlanShape::makePolyline(scenePoints))));
}

customPixmapItem *ThermalGraphicsView::addIcon(int kind, const QString &text, const QPointF &pos)
{
    PlanIcon icon;
    icon.kind = kind;
    icon.text = text;
    icon.position = pos;
    return dynamic_cast<customPixmapItem *>(itemFor(m_model->addIcon(icon)));
}

QPointF ThermalGraphicsView::viewCentre() const
{
    return mapToScene(viewport()->rect().center());
}

void ThermalGraphicsView::setZoomAndCentre(qreal zoom, const QPointF &centre)
{
    if (!(zoom > 0.0) || !std::isfinite(zoom))
        zoom = InitialZoom;
    m_zoom = zoom;
    setTransform(QTransform::fromScale(zoom, zoom));
    centerOn(centre);
    placeOverlays();
    applyZoomToItems();
}
