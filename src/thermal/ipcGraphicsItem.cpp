// SPDX-License-Identifier: GPL-3.0-or-later
#include "ipcGraphicsItem.h"

#include "CoveragePlanInput.h"
#include "GeosContext.h"
#include "LabelPlacement.h"
#include "ThermalGraphicsScene.h"
#include "VisibilityCalculator.h"
#include "VisibilityScene.h"

#include "PlanUnits.h"
#include "InterfaceTexts.h"
#include "LanguageTable.h"
#include "VisiblePlanTexts.h"
#include "customEllipseItem.h"
#include "ipcCoverageItem.h"
#include "ipcInfo.h"

#include <QFont>
#include <QGraphicsPixmapItem>
#include <QPixmapCache>
#include <QGraphicsPathItem>
#include <QGraphicsPolygonItem>
#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsSimpleTextItem>
#include <QLineF>
#include <QPen>
#include <QTransform>

#include <algorithm>
#include <cmath>

namespace {

// Item data key under which each range text keeps the radius of its band.
constexpr int ReferenceRadiusKey = Qt::UserRole + 1;
// And where the side of its band is, off the axis (band texts of a
// footprint stand just outside its side, level by level like marks on a
// ruler, clear of the texts on the axis).
constexpr int ReferenceSideKey = Qt::UserRole + 2;
// Screen pixels between a footprint's side and the texts beside it.
constexpr qreal SideLabelGap = 3.0;
// The rotation handle sits this many screen pixels behind the camera.
constexpr qreal HandleDistance = 40.0;
constexpr int BandAlpha = 150;
// Screen pixels between the camera icon and the blind distance figure.
constexpr qreal BlindLabelGap = 4.0;
// A visible-light camera's outline, in screen pixels at the plain factor.
constexpr qreal OutlineWidth = 1.5;

QColor withBandAlpha(QColor c)
{
    c.setAlpha(BandAlpha);
    return c;
}

// Metres to scene units. Without a usable scale there is nothing to draw;
// this keeps infinities and NaN out of the band rectangles.
qreal toScene(double metres, double scale)
{
    if (!(scale > 0.0) || !std::isfinite(scale))
        return 0.0;
    const double r = metres / scale;
    return std::isfinite(r) && r > 0.0 ? r : 0.0;
}

void setCircle(customEllipseItem *sector, qreal r)
{
    sector->setRect(-r, -r, 2 * r, 2 * r);
}

void setInnerCircle(customEllipseItem *sector, qreal r)
{
    sector->setInnerRect(-r, -r, 2 * r, 2 * r);
}

// A region of the visibility geometry (metres, y up) as a path in an
// item's frame: s metres a scene unit, toLocal from the scene (y down).
QPainterPath regionPath(const CoverageRegion &region, double s, const QTransform &toLocal)
{
    QPainterPath path;
    path.setFillRule(Qt::OddEvenFill);
    auto ring = [&](const QPolygonF &metres) {
        QPolygonF scenePoints;
        scenePoints.reserve(metres.size() + 1);
        for (const QPointF &m : metres)
            scenePoints.append(QPointF(m.x() / s, -m.y() / s));
        if (!scenePoints.isEmpty())
            scenePoints.append(scenePoints.first());
        path.addPolygon(toLocal.map(scenePoints));
    };
    for (const CoveragePolygon &p : region) {
        ring(p.outer);
        for (const QPolygonF &h : p.holes)
            ring(h);
    }
    return path;
}

} // namespace

ipcGraphicsItem::ipcGraphicsItem(QSharedPointer<ipcInfo> info, QGraphicsItem *parent)
    : QGraphicsItemGroup(parent)
    , m_info(std::move(info))
{
    isIpc = true;

    m_cameraIcon = new planPixmapItem(kindIcon(false));
    m_rotationHandle = new planPixmapItem(planPicture(QStringLiteral(":/res/graphicsScene/rotation.png")));
    m_nameLabel = new planLabelItem;
    m_blindLabel = new planLabelItem;
    m_rangeLabel = new planLabelItem;
    m_recognitionLabel = new planLabelItem;
    m_detectionLabel = new planLabelItem;
    m_blindSector = new customEllipseItem;
    m_rangeSector = new customEllipseItem;
    m_recognitionSector = new customEllipseItem;
    m_detectionSector = new customEllipseItem;
    m_edgeLineLeft = new QGraphicsLineItem;
    m_edgeLineRight = new QGraphicsLineItem;

    QFont labelFont = m_nameLabel->font();
    labelFont.setPixelSize(15);
    for (QGraphicsSimpleTextItem *label : { m_nameLabel, m_blindLabel, m_rangeLabel,
                                            m_recognitionLabel, m_detectionLabel })
        label->setFont(labelFont);

    const QSizeF icon = m_cameraIcon->pixmap().size();
    m_cameraIcon->setPos(-icon.width() / 2, -icon.height() / 2);
    m_cameraIcon->setTransformationMode(Qt::SmoothTransformation);
    // The whole square grabs, transparent corners too.
    m_cameraIcon->setShapeMode(QGraphicsPixmapItem::BoundingRectShape);

    const QSizeF handle = m_rotationHandle->pixmap().size();
    m_rotationHandle->setPos(-HandleDistance - handle.width() / 2, -handle.height() / 2);
    m_rotationHandle->setTransformationMode(Qt::SmoothTransformation);
    m_rotationHandle->setShapeMode(QGraphicsPixmapItem::BoundingRectShape);
    m_rotationHandle->setVisible(false);

    // One screen pixel at every zoom. A cosmetic pen gives that without
    // touching the lines' geometry on each zoom step: these lines reach out
    // to the working distance, and re-indexing hundreds of such long items
    // in the scene on every step costs far more than a frame.
    QPen edgePen(QBrush(QColor(245, 132, 67)), 1, Qt::DashLine);
    edgePen.setCosmetic(true);
    m_edgeLineLeft->setPen(edgePen);
    m_edgeLineRight->setPen(edgePen);
    m_edgeLineLeft->setPos(0, 0);
    m_edgeLineRight->setPos(0, 0);

    m_blindSector->setBrush(QBrush(QColor(218, 223, 229, 100), Qt::SolidPattern));
    for (customEllipseItem *sector : { m_blindSector, m_rangeSector, m_recognitionSector, m_detectionSector }) {
        sector->setPen(Qt::NoPen);
        sector->setZValue(0);
    }

    m_cameraIcon->setZValue(2);
    m_rotationHandle->setZValue(2);
    for (QGraphicsSimpleTextItem *label : { m_nameLabel, m_blindLabel, m_rangeLabel,
                                            m_recognitionLabel, m_detectionLabel })
        label->setZValue(1);
    m_edgeLineLeft->setZValue(-1);
    m_edgeLineRight->setZValue(-1);

    for (QGraphicsItem *child : std::initializer_list<QGraphicsItem *>{
             m_cameraIcon, m_rotationHandle, m_nameLabel, m_blindLabel, m_rangeLabel,
             m_recognitionLabel, m_detectionLabel })
        addToGroup(child);

    // The bands go onto the coverage layer, below everything else on the
    // plan; the group stays on the cameras' layer above the markings.
    setZValue(PlanLayer::Cameras);
    m_coverage = new ipcCoverageItem(this);
    m_coverage->setParentItem(parentItem());
    for (QGraphicsItem *child : std::initializer_list<QGraphicsItem *>{
             m_blindSector, m_rangeSector, m_recognitionSector, m_detectionSector,
             m_edgeLineLeft, m_edgeLineRight }) {
        child->setParentItem(m_coverage);
        child->setAcceptedMouseButtons(Qt::NoButton);
    }
    // The coverage follows every move and turn of the group.
    setFlag(ItemSendsGeometryChanges);

    zoomChanged(zoom());
    updateItem();
}

// The icon tells the two kinds apart at a glance: a visible-light camera's
// body is amber, a thermal one's dark with a cyan lens.
QPixmap ipcGraphicsItem::kindIcon(bool visibleLight)
{
    // Kept by the pixmap cache: a plan of hundreds of cameras draws each
    // picture once.
    const QString path = visibleLight ? QStringLiteral(":/res/graphicsScene/visibleItemIcon.svg")
                                      : QStringLiteral(":/res/graphicsScene/ipcItemIcon.png");
    QPixmap icon;
    if (!QPixmapCache::find(path, &icon)) {
        icon = planPicture(path);
        QPixmapCache::insert(path, icon);
    }
    return icon;
}

ipcGraphicsItem::~ipcGraphicsItem()
{
    if (m_coverage) {
        m_coverage->m_camera = nullptr;
        delete m_coverage;
    }
}

void ipcGraphicsItem::coverageGone()
{
    // Only while a scene is being taken down, just before this item goes
    // too: the bands were the coverage's children and went with it.
    m_coverage = nullptr;
}

void ipcGraphicsItem::reportPlace()
{
    // The group and its coverage have no bounds of their own (see
    // boundingRect), so a move or a turn would tell the scene only where
    // their bands and texts go, not where they were: told here, before.
    QGraphicsScene *plan = scene();
    if (!plan)
        return;
    QRectF place = mapRectToScene(childrenBoundingRect());
    if (m_coverage)
        place |= m_coverage->mapRectToScene(m_coverage->childrenBoundingRect());
    if (!place.isEmpty())
        plan->update(place);
}

QVariant ipcGraphicsItem::itemChange(GraphicsItemChange change, const QVariant &value)
{
    if (!m_coverage)
        return QGraphicsItemGroup::itemChange(change, value);

    switch (change) {
    case ItemPositionChange:
    case ItemRotationChange:
    case ItemTransformChange:
    case ItemTransformOriginPointChange:
        reportPlace();
        break;
    case ItemPositionHasChanged:
        m_coverage->setPos(value.toPointF());
        refreshSightClip();
        break;
    case ItemRotationHasChanged:
        m_coverage->setRotation(value.toReal());
        refreshSightClip();
        break;
    case ItemScaleHasChanged:
        m_coverage->setScale(value.toReal());
        break;
    case ItemTransformHasChanged:
        m_coverage->setTransform(value.value<QTransform>());
        break;
    case ItemTransformOriginPointHasChanged:
        m_coverage->setTransformOriginPoint(value.toPointF());
        break;
    case ItemVisibleHasChanged:
        m_coverage->setVisible(value.toBool());
        break;
    case ItemOpacityHasChanged:
        m_coverage->setOpacity(value.toReal());
        break;
    case ItemParentHasChanged:
        m_coverage->setParentItem(value.value<QGraphicsItem *>());
        break;
    case ItemSceneHasChanged: {
        // A child of another item comes and goes with that item's scene.
        if (m_coverage->parentItem())
            break;
        auto *scene = value.value<QGraphicsScene *>();
        if (m_coverage->scene() == scene)
            break;
        if (m_coverage->scene())
            m_coverage->scene()->removeItem(m_coverage);
        if (scene)
            scene->addItem(m_coverage);
        break;
    }
    default:
        break;
    }
    return QGraphicsItemGroup::itemChange(change, value);
}

void ipcGraphicsItem::updateItem()
{
    if (!m_info)
        return;
    const ipcInfo &c = *m_info;

    m_nameLabel->setText(c.labelText(LanguageTable::text(InterfaceTexts::CameraLabel)));

    m_recognitionSector->setBrush(QBrush(withBandAlpha(c.recognitionColor), Qt::SolidPattern));
    m_detectionSector->setBrush(QBrush(withBandAlpha(c.detectionColor), Qt::SolidPattern));
    const QColor rangeColor = c.mode == 0 ? c.fireColor
                            : c.mode == 1 ? c.identificationColor
                                          : c.targetColor;
    m_rangeSector->setBrush(QBrush(withBandAlpha(rangeColor), Qt::SolidPattern));

    const double s = metresPerPixel();
    const qreal r0 = toScene(c.blindDistance, s);
    const qreal rA = toScene(c.coverageDistance, s);
    const qreal rD = toScene(c.detectionDistance, s);
    const qreal rR = toScene(c.recognitionDistance, s);
    const qreal rI = toScene(c.identificationDistance, s);
    const qreal e = toScene(c.mode == 0 ? c.fireDistance : c.targetDistance, s);
    const double halfFov = std::isfinite(c.horizontalFov) ? c.horizontalFov * 0.5 : 0.0;
    const int h = int(std::trunc(qBound(-360.0, halfFov, 360.0)));

    for (customEllipseItem *sector : { m_blindSector, m_rangeSector, m_recognitionSector, m_detectionSector }) {
        sector->setStartAngle(-h * 16);
        sector->setSpanAngle(h * 32);
    }

    setCircle(m_blindSector, r0);
    m_blindSector->setInnerRect(0, 0, 0, 0);

    m_driMode = c.mode == 1;
    if (!m_driMode) {
        setCircle(m_rangeSector, rA);
        setInnerCircle(m_rangeSector, r0);
        m_rangeSector->setVisible(true);
        m_recognitionSector->setVisible(false);
        m_detectionSector->setVisible(false);
        m_edgeLineLeft->setVisible(true);
        m_edgeLineRight->setVisible(true);

        m_rangeLabel->setText(QStringLiteral("%1\n%2").arg(PlanUnits::metres(c.coverageDistance),
                                                            PlanUnits::pixelsPerMetre(c.pixelsPerMetre)));
        m_rangeLabel->setVisible(true);
        m_rangeLabel->setData(ReferenceRadiusKey, rA);
        m_recognitionLabel->setVisible(false);
        m_detectionLabel->setVisible(false);

        m_identificationShown = true;
        m_recognitionShown = false;
        m_detectionShown = false;
    } else {
        m_edgeLineLeft->setVisible(false);
        m_edgeLineRight->setVisible(false);

        setCircle(m_rangeSector, rI);
        setInnerCircle(m_rangeSector, r0);
        setCircle(m_recognitionSector, rR);
        setInnerCircle(m_recognitionSector, rI);
        setCircle(m_detectionSector, rD);
        setInnerCircle(m_detectionSector, rR);

        m_rangeLabel->setText(QStringLiteral("I\n%1").arg(PlanUnits::metres(c.identificationDistance)));
        m_recognitionLabel->setText(QStringLiteral("R\n%1").arg(PlanUnits::metres(c.recognitionDistance)));
        m_detectionLabel->setText(QStringLiteral("D\n%1").arg(PlanUnits::metres(c.detectionDistance)));
        m_rangeLabel->setData(ReferenceRadiusKey, rI);
        m_recognitionLabel->setData(ReferenceRadiusKey, rR);
        m_detectionLabel->setData(ReferenceRadiusKey, rD);

        m_identificationShown = !(r0 >= rI || !c.showIdentification);
        if (!m_identificationShown)
            setInnerCircle(m_recognitionSector, r0);

        m_recognitionShown = !(r0 >= rR || !c.showRecognition);
        if (!m_recognitionShown)
            setInnerCircle(m_detectionSector, m_identificationShown ? rI : r0);

        m_detectionShown = !(r0 >= rD || !c.showDetection);

        m_rangeSector->setVisible(m_identificationShown);
        m_rangeLabel->setVisible(m_identificationShown);
        m_recognitionSector->setVisible(m_recognitionShown);
        m_recognitionLabel->setVisible(m_recognitionShown);
        m_detectionSector->setVisible(m_detectionShown);
        m_detectionLabel->setVisible(m_detectionShown);
    }

    // The dashed edges carry the two sides of the sector on from the drawn
    // coverage to the working distance.
    // Never of no length, though: the scene takes the change of an item
    // with null bounds for a change of everything (see noOwnArea).
    const QLineF edge(rA, 0, e != rA ? e : rA + 1e-6, 0);
    m_edgeLineLeft->setLine(edge);
    m_edgeLineRight->setLine(edge);
    m_edgeLineLeft->setRotation(-h);
    m_edgeLineRight->setRotation(h);

    m_blindLabel->setText(PlanUnits::metres(c.blindDistance));
    updateFootprint();

    applyTextFlip();
    rotateTo(std::isfinite(c.horizontalAngle) ? c.horizontalAngle : 0.0);
    zoomChanged(zoom());
    refreshSightClip();
}


void ipcGraphicsItem::setFootprint(const VisibleFootprint &footprint, const PixelDensityTable &levels)
{
    if (!m_visibleLight)
        m_cameraIcon->setPixmap(kindIcon(true));
    m_visibleLight = true;
    m_footprint = footprint;
    m_bandColours.clear();
    for (int i = 0; i < levels.size(); ++i)
        m_bandColours.append(levels.colour(i));
}

void ipcGraphicsItem::clearFootprint()
{
    if (m_visibleLight)
        m_cameraIcon->setPixmap(kindIcon(false));
    m_visibleLight = false;
    m_footprint = VisibleFootprint();
    m_bandColours.clear();
}

double ipcGraphicsItem::pixelsPerMetreAt(const QPointF &scenePoint) const
{
    if (!m_visibleLight)
        return 0;
    const double s = metresPerPixel();
    if (!(s > 0.0) || !std::isfinite(s))
        return 0;
    // Behind an obstacle the camera gives the point nothing.
    if (m_seenKnown && m_coverage && !m_seen.contains(m_coverage->mapFromScene(scenePoint)))
        return 0;
    // The group's frame is the camera's, in scene units: turned with it.
    const QPointF local = mapFromScene(scenePoint) * s;
    return m_footprint.pixelsPerMetreAtPoint(local);
}

// A visible-light camera shows its trapezoid and the bands of its density
// levels instead of the thermal sectors. The polygons are children of the
// coverage, in its frame (the camera's, turned with it), in scene units.
void ipcGraphicsItem::updateFootprint()
{
    if (!m_visibleLight) {
        delete m_outlineItem;
        m_outlineItem = nullptr;
        qDeleteAll(m_bandItems);
        m_bandItems.clear();
        qDeleteAll(m_bandLabels);
        m_bandLabels.clear();
        m_bandRings.clear();
        return;
    }
    for (QGraphicsItem *thermal : std::initializer_list<QGraphicsItem *>{
             m_blindSector, m_rangeSector, m_recognitionSector, m_detectionSector, m_edgeLineLeft,
             m_edgeLineRight, m_recognitionLabel, m_detectionLabel })
        thermal->setVisible(false);
    m_identificationShown = m_recognitionShown = m_detectionShown = false;
    m_driMode = false;

    const double s = metresPerPixel();
    const double unitsPerMetre = s > 0.0 && std::isfinite(s) ? 1.0 / s : 0.0;
    if (!m_outlineItem) {
        m_outlineItem = new QGraphicsPolygonItem(m_coverage);
        m_outlineItem->setAcceptedMouseButtons(Qt::NoButton);
        m_outlineItem->setZValue(1);
        QPen outline(QColor(40, 40, 40), OutlineWidth * markScale());
        outline.setCosmetic(true);
        m_outlineItem->setPen(outline);
        m_outlineItem->setBrush(Qt::NoBrush);
    }
    const int bands = m_footprint.bands().size();
    while (m_bandItems.size() < bands) {
        auto *band = new QGraphicsPathItem(m_coverage);
        band->setAcceptedMouseButtons(Qt::NoButton);
        band->setPen(Qt::NoPen);
        band->setZValue(0);
        m_bandItems.append(band);
        auto *label = new planLabelItem;
        QFont font = m_rangeLabel->font();
        label->setFont(font);
        label->setZValue(1);
        addToGroup(label);
        m_bandLabels.append(label);
    }
    while (m_bandItems.size() > bands) {
        delete m_bandItems.takeLast();
        delete m_bandLabels.takeLast();
    }

    const bool drawable = m_footprint.valid() && unitsPerMetre > 0;
    auto scaled = [unitsPerMetre](const QPolygonF &metres) {
        return VisibleFootprint::place(metres, QPointF(), 0, unitsPerMetre);
    };
    m_outlineItem->setPolygon(drawable ? scaled(m_footprint.outline()) : QPolygonF());
    m_outlineItem->setVisible(drawable);
    m_bandRings.resize(bands);
    // The cut follows (refreshSightClip) once the rings are known.
    m_seenKnown = false;
    for (int i = 0; i < bands; ++i) {
        const VisibleFootprint::Band &b = m_footprint.bands().at(i);
        m_bandRings[i] = drawable ? scaled(m_footprint.bandRing(i)) : QPolygonF();
        m_bandItems.at(i)->setBrush(withBandAlpha(m_bandColours.value(i, QColor(128, 128, 128))));
        // Each level's name and how far out it holds, at the band's far
        // edge; a level reached no farther than the drawn far edge.
        planLabelItem *label = m_bandLabels.at(i);
        const bool named = drawable && b.reached && b.farDistance < m_footprint.farDrawn() - 1e-9;
        label->setText(named ? QStringLiteral("%1\n%2").arg(PixelDensityTable::nameOf(b.level),
                                                            PlanUnits::metres(b.farDistance))
                             : QString());
        label->setData(ReferenceRadiusKey, b.farDistance * unitsPerMetre);
        label->setData(ReferenceSideKey, -m_footprint.widthAt(b.farDistance) / 2 * unitsPerMetre);
        label->setVisible(named);
    }
    applyFootprintClip();

    // The far edge as drawn, with the density there; "open" when the view
    // has no far edge of its own.
    if (drawable) {
        const QString far = m_footprint.openFar()
            ? LanguageTable::text(VisiblePlanTexts::OpenFarEdge).arg(PlanUnits::oneDecimal(m_footprint.farDrawn()))
            : PlanUnits::metres(m_footprint.farDrawn());
        m_rangeLabel->setText(QStringLiteral("%1\n%2").arg(
            far, PlanUnits::pixelsPerMetre(m_footprint.pixelsPerMetreAt(m_footprint.farDrawn()))));
        m_rangeLabel->setData(ReferenceRadiusKey, m_footprint.farDrawn() * unitsPerMetre);
        m_blindLabel->setText(PlanUnits::metres(m_footprint.nearEdge()));
    }
    m_rangeLabel->setVisible(drawable);
    m_blindLabel->setVisible(drawable);
    m_identificationShown = drawable;
}

void ipcGraphicsItem::applyFootprintClip()
{
    for (int i = 0; i < m_bandItems.size(); ++i) {
        QPainterPath path;
        if (m_seenKnown) {
            path = m_bandSeen.value(i);
        } else if (!m_bandRings.value(i).isEmpty()) {
            path.addPolygon(m_bandRings.at(i));
            path.closeSubpath();
        }
        m_bandItems.at(i)->setPath(path);
        m_bandItems.at(i)->setVisible(!path.isEmpty());
    }
}

// What a visible-light camera sees of its footprint, by the same geometry
// as the plan's coverage: its trapezoid, and a target of the height it is
// set up for whose top must show over every obstacle in between. The
// bands are cut to it by the same library, in metres.
void ipcGraphicsItem::clipFootprint(ThermalGraphicsScene *plan)
{
    const VisibilityScene *obstacles = plan ? plan->visibility() : nullptr;
    const bool was = m_seenKnown;
    m_seenKnown = false;
    m_seen = QPainterPath();
    m_bandSeen.clear();
    const double s = plan ? plan->obstacleScale() : 0.0;
    if (obstacles && m_info && m_coverage && m_footprint.valid() && s > 0.0 && std::isfinite(s)) {
        const QPointF at = scenePos();
        VisibilityCamera camera;
        camera.position = QPointF(at.x() * s, -at.y() * s);
        camera.heading = -rotation();
        camera.fieldOfView = m_footprint.horizontalFov();
        camera.height = m_info->installHeight;
        camera.blindDistance = m_footprint.nearEdge();
        camera.straightEdges = true;
        camera.level(VisibilityLevel::SizedTarget) = {m_footprint.farDrawn(), m_info->targetHeight};
        GeosContext &context = plan->geosContext();
        VisibilityCalculator calculator(context);
        const GeosGeometry seen = calculator.computeLevel(*obstacles, camera, VisibilityLevel::SizedTarget);
        const QTransform toScene = m_coverage->sceneTransform();
        const QTransform toLocal = toScene.inverted();
        m_seen = regionPath(seen.polygons(), s, toLocal);
        for (const QPolygonF &local : qAsConst(m_bandRings)) {
            if (local.isEmpty() || seen.isEmpty()) {
                m_bandSeen.append(QPainterPath());
                continue;
            }
            QPolygonF metres;
            for (const QPointF &p : toScene.map(local))
                metres.append(QPointF(p.x() * s, -p.y() * s));
            const GeosGeometry band = GeosGeometry::ring(context, metres.constData(), int(metres.size()));
            const GeosGeometry part = seen.intersection(band);
            m_bandSeen.append(part.isNull() ? QPainterPath() : regionPath(part.polygons(), s, toLocal));
        }
        m_seenKnown = true;
    }
    if (m_seenKnown || was)
        applyFootprintClip();
}

void ipcGraphicsItem::zoomChanged(qreal zoom)
{
    noteZoom(zoom);
    const qreal k = unitsPerMark(zoom);
    // The cosmetic lines are as many screen pixels wide as the factor says.
    for (QGraphicsLineItem *edge : { m_edgeLineLeft, m_edgeLineRight }) {
        QPen pen = edge->pen();
        if (pen.widthF() != markScale()) {
            pen.setWidthF(markScale());
            edge->setPen(pen);
        }
    }
    if (m_outlineItem) {
        QPen pen = m_outlineItem->pen();
        if (pen.widthF() != OutlineWidth * markScale()) {
            pen.setWidthF(OutlineWidth * markScale());
            m_outlineItem->setPen(pen);
        }
    }

    for (QGraphicsItem *child : std::initializer_list<QGraphicsItem *>{
             m_cameraIcon, m_rotationHandle, m_nameLabel, m_blindLabel, m_rangeLabel,
             m_recognitionLabel, m_detectionLabel })
        child->setScale(k);
    for (planLabelItem *label : qAsConst(m_bandLabels))
        label->setScale(k);
    if (m_textFlip != 0)
        applyTextFlip();

    const QSizeF icon = m_cameraIcon->pixmap().size();
    m_cameraIcon->setPos(-icon.width() / 2 * k, -icon.height() / 2 * k);
    const QSizeF handle = m_rotationHandle->pixmap().size();
    m_rotationHandle->setPos((-HandleDistance - handle.width() / 2) * k, -handle.height() / 2 * k);

    placeNameLabel(zoom);

    const QRectF blind = m_blindLabel->boundingRect();
    // 20 units out, but never under the camera icon: zoomed out the icon
    // reaches past that and would cover the figure's first digit.
    const qreal clearOfIcon = (icon.width() / 2 + BlindLabelGap) * k;
    m_blindLabel->setPos(std::max<qreal>(20, std::ceil(clearOfIcon)), std::trunc(-blind.height() / 2 * k));
    for (QGraphicsSimpleTextItem *label : { m_rangeLabel, m_recognitionLabel, m_detectionLabel }) {
        const QRectF r = label->boundingRect();
        const qreal reference = label->data(ReferenceRadiusKey).toReal();
        label->setPos(std::trunc(reference - r.width() * k), std::trunc(-r.height() / 2 * k));
    }
    for (planLabelItem *label : qAsConst(m_bandLabels)) {
        const QRectF r = label->boundingRect();
        const qreal reference = label->data(ReferenceRadiusKey).toReal();
        const qreal side = label->data(ReferenceSideKey).toReal();
        label->setPos(std::trunc(reference - r.width() * k), std::floor(side - (r.height() + SideLabelGap) * k));
    }

    tidyLabels();
}

void ipcGraphicsItem::setFocused(bool on)
{
    m_rotationHandle->setVisible(on);
}

QRectF ipcGraphicsItem::boundingRect() const
{
    // The group draws nothing itself and is grabbed through its icon and
    // handle, which the scene finds on their own. A box that followed the
    // zoom would make every zoom step re-index the group together with all
    // of its children, the long bands included: with hundreds of cameras
    // that alone takes far longer than a frame.
    return noOwnArea();
}

QPainterPath ipcGraphicsItem::shape() const
{
    // Only the icon and the handle can be grabbed; the bands and texts let
    // clicks through to whatever lies below.
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    path.addRect(iconRect());
    path.addRect(handleRect());
    return path;
}

void ipcGraphicsItem::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    m_moving = false;
    m_rotating = false;
    const QPointF p = toItem(this, event->scenePos());
    if (iconRect().contains(p)) {
        m_moving = true;
        m_lastPos = toParent(this, event->scenePos());
        setFocused(true);
        emit focusSig();
        event->accept();
    } else if (m_rotationHandle->isVisible() && handleRect().contains(p)) {
        m_rotating = true;
        event->accept();
    } else {
        event->ignore();
    }
}

void ipcGraphicsItem::mouseMoveEvent(QGraphicsSceneMouseEvent *event)
{
    const QPointF q = toParent(this, event->scenePos());
    if (m_moving) {
        moveBy(q.x() - m_lastPos.x(), q.y() - m_lastPos.y());
        m_lastPos = q;
    } else if (m_rotating) {
        const QPointF c = pos();
        const QLineF reference(c, c + QPointF(-50, 0));
        const QLineF toMouse(c, q);
        if (!toMouse.isNull()) {
            // The handle follows the mouse, so the camera looks away from it.
            qreal a = 360 - reference.angleTo(toMouse);
            if (a == 360)
                a = 0;
            // The record turns with the step the view makes of the drag.
            rotateTo(a);
        }
    }
    event->accept();
}

void ipcGraphicsItem::mouseReleaseEvent(QGraphicsSceneMouseEvent *event)
{
    if (m_rotating) {
        emit itemChanged();
    }
    m_moving = false;
    m_rotating = false;
    m_lastPos = QPointF(0, 0);
    event->accept();
}

void ipcGraphicsItem::rotateTo(qreal angle)
{
    // The name label stays where it is and upright however the camera turns:
    // its own spot, not where the plan's label pass has moved it for now.
    const QPointF labelInParent = mapToParent(m_nameLabel->homePos());
    setRotation(angle);
    m_nameLabel->setPos(mapFromParent(labelInParent));
    m_nameLabel->setRotation(-angle);
    // The texts along the bands turn with them, and over to read the right
    // way up whenever the camera looks back or down.
    const qreal flip = LabelPlacement::uprightTurn(angle);
    if (flip != m_textFlip) {
        m_textFlip = flip;
        applyTextFlip();
    }
}

void ipcGraphicsItem::placeNameLabel(qreal zoom)
{
    const qreal k = unitsPerMark(zoom);
    const qreal iconHalfHeight = int(m_cameraIcon->pixmap().height()) / 2;
    const QPointF anchor = scenePos()
        + QPointF(-m_nameLabel->boundingRect().width() / 2 * k, (iconHalfHeight + 10) * k);
    m_nameLabel->setPos(mapFromScene(anchor));
}

void ipcGraphicsItem::setTextFlip(qreal)
{
    // The turn follows from the camera's own direction (rotateTo); a turn
    // stored with an older plan may be the wrong one for it.
    m_textFlip = LabelPlacement::uprightTurn(rotation());
    applyTextFlip();
}

void ipcGraphicsItem::applyTextFlip()
{
    // Turned about the centre of the text itself through the item transform.
    // The item's zoom scale acts on the text first and the transform after
    // it, so the centre turned about is the scaled one: the text stays on
    // the same spot at its band's edge, it only reads the other way round.
    // A new zoom scale turns it again (zoomChanged).
    QList<QGraphicsSimpleTextItem *> labels = { m_blindLabel, m_rangeLabel, m_recognitionLabel, m_detectionLabel };
    for (planLabelItem *label : qAsConst(m_bandLabels))
        labels.append(label);
    for (QGraphicsSimpleTextItem *label : qAsConst(labels)) {
        if (m_textFlip == 0) {
            label->setTransform(QTransform());
            continue;
        }
        const QPointF c = label->boundingRect().center() * label->scale();
        QTransform t;
        t.translate(c.x(), c.y());
        t.rotate(m_textFlip);
        t.translate(-c.x(), -c.y());
        label->setTransform(t);
    }
}

void ipcGraphicsItem::tidyLabels()
{
    auto collide = [](QGraphicsItem *a, QGraphicsItem *b) {
        return a->collidesWithItem(b, Qt::IntersectsItemShape);
    };
    // The range figure belongs outside the blind figure; once it reaches
    // back over it (or past it, onto the icon) the two have met.
    auto meetsBlind = [&](QGraphicsItem *range) {
        const QRectF blind = m_blindLabel->mapRectToParent(m_blindLabel->boundingRect());
        const QRectF outer = range->mapRectToParent(range->boundingRect());
        return collide(m_blindLabel, range) || outer.left() < blind.right();
    };

    if (m_visibleLight && !m_identificationShown) {
        m_blindLabel->setVisible(false);
        m_rangeLabel->setVisible(false);
        for (planLabelItem *band : qAsConst(m_bandLabels))
            band->setVisible(false);
        return;
    }
    if (m_visibleLight) {
        const bool clash = meetsBlind(m_rangeLabel);
        m_blindLabel->setVisible(!clash);
        m_rangeLabel->setVisible(!clash);
        // A level's text stands beside its band, ending where the band
        // ends: none that would reach back past the camera, over the far
        // edge's text, or over the text of a farther level.
        QList<QGraphicsItem *> shown;
        if (m_rangeLabel->isVisible())
            shown.append(m_rangeLabel);
        for (planLabelItem *band : qAsConst(m_bandLabels)) {
            bool fits = !band->text().isEmpty() && band->mapRectToParent(band->boundingRect()).left() >= 0;
            for (QGraphicsItem *other : qAsConst(shown))
                fits = fits && !collide(band, other);
            band->setVisible(fits);
            if (fits)
                shown.append(band);
        }
        return;
    }
    if (!m_driMode) {
        const bool clash = meetsBlind(m_rangeLabel);
        m_blindLabel->setVisible(!clash);
        m_rangeLabel->setVisible(!clash);
        return;
    }

    // A label whose band is hidden is not drawn, so it must not push aside
    // the label next to it.
    const bool c1 = m_identificationShown && meetsBlind(m_rangeLabel);
    m_blindLabel->setVisible(!c1);
    m_rangeLabel->setVisible(!c1 && m_identificationShown);

    const bool c2 = m_identificationShown && collide(m_rangeLabel, m_recognitionLabel);
    m_recognitionLabel->setVisible(!c2 && m_recognitionShown);

    const bool c3 = m_recognitionShown && collide(m_recognitionLabel, m_detectionLabel);
    m_detectionLabel->setVisible(!c3 && m_detectionShown);
}

QRectF ipcGraphicsItem::iconRect() const
{
    return m_cameraIcon->mapRectToParent(m_cameraIcon->boundingRect());
}

QRectF ipcGraphicsItem::handleRect() const
{
    return m_rotationHandle->mapRectToParent(m_rotationHandle->boundingRect());
}

void ipcGraphicsItem::refreshSightClip()
{
    customEllipseItem *bands[] = {m_rangeSector, m_recognitionSector, m_detectionSector};
    auto *plan = dynamic_cast<ThermalGraphicsScene *>(scene());
    if (m_visibleLight) {
        clipFootprint(plan);
        return;
    }
    const VisibilityScene *obstacles = plan ? plan->visibility() : nullptr;
    if (!obstacles || !m_info || !m_coverage) {
        for (customEllipseItem *band : bands) {
            if (band)
                band->setVisibleArea(QPainterPath(), false);
        }
        return;
    }
    const double s = plan->obstacleScale();
    VisibilityCalculator calculator(plan->geosContext());
    const VisibilityCalculator::Regions regions = calculator.compute(*obstacles, sightCamera(s));
    std::array<CoverageRegion, VisibilityLevelCount> rings;
    for (size_t level = 0; level < regions.size(); ++level)
        rings[level] = regions[level].polygons();
    showSight(rings, s);
}

VisibilityCamera ipcGraphicsItem::sightCamera(double s) const
{
    if (!m_info)
        return VisibilityCamera();
    // The plan's scene has y down; the geometry works in metres with y up.
    const QPointF at = scenePos();
    VisibilityCamera camera = CoveragePlanInput::camera(*m_info, QPointF(at.x() * s, -at.y() * s));
    // The bands follow the item's own turn, which leads the record while
    // the handle is dragged.
    camera.heading = -rotation();
    return camera;
}

void ipcGraphicsItem::showSight(const std::array<CoverageRegion, VisibilityLevelCount> &regions, double s)
{
    if (!m_info || !m_coverage || !(s > 0.0))
        return;
    const QTransform toLocal = m_coverage->sceneTransform().inverted();
    auto pathOf = [&](VisibilityLevel level) {
        return regionPath(regions[size_t(levelIndex(level))], s, toLocal);
    };
    switch (m_info->mode) {
    case 0:
        m_rangeSector->setVisibleArea(pathOf(VisibilityLevel::Fire), true);
        break;
    case 1:
        m_rangeSector->setVisibleArea(pathOf(VisibilityLevel::Identification), true);
        m_recognitionSector->setVisibleArea(pathOf(VisibilityLevel::Recognition), true);
        m_detectionSector->setVisibleArea(pathOf(VisibilityLevel::Detection), true);
        return;
    case 2:
        m_rangeSector->setVisibleArea(pathOf(VisibilityLevel::SizedTarget), true);
        break;
    default:
        break;
    }
    m_recognitionSector->setVisibleArea(QPainterPath(), false);
    m_detectionSector->setVisibleArea(QPainterPath(), false);
}
