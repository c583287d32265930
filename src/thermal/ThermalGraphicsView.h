// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef THERMALGRAPHICSVIEW_H
#define THERMALGRAPHICSVIEW_H

#include "DrawingRenderer.h"
#include "IWidgetBase.h"
#include "PlanModel.h"
#include "PlanPrinter.h"
#include "SitePicture.h"
#include "planCanvas.h"

#include <QGraphicsView>
#include <QHash>
#include <QList>
#include <QPoint>
#include <QLineF>
#include <QPointF>
#include <QPointer>
#include <QPolygonF>
#include <QRectF>
#include <QSharedPointer>
#include <QSize>
#include <QColor>
#include <QString>
#include <QTimer>
#include <QVector>

#include <atomic>
#include <functional>
#include <memory>

class GraphicsItemBase;
class KXClientIconPushBtn;
class CalibrateTool;
class PlanViewPicture;
class IconTool;
class LineTool;
class PlanTool;
class PolygonTool;
class PolylineTool;
class QGraphicsItem;
class SelectTool;
class QGraphicsPixmapItem;
class QGraphicsProxyWidget;
class QUndoStack;
class SitePictureDecoder;
class ThermalGraphicsScene;
class colorSettingWidget;
class planDisplayList;
class planPictureJob;
class QKeyEvent;
class customPixmapItem;
class ipcGraphicsItem;
class lineGraphicsItem;
class polygonGraphicsItem;
class polylineGraphicsItem;
class polygonAssistedDrawingItem;
class scaleBarItem;
class scaleSettingWidget;
class toolWidget;
struct ipcInfo;

// The site plan editor of the thermal page. The user loads a picture of
// the site, calibrates its scale on a line of known length, places thermal
// cameras and marker icons, draws measured lines and polygons, pans, zooms,
// selects and deletes. The tool bar, the colour panel, the scale input and
// the delete button float inside the scene and keep their size and place on
// screen at every zoom and pan.
//
// What is on the plan lives in its PlanModel (planModel()); the scene
// mirrors it: an item is made, changed and taken off the scene when the
// model tells so. What the user does with the mouse and the keys becomes
// an undoable command on the model, which the view then shows. The view
// itself keeps the viewport, the zoom, the tools and the selection.
class CoverageTracker;
class ObstacleDragFollower;
class PlanEditRecorder;
class QGraphicsPathItem;
class ShapeMarksPanel;
class PerimeterOverlay;
class ThermalGraphicsView : public QGraphicsView, public IWidgetBase
{
    Q_OBJECT
    Q_INTERFACES(IWidgetBase)

public:
    // The tool chosen in the tool bar; the tool bar sends these numbers.
    enum Operation {
        OpNone = 1,         // select, move and pan
        OpLoadPicture = 2,
        OpCameraMarker = 3,
        OpCar = 4,
        OpPerson = 5,
        OpLine = 6,
        OpPolygon = 7,
        OpScale = 8,
        // 9 is the tool bar's Fit plan, no tool.
        OpPolyline = 10,
    };

    enum MouseState {
        StateIdle = 1,
        StatePanning = 2,
        StateIconPressed = 3,      // the icon is placed on release
        StateScalePressed = 4,     // calibration: first press received
        StateScaleDragging = 5,    // calibration: the line end follows the mouse
        StateShapeArmed = 6,       // line or polygon tool chosen, no point yet
        StateLinePressed = 7,
        StateLineDrawing = 8,      // first point set, the rubber band follows
        // A polygon or a polyline (by the operation):
        StatePolygonPressed = 9,
        StatePolygonDrawing = 10,  // collecting points
    };

    // The zoom moves in steps of this factor from InitialZoom.
    static constexpr qreal ZoomStep = 1.25;
    static constexpr qreal InitialZoom = 0.512;
    // Zooming in stops at the first step at or above this.
    static constexpr qreal MaxZoom = 3.0;
    // A plan of more items than this is looked through item by item while
    // it is zoomed, and then gets an index of this depth (see
    // applyZoomToItems()).
    static constexpr int IndexedItemsAtMost = 5000;
    static constexpr int LargePlanIndexDepth = 8;
    // Zooming out stops at the first step at or below these: far out over a
    // site picture, barely past the start on the empty grid.
    static constexpr qreal MinZoomWithPicture = 0.078125;
    static constexpr qreal MinZoomWithoutPicture = 0.5;

    // The plan picture of the report (PlanPrinter).
    static constexpr qreal PrintWidthMm = PlanPrinter::PrintWidthMm;
    static constexpr qreal PrintHeightMm = PlanPrinter::PrintHeightMm;
    static constexpr qreal PrintTextMm = PlanPrinter::PrintTextMm;
    static constexpr int SmallestTextPixels = PlanPrinter::SmallestTextPixels;
    static constexpr qreal PrintPixelsPerMm = PlanPrinter::PrintPixelsPerMm;

    explicit ThermalGraphicsView(QWidget *parent = nullptr);
    ~ThermalGraphicsView() override;

    // False when the plan holds as many cameras as it may (and says so).
    bool addIpcItem(QSharedPointer<ipcInfo> info);
    // The same for a camera of the given kind (a visible-light one with
    // its settings).
    bool addIpcItem(QSharedPointer<ipcInfo> info, PlanCamera::Kind kind, const VisibleCameraSettings &visible);
    void setCurrentIpc(QSharedPointer<ipcInfo> info);
    void removeIpc(QSharedPointer<ipcInfo> info);
    // Redraws the current camera after its record was edited.
    void updateCurrentIpcItem();
    // Redraws the camera that holds this record.
    void updateIpcItem(QSharedPointer<ipcInfo> info);
    // The plan for the report: the site picture's area when one is shown,
    // else the part of the plan the view shows. Only the plan is drawn: no
    // floating control, rotation handle, focus look or drawing in progress.
    // Icons and texts are sized for the printed sheet, not for the zoom on
    // screen, so they print at PrintTextMm whatever the picture's size.
    // With withScaleBar the plan's scale bar is drawn into the picture's
    // bottom-left corner, sized for print; leave it out where the page
    // the picture goes on draws a scale bar of its own.
    QPixmap renderPlan(bool withScaleBar = true);
    // The zoom the plan items are drawn at in the picture renderPlan makes
    // of the scene rectangle area, and the picture's pixels per scene unit.
    static qreal printZoom(const QSizeF &area);
    static qreal printPixelsPerUnit(const QSizeF &area, bool sitePicture);
    // The folder the picture dialog opens in: that of the picture chosen
    // last while it still exists, else the user's pictures folder, else home.
    static QString pictureDialogFolder(const QString &lastPicture);
    // The area the plan's positions are measured from: the site picture,
    // or the part of the plan the view shows when there is none.
    QRectF planArea() const;
    // The scene area the last renderPlan drew: planArea and every plan
    // item that reaches beyond it, with a margin (a camera by its icon and
    // name, not its coverage). Null before any, or when it drew nothing.
    QRectF printedArea() const;
    // The scene rectangles of the texts the last renderPlan drew, kept
    // apart and inside printedArea by the label pass.
    QVector<QRectF> printedLabels() const;
    static constexpr qreal PrintMarginMm = PlanPrinter::PrintMarginMm;
    // Where the camera of info stands on planArea, in plan pixels from its
    // top-left corner; false when the camera is not on the plan.
    bool cameraPlanPosition(const QSharedPointer<ipcInfo> &info, QPointF *position) const;
    void retranslateUi();

    // Where the plan's scale comes from; the newest calibration is in force.
    using ScaleSource = PlanScale::Source;
    static constexpr ScaleSource ScaleUnset = PlanScale::ScaleUnset;
    static constexpr ScaleSource ScaleFromLine = PlanScale::ScaleFromLine;
    static constexpr ScaleSource ScaleFromDrawing = PlanScale::ScaleFromDrawing;

    // What the plan holds. The view's own, for as long as the view lives.
    PlanModel *planModel() const { return m_model; }
    PerimeterOverlay *perimeterOverlay() const { return m_perimeterOverlay; }
    // Brings a point of the plan (scene units) to the middle of the view at
    // the zoom in use; a point beyond what the view scrolls to widens it.
    void showPoint(const QPointF &point);
    // The item on the scene that draws the plan thing of id; null when none.
    GraphicsItemBase *itemFor(PlanId id) const { return m_itemById.value(id); }
    // The ground pixel density each visible-light camera gives at a scene
    // point, best first, one "No.1:Gate: 84.2 PPM" line each; empty where
    // none sees it. Shown under the mouse.
    QString densityTextAt(const QPointF &scenePoint) const;
    // The zoom of the view: screen pixels per scene unit.
    qreal zoom() const { return m_zoom; }
    // The screen factor the plan's own marks are drawn at.
    qreal markScale() const { return m_markScale; }

    // A PDF file larger than this is not read (a site plan is a few MB).
    static constexpr qint64 MaxPictureFileBytes = 256LL * 1024 * 1024;

    // Shows the picture or drawing at path as the site plan: a raster
    // picture, a PDF (the user picks the page when there are several) or
    // an SVG. A file that cannot be used leaves the plan as it was and
    // tells the user; a very large picture is reduced. Returns whether a
    // picture was loaded.
    bool loadBackground(const QString &path);
    // Shows a site picture read back from a saved plan (its image already
    // decoded, see SitePicture::decode), centred like a newly loaded one.
    bool showSitePicture(const SitePicture &picture);
    // The site picture shown, with the bytes and what it takes to draw it
    // again; empty data when there is none.
    const SitePicture &sitePicture() const { return m_model->picture(); }

    // Where the scale in force comes from, and the drawing's 1:N for one
    // set from the drawing scale (0 otherwise).
    ScaleSource scaleSource() const { return m_model->scale().source; }
    double drawingDenominator() const { return m_model->scale().drawingDenominator; }
    scaleBarItem *scaleBar() const { return m_scaleBar; }

    void SetScale(double scale) override;

    // Changes of the plan that are no undoable step of their own (a plan
    // being built, a test setting the scene up): they go to the model,
    // which the scene follows.
    //
    // The site picture with its top-left corner at topLeft (scene); a null
    // picture leaves the empty grid. source: the file it was drawn from.
    void setSitePicture(const QPixmap &picture, const QPointF &topLeft,
                        const SitePicture &source = SitePicture());
    // The plan scale and where it comes from; every item and the scale bar
    // are redrawn with it.
    void applyPlanScale(double mpp, bool notSet, ScaleSource source = ScaleFromLine,
                        double drawingDenominator = 0.0);
    // Redraws the camera holding info after its record changed. With
    // select it also becomes current, so that the panels show the change.
    void refreshIpc(const QSharedPointer<ipcInfo> &info, bool select);
    ipcGraphicsItem *ipcItemFor(const QSharedPointer<ipcInfo> &info) const;

    // What the Delete key removes: the item the delete button is offered
    // for, else the item the user took hold of last, else the current
    // camera. Null when there is none.
    GraphicsItemBase *selectedPlanItem() const;
    // Leaves a chosen tool, a half-drawn line or polygon and an open
    // calibration, and puts the view back to idle.
    void abandonTool();
    // Undo while a shape is being drawn: the last point placed goes, and
    // with none left the drawing is abandoned as with Esc. False when no
    // shape is being drawn, so the undo is the plan's.
    bool undoDrawingStep();
    // A line, polygon or calibration line has been started.
    bool shapeInProgress() const;
    // The user is in the middle of something on the plan: dragging an item,
    // panning, drawing or calibrating. The plan is not in a state to keep
    // (a recovery copy waits until this is over).
    bool editInProgress() const { return !m_drag.item.isNull() || m_mouseState != StateIdle; }

    // Every edit of the plan is pushed here as an undoable command. The
    // view starts with a stack of its own; the main window hands in its
    // stack (the document's). A null stack brings back the view's own.
    QUndoStack *undoStack() const { return m_undoStack; }
    void setUndoStack(QUndoStack *stack);
    // What the user does by dragging and drawing (the signals below) is
    // recorded on that stack by the view's own recorder, until whoever
    // holds the plan's document records it instead and says so here.
    void setRecordsOwnEdits(bool own);

    // The plan as a document: emptying it, and rebuilding it item by item
    // from a saved plan.
    // Removes the picture and every plan item, ends any tool in use and
    // goes back to the empty grid at the initial zoom. Emits no signal per
    // item; the current camera becomes none.
    void clearPlan();
    // Shows a decoded site picture (picture.image) with its top-left corner
    // at pos (scene), keeping the bytes it came from.
    void setBackgroundPicture(const SitePicture &picture, const QPointF &pos);
    // Puts a site picture that is not decoded yet under the plan: a plain
    // sheet of its size (picture.shownSize) stands in for it, and it is
    // drawn on a worker thread and put in place when ready, as part of the
    // plan that was opened (no undo step, no change to save). Until then
    // the plan is usable and a save keeps the picture's bytes. Damage only
    // the decoding finds is reported with sitePictureDamaged; the bytes are
    // kept either way.
    void setBackgroundPictureLater(const SitePicture &picture, const QPointF &pos);
    bool sitePictureDecoding() const;
    // Waits for a picture still being decoded and puts it in place; what
    // needs the picture's pixels (the report, a new picture replacing it)
    // calls this first.
    void finishSitePicture();
    // Puts a camera with the settings of info on the plan at pos without
    // making it current; the camera's record is a copy of info.
    ipcGraphicsItem *placeIpcItem(QSharedPointer<ipcInfo> info, const QPointF &pos);
    lineGraphicsItem *addLine(const QLineF &sceneLine, const QColor &color, qreal width);
    polygonGraphicsItem *addPolygon(const QPolygonF &scenePoints);
    polylineGraphicsItem *addPolyline(const QPolygonF &scenePoints);
    customPixmapItem *addIcon(int kind, const QString &text, const QPointF &pos);
    // The room kept between two plan labels, in screen pixels.
    static constexpr qreal LabelGap = 3.0;
    // How long the view waits after a change before the label pass runs.
    static constexpr int LabelPassDelayMs = 40;
    // Keeps the plan's labels apart and inside the area shown, clear of the
    // scale bar and the controls over the plan (PlanLabelLayout). It runs
    // by itself once the plan or the view has changed; this runs it now.
    void arrangeLabels();
    // Whether the pass runs by itself after a change (it does unless told
    // otherwise); off, labels stay where their items put them until
    // arrangeLabels() is called.
    void setLabelPassAutomatic(bool automatic);
    // A large plan zoomed is looked through item by item until the user
    // pauses for this long; this gives it its index back now.
    static constexpr int IndexPauseMs = 300;
    void restoreSceneIndex();
    // The same pass over bounds, keeping clear of marks (the printed plan).
    // shown, when given, gets the scene rectangles of the texts left in.
    void arrangeLabelsIn(const QRectF &bounds, const QVector<QRectF> &marks, qreal gap,
                         QVector<QRectF> *shown = nullptr);
    // Shows the whole plan (the site picture, every item on it) in the view.
    void fitPlan();
    // Zooms by factor keeping the scene point under viewport pixel at where
    // it is.
    void zoomAt(qreal factor, const QPoint &at);
    // Makes the camera of info current and centres the view on it.
    void showIpc(QSharedPointer<ipcInfo> info);
    // The room fitPlan leaves round the plan, in design pixels, and the
    // span it shows of an empty plan, in scene units.
    static constexpr qreal FitMargin = 20.0;
    // How far apart, in design pixels, a new camera is put from the others.
    static constexpr qreal NewCameraClearance = 90.0;
    static constexpr qreal InitialFitSpan = 1000.0;
    // The zoom and the scene point at the middle of the view.
    QPointF viewCentre() const;
    void setZoomAndCentre(qreal zoom, const QPointF &centre);

    int operation() const { return m_operation; }
    int mouseState() const { return m_mouseState; }
    QString markerName() const { return m_markerName; }
    QPoint panAnchor() const { return m_panAnchor; }
    QRectF panViewRect() const { return m_panViewRect; }
    ipcGraphicsItem *currentIpcItem() const { return m_currentIpcItem; }
    GraphicsItemBase *focusedItem() const { return m_focusedItem; }
    ThermalGraphicsScene *planScene() const { return m_scene; }
    QGraphicsPixmapItem *backgroundItem() const { return m_backgroundItem; }
    lineGraphicsItem *scaleLine() const { return m_scaleLine; }
    polygonAssistedDrawingItem *drawingGuide() const { return m_drawingGuide; }
    toolWidget *toolBar() const { return m_toolBar; }
    QGraphicsProxyWidget *toolBarProxy() const { return m_toolBarProxy; }
    colorSettingWidget *colorPanel() const { return m_colorPanel; }
    QGraphicsProxyWidget *colorPanelProxy() const { return m_colorPanelProxy; }
    scaleSettingWidget *scaleInput() const { return m_scaleInput; }
    QGraphicsProxyWidget *scaleInputProxy() const { return m_scaleInputProxy; }
    KXClientIconPushBtn *deleteButton() const { return m_deleteButton; }
    QGraphicsProxyWidget *deleteButtonProxy() const { return m_deleteButtonProxy; }
    QGraphicsProxyWidget *marksPanelProxy() const { return m_marksProxy; }
    // The uncovered ground of the areas to cover at the level chosen in
    // the tool bar (hidden while none is), and what the probe under the
    // mouse says at a scene point.
    QGraphicsPathItem *uncoveredItem() const { return m_uncoveredItem; }
    void setUncoveredLevel(int level);
    int uncoveredLevel() const { return m_uncoveredLevel; }
    // Brings the coverage figures and the hatching up to date at once.
    void updateCoverage();
    QString probeText(const QPointF &scenePoint);
    ShapeMarksPanel *marksPanel() const { return m_marksPanel; }
    ObstacleDragFollower *obstacleDrag() const { return m_obstacleDrag; }
    const QList<GraphicsItemBase *> &items() const { return m_items; }

    // The view repaints the plan from a picture of it kept at screen
    // resolution (see paintEvent), and draws the plan's picture for the
    // report in parallel. Switched off, nothing is kept: each repaint draws
    // the part of the plan in view anew, in parallel, and the plan's
    // picture for the report is drawn by the scene on the GUI thread, as a
    // plain graphics view does.
    void setPictureCacheEnabled(bool enabled);
    bool pictureCacheEnabled() const;
    // Draws whatever the cached picture still lacks around the view now,
    // rather than when the user pauses.
    void finishPicture();
    // Whether the kept picture still lacks something it is going to draw,
    // in the background or once the user pauses.
    bool pictureInProgress() const;
    // Pixels the view keeps drawn beyond each edge, ready for a pan.
    static constexpr int PictureMargin = 128;

signals:
    void selectedIpcSig(QSharedPointer<ipcInfo> info);
    void deleteIpcSig(QSharedPointer<ipcInfo> info);
    // A camera came (back) onto the plan; row is its place among the
    // cameras, in plan order.
    void ipcInsertedSig(QSharedPointer<ipcInfo> info, int row);
    // A camera's record was changed through the undo stack.
    void ipcEditedSig(QSharedPointer<ipcInfo> info);
    // The plan was replaced whole (cleared, or read from a file) and the
    // scene built again from it.
    void planReset();
    // A site picture decoded after its plan was shown turned out damaged:
    // partShown when the part that could be read is shown, else the sheet
    // stays in its place. messageEntry and detail say what the decoder found.
    void sitePictureDamaged(int messageEntry, const QString &detail, bool partShown);
    // What the user did with the mouse, for the plan's undo stack
    // (PlanEditRecorder): a camera or icon dragged to a new place, a
    // camera turned by its handle, a line or polygon dragged whole or by
    // a point (its points before and after), a line or polygon drawn.
    void itemMoved(PlanId id, const QPointF &from, const QPointF &to);
    void cameraTurned(PlanId id, qreal fromAngle, qreal fromFlip, qreal toAngle, qreal toFlip);
    void shapeReshaped(PlanId id, const QPolygonF &from, const QPolygonF &to);
    void shapeFinished(const PlanShape &shape);

public slots:
    void operationSlot(int type);
    void scaleChangeSlot(qreal scale);
    // The drawing's printed scale 1:N was entered.
    void drawingScaleSlot(qreal denominator);
    void deleteItem();
    void ipcInfoChanged();
    void focusSlot();

protected:
    // The picture the user picks; empty when the dialog is cancelled.
    virtual QString choosePicturePath();
    // The name of the next camera marker; empty when cancelled.
    virtual QString chooseMarkerName();
    // The page of a PDF with several pages to show, from 0; -1 when the
    // user cancels.
    virtual int choosePage(const DrawingRenderer &drawing);
    // Draws the chosen page, with a progress window and a way to stop when
    // it takes long.
    virtual DrawingRenderer::Picture renderPage(const DrawingRenderer &drawing, int page);
    // Runs work on a thread of its own while the window stays drawn; one
    // that takes long shows the progress window with text, whose button
    // asks work to stop (the flag it is given). False when it was stopped.
    bool runInBackground(const QString &text, const std::function<void(const std::atomic<bool> *)> &work);

    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    // The tools work on the view's state of the mouse and its helpers.
    friend class PlanTool;
    friend class SelectTool;
    friend class IconTool;
    friend class LineTool;
    friend class PolygonTool;
    friend class PolylineTool;
    friend class CalibrateTool;
    friend class PlanPrinter;

    // The tool a press goes to: the one chosen. Moves and releases go to
    // the tool whose press or drawing is under way.
    PlanTool *toolForOperation() const;
    PlanTool *toolForState() const;
    // The rubber band of a line or polygon follows the mouse (and the event
    // is taken) unless the mouse is over a floating control.
    bool guideFollows(QMouseEvent *event, const QPointF &p);
    // The plain graphics view's handling: the scene's items get the event.
    void sceneMousePress(QMouseEvent *event);
    void sceneMouseMove(QMouseEvent *event);
    void sceneMouseRelease(QMouseEvent *event);
    // Both coordinates equal, with the tolerance of qFuzzyCompare and an
    // absolute one for values at zero, where a relative comparison never holds.
    static bool samePoint(const QPointF &a, const QPointF &b);

    // The scene following the model.
    void connectModel();
    void modelItemAdded(PlanId id, int index);
    void modelItemRemoved(PlanId id, int index);
    void modelCameraChanged(PlanId id);
    void modelShapeChanged(PlanId id);
    // Hands the plan's obstacles to the scene, so the bands are clipped.
    void refreshObstacles();
    void modelIconChanged(PlanId id);
    void modelScaleChanged();
    void modelPictureChanged();
    void modelItemShown(PlanId id);
    void modelReset();
    // A new item for the plan thing of id, as the model has it now.
    GraphicsItemBase *makeItem(PlanId id);
    // A camera drawn as what it is: a visible-light one by its footprint.
    void showKind(ipcGraphicsItem *camera, PlanId id) const;
    void showDensityUnderMouse(const QPointF &scenePoint, const QPoint &globalPos);
    // Sizes an item for this view: the plan's scale, the marks, the zoom.
    void prepareItem(GraphicsItemBase *item) const;
    // Puts an item made for the model onto the scene at position index of
    // items(). A camera is listed and becomes current unless quietly.
    void insertPlanItem(GraphicsItemBase *item, int index, bool quietly = false);
    // Takes an item off the scene without destroying it, as a delete does
    // (a current camera hands over to the next one). Returns where it
    // stood in items(); -1 when it was not on the plan.
    int takePlanItem(GraphicsItemBase *item);
    void dropAllItems();
    // Shows the model's site picture: drawn, drawn later, or none.
    void showModelPicture();
    QPixmap pixmapFor(const QImage &image);

    void initialise();
    // Restarts the label pass, which runs once the events at hand are done.
    void scheduleLabels();
    // Centres the view on centre, growing the scene to reach there.
    void centreOn(const QPointF &centre);
    // Zooms so that area fills the view, and centres it.
    void fitRect(const QRectF &area);
    void placeOverlays();
    // Shows, sizes and places the scale bar for the current zoom and scale.
    void placeScaleBar();
    // Whether the plan has a scale a bar can show.
    bool scaleBarWanted() const;
    QString scaleCaption() const;
    void showScaleInput(const QPointF &at);
    static void placeProxy(QGraphicsProxyWidget *proxy, const QPointF &scenePoint);
    // Beside the delete button of a right-clicked line or polygon.
    void showMarksPanel(GraphicsItemBase *item, const QPointF &scenePoint);
    // Says when a marked polygon crosses itself or encloses nothing.
    void tellShapeRepairs(PlanId id);
    void applyZoomToItems();
    void applyZoomToItems(qreal zoom, qreal markScale);
    // Multiplies the zoom by factor and centres on centre (scene).
    void zoomBy(qreal factor, const QPointF &centre);
    void sitePictureDecoded(const SitePicture::Decoded &decoded);
    // Zooms out in the wheel's steps until the site picture fits the view.
    void zoomToShowPicture();
    void setCurrentItem(ipcGraphicsItem *item);
    // Deleting is an undoable step; it goes through the stack.
    void pushDelete(GraphicsItemBase *item);
    void pushColourChange(QSharedPointer<ipcInfo> info, QColor ipcInfo::*field, const QColor &colour);
    // A drag of a plan item is one step: noted when the item takes the
    // mouse, pushed when the mouse lets go.
    void beginDrag();
    void endDrag();
    // The perimeters follow the item being dragged, before it is let go.
    void followDrag();
    void cancelTool();
    // The tool bar shows the armed tool held down.
    void syncToolBar();
    // Turns the guide's points into a polygon (a polyline, with that tool)
    // on the plan and ends the tool.
    void finishPolygon(const QPolygonF &guidePoints);
    // A double click while a polygon or polyline is drawn ends it on the
    // point its first click placed; false when too few points are placed
    // for that (three for a polygon, two for a polyline).
    bool finishPolygonByDoubleClick();
    // Enter while a polygon or polyline is drawn: it ends on the points
    // placed; false when there are too few.
    bool finishPolygonByKey();
    // Closes the metres input and drops the calibration line.
    void abandonCalibration();
    // Shows the metres input beside the end of the calibration line, with
    // the keyboard in it.
    void openScaleInput(const QPointF &lineEnd);
    void setCrossCursor();
    void restoreCursor();
    void showFailure(const QString &text, int seconds = 10);
    // The plan refused a step for want of room: the user is told which
    // limit it is and how full the plan is.
    void modelAdditionRefused(PlanLimits::Limit limit);
    void showPictureMessage(bool failure, int entry, const QString &path, const QString &detail);
    bool hasShape() const;
    bool isFloatingControl(const QGraphicsItem *item) const;
    GraphicsItemBase *planItemFor(QGraphicsItem *item) const;
    // The top-level item at a scene point, a camera's bands standing for
    // the camera.
    QGraphicsItem *topItemAt(const QPointF &scenePoint) const;
    QRectF visibleSceneRect() const;

    // The picture the view keeps and repaints from (PlanViewPicture).
    friend class PlanViewPicture;
    std::unique_ptr<PlanViewPicture> m_picture;

    int m_operation = OpNone;
    int m_mouseState = StateIdle;
    QString m_markerName;
    QString m_lastPicturePath;
    QPoint m_panAnchor;
    QRectF m_panViewRect;
    ipcGraphicsItem *m_currentIpcItem = nullptr;
    GraphicsItemBase *m_focusedItem = nullptr;
    ThermalGraphicsScene *m_scene = nullptr;
    QGraphicsPixmapItem *m_backgroundItem = nullptr;
    lineGraphicsItem *m_scaleLine = nullptr;
    polygonAssistedDrawingItem *m_drawingGuide = nullptr;
    toolWidget *m_toolBar = nullptr;
    QGraphicsProxyWidget *m_toolBarProxy = nullptr;
    colorSettingWidget *m_colorPanel = nullptr;
    QGraphicsProxyWidget *m_colorPanelProxy = nullptr;
    scaleSettingWidget *m_scaleInput = nullptr;
    QGraphicsProxyWidget *m_scaleInputProxy = nullptr;
    KXClientIconPushBtn *m_deleteButton = nullptr;
    QGraphicsProxyWidget *m_deleteButtonProxy = nullptr;
    // The marks of the shape last right-clicked, beside its delete button.
    ShapeMarksPanel *m_marksPanel = nullptr;
    PerimeterOverlay *m_perimeterOverlay = nullptr;
    QGraphicsProxyWidget *m_marksProxy = nullptr;
    PlanId m_marksShape = 0;
    QList<GraphicsItemBase *> m_items;
    // The item the user took hold of last (see selectedPlanItem).
    GraphicsItemBase *m_selectedItem = nullptr;
    struct DragStart
    {
        QPointer<GraphicsItemBase> item;
        QPointF pos;
        QLineF line;
        QPolygonF outline;
        qreal angle = 0;
        qreal flip = 0;
    };
    DragStart m_drag;
    // The cameras an obstacle being dragged touches follow it.
    ObstacleDragFollower *m_obstacleDrag = nullptr;
    QUndoStack *m_ownUndoStack = nullptr;
    PlanEditRecorder *m_recorder = nullptr;
    QVector<QMetaObject::Connection> m_recorderLinks;
    QUndoStack *m_undoStack = nullptr;
    // Where the calibration's first press landed (viewport and scene): a
    // drag from there draws the line as well as a click, move and click.
    QPoint m_scalePressViewPos;
    QPointF m_scalePressScenePos;
    scaleBarItem *m_scaleBar = nullptr;
    SitePictureDecoder *m_pictureDecoder = nullptr;
    PlanModel *m_model = nullptr;
    QHash<PlanId, GraphicsItemBase *> m_itemById;
    QString m_densityText;
    // The items of the things taken off the plan last, newest first, kept
    // (off the scene, holding no record) so that an undo or redo that
    // brings a thing back finds its item made.
    static constexpr int ParkedItems = 32;
    QList<QPair<PlanId, GraphicsItemBase *>> m_parked;
    GraphicsItemBase *takeParked(PlanId id);
    void park(PlanId id, GraphicsItemBase *item);
    // The pictures shown lately, by their image's cache key: an undo of a
    // new picture shows the one before again without converting it.
    QList<QPair<qint64, QPixmap>> m_shownPictures;
    qreal m_zoom = 1.0;
    qreal m_markScale = 1.0;



    // The press went to a floating control: the moves and the release up
    // to the next press are the control's too, whatever tool is in use.
    bool m_controlPress = false;
    // A double click's second press is no click of its own on the plan: its
    // release must not place a point, nor end a line a hair long.
    bool m_skipRelease = false;
    // The release just before ended a tool (an icon placed, a line or a
    // polygon finished), so a double click there only repeats that click.
    bool m_toolJustEnded = false;
    QTimer m_labelTimer;
    // Gives a large plan's scene its index back once the zooming pauses
    // (see applyZoomToItems()).
    QTimer m_indexTimer;
    bool m_wheelZooming = false;
    // The scene point at the middle of the view, kept for a resize.
    QPointF m_keptCentre;
    bool m_keepCentre = false;
    bool m_labelPassAutomatic = true;
    // The scene point a run of wheel notches keeps under the mouse.
    struct ZoomAnchor
    {
        bool valid = false;
        QPoint at;
        QPointF scenePoint;
        QPointF centre;
    };
    ZoomAnchor m_zoomAnchor;
    // The tool a press on the tool bar has just cancelled; the click that
    // press belongs to then disarms it instead of arming it again.
    int m_disarmedByPress = 1;

    // Whether the cross cursor override is ours to take back.
    bool m_crossCursor = false;
    // Screen factor of the floating controls.
    double m_uiScale = 1.0;

    std::unique_ptr<SelectTool> m_selectTool;
    std::unique_ptr<IconTool> m_iconTool;
    std::unique_ptr<LineTool> m_lineTool;
    std::unique_ptr<PolygonTool> m_polygonTool;
    std::unique_ptr<PolylineTool> m_polylineTool;
    std::unique_ptr<CalibrateTool> m_calibrateTool;
    std::unique_ptr<PlanPrinter> m_printer;

    // The plan's coverage, kept current while a level's uncovered ground
    // is shown, and that ground hatched.
    std::unique_ptr<CoverageTracker> m_coverage;
    QGraphicsPathItem *m_uncoveredItem = nullptr;
    int m_uncoveredLevel = -1;
    QTimer m_coverageTimer;
    void scheduleCoverage();
};

#endif // THERMALGRAPHICSVIEW_H
