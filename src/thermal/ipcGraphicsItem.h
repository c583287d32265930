// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef IPCGRAPHICSITEM_H
#define IPCGRAPHICSITEM_H

#include "CoveragePolygon.h"
#include "GraphicsItemBase.h"
#include "VisibilityCamera.h"
#include "VisibilityLevel.h"
#include "VisibleFootprint.h"
#include "planLabelItem.h"

#include <QGraphicsItemGroup>
#include <array>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <QSharedPointer>

class QGraphicsLineItem;
class QGraphicsPixmapItem;
class QGraphicsPathItem;
class QGraphicsPolygonItem;
class QGraphicsSimpleTextItem;
class ThermalGraphicsScene;
class customEllipseItem;
class ipcCoverageItem;
struct ipcInfo;

// A thermal camera on the site plan: its icon at the mounting point, its
// ground coverage drawn to scale as distance bands, distance labels, a name
// label and a rotation handle. The group's origin is the camera position and
// its rotation the camera's direction (clockwise on screen, 0 along +x).
// Icons and texts keep their screen size at every zoom.
//
// The bands and the dashed edges live in a companion item on the plan's
// coverage layer (coverageItem()), which follows the camera wherever it is
// put, turned, shown or hidden; the group itself holds the icon, the handle
// and the texts.
class ipcGraphicsItem : public QGraphicsItemGroup, public GraphicsItemBase
{
public:
    explicit ipcGraphicsItem(QSharedPointer<ipcInfo> info, QGraphicsItem *parent = nullptr);
    ~ipcGraphicsItem() override;

    QSharedPointer<ipcInfo> info() const { return m_info; }
    // The record drawn; a null one while the item is off the plan.
    void setInfo(QSharedPointer<ipcInfo> info) { m_info = std::move(info); }

    // Rotation of the range texts, 0 or 180: chosen when a turn by the
    // handle ends, so that a camera looking left reads the right way up.
    qreal textFlip() const { return m_textFlip; }
    void setTextFlip(qreal flip);

    // A visible-light camera: drawn by its ground footprint and its
    // pixel-density bands (in the colours of levels) in place of the
    // thermal sectors, from the next updateItem(). A footprint that is not
    // valid draws nothing but the camera.
    void setFootprint(const VisibleFootprint &footprint, const PixelDensityTable &levels);
    void clearFootprint();
    bool isVisibleLight() const { return m_visibleLight; }
    const VisibleFootprint &footprint() const { return m_footprint; }
    // The ground pixel density this camera gives at a scene point, 0 where
    // it does not see, behind an obstacle included (visible-light cameras
    // only).
    double pixelsPerMetreAt(const QPointF &scenePoint) const;
    // The filled bands, level by level, cut to what the camera sees past the
    // plan's obstacles; the outline is the whole footprint, seen or not.
    const QList<QGraphicsPathItem *> &footprintBands() const { return m_bandItems; }
    QGraphicsPolygonItem *footprintOutline() const { return m_outlineItem; }
    // Level name and distance at the far edge of each band reached.
    const QList<planLabelItem *> &bandLabels() const { return m_bandLabels; }

    // Rebuilds bands and labels from the record, whose computed figures the
    // plan's model keeps current.
    void updateItem() override;
    // Cheap: only sizes and places icons and texts, never recomputes.
    void zoomChanged(qreal zoom) override;
    // Shows or hides the rotation handle.
    void setFocused(bool on) override;
    // Clips the bands to what the camera sees past the plan's obstacles
    // from where it stands now (live while it is dragged or turned).
    void refreshSightClip();
    // The camera as the sight geometry takes it, at metresPerPixel (metres,
    // y up), turned as the item is now.
    VisibilityCamera sightCamera(double metresPerPixel) const;
    // The same from regions worked out elsewhere (metres, y up, at
    // metresPerPixel), one per level, as VisibilityCalculator gives them.
    void showSight(const std::array<CoverageRegion, VisibilityLevelCount> &regions, double metresPerPixel);

    QRectF boundingRect() const override;
    QPainterPath shape() const override;

    QGraphicsPixmapItem *cameraIcon() const { return m_cameraIcon; }
    QGraphicsPixmapItem *rotationHandle() const { return m_rotationHandle; }
    QGraphicsSimpleTextItem *nameLabel() const { return m_nameLabel; }
    QGraphicsSimpleTextItem *blindLabel() const { return m_blindLabel; }
    QGraphicsSimpleTextItem *rangeLabel() const { return m_rangeLabel; }
    QGraphicsSimpleTextItem *recognitionLabel() const { return m_recognitionLabel; }
    QGraphicsSimpleTextItem *detectionLabel() const { return m_detectionLabel; }
    customEllipseItem *blindSector() const { return m_blindSector; }
    customEllipseItem *rangeSector() const { return m_rangeSector; }
    customEllipseItem *recognitionSector() const { return m_recognitionSector; }
    customEllipseItem *detectionSector() const { return m_detectionSector; }
    QGraphicsLineItem *edgeLineLeft() const { return m_edgeLineLeft; }
    QGraphicsLineItem *edgeLineRight() const { return m_edgeLineRight; }
    ipcCoverageItem *coverageItem() const { return m_coverage; }

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override;
    QVariant itemChange(GraphicsItemChange change, const QVariant &value) override;

private:
    friend class ipcCoverageItem;
    void coverageGone();
    void reportPlace();

    static QPixmap kindIcon(bool visibleLight);
    void rotateTo(qreal angle);
    void updateFootprint();
    // The bands from their rings, cut to the ground seen when that is known.
    void applyFootprintClip();
    void clipFootprint(ThermalGraphicsScene *plan);
    void placeNameLabel(qreal zoom);
    void applyTextFlip();
    void tidyLabels();
    QRectF iconRect() const;
    QRectF handleRect() const;

    bool m_moving = false;
    bool m_rotating = false;
    QPointF m_lastPos;
    QGraphicsPixmapItem *m_cameraIcon = nullptr;
    QGraphicsPixmapItem *m_rotationHandle = nullptr;
    planLabelItem *m_nameLabel = nullptr;
    planLabelItem *m_blindLabel = nullptr;
    planLabelItem *m_rangeLabel = nullptr;
    planLabelItem *m_recognitionLabel = nullptr;
    planLabelItem *m_detectionLabel = nullptr;
    ipcCoverageItem *m_coverage = nullptr;
    customEllipseItem *m_blindSector = nullptr;
    customEllipseItem *m_rangeSector = nullptr;
    customEllipseItem *m_recognitionSector = nullptr;
    customEllipseItem *m_detectionSector = nullptr;
    QGraphicsLineItem *m_edgeLineLeft = nullptr;
    QGraphicsLineItem *m_edgeLineRight = nullptr;
    QSharedPointer<ipcInfo> m_info;

    bool m_visibleLight = false;
    VisibleFootprint m_footprint;
    QVector<QColor> m_bandColours;
    QGraphicsPolygonItem *m_outlineItem = nullptr;
    QList<QGraphicsPathItem *> m_bandItems;
    QList<planLabelItem *> m_bandLabels;
    // Each band's ring, in the coverage's frame (scene units).
    QVector<QPolygonF> m_bandRings;
    // The footprint's ground seen past the obstacles, in the same frame;
    // m_seenKnown is false on a plan without obstacles' geometry.
    QPainterPath m_seen;
    bool m_seenKnown = false;
    // Each band cut to the ground seen, in the coverage's frame.
    QVector<QPainterPath> m_bandSeen;

    // Rotation of the range texts (0 or 180), set when a turn by the handle
    // ends so that a camera looking left does not show its texts upside down.
    qreal m_textFlip = 0;
    // Which bands the last updateItem() left shown; the label tidying must
    // not let a label of a hidden band hide a visible one.
    bool m_driMode = false;
    bool m_identificationShown = false;
    bool m_recognitionShown = false;
    bool m_detectionShown = false;
};

#endif // IPCGRAPHICSITEM_H
