// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef PLANVIEWPICTURE_H
#define PLANVIEWPICTURE_H

#include "PlanDisplayCache.h"
#include "planCanvas.h"

#include <QImage>
#include <QList>
#include <QObject>
#include <QPainter>
#include <QPointer>
#include <QRect>
#include <QRectF>
#include <QRegion>
#include <QTimer>
#include <QTransform>
#include <QVector>

#include <functional>
#include <memory>

class GraphicsItemBase;
class QGraphicsItem;
class ThermalGraphicsView;
class planDisplayList;
class planPictureJob;

// The picture of the site plan a view keeps and repaints from, and its
// drawing in the background.
//
// A busy plan (hundreds of cameras with translucent, antialiased bands)
// takes several frames to draw, so the view keeps what it drew in a picture
// at screen resolution (planCanvas) and repaints from it: a repaint puts the
// picture back, a pan moves it. Only what changed is drawn again: the scene
// reports each change as a rectangle, and those parts of the picture are
// redrawn before it is shown. A new zoom makes a new picture; until it is
// drawn, the picture at the old zoom stands in, scaled, and the sharp one
// follows when the user pauses. The floating controls are not in the
// picture: they are drawn over it on every repaint, as is an item being
// dragged. Switched off, nothing is kept and each repaint draws the plan
// in view anew, in parallel.
class PlanViewPicture : public QObject
{
    Q_OBJECT

public:
    explicit PlanViewPicture(ThermalGraphicsView *view);
    ~PlanViewPicture() override;

    // Paints the view's viewport; false when the view must paint as a plain
    // graphics view does (no usable transform or size).
    bool paint();

    void setPictureCacheEnabled(bool enabled);
    bool pictureCacheEnabled() const { return m_cacheEnabled; }
    // Draws whatever the picture still lacks around the view now.
    void finishPicture();
    bool pictureInProgress() const;

    // The changes the scene reports next are a zoom's and are not kept.
    void ignoreZoomChanges();
    void dropPicture();
    // Where the floating controls are now (scene): their changes are not
    // the plan's.
    void noteControlPlaces();
    // The scene grows ahead of a pan; its report of a change everywhere
    // that follows is no change of the plan.
    void sceneGrew();

    // Draws the plan over rect of image: the sheet and the site picture,
    // then the coverage bands in parallel, then everything above them.
    void renderLayers(QImage &image, const QTransform &sceneToImage, const QRect &rect,
                      bool withControls, bool withForeground, QPainter::RenderHints hints);

    // The scene's report of what changed.
    void planChanged(const QList<QRectF> &rects);
    // Bands of these cameras changed where rects lie (scene), whatever
    // else is being dragged.
    void bandsChanged(const QVector<PlanId> &cameras, const QList<QRectF> &rects);
    // Every plan item has been laid out anew (a zoom, a screen factor, the
    // plan printed): nothing they drew before is kept.
    void itemsRelaidOut();
    const PlanDisplayCache &displayCache() const { return m_display; }

private:
    // What floats over the plan at a fixed place on screen: the controls
    // and the scale bar. Not in the kept picture; drawn over it.
    QVector<QGraphicsItem *> overlays() const;
    bool isControlPlace(const QRectF &sceneRect) const;
    // Brings the picture to the view's transform and the plan's changes;
    // false when the view cannot be drawn from a picture.
    bool preparePicture(QRect *shown, QPoint *shift);
    // Takes in the changes the scene has reported since.
    void applyPendingChanges();
    void renderPicture(const QRegion &planPixels);
    // The first half of renderLayers: the sheet drawn over rect of image,
    // and what the items draw over it copied into list. False when the
    // items must be drawn by the scene itself.
    bool prepareLayers(QImage &image, const QTransform &sceneToImage, const QRect &rect, bool withControls,
                       QPainter::RenderHints hints, planDisplayList *list);
    // Draws the next part the picture lacks in the background, and takes
    // in a part so drawn.
    void startPictureJob();
    void takePictureJob();
    void drawNextPieceSoon();
    // Which top-level items the picture of the plan holds: all of them with
    // the controls, else all but the overlays and a dragged item.
    std::function<bool(QGraphicsItem *)> inPicture(bool withControls) const;
    void paintControls(QPainter *painter);
    // A repaint with no picture kept.
    void paintAnew();
    // The plan item being dragged is kept out of the picture and drawn
    // over it on each repaint, from its first move to the release.
    void followDraggedItem();
    // Whether the item being dragged has moved, turned or changed shape.
    bool dragHasMoved() const;
    QRectF liveBounds() const;
    void paintLiveItem(QPainter *painter);

    // The plan's own items' looks as the plan model last told them, and
    // the scene's report of what changed as far as they are concerned.
    void connectModel();
    void displayChanged(const QList<QRectF> &rects);
    // Keeps what the plan's items draw for the zoom in use, a piece at a
    // time, while nothing else waits.
    void warmDisplay();
    PlanDisplayCache *displayCache(bool withControls);

    ThermalGraphicsView *v;
    PlanDisplayCache m_display;
    // Only a repaint with no picture kept makes what the cache lacks; the
    // picture's pieces take what it has, and the rest waits for warmDisplay.
    bool m_buildDisplay = false;
    QTimer m_warmTimer;
    bool m_cacheEnabled = true;
    planCanvas m_canvas;
    // The picture at the zoom before, standing in where the new one is not
    // drawn yet.
    planCanvas m_previous;
    // The view's place in the canvas's plan pixels at the last repaint.
    QRect m_lastShown;
    QVector<QRectF> m_pendingChanges;
    // Where the overlays have lately been (scene).
    QVector<QRectF> m_controlPlaces;
    bool m_pendingAll = false;
    int m_ignoreChanges = 0;
    // Growths of the scene's area a pan has made whose report of a change
    // everywhere has not come yet.
    int m_sceneGrowths = 0;
    QPointer<GraphicsItemBase> m_liveOwner;
    // Its top-level items: a camera's group and its coverage.
    QVector<QGraphicsItem *> m_liveItems;
    // Where the dragged item is and has been on its way (scene).
    QRectF m_liveBounds;
    QRectF m_liveArea;
    QTimer m_pictureTimer;
    std::unique_ptr<planPictureJob> m_job;
};

#endif // PLANVIEWPICTURE_H
