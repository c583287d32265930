// SPDX-License-Identifier: GPL-3.0-or-later
#include "SceneDiagram.h"

#include "DiagramUnits.h"
#include "LanguageTable.h"

#include <QFontMetrics>
#include <QMultiMap>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <algorithm>
#include <climits>
#include <cmath>
#include <functional>

namespace {

constexpr double kPi = 3.141592653589793;

// Every offset the mapping produces is bounded by this. It lies far beyond
// any screen, so a line towards a bounded point still has the right
// direction where it can be seen, and int() of the result stays defined
// whatever the record holds (a pan close to 90 degrees, a zero focal length).
constexpr double kMaxOffsetPx = 1e6;

// Two points this close count as one vertex of a clipped area.
constexpr double kSamePointPx = 1e-6;
// Corners of a clipped area closer than this are one corner: the mapping
// works in whole pixels, so a corner that should lie on the ground's edge
// can be a pixel off it and leave a sliver side behind after clipping.
constexpr double kCornerMergePx = 2.0;
// A line across the road runs within this angle of the width axis.
constexpr double kAcrossRoadTolerance = 0.035;

const QColor kGroundColor(75, 88, 99);
const QColor kRoadColor(39, 49, 58);
const QColor kLaneColor(223, 224, 226);
const QColor kPanColor(243, 85, 88);
const QColor kViewColor(140, 152, 161, 200);
const QColor kRangeColor(54, 205, 225, 200);
const QColor kPlateViewColor(186, 197, 204, 150);
const QColor kPlateRangeColor(1, 185, 209, 180);
const QColor kDimensionColor(1, 185, 209);
const QColor kExtensionColor(22, 22, 29);
const QColor kTargetColor(255, 86, 94);
const QColor kLegendColor(80, 80, 80);
const QColor kBoxOuterColor(146, 160, 170);
const QColor kBoxInnerColor(125, 138, 147);
const QColor kBoxBorderColor(31, 68, 72);
// Dimension texts are the colour of the recommended range they often lie
// on; a dark plate keeps them readable there.
const QColor kDimensionPlate(27, 35, 42, 200);
// The plate under a target label.
const QColor kTargetPlate(255, 255, 255, 235);
const QColor kTargetPlateBorder(255, 86, 94, 140);

// Sizes the layout assumes when an image resource is missing, so that the
// pole, the info box and the targets keep their places.
const QSize kNominalIconSizes[SceneDiagram::IconCount] = {
    QSize(120, 180), QSize(22, 52), QSize(120, 84), QSize(70, 50), QSize(50, 50)};

const char *const kIconPaths[SceneDiagram::IconCount] = {
    ":/res/painter/ipc.png", ":/res/painter/people.png", ":/res/painter/car.png",
    ":/res/painter/pitch.png", ":/res/painter/level.png"};

inline double finiteOr(double x, double fallback)
{
    return std::isfinite(x) ? x : fallback;
}

inline double bounded(double x, double limit)
{
    if (std::isnan(x))
        return 0;
    return qBound(-limit, x, limit);
}

// int() that cannot overflow; what it is given is already bounded by the
// mapping, this only keeps a stray value from being undefined behaviour.
inline int truncated(double x)
{
    return int(bounded(x, 1e8));
}

inline double cross(const QPointF &a, const QPointF &b)
{
    return a.x() * b.y() - a.y() * b.x();
}

inline double length(const QPointF &v)
{
    return std::hypot(v.x(), v.y());
}

struct Segment
{
    QPointF left;
    QPointF right;

    bool operator==(const Segment &o) const { return left == o.left && right == o.right; }
    bool operator!=(const Segment &o) const { return !(*this == o); }
    bool isPoint() const { return length(right - left) < kSamePointPx; }
    QPointF centre() const { return (left + right) / 2; }
};

Segment segmentOf(const GroundLine &line)
{
    return {QPointF(line.left), QPointF(line.right)};
}

// Where the lines through a0-a1 and b0-b1 meet, with the positions along
// each (0 at the first point, 1 at the second). False for parallel lines and
// for a line given by a single point.
bool meet(const QPointF &a0, const QPointF &a1, const QPointF &b0, const QPointF &b1,
          QPointF *at, double *ta = nullptr, double *tb = nullptr)
{
    const QPointF da = a1 - a0;
    const QPointF db = b1 - b0;
    const double la = length(da);
    const double lb = length(db);
    if (la < kSamePointPx || lb < kSamePointPx)
        return false;
    const double den = cross(da, db);
    if (std::fabs(den) <= 1e-9 * la * lb)
        return false;
    const QPointF ab = b0 - a0;
    const double t = cross(ab, db) / den;
    const double u = cross(ab, da) / den;
    *at = a0 + t * da;
    if (ta)
        *ta = t;
    if (tb)
        *tb = u;
    return std::isfinite(at->x()) && std::isfinite(at->y());
}

// Crossing that lies on both segments (with a hair of tolerance so that a
// crossing exactly at an end point counts).
bool meetOnBoth(const QPointF &a0, const QPointF &a1, const QPointF &b0, const QPointF &b1,
                QPointF *at)
{
    double ta = 0, tb = 0;
    QPointF p;
    if (!meet(a0, a1, b0, b1, &p, &ta, &tb))
        return false;
    constexpr double eps = 1e-9;
    if (ta < -eps || ta > 1 + eps || tb < -eps || tb > 1 + eps)
        return false;
    *at = p;
    return true;
}

// +1 or -1 for the turning sense of a convex polygon, 0 when it has no area.
double orientation(const QPolygonF &convex)
{
    double area = 0;
    const int n = convex.size();
    for (int i = 0; i < n; ++i)
        area += cross(convex.at(i), convex.at((i + 1) % n));
    if (std::fabs(area) < 1e-9)
        return 0;
    return area > 0 ? 1 : -1;
}

// The part of subject inside a convex polygon (Sutherland-Hodgman). The
// diagram's areas are convex, and clipping in numbers instead of with the
// painter keeps repaints cheap and the fill edges exact.
QPolygonF clipToConvex(const QPolygonF &subject, const QPolygonF &convex)
{
    const double sense = orientation(convex);
    if (sense == 0 || subject.size() < 3)
        return QPolygonF();
    QPolygonF out = subject;
    const int n = convex.size();
    for (int e = 0; e < n && !out.isEmpty(); ++e) {
        const QPointF a = convex.at(e);
        const QPointF edge = convex.at((e + 1) % n) - a;
        auto side = [&](const QPointF &p) { return sense * cross(edge, p - a); };
        const QPolygonF in = out;
        out.clear();
        const int m = in.size();
        for (int i = 0; i < m; ++i) {
            const QPointF cur = in.at(i);
            const QPointF prev = in.at((i + m - 1) % m);
            const double sc = side(cur);
            const double sp = side(prev);
            if (sc >= 0) {
                if (sp < 0)
                    out << prev + (cur - prev) * (sp / (sp - sc));
                out << cur;
            } else if (sp >= 0) {
                out << prev + (cur - prev) * (sp / (sp - sc));
            }
        }
    }
    return out;
}

// Cuts the segment a-b to a convex polygon; false when nothing is left.
bool clipSegment(QPointF &a, QPointF &b, const QPolygonF &convex)
{
    const double sense = orientation(convex);
    if (sense == 0)
        return false;
    const QPointF d = b - a;
    double enter = 0, leave = 1;
    const int n = convex.size();
    for (int e = 0; e < n; ++e) {
        const QPointF p = convex.at(e);
        const QPointF edge = convex.at((e + 1) % n) - p;
        const double f0 = sense * cross(edge, a - p);
        const double fd = sense * cross(edge, d);
        if (fd == 0) {
            if (f0 < 0)
                return false;
            continue;
        }
        const double t = -f0 / fd;
        if (fd > 0)
            enter = std::max(enter, t);
        else
            leave = std::min(leave, t);
        if (enter > leave)
            return false;
    }
    const QPointF start = a;
    a = start + d * enter;
    b = start + d * leave;
    return true;
}

// The vertices of a clipped area without repeats and without points in the
// middle of a straight side, so that each side is one pair of vertices.
QPolygonF corners(const QPolygonF &area)
{
    QPolygonF v;
    for (const QPointF &p : area) {
        if (v.isEmpty() || length(p - v.last()) > kCornerMergePx)
            v << p;
    }
    while (v.size() > 1 && length(v.first() - v.last()) <= kCornerMergePx)
        v.removeLast();
    bool removed = true;
    while (removed && v.size() > 3) {
        removed = false;
        for (int i = 0; i < v.size(); ++i) {
            const QPointF prev = v.at((i + v.size() - 1) % v.size());
            const QPointF next = v.at((i + 1) % v.size());
            const double base = length(next - prev);
            if (base < kSamePointPx)
                continue;
            if (std::fabs(cross(next - prev, v.at(i) - prev)) / base < 0.01) {
                v.remove(i);
                removed = true;
                break;
            }
        }
    }
    return v;
}

} // namespace

// ---------------------------------------------------------------------------

GroundLayout GroundLayout::forSize(int w, int h)
{
    GroundLayout g;
    g.groundLeft = QPoint(50, int(0.4 * h));
    g.groundTop = QPoint(int(0.4 * w), 25);
    g.groundRight = QPoint(w - 50, int(0.6 * h));
    g.groundBottom = QPoint(int(0.6 * w), h - 25);
    g.cameraPoint = QPoint((g.groundBottom.x() + g.groundRight.x()) / 2,
                           (g.groundBottom.y() + g.groundRight.y()) / 2);
    g.farPoint = QPoint((g.groundLeft.x() + g.groundTop.x()) / 2,
                        (g.groundLeft.y() + g.groundTop.y()) / 2);
    const QPoint depth = g.groundLeft - g.groundBottom;
    const QPoint width = g.groundRight - g.groundBottom;
    g.depthAxisPx = std::hypot(double(depth.x()), double(depth.y()));
    g.widthAxisPx = std::hypot(double(width.x()), double(width.y()));
    g.depthAngle = std::atan2(std::abs(depth.y()), std::abs(depth.x()));
    g.widthAngle = std::atan2(std::abs(width.y()), std::abs(width.x()));
    return g;
}

void GroundLayout::setExtents(const CoverageResult &result, const sceneParam &param)
{
    depthExtent = finiteOr(result.depthExtent, 0);
    widthExtent = finiteOr(result.widthExtent, 0);
    lateralScale = finiteOr(result.lateralScale, 1);
    sensorWidth = finiteOr(param.sensorWidth, 0);
    focalLength = finiteOr(param.focalLength, 0);
}

GroundLine GroundLayout::mapToGround(const QPointF &origin, double width, double distance,
                                     bool clamp) const
{
    width = finiteOr(width, 0);
    distance = finiteOr(distance, 0);
    if (clamp && distance > depthExtent) {
        width = focalLength != 0 ? finiteOr(depthExtent * sensorWidth / focalLength, 0) : 0;
        distance = depthExtent;
    }
    // With no extent there is nothing to map to: everything sits at the origin.
    const double d = depthExtent > 0 ? bounded(depthAxisPx * distance / depthExtent, kMaxOffsetPx) : 0;
    const double half = widthExtent > 0
        ? bounded(lateralScale * width * widthAxisPx / widthExtent * 0.5, kMaxOffsetPx)
        : 0;
    const double cx = origin.x() - std::cos(depthAngle) * d;
    const double cy = origin.y() - std::sin(depthAngle) * d;
    const double dx = std::cos(widthAngle) * half;
    const double dy = std::sin(widthAngle) * half;
    GroundLine line;
    line.centre = QPoint(truncated(cx), truncated(cy));
    line.left = QPoint(truncated(cx - dx), truncated(cy + dy));
    line.right = QPoint(truncated(cx + dx), truncated(cy - dy));
    return line;
}

QPolygon GroundLayout::polygon() const
{
    return QPolygon({groundLeft, groundBottom, groundRight, groundTop});
}

// ---------------------------------------------------------------------------

// One repaint. Every label is placed before anything is drawn, so that
// the lines drawn first can stop short of the texts drawn over them; then
// the drawing steps run in a fixed order, since later ones draw over
// earlier ones.
class SceneDiagramPass
{
public:
    SceneDiagramPass(SceneDiagram &diagram, QPainter &painter, const QSize &size, double scale,
                     const sceneParam &param, const CoverageResult &result, const QString &language);
    void run();

private:
    enum Side { Left, Right };

    void prepareGeometry();
    // The range and view lines the width labels and the targets use: cut
    // to the ground.
    void clipLines();
    void layoutCamera();
    void layoutDistanceLabels();
    void layoutRuler(const Segment &segment, double offset, const QString &text);
    void layoutWidthLabels();
    void layoutWidth(const Segment &segment, double offset, const QString &text,
                     const QPointF &shift);
    void clipPair(Segment &farther, Segment &nearer, const QPolygonF &area) const;
    // Twice: first only where the icons go, so that no label is put where
    // an icon is drawn; after the dimension labels, where the labels go.
    void forEachTarget();
    void layoutTarget(const Segment &segment, double guideOffset, SceneDiagram::Icon icon,
                      Side guideSide, int leader, double labelOffset, const QString &text,
                      Side labelSide);
    // The legend's swatch and text boxes.
    QVector<QRectF> legendBoxes() const;
    // The nearest place for a target label that free accepts, inside the
    // widget and moved by at most reach pixels each way; false (and the
    // wanted place kept inside) when there is none.
    bool placeTargetLabel(const QRect &wanted, const std::function<bool(const QRect &)> &free,
                          QRect *placed, int reach) const;
    bool clearOfTexts(const QRectF &rect) const;
    QPointF freePlace(QPointF baseline, const QString &text, const QPointF &step, int steps);
    void collectGaps();

    void drawGround();
    void drawRoad();
    void drawPanLine();
    void drawViewArea();
    void drawRange();
    void drawMarks();
    void drawCamera();
    void drawTargets();
    void drawLegend();

    void fillArea(const QPolygonF &area, const QColor &color);
    void fillOpaque(const QPolygonF &area, const QColor &color);
    void dot(const QPointF &centre, int ownLabel = -1);
    // Draws the parts of a line outside every text box but the one of
    // ownLabel, with a little air around each, and keeps them as strokes.
    void strokeLine(const QLineF &line, const QPen &pen, int ownLabel = -1);
    void drawText(const QPointF &baseline, const QString &text);
    void drawText(const QRectF &rect, int flags, const QString &text);
    void drawDimensionText(const QPointF &baseline, const QString &text);
    int addLabel(const QRectF &rect, SceneDiagram::LabelKind kind);
    // Room between a label and the widget's border, and between a target
    // label's text and the edge of its plate.
    int borderMargin() const { return std::max(4, int(4 * m_s)); }
    int platePadding() const { return std::max(3, int(4 * m_s)); }
    // A line width of base pixels at factor 1.
    double line(double base) const { return base * m_s; }
    QPointF side(const GroundLine &line, Side s) const
    {
        return QPointF(s == Left ? line.left : line.right);
    }

    SceneDiagram &m_diagram;
    QPainter &m_p;
    const GroundLayout &m_g;
    const sceneParam &m_param;
    const CoverageResult &m_r;
    const QSize m_size;
    const double m_s;
    const QString m_language;

    const int m_type;
    // Face capture, and the empty record of a new widget, draw alike.
    const bool m_face;
    const bool m_angled;
    const bool m_computed;
    const QColor m_viewColor;
    const QColor m_rangeColor;
    QFont m_font;
    QPolygonF m_ground;

    // Radians.
    double m_h = 0;
    double m_halfH = 0;
    double m_L1 = 0, m_W1 = 0, m_L2 = 0, m_W2 = 0, m_L3 = 0, m_W3 = 0, m_L4 = 0, m_W4 = 0;
    double m_depth = 0, m_width = 0;

    QPointF m_camPos;
    QPolygonF m_triangle;
    // The view's edges and the range lines as the areas are filled with
    // them (the distance labels measure on these too)...
    Segment m_near, m_far, m_l2, m_l3;
    // ...and cut to the ground for the width labels and the targets.
    Segment m_cutNear, m_cutFar, m_cutL2, m_cutL3;

    // The camera icon, "H1" and the info box.
    QRect m_cameraIcon;
    QPointF m_poleLabelAt;
    QRect m_infoBox;

    // A distance or width label: its extension line (distance labels
    // only), its dimension line with the dots at its ends, and its text.
    struct Mark
    {
        bool hasExtension = false;
        QLineF extension;
        bool hasLine = false;
        QLineF line;
        QVector<QPointF> dots;
        QPointF textAt;
        QString text;
        int label = -1;
    };
    QVector<Mark> m_marks;

    // Where dimension and target texts have been put so far in this repaint.
    QVector<QRectF> m_dimensionTexts;
    QVector<QRect> m_targetTexts;
    // Other boxes every label keeps clear of: the camera icon with "H1",
    // the info box, the legend and every target icon (all known before the
    // first label is placed).
    QVector<QRectF> m_fixedTexts;
    bool m_measuringTargets = false;
    struct PendingTarget
    {
        SceneDiagram::Icon icon;
        QRect iconRect;
        QRect rect;
        QString text;
        QPointF foot, top, end;
        int label = -1;
    };
    QVector<PendingTarget> m_pendingTargets;
    // The boxes lines stop short of: every dimension and target text and
    // "H1", with a little air, and the label each belongs to.
    struct Gap
    {
        QRectF rect;
        int label;
    };
    QVector<Gap> m_gaps;
};

SceneDiagramPass::SceneDiagramPass(SceneDiagram &diagram, QPainter &painter, const QSize &size,
                                   double scale, const sceneParam &param,
                                   const CoverageResult &result, const QString &language)
    : m_diagram(diagram)
    , m_p(painter)
    , m_g(diagram.m_layout)
    , m_param(param)
    , m_r(result)
    , m_size(size)
    , m_s(std::isfinite(scale) && scale > 0 ? scale : 1.0)
    , m_language(language)
    , m_type(param.modelType)
    , m_face(param.modelType != 2 && param.modelType != 3)
    , m_angled(result.angledMount)
    , m_computed(result.computed)
    , m_viewColor(param.modelType == 2 ? kPlateViewColor : kViewColor)
    , m_rangeColor(param.modelType == 2 ? kPlateRangeColor : kRangeColor)
{
    m_font = painter.font();
    m_font.setFamily(QStringLiteral("Arial"));
    m_font.setPixelSize(std::max(1, int(14 * m_s)));

    m_ground = QPolygonF(m_g.polygon());
    m_h = finiteOr(param.horizontalAngle, 0) * kPi / 180;
    m_halfH = finiteOr(result.halfH, 0);
    m_depth = m_g.depthExtent;
    m_width = m_g.widthExtent;
    m_camPos = QPointF(m_g.cameraPoint);
    if (m_computed) {
        m_L1 = finiteOr(result.L1, 0);
        m_W1 = finiteOr(result.W1, 0);
        m_L2 = finiteOr(result.L2, 0);
        m_W2 = finiteOr(result.W2, 0);
        m_L3 = finiteOr(result.L3, 0);
        m_W3 = finiteOr(result.W3, 0);
        m_L4 = finiteOr(result.L4, 0);
        m_W4 = finiteOr(result.W4, 0);
    }
}

void SceneDiagramPass::run()
{
    m_p.save();
    m_p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing
                       | QPainter::SmoothPixmapTransform);
    m_p.setFont(m_font);
    m_diagram.m_tipRegions.clear();
    m_diagram.m_strokes.clear();

    // The side-mounted camera stands at the end of the road band; that is
    // only known once the view could be computed.
    if (m_computed) {
        prepareGeometry();
        clipLines();
        m_measuringTargets = true;
        forEachTarget();
        m_measuringTargets = false;
    }
    layoutCamera();
    for (const QRectF &box : legendBoxes()) {
        m_fixedTexts << box;
        addLabel(box, SceneDiagram::LegendLabel);
    }
    if (m_computed) {
        layoutDistanceLabels();
        layoutWidthLabels();
        forEachTarget();
    }
    collectGaps();

    drawGround();
    drawRoad();
    if (m_angled)
        drawPanLine();
    if (m_computed) {
        drawViewArea();
        drawRange();
        drawMarks();
    }
    drawCamera();
    if (m_computed)
        drawTargets();
    drawLegend();
    m_p.restore();
}

void SceneDiagramPass::prepareGeometry()
{
    const double farEdge = finiteOr(m_r.farEdgeDrawn, 0);
    if (!m_angled) {
        m_near = segmentOf(m_g.corners(m_W1, m_L1));
        if (m_type == 3) {
            m_far = segmentOf(m_g.corners(m_width, m_depth));
            // The general camera's view is drawn schematically between L1 and
            // the depth extent; the capture distance is placed in the same
            // proportion between the near and the far edge.
            double dc = m_L2;
            if (m_L4 == -1)
                dc = m_L1;
            else if (m_L4 > m_L1 && m_L1 < m_L2 && m_L2 <= m_L4)
                dc = m_L1 + 1.2 * m_L1 * (m_L2 - m_L1) / (m_L4 - m_L1);
            const GroundLine line = m_g.mapToGround(m_camPos, m_width, dc, true);
            Segment capture = segmentOf(line);
            QPointF at;
            if (meet(capture.left, capture.right, m_far.left, m_near.left, &at))
                capture.left = at;
            if (meet(capture.left, capture.right, m_far.right, m_near.right, &at))
                capture.right = at;
            m_l2 = m_l3 = capture;
        } else {
            m_far = segmentOf(m_g.corners(finiteOr(m_r.farWidthDrawn, 0), farEdge));
            m_l2 = segmentOf(m_g.corners(m_W2, m_L2));
            m_l3 = segmentOf(m_g.corners(m_W3, m_L3));
        }
        return;
    }

    const double roadWidth = m_param.laneCount * finiteOr(m_param.laneWidth, 0);
    m_camPos = QPointF(m_g.mapToGround(m_g.cameraPoint, roadWidth, 0, true).right);

    const double sideWidth = 2 * std::fabs(std::tan(m_h + m_halfH)) * m_depth;
    const GroundLine rightSide =
        m_g.mapToGround(m_camPos, 2 * std::fabs(std::tan(m_halfH - m_h)) * m_depth, m_depth, true);
    const QPointF second = QPointF(m_h <= m_halfH ? rightSide.right : rightSide.left);
    const QPointF third = QPointF(m_g.mapToGround(m_camPos, sideWidth, m_depth, true).left);
    m_triangle = QPolygonF({m_camPos, second, third});

    m_near = segmentOf(m_g.mapToGround(m_camPos, sideWidth, m_L1, true));
    m_far = segmentOf(m_g.mapToGround(m_camPos, sideWidth, farEdge, true));
    clipPair(m_far, m_near, m_triangle);

    m_l2 = segmentOf(m_g.mapToGround(m_camPos, sideWidth, std::min(m_L2, m_depth)));
    m_l3 = segmentOf(m_g.mapToGround(m_camPos, sideWidth, std::min(m_L3, m_depth)));
    if (m_L2 != m_L3) {
        clipPair(m_l3, m_l2, m_triangle);
    } else {
        Segment line = m_l2;
        QPointF at;
        if (meetOnBoth(line.left, line.right, m_camPos, third, &at))
            line.left = at;
        if (meetOnBoth(line.left, line.right, m_camPos, second, &at))
            line.right = at;
        m_l2 = m_l3 = line;
    }
}

void SceneDiagramPass::clipLines()
{
    m_cutNear = m_near;
    m_cutFar = m_far;
    m_cutL2 = m_l2;
    m_cutL3 = m_l3;
    if (m_type == 3 && m_L1 != 0 && m_L4 != 0)
        clipPair(m_cutFar, m_cutNear, m_ground);
    clipPair(m_cutL3, m_cutL2, m_ground);
}

void SceneDiagramPass::fillArea(const QPolygonF &area, const QColor &color)
{
    const QPolygonF inside = clipToConvex(area, m_ground);
    if (inside.size() < 3)
        return;
    if (color.alpha() == 255) {
        fillOpaque(inside, color);
        return;
    }
    m_p.setPen(Qt::NoPen);
    m_p.setBrush(color);
    m_p.drawPolygon(inside);
}

void SceneDiagramPass::fillOpaque(const QPolygonF &area, const QColor &color)
{
    // An antialiased fill of the big areas costs more than the rest of the
    // repaint together. An opaque area looks the same filled without
    // antialiasing and then outlined, antialiased, in its own colour.
    m_p.setRenderHint(QPainter::Antialiasing, false);
    m_p.setPen(Qt::NoPen);
    m_p.setBrush(color);
    m_p.drawPolygon(area);
    m_p.setRenderHint(QPainter::Antialiasing, true);
    m_p.setPen(QPen(color, 1));
    m_p.setBrush(Qt::NoBrush);
    m_p.drawPolygon(area);
}

void SceneDiagramPass::dot(const QPointF &centre, int ownLabel)
{
    for (const Gap &gap : qAsConst(m_gaps)) {
        if (gap.label != ownLabel && gap.rect.contains(centre))
            return;
    }
    m_p.drawEllipse(centre, 1.5 * m_s, 1.5 * m_s);
}

void SceneDiagramPass::strokeLine(const QLineF &line, const QPen &pen, int ownLabel)
{
    const double total = line.length();
    if (!(total > kSamePointPx))
        return;
    // The stretches of the line (0 at its start, 1 at its end) that run
    // through a text box.
    QVector<QPair<double, double>> hidden;
    for (const Gap &gap : qAsConst(m_gaps)) {
        if (gap.label == ownLabel)
            continue;
        QPointF a = line.p1();
        QPointF b = line.p2();
        const QRectF &r = gap.rect;
        if (!clipSegment(a, b, QPolygonF({r.topLeft(), r.topRight(), r.bottomRight(), r.bottomLeft()})))
            continue;
        double t0 = QLineF(line.p1(), a).length() / total;
        double t1 = QLineF(line.p1(), b).length() / total;
        if (t0 > t1)
            std::swap(t0, t1);
        hidden.append({t0, t1});
    }
    std::sort(hidden.begin(), hidden.end());

    QPen piecePen = pen;
    const double unit = pen.widthF() > 0 ? pen.widthF() : 1.0;
    const bool patterned = pen.style() != Qt::SolidLine;
    m_p.setPen(pen);
    auto draw = [&](double from, double to) {
        // Pieces shorter than a pixel are only noise around a gap.
        if ((to - from) * total < 1.0)
            return;
        const QLineF piece(line.pointAt(from), line.pointAt(to));
        if (patterned) {
            // The dots run on across a gap as if the line were whole.
            piecePen.setDashOffset(pen.dashOffset() + from * total / unit);
            m_p.setPen(piecePen);
        }
        m_p.drawLine(piece);
        m_diagram.m_strokes.append({piece, ownLabel});
    };
    double from = 0;
    for (const auto &span : qAsConst(hidden)) {
        if (span.first > from)
            draw(from, span.first);
        from = std::max(from, span.second);
    }
    if (from < 1)
        draw(from, 1);
}

int SceneDiagramPass::addLabel(const QRectF &rect, SceneDiagram::LabelKind kind)
{
    m_diagram.m_labels.append({rect, kind});
    return m_diagram.m_labels.size() - 1;
}

void SceneDiagramPass::collectGaps()
{
    const double air = std::max(2.0, 3 * m_s);
    const QVector<SceneDiagram::Label> &labels = m_diagram.m_labels;
    for (int i = 0; i < labels.size(); ++i) {
        const SceneDiagram::LabelKind kind = labels.at(i).kind;
        if (kind == SceneDiagram::DimensionLabel || kind == SceneDiagram::TargetLabel
            || kind == SceneDiagram::PoleLabel)
            m_gaps.append({labels.at(i).rect.adjusted(-air, -air, air, air), i});
    }
}

void SceneDiagramPass::drawText(const QPointF &baseline, const QString &text)
{
    m_p.drawText(baseline, text);
    m_diagram.m_texts << text;
}

void SceneDiagramPass::drawText(const QRectF &rect, int flags, const QString &text)
{
    // The rectangles are sized for one line at scale 1; larger fonts may
    // overhang them.
    m_p.drawText(rect, flags | Qt::TextDontClip, text);
    m_diagram.m_texts << text;
}

// Close ranges put dimension texts on top of each other, and a target icon
// can stand where a text would go. A text moves along step (up to steps
// times, then as far the other way) until it is clear of the texts before
// it and of every icon and box; failing that, to the nearest clear place
// around. Where it is clear at once it stays exactly where the layout puts
// it; it is always kept inside the widget.
QPointF SceneDiagramPass::freePlace(QPointF baseline, const QString &text, const QPointF &step,
                                    int steps)
{
    const QFontMetricsF fm(m_font);
    const QRectF box(0, -fm.ascent(), fm.horizontalAdvance(text), fm.height());
    QRectF widget(QPointF(0, 0), QSizeF(m_size));
    const double margin = borderMargin();
    if (widget.width() > box.width() + 2 * margin && widget.height() > box.height() + 2 * margin)
        widget.adjust(margin, margin, -margin, -margin);
    auto inside = [&](const QPointF &at) {
        const QRectF r = box.translated(at);
        QPointF shift(0, 0);
        if (r.right() > widget.right())
            shift.rx() = widget.right() - r.right();
        if (r.left() + shift.x() < widget.left())
            shift.rx() = widget.left() - r.left();
        if (r.bottom() > widget.bottom())
            shift.ry() = widget.bottom() - r.bottom();
        if (r.top() + shift.y() < widget.top())
            shift.ry() = widget.top() - r.top();
        return at + shift;
    };
    // A little air, so that two neighbours do not read as one text.
    const double air = std::max(2.0, 2 * m_s);
    auto clear = [&](const QPointF &at) {
        const QRectF r = box.translated(at).adjusted(-air, -air, air, air);
        for (const QVector<QRectF> *boxes : {&m_dimensionTexts, &m_fixedTexts}) {
            for (const QRectF &other : *boxes) {
                if (other.intersects(r))
                    return false;
            }
        }
        return true;
    };
    auto place = [&]() {
        for (int i = 0; i <= steps; ++i) {
            const QPointF at = inside(baseline + i * step);
            if (clear(at))
                return at;
        }
        for (int i = 1; i <= steps; ++i) {
            const QPointF at = inside(baseline - i * step);
            if (clear(at))
                return at;
        }
        // Up or down first, nearest first, then sideways as well.
        const double dy = std::max(2.0, fm.height() / 2);
        const double dx = 4 * dy;
        for (double d = dy; d <= m_size.height(); d += dy) {
            for (int sign : {-1, 1}) {
                const QPointF at = inside(baseline + QPointF(0, sign * d));
                if (clear(at))
                    return at;
            }
        }
        for (double x = dx; x <= m_size.width(); x += dx) {
            for (int sx : {-1, 1}) {
                for (double d = 0; d <= m_size.height(); d += 2 * dy) {
                    for (int sign : {-1, 1}) {
                        const QPointF at = inside(baseline + QPointF(sx * x, sign * d));
                        if (clear(at))
                            return at;
                    }
                }
            }
        }
        // A widget too small for all its labels.
        return inside(baseline);
    };
    const QPointF at = place();
    m_dimensionTexts << box.translated(at);
    return at;
}

void SceneDiagramPass::drawDimensionText(const QPointF &baseline, const QString &text)
{
    // Off the ground the widget's light background needs nothing. On it a
    // figure often lies on the recommended range, of its own colour, or on
    // the grey view area: a dark plate under it keeps it readable on both.
    const QFontMetricsF fm(m_font);
    const QPointF middle = baseline + QPointF(fm.horizontalAdvance(text) / 2, -fm.ascent() / 2);
    if (m_ground.containsPoint(middle, Qt::OddEvenFill)) {
        const double radius = std::max(2.0, 2 * m_s);
        const QRectF plate(baseline.x() - 2, baseline.y() - fm.ascent() - 1,
                           fm.horizontalAdvance(text) + 4, fm.height() + 2);
        m_p.setPen(Qt::NoPen);
        m_p.setBrush(kDimensionPlate);
        m_p.drawRoundedRect(plate, radius, radius);
    }
    m_p.setPen(kDimensionColor);
    drawText(baseline, text);
}

void SceneDiagramPass::drawGround()
{
    fillOpaque(m_ground, kGroundColor);
}

void SceneDiagramPass::drawRoad()
{
    const QPointF farPoint(m_g.farPoint);
    const QPointF cameraPoint(m_g.cameraPoint);
    if (m_face) {
        strokeLine(QLineF(farPoint, cameraPoint), QPen(Qt::black, line(2), Qt::DotLine));
        return;
    }

    const double roadWidth = m_type == 2 ? m_param.laneCount * finiteOr(m_param.laneWidth, 0)
                                         : finiteOr(m_r.W1, 0);
    const GroundLine farEnd = m_g.mapToGround(farPoint, roadWidth, 0);
    const GroundLine nearEnd = m_g.mapToGround(cameraPoint, roadWidth, 0);
    fillArea(QPolygonF({QPointF(farEnd.left), QPointF(nearEnd.left), QPointF(nearEnd.right),
                        QPointF(farEnd.right)}),
             kRoadColor);
    if (m_type != 2)
        return;

    // Lane boundaries sit at whole lane widths from the road edge.
    const int lanes = m_param.laneCount;
    const double laneWidth = finiteOr(m_param.laneWidth, 0);
    const QPen lanePen(kLaneColor, line(2), Qt::SolidLine, Qt::FlatCap);
    for (int i = 1; i < lanes; ++i) {
        const double offset = (i - lanes / 2.0) * laneWidth;
        const GroundLine a = m_g.mapToGround(cameraPoint, 2 * std::fabs(offset), 0);
        const GroundLine b = m_g.mapToGround(farPoint, 2 * std::fabs(offset), 0);
        QPointF from(offset < 0 ? a.left : a.right);
        QPointF to(offset < 0 ? b.left : b.right);
        if (clipSegment(from, to, m_ground))
            strokeLine(QLineF(from, to), lanePen);
    }
}

void SceneDiagramPass::drawPanLine()
{
    const GroundLine line =
        m_g.mapToGround(m_camPos, 2 * std::tan(m_h) * m_depth, m_depth);
    // Kept on the ground: a wide pan would otherwise run across the legend.
    QPointF from = m_camPos;
    QPointF to(line.left);
    if (!clipSegment(from, to, m_ground))
        return;
    strokeLine(QLineF(from, to), QPen(kPanColor, this->line(2), Qt::DotLine));
}

void SceneDiagramPass::drawViewArea()
{
    fillArea(QPolygonF({m_far.left, m_near.left, m_near.right, m_far.right}), m_viewColor);
}

void SceneDiagramPass::drawRange()
{
    // Nothing was found to recommend (or the capture distance lies outside
    // the view): a line at the foot of the pole would only mislead.
    if (m_L2 == 0 && m_L3 == 0)
        return;
    if (m_l2 == m_l3) {
        QPointF a = m_l3.left;
        QPointF b = m_l3.right;
        if (!m_l3.isPoint() && clipSegment(a, b, m_ground))
            strokeLine(QLineF(a, b), QPen(m_rangeColor, line(2), Qt::DotLine));
        return;
    }
    fillArea(QPolygonF({m_l3.left, m_l2.left, m_l2.right, m_l3.right}), m_rangeColor);
}

void SceneDiagramPass::layoutDistanceLabels()
{
    const bool general = m_type == 3;
    const bool plate = m_type == 2;
    // Side-mounted too: a name without its figure tells the reader nothing.
    auto label = [](const char *name, double value) {
        return DiagramUnits::namedMetres(QString::fromLatin1(name), value);
    };

    if (m_L1 != 0)
        layoutRuler(m_near, plate ? m_width / 3 : m_width / 2, label("L1", m_L1));
    if (m_L2 != 0) {
        layoutRuler(m_l2, plate ? m_width / 2 : m_width / 3,
                    general ? label("L3", finiteOr(m_param.captureDistance, 0)) : label("L2", m_L2));
    }
    if (!general && m_L3 != 0 && m_L3 != m_L2)
        layoutRuler(m_l3, m_width / 6, label("L3", m_L3));
    if (m_L4 != 0)
        layoutRuler(m_far, general ? m_width / 6 : 0, general ? label("L2", m_L4) : label("L4", m_L4));
}

void SceneDiagramPass::layoutRuler(const Segment &segment, double offset, const QString &text)
{
    const QPointF rulerStart(m_g.mapToGround(m_g.groundBottom, offset, 0).right);
    const QPointF rulerEnd(m_g.mapToGround(m_g.groundLeft, offset, 0).right);
    QPointF r, e;
    if (!meet(segment.left, segment.right, rulerStart, rulerEnd, &r)
        || !meet(segment.left, segment.right, QPointF(m_g.groundBottom), QPointF(m_g.groundLeft), &e))
        return;
    if (r.isNull() || e.isNull())
        return;

    // Everything of a ruler is kept on the ground. Done in numbers: a clip
    // path would make every following stroke go through a mask.
    Mark mark;
    QPointF from = e;
    QPointF to = segment.left;
    if (clipSegment(from, to, m_ground)) {
        mark.hasExtension = true;
        mark.extension = QLineF(from, to);
    }
    for (const QPointF &end : {r, rulerStart}) {
        if (m_ground.containsPoint(end, Qt::OddEvenFill))
            mark.dots << end;
    }
    from = rulerStart;
    to = r;
    if (clipSegment(from, to, m_ground)) {
        mark.hasLine = true;
        mark.line = QLineF(from, to);
    }
    QPointF at = (rulerStart + r) / 2;
    if (m_face)
        at = QPointF(m_g.mapToGround(rulerStart, 0, m_depth / 10).centre);
    const double rulerLength = length(r - rulerStart);
    const QPointF towardsStart =
        rulerLength > 1 ? (rulerStart - r) / rulerLength * 4.0 : QPointF(0, 0);
    const int steps = rulerLength > 1 ? int(length(rulerStart - at) / 4) : 0;
    // A figure that reaches over the ground's border is drawn whole, beside
    // the ground, rather than cut: a clipped number reads as another number.
    // It is only kept inside the widget.
    mark.textAt = freePlace(at, text, towardsStart, steps);
    mark.text = text;
    mark.label = addLabel(m_dimensionTexts.last(), SceneDiagram::DimensionLabel);
    m_marks << mark;
}

void SceneDiagramPass::clipPair(Segment &farther, Segment &nearer, const QPolygonF &area) const
{
    if (farther == nearer) {
        Segment line = farther;
        QPointF at;
        if (meetOnBoth(line.left, line.right, QPointF(m_g.groundLeft), QPointF(m_g.groundBottom), &at))
            line.left = at;
        if (meetOnBoth(line.left, line.right, QPointF(m_g.groundTop), QPointF(m_g.groundRight), &at))
            line.right = at;
        farther = nearer = line;
        return;
    }

    const QPolygonF cut = corners(
        clipToConvex(QPolygonF({farther.left, nearer.left, nearer.right, farther.right}), area));
    // The sides of what is left that run across the road are the two lines.
    QMultiMap<double, Segment> across;
    for (int i = 0; i < cut.size(); ++i) {
        for (int j = i + 1; j < cut.size(); ++j) {
            QPointF a = cut.at(i);
            QPointF b = cut.at(j);
            if (b.x() < a.x() && b.y() > a.y())
                std::swap(a, b);
            else if (!(a.x() < b.x() && a.y() > b.y()))
                continue;
            const double angle = std::atan(std::fabs(b.y() - a.y()) / std::fabs(b.x() - a.x()));
            const double deviation = std::fabs(angle - m_g.widthAngle);
            if (deviation <= kAcrossRoadTolerance)
                across.insert(deviation, Segment{a, b});
        }
    }
    // Keep the best side and the best one apart from it: two sides that
    // meet at a corner cannot be the far and the near line.
    if (across.isEmpty())
        return;
    const Segment first = across.first();
    auto apart = [&](const Segment &o) {
        return length(o.left - first.left) > kCornerMergePx && length(o.left - first.right) > kCornerMergePx
            && length(o.right - first.left) > kCornerMergePx
            && length(o.right - first.right) > kCornerMergePx;
    };
    auto other = std::next(across.begin());
    while (other != across.end() && !apart(other.value()))
        ++other;
    if (other == across.end())
        return;
    const Segment second = other.value();
    if (first.left.x() < second.left.x()) {
        farther = first;
        nearer = second;
    } else {
        farther = second;
        nearer = first;
    }
}

void SceneDiagramPass::layoutWidthLabels()
{
    const bool general = m_type == 3;
    const double d = m_depth / 100;
    auto label = [](const char *name, double value) {
        return DiagramUnits::namedMetres(QString::fromLatin1(name), value);
    };

    if (general && m_L1 != 0 && m_L4 != 0) {
        layoutWidth(m_cutNear, -d, label("W1", m_W1), QPointF(5, 10));
        layoutWidth(m_cutFar, d, label("W2", m_W4), QPointF(-20, 0));
    }
    if (m_L2 != 0)
        layoutWidth(m_cutL2, general ? 0 : -d, label(general ? "W3" : "W2", m_W2), QPointF(5, 10));
    if (m_L3 != 0 && m_L3 != m_L2) {
        QPointF shift(0, -40);
        if (m_face)
            shift = QPointF(-100, 10);
        else if (m_angled)
            shift = QPointF(0, -20);
        layoutWidth(m_cutL3, general ? 0 : d, label("W3", m_W3), shift);
    }
}

void SceneDiagramPass::layoutWidth(const Segment &segment, double offset, const QString &text,
                                   const QPointF &shift)
{
    if (m_g.widthAxisPx <= 0 || m_g.lateralScale <= 0)
        return;
    const double px = length(segment.right - segment.left);
    const GroundLine line = m_g.mapToGround(
        segment.centre(), px * m_width / m_g.lateralScale / m_g.widthAxisPx, offset, true);
    Mark mark;
    mark.dots << QPointF(line.left) << QPointF(line.right);
    mark.hasLine = true;
    mark.line = QLineF(QPointF(line.left), QPointF(line.right));
    const QFontMetrics fm(m_font);
    mark.textAt = freePlace(QPointF(line.centre) + shift, text, QPointF(0, 4), fm.height() / 2);
    mark.text = text;
    mark.label = addLabel(m_dimensionTexts.last(), SceneDiagram::DimensionLabel);
    m_marks << mark;
}

void SceneDiagramPass::drawMarks()
{
    const QPen extension(kExtensionColor, line(1), m_face ? Qt::DotLine : Qt::DashLine);
    const QPen dimension(kDimensionColor, line(1));
    for (const Mark &mark : qAsConst(m_marks)) {
        // An extension line stops short of its own text as well; the
        // dimension line is where its text belongs.
        if (mark.hasExtension)
            strokeLine(mark.extension, extension);
        if (mark.hasLine)
            strokeLine(mark.line, dimension, mark.label);
        m_p.setPen(dimension);
        m_p.setBrush(kDimensionColor);
        for (const QPointF &end : mark.dots)
            dot(end, mark.label);
    }
    for (const Mark &mark : qAsConst(m_marks))
        drawDimensionText(mark.textAt, mark.text);
}

void SceneDiagramPass::layoutCamera()
{
    const double s = m_s;
    const double r = SceneDiagram::poleFactor(m_param.poleHeight);
    const QSize source = m_diagram.iconSize(SceneDiagram::IconCamera);
    const int iconW = int((2 * source.width() / 3) * r * s);
    const int iconH = int((2 * source.height() / 3) * r * s);
    const int x = truncated(m_camPos.x());
    const int y = truncated(m_camPos.y());
    m_cameraIcon = QRect(QPoint(int(x - iconW + 24 * r * s), int(y - iconH + 7 * r * s)),
                         QSize(iconW, iconH));

    const int unit130 = int(130 * s);
    const int unit10 = int(10 * s);
    const int boxW = SceneDiagram::infoBoxWidth(s, m_language);
    const int boxH = m_angled ? 2 * unit130 - unit10 : unit130;
    const QRect beside(x + 10, y - iconH + 10, boxW, boxH);
    // Beside the camera where it fits whole. A camera near the right border
    // (a side-mounted camera, a longer caption) or a tall box (the pan
    // sketch under the tilt one) that would run off the widget has the box
    // above the camera against the right border instead, in every language
    // the same; then to the left of the camera. The box never covers the
    // camera, and a place clear of the targets is preferred. Where nothing
    // fits (a diagram smaller than the window allows), the box is kept
    // inside the widget as far as it goes.
    const int w = m_size.width();
    const int h = m_size.height();
    const QRect widget(0, 0, w, h);
    QRect above = beside;
    above.moveRight(w - 1);
    above.moveBottom(m_cameraIcon.top() - unit10);
    // Short of room above, the gap to the camera gives way first.
    if (above.top() < 0)
        above.moveTop(0);
    QRect left = beside;
    left.moveRight(m_cameraIcon.left() - unit10);
    left.moveBottom(std::min(h - 1, y));
    // Beside the camera the box overlaps only the margin of its picture.
    const bool aboveClear = above.bottom() < m_cameraIcon.top();
    const QRect candidates[] = {beside, aboveClear ? above : QRect(), left};
    auto fits = [&](const QRect &box) { return !box.isNull() && widget.contains(box); };
    auto clearOfTargets = [&](const QRect &box) {
        return std::none_of(m_fixedTexts.cbegin(), m_fixedTexts.cend(),
                            [&](const QRectF &icon) { return icon.intersects(QRectF(box)); });
    };
    m_infoBox = QRect();
    for (bool needClear : {true, false}) {
        for (const QRect &box : candidates) {
            if (m_infoBox.isNull() && fits(box) && (!needClear || clearOfTargets(box)))
                m_infoBox = box;
        }
    }
    if (m_infoBox.isNull()) {
        m_infoBox = beside;
        if (m_infoBox.right() >= w)
            m_infoBox.moveRight(w - 1);
        if (m_infoBox.bottom() >= h)
            m_infoBox.moveBottom(h - 1);
        if (m_infoBox.left() < 0)
            m_infoBox.moveLeft(0);
        if (m_infoBox.top() < 0)
            m_infoBox.moveTop(0);
    }
    m_fixedTexts << QRectF(m_infoBox);

    // "H1" beside the middle of the pole; a target standing at the foot of
    // the pole can hide that place, then it goes lower along the pole, or
    // to its other side.
    const int px = int(x - 15 * s);
    const QFontMetricsF fm(m_font);
    const QSizeF poleLabelSize(fm.horizontalAdvance(QStringLiteral("H1")), fm.height());
    auto poleLabelAt = [&](const QPointF &baseline) {
        return QRectF(QPointF(baseline.x(), baseline.y() - fm.ascent()), poleLabelSize);
    };
    const QPointF usual(int(px - 20 * s), y - 3 * iconH / 8);
    const QPointF otherSide(px + 5 * s, usual.y());
    auto clear = [&](const QPointF &baseline) {
        const QRectF rect = poleLabelAt(baseline);
        return std::none_of(m_fixedTexts.cbegin(), m_fixedTexts.cend(),
                            [&](const QRectF &box) { return box.intersects(rect); });
    };
    m_poleLabelAt = usual;
    const double step = std::max(2.0, fm.height() / 2);
    // Only downwards: the camera itself sits at the top of the pole.
    bool placed = false;
    for (double d = 0; !placed && d <= 3 * iconH / 8.0 + 2 * step; d += step) {
        for (const QPointF &side : {usual, otherSide}) {
            const QPointF candidate = side + QPointF(0, d);
            if (!placed && clear(candidate)) {
                m_poleLabelAt = candidate;
                placed = true;
            }
        }
    }
    const QRectF poleLabel = poleLabelAt(m_poleLabelAt);
    m_fixedTexts << poleLabel << QRectF(m_cameraIcon);
    addLabel(poleLabel, SceneDiagram::PoleLabel);
    addLabel(QRectF(m_cameraIcon), SceneDiagram::CameraIcon);

    addLabel(QRectF(m_infoBox), SceneDiagram::InfoBox);
}

void SceneDiagramPass::drawCamera()
{
    const double s = m_s;
    const QImage camera = m_diagram.scaledIcon(SceneDiagram::IconCamera, m_cameraIcon.size());
    if (!camera.isNull())
        m_p.drawImage(m_cameraIcon.topLeft(), camera);

    // Pole height dimension.
    const int iconH = m_cameraIcon.height();
    const int y = truncated(m_camPos.y());
    const int px = int(truncated(m_camPos.x()) - 15 * s);
    m_p.setPen(QPen(kDimensionColor, line(1)));
    m_p.setBrush(kDimensionColor);
    m_p.drawLine(QPointF(px, y), QPointF(px, y - 3 * iconH / 4));
    dot(QPointF(px, y));
    dot(QPointF(px, y - 3 * iconH / 4));
    drawDimensionText(m_poleLabelAt, QStringLiteral("H1"));

    // Info box with the tilt (and the pan) sketch.
    const int unit130 = int(130 * s);
    const int unit10 = int(10 * s);
    const QRect box = m_infoBox;
    const int boxW = box.width();
    m_p.setPen(Qt::NoPen);
    m_p.setBrush(kBoxOuterColor);
    m_p.drawRect(box);

    const QRect inner(box.left() + unit10, box.top() + unit10, boxW - 2 * unit10,
                      unit130 - 2 * unit10);
    m_p.setPen(QPen(kBoxBorderColor, 1));
    m_p.setBrush(kBoxInnerColor);
    m_p.drawRect(inner);
    if (m_angled)
        m_p.drawRect(inner.translated(0, unit130 - unit10));

    const double centreX = box.left() + boxW / 2.0;
    const int lineLength = int(50 * s);
    const QFontMetrics fm(m_font);
    const double pitch = finiteOr(m_param.pitchAngle, 0);

    const QPointF tiltLeft(centreX - lineLength / 2.0, box.top() + int(35 * s));
    const QPointF tiltEnd(centreX + lineLength / 2.0, tiltLeft.y());
    m_p.setBrush(Qt::NoBrush);
    m_p.setPen(QPen(Qt::black, 1, Qt::DotLine));
    m_p.drawLine(tiltLeft, tiltEnd);
    const double arcSide = lineLength / 2;
    m_p.setPen(QPen(Qt::black, 1));
    m_p.drawArc(QRectF(tiltEnd.x() - arcSide / 2, tiltEnd.y() - arcSide / 2, arcSide, arcSide),
                180 * 16, int(pitch * 16));
    const QImage tilt =
        m_diagram.scaledIcon(SceneDiagram::IconTilt, QSize(int(70 * s), int(50 * s)));
    if (!tilt.isNull()) {
        m_p.save();
        m_p.translate(tiltEnd);
        m_p.rotate(-pitch);
        m_p.drawImage(QPoint(int(-57 * s), int(-12 * s)), tilt);
        m_p.restore();
    }
    m_p.setPen(Qt::black);
    drawText(QRectF(box.left(), box.top() + int(75 * s), boxW, fm.height() + 20), Qt::AlignCenter,
             QStringLiteral("%1%2 %3").arg(LanguageTable::text(45), LanguageTable::text(47),
                                           QString::number(pitch, 'f', 1)));

    if (!m_angled)
        return;
    const double pan = finiteOr(m_param.horizontalAngle, 0);
    const QPointF panCentre(centreX, box.top() + unit130 + int(15 * s));
    m_p.setPen(QPen(Qt::black, 1, Qt::DashLine));
    m_p.drawLine(QPointF(centreX - lineLength / 2.0, panCentre.y()),
                 QPointF(centreX + lineLength / 2.0, panCentre.y()));
    m_p.drawLine(panCentre, panCentre + QPointF(0, int(40 * s)));
    const double panArc = int(30 * s);
    m_p.setPen(QPen(Qt::black, 1));
    m_p.drawArc(QRectF(panCentre.x() - panArc / 2, panCentre.y() - panArc / 2, panArc, panArc),
                270 * 16, int(pan * 16));
    const QImage level =
        m_diagram.scaledIcon(SceneDiagram::IconPan, QSize(int(50 * s), int(50 * s)));
    if (!level.isNull()) {
        m_p.save();
        m_p.translate(panCentre);
        m_p.rotate(-pan);
        m_p.drawImage(QPoint(int(-20 * s), int(-7 * s)), level);
        m_p.restore();
    }
    m_p.setPen(Qt::black);
    drawText(QRectF(box.left(), box.top() + unit130 + int(65 * s), boxW, fm.height() + 20),
             Qt::AlignCenter,
             QStringLiteral("%1%2 %3").arg(LanguageTable::text(61), LanguageTable::text(47),
                                           QString::number(pan, 'f', 1)));
}

void SceneDiagramPass::drawTargets()
{
    for (const PendingTarget &target : qAsConst(m_pendingTargets)) {
        const QImage image = m_diagram.scaledIcon(target.icon, target.iconRect.size());
        if (!image.isNull())
            m_p.drawImage(target.iconRect.topLeft(), image);
    }
    // Leaders stop short of every text but their own, like the lines on
    // the ground.
    const QPen pen(kTargetColor, line(1));
    for (const PendingTarget &target : qAsConst(m_pendingTargets)) {
        m_p.setPen(pen);
        m_p.setBrush(kTargetColor);
        dot(target.end, target.label);
        dot(target.foot, target.label);
        strokeLine(QLineF(target.foot, target.top), pen, target.label);
        strokeLine(QLineF(target.top, target.end), pen, target.label);
    }
    // Red on the grey view area or the dark road is hard to read: each
    // label sits on a light plate of its own, over whatever runs beneath.
    const double radius = std::max(2.0, 3 * m_s);
    for (const PendingTarget &target : qAsConst(m_pendingTargets)) {
        m_p.setPen(QPen(kTargetPlateBorder, line(1)));
        m_p.setBrush(kTargetPlate);
        m_p.drawRoundedRect(QRectF(target.rect).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
        m_p.setPen(kTargetColor);
        drawText(target.rect, Qt::AlignCenter, target.text);
    }
}

void SceneDiagramPass::forEachTarget()
{
    const SceneDiagram::Icon targetIcon = m_face ? SceneDiagram::IconPerson : SceneDiagram::IconCar;
    auto count = [](double x) { return QString::number(truncated(x)); };

    if (m_type != 3) {
        const bool plate = m_type == 2;
        const double g = plate && (m_param.laneCount == 2 || m_param.laneCount == 4)
            ? finiteOr(m_param.laneWidth, 0)
            : 0;
        const QString target = LanguageTable::text(55);
        if (m_L2 != 0) {
            layoutTarget(m_cutL2, g, targetIcon, Right, 10, plate ? 9 : 3,
                       QStringLiteral("%1 %2*%2").arg(target, count(m_r.maxPixelsActual)), Right);
        }
        if (m_L3 != 0 && m_L3 != m_L2) {
            layoutTarget(m_cutL3, g, targetIcon, Left, 30, plate ? 18 : 4,
                       QStringLiteral("%1 %2*%2").arg(target, count(m_r.minPixelsActual)), Right);
        }
        return;
    }

    const double targetHeight = finiteOr(m_param.targetHeight, 0);
    const double plateW = m_r.plateW;
    auto faceText = [&](int face) {
        return QStringLiteral("%1 %2*%2 %3 %4*%5")
            .arg(LanguageTable::text(55), count(face), LanguageTable::text(56),
                 count(face * 0.5 / 0.2), count(face / 0.2 * targetHeight));
    };
    auto plateText = [&](int plate) {
        return QStringLiteral("%1 %2*%2 %3 %4*%4")
            .arg(LanguageTable::text(57), count(plate), LanguageTable::text(58),
                 count(plateW != 0 ? plate * 1.8 / plateW : 0));
    };
    const double g = m_W1 / 2;
    const double wide = 1.5 * m_W1;
    const double narrow = 2 * m_W1 / 3;
    layoutTarget(m_cutFar, g, SceneDiagram::IconPerson, Left, 20, wide, faceText(m_r.faceFar), Right);
    layoutTarget(m_cutFar, g, SceneDiagram::IconCar, Right, 10, narrow, plateText(m_r.plateFar), Right);
    // Pixel sizes at a capture distance outside the view would be shown at
    // the foot of the pole, where no capture line is drawn.
    if (m_param.captureDistance != 0 && m_L2 != 0) {
        layoutTarget(m_cutL2, g, SceneDiagram::IconPerson, Left, 10, narrow, faceText(m_r.faceAtCapture),
                   Left);
        layoutTarget(m_cutL2, g, SceneDiagram::IconCar, Right, 80, wide, plateText(m_r.plateAtCapture),
                   Left);
    }
    layoutTarget(m_cutNear, g, SceneDiagram::IconPerson, Left, 20, wide, faceText(m_r.faceNear), Right);
    layoutTarget(m_cutNear, g, SceneDiagram::IconCar, Right, 10, narrow, plateText(m_r.plateNear), Right);
}

void SceneDiagramPass::layoutTarget(const Segment &segment, double guideOffset,
                                    SceneDiagram::Icon icon, Side guideSide, int leader,
                                    double labelOffset, const QString &text, Side labelSide)
{
    const QPointF start = side(m_g.mapToGround(m_g.cameraPoint, guideOffset, 0), guideSide);
    const QPointF end = side(m_g.mapToGround(m_g.cameraPoint, guideOffset, m_depth), guideSide);
    const double guideLength = length(end - start);
    QPointF a;
    if (guideLength < kSamePointPx || !meet(start, end, segment.left, segment.right, &a))
        return;

    // Targets shrink with distance; one beyond the drawn ground is drawn at
    // the size of the far end rather than vanishing or turning inside out.
    const double k = 1 - 0.5 * std::min(1.0, length(a - start) / guideLength);
    const bool car = icon == SceneDiagram::IconCar;
    // Figures grow with the screen's factor, as the texts do.
    QSize base = m_diagram.iconSize(icon) * m_s;
    if (car)
        base /= 2;
    const int iconW = int(base.width() * k);
    const int iconH = int(base.height() * k);
    const QPoint iconAt = car ? QPoint(truncated(a.x() - iconW + 9 * m_s), truncated(a.y() - iconH + 17 * m_s))
                              : QPoint(truncated(a.x() - iconW + 3 * m_s), truncated(a.y() - iconH + 3 * m_s));
    const QRect iconRect(iconAt, QSize(iconW, iconH));
    if (m_measuringTargets) {
        m_fixedTexts << QRectF(iconRect);
        addLabel(QRectF(iconRect), SceneDiagram::TargetIcon);
        return;
    }
    const QPointF foot = car ? a - QPointF(-3, 8) * m_s : a - QPointF(iconW / 2 - 3 * m_s, iconH - 5 * m_s);

    const QPointF top(foot.x(), foot.y() - leader * m_s);
    QPointF t = side(m_g.mapToGround(top, labelOffset, 0), labelSide);

    const QFontMetrics fm(m_font);
    // The box holds the text on its plate, with a little room around it.
    const int textW = fm.horizontalAdvance(text) + 2 * platePadding();
    const int textH = fm.height() + 2;
    const QRect wanted = labelSide == Right
        ? QRect(truncated(t.x() + 3), truncated(t.y() - 3 * textH / 4), textW, textH)
        : QRect(truncated(t.x() - textW), truncated(t.y() - textH), textW, textH);
    // The leaders are laid out for short texts at scale 1: far apart targets
    // crowd together, long texts run into each other, the distance labels
    // or the border. The label moves to the nearest free place and its
    // leader grows to reach it; best where no leader runs under a text.
    auto endFor = [&](const QRect &r) {
        if (r == wanted)
            return t;
        return labelSide == Right ? QPointF(r.left() - 3, r.top() + 3 * textH / 4)
                                  : QPointF(r.left() + textW, r.top() + textH);
    };
    auto crosses = [](QPointF a, QPointF b, const QRectF &box) {
        return clipSegment(a, b, QPolygonF({box.topLeft(), box.topRight(), box.bottomRight(),
                                            box.bottomLeft()}));
    };
    auto leadersClear = [&](const QRect &candidate) {
        const QRectF padded = QRectF(candidate).adjusted(-2, -2, 2, 2);
        if (crosses(foot, top, padded))
            return false;
        for (const PendingTarget &other : qAsConst(m_pendingTargets)) {
            if (crosses(other.foot, other.top, padded) || crosses(other.top, other.end, padded))
                return false;
        }
        // A text over the top of the leader is crossed wherever the label
        // goes; it is left to the gaps.
        const QPointF end = endFor(candidate);
        auto clearOf = [&](const QRectF &box) {
            const QRectF padded = box.adjusted(-2, -2, 2, 2);
            return padded.contains(top) || !crosses(top, end, padded);
        };
        return std::all_of(m_dimensionTexts.cbegin(), m_dimensionTexts.cend(), clearOf)
            && std::all_of(m_targetTexts.cbegin(), m_targetTexts.cend(),
                           [&](const QRect &box) { return clearOf(QRectF(box)); });
    };
    // A place a little farther off is worth it for a clean leader, but not
    // a leader across the whole diagram.
    QRect rect;
    const bool found = placeTargetLabel(
        wanted, [&](const QRect &r) { return clearOfTexts(QRectF(r)); }, &rect, INT_MAX);
    if (found && !leadersClear(rect)) {
        const QPoint moved = rect.topLeft() - wanted.topLeft();
        const int reach = std::max(std::abs(moved.x()), std::abs(moved.y())) + 2 * textH;
        QRect clean;
        if (placeTargetLabel(
                wanted, [&](const QRect &r) { return clearOfTexts(QRectF(r)) && leadersClear(r); },
                &clean, reach)) {
            rect = clean;
        }
    }
    t = endFor(rect);
    m_targetTexts << rect;
    const int label = addLabel(QRectF(rect), SceneDiagram::TargetLabel);
    m_pendingTargets.append({icon, iconRect, rect, text, foot, top, t, label});

    const QRect widget(QPoint(0, 0), m_size);
    if (!widget.contains(rect)) {
        const QRect visible = widget.intersected(rect);
        if (!visible.isEmpty())
            m_diagram.m_tipRegions.append({visible, text});
    }
}

bool SceneDiagramPass::clearOfTexts(const QRectF &rect) const
{
    // A little air between neighbours keeps them apart to the eye.
    const QRectF padded = rect.adjusted(-2, -2, 2, 2);
    for (const QVector<QRectF> *boxes : {&m_dimensionTexts, &m_fixedTexts}) {
        for (const QRectF &other : *boxes) {
            if (other.intersects(padded))
                return false;
        }
    }
    for (const QRect &other : m_targetTexts) {
        if (QRectF(other).intersects(padded))
            return false;
    }
    return true;
}

bool SceneDiagramPass::placeTargetLabel(const QRect &wanted,
                                        const std::function<bool(const QRect &)> &free,
                                        QRect *placed, int reach) const
{
    const int w = m_size.width();
    const int h = m_size.height();
    // Never flush against the border: a margin keeps a label from reading
    // as cut off.
    const int margin = borderMargin();
    auto inside = [&](QRect r) {
        if (r.width() <= w - 2 * margin)
            r.moveLeft(std::clamp(r.left(), margin, w - margin - r.width()));
        else if (r.width() <= w)
            r.moveLeft(std::clamp(r.left(), 0, w - r.width()));
        if (r.height() <= h - 2 * margin)
            r.moveTop(std::clamp(r.top(), margin, h - margin - r.height()));
        else if (r.height() <= h)
            r.moveTop(std::clamp(r.top(), 0, h - r.height()));
        return r;
    };
    auto take = [&](const QRect &candidate) {
        if (!free(candidate))
            return false;
        *placed = candidate;
        return true;
    };
    if (take(inside(wanted)))
        return true;

    // Up or down first, nearest first: the label stays beside its target.
    const int step = std::max(2, wanted.height() / 4);
    for (int d = step; d <= std::min(h, reach); d += step) {
        for (int sign : {-1, 1}) {
            if (take(inside(wanted.translated(0, sign * d))))
                return true;
        }
    }
    // Then sideways as well, on a coarser grid.
    const int coarse = 4 * step;
    for (int dx = coarse; dx <= std::min(w, reach); dx += coarse) {
        for (int sx : {-1, 1}) {
            for (int d = 0; d <= std::min(h, reach); d += coarse) {
                for (int sign : {-1, 1}) {
                    if (take(inside(wanted.translated(sx * dx, sign * d))))
                        return true;
                }
            }
        }
    }
    *placed = inside(wanted);
    return false;
}

QVector<QRectF> SceneDiagramPass::legendBoxes() const
{
    const int h = m_size.height();
    const QFontMetrics fm(m_font);
    const double s = m_s;
    auto box = [&](double y, int textEntry) {
        return QRectF(30 * s, y, 65 * s + fm.horizontalAdvance(LanguageTable::text(textEntry)), std::max(25 * s, double(fm.height())));
    };
    if (m_type == 3)
        return {box(h - 55 * s, 59)};
    return {box(h - 115 * s, 59), box(h - 55 * s, 60)};
}

void SceneDiagramPass::drawLegend()
{
    const int h = m_size.height();
    const QFontMetrics fm(m_font);
    const double s = m_s;
    // The ground runs under the legend in a small or crowded diagram: the
    // legend stands on a light card so its grey texts stay readable there.
    QRectF card;
    for (const QRectF &box : legendBoxes())
        card = card.isNull() ? box : card.united(box);
    if (!card.isNull()) {
        m_p.setPen(Qt::NoPen);
        m_p.setBrush(QColor(255, 255, 255, 225));
        m_p.drawRoundedRect(card.adjusted(-8 * s, -6 * s, 8 * s, 6 * s), 4 * s, 4 * s);
    }
    // The swatches and their places grow with the factor, as the texts do.
    auto entry = [&](double y, const QColor &color, int textEntry) {
        m_p.setPen(Qt::NoPen);
        m_p.setBrush(color);
        m_p.drawRect(QRectF(30 * s, y, 50 * s, 25 * s));
        const QString text = LanguageTable::text(textEntry);
        m_p.setPen(kLegendColor);
        drawText(QRectF(95 * s, y + 5 * s, fm.horizontalAdvance(text) + 100 * s, 25 * s),
                 Qt::AlignLeft | Qt::AlignTop, text);
    };
    if (m_type == 3) {
        entry(h - 55 * s, m_viewColor, 59);
        return;
    }
    entry(h - 115 * s, m_viewColor, 59);
    entry(h - 55 * s, m_rangeColor, 60);
}

// ---------------------------------------------------------------------------

SceneDiagram::SceneDiagram()
{
    for (int i = 0; i < IconCount; ++i)
        m_icons[i] = QImage(QString::fromLatin1(kIconPaths[i]));
}

void SceneDiagram::paint(QPainter &painter, const QSize &size, double scale, const sceneParam &param,
                         const CoverageResult &result, const QString &language)
{
    m_texts.clear();
    m_labels.clear();
    m_layout = GroundLayout::forSize(size.width(), size.height());
    m_layout.setExtents(result, param);
    SceneDiagramPass(*this, painter, size, scale, param, result, language).run();
}

int SceneDiagram::tooltipAt(const QVector<TipRegion> &regions, const QPoint &pos)
{
    for (int i = 0; i < regions.size(); ++i) {
        if (regions.at(i).rect.contains(pos))
            return i;
    }
    return -1;
}

double SceneDiagram::poleFactor(double poleHeight)
{
    if (!(poleHeight > 1.7))
        return 0.5;
    if (poleHeight < 3.5)
        return poleHeight / 3.5;
    return 1.0;
}

int SceneDiagram::infoBoxWidth(double scale, const QString &language)
{
    // These languages need the room for their longer angle captions.
    if (language == QLatin1String("UKA") || language == QLatin1String("RUS")
        || language == QLatin1String("PLK"))
        return int(180 * scale);
    return int(130 * scale);
}

QImage SceneDiagram::scaledIcon(Icon icon, const QSize &size)
{
    const QImage &source = m_icons[icon];
    if (source.isNull() || size.width() <= 0 || size.height() <= 0)
        return QImage();
    if (size == source.size())
        return source;
    const quint64 key = (quint64(icon) << 48) | (quint64(size.width() & 0xffffff) << 24)
        | quint64(size.height() & 0xffffff);
    auto it = m_scaled.constFind(key);
    if (it != m_scaled.constEnd())
        return it.value();
    // Targets take sizes that change with the plan; keep the cache from
    // growing without bound while a value is being dragged.
    if (m_scaled.size() >= 64)
        m_scaled.clear();
    const QImage scaled = source.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    m_scaled.insert(key, scaled);
    return scaled;
}

QSize SceneDiagram::iconSize(Icon icon) const
{
    return m_icons[icon].isNull() ? kNominalIconSizes[icon] : m_icons[icon].size();
}
