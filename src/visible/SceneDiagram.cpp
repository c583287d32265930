#include "SceneDiagram.h"

#include "LanguageTable.h"

#include <QFontMetrics>
#include <QMultiMap>
#include <QPainter>
#include <QRegion>
#include <QPainterPath>
#include <QPolygonF>

#include <cmath>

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
// on; a thin dark rim keeps them readable there.
const QColor kTextRimColor(39, 49, 58, 110);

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

QString number(double value)
{
    // The engine marks a view without far edge with -1.
    if (value == -1.0)
        return LanguageTable::text(41);
    return QString::number(value, 'f', 2);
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

// One repaint: the state shared by the drawing steps, which run in a fixed
// order because later ones draw over earlier ones.
class SceneDiagramPass
{
public:
    SceneDiagramPass(SceneDiagram &diagram, QPainter &painter, const QSize &size, double scale,
                     const sceneParam &param, const CoverageResult &result, const QString &language);
    void run();

private:
    enum Side { Left, Right };

    void prepareGeometry();
    void drawGround();
    void drawRoad();
    void drawPanLine();
    void drawViewArea();
    void drawRange();
    void drawDistanceLabels();
    void drawRuler(const Segment &segment, double offset, const QString &text);
    void drawWidthLabels();
    void drawWidth(const Segment &segment, double offset, const QString &text, const QPointF &shift);
    void clipPair(Segment &farther, Segment &nearer, const QPolygonF &area) const;
    void drawCamera();
    void drawTargets();
    void forEachTarget();
    void drawTarget(const Segment &segment, double guideOffset, SceneDiagram::Icon icon,
                    Side guideSide, int leader, double labelOffset, const QString &text,
                    Side labelSide);
    void drawLegend();
    // The legend's swatch and text boxes, known before it is drawn so that
    // target labels can keep clear of it.
    QVector<QRectF> legendBoxes() const;
    // The nearest place for a target label that overlaps no other text and
    // stays inside the widget.
    QRect placeTargetLabel(const QRect &wanted) const;
    bool clearOfTexts(const QRectF &rect) const;

    void fillArea(const QPolygonF &area, const QColor &color);
    void fillOpaque(const QPolygonF &area, const QColor &color);
    void dot(const QPointF &centre);
    void drawText(const QPointF &baseline, const QString &text);
    void drawText(const QRectF &rect, int flags, const QString &text);
    void drawDimensionText(const QPointF &baseline, const QString &text);
    QPointF freePlace(QPointF baseline, const QString &text, const QPointF &step, int steps);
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
    Segment m_near, m_far, m_l2, m_l3;
    // Where dimension and target texts have been put so far in this repaint.
    QVector<QRectF> m_dimensionTexts;
    QVector<QRect> m_targetTexts;
    // Other boxes target labels keep clear of: the info box, the legend,
    // and every target icon (all known before the first label is placed).
    QVector<QRectF> m_fixedTexts;
    bool m_measuringTargets = false;
    // Target leaders and texts, drawn once every label has its place, so
    // that no leader runs through a text.
    struct PendingTarget
    {
        QRect rect;
        QString text;
        QPointF foot, top, end;
    };
    QVector<PendingTarget> m_pendingTargets;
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

    // The side-mounted camera stands at the end of the road band; that is
    // only known once the view could be computed.
    if (m_computed)
        prepareGeometry();

    drawGround();
    drawRoad();
    if (m_angled)
        drawPanLine();
    if (m_computed) {
        drawViewArea();
        drawRange();
        drawDistanceLabels();
        drawWidthLabels();
    }
    drawCamera();
    m_diagram.m_tipRegions.clear();
    m_fixedTexts << legendBoxes();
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

void SceneDiagramPass::dot(const QPointF &centre)
{
    m_p.drawEllipse(centre, 1.5, 1.5);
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

// Close ranges put their dimension texts on top of each other. Move a text
// along step (up to steps times) until it is clear of the ones before it;
// where it is clear at once it stays exactly where the layout puts it.
QPointF SceneDiagramPass::freePlace(QPointF baseline, const QString &text, const QPointF &step,
                                    int steps)
{
    const QFontMetricsF fm(m_font);
    const QRectF box(0, -fm.ascent(), fm.horizontalAdvance(text), fm.height());
    auto clear = [&](const QPointF &at) {
        const QRectF r = box.translated(at);
        for (const QRectF &other : qAsConst(m_dimensionTexts)) {
            if (other.intersects(r))
                return false;
        }
        return true;
    };
    QPointF at = baseline;
    for (int i = 0; i < steps && !clear(at); ++i)
        at += step;
    if (!clear(at))
        at = baseline;
    m_dimensionTexts << box.translated(at);
    m_diagram.m_labels.append({box.translated(at), SceneDiagram::DimensionLabel});
    return at;
}

void SceneDiagramPass::drawDimensionText(const QPointF &baseline, const QString &text)
{
    // Off the ground the widget's light background needs no rim. The rim is
    // the text itself shifted by a pixel each way: drawn from the glyph
    // cache, that costs far less than stroking the glyph outlines.
    const QFontMetricsF fm(m_font);
    const QPointF middle = baseline + QPointF(fm.horizontalAdvance(text) / 2, -fm.ascent() / 2);
    if (m_ground.containsPoint(middle, Qt::OddEvenFill)) {
        m_p.setPen(kTextRimColor);
        for (const QPointF &shift : {QPointF(-1, 0), QPointF(1, 0), QPointF(0, -1), QPointF(0, 1)})
            m_p.drawText(baseline + shift, text);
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
        m_p.setPen(QPen(Qt::black, 2, Qt::DotLine));
        m_p.drawLine(farPoint, cameraPoint);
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
    m_p.setPen(QPen(kLaneColor, 2, Qt::SolidLine, Qt::FlatCap));
    for (int i = 1; i < lanes; ++i) {
        const double offset = (i - lanes / 2.0) * laneWidth;
        const GroundLine a = m_g.mapToGround(cameraPoint, 2 * std::fabs(offset), 0);
        const GroundLine b = m_g.mapToGround(farPoint, 2 * std::fabs(offset), 0);
        QPointF from(offset < 0 ? a.left : a.right);
        QPointF to(offset < 0 ? b.left : b.right);
        if (clipSegment(from, to, m_ground))
            m_p.drawLine(from, to);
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
    m_p.setPen(QPen(kPanColor, 2, Qt::DotLine));
    m_p.drawLine(from, to);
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
        if (!m_l3.isPoint() && clipSegment(a, b, m_ground)) {
            m_p.setPen(QPen(m_rangeColor, 2, Qt::DotLine));
            m_p.drawLine(a, b);
        }
        return;
    }
    fillArea(QPolygonF({m_l3.left, m_l2.left, m_l2.right, m_l3.right}), m_rangeColor);
}

void SceneDiagramPass::drawDistanceLabels()
{
    const bool general = m_type == 3;
    const bool plate = m_type == 2;
    auto label = [&](const char *name, double value) {
        if (m_angled)
            return QString::fromLatin1(name);
        return QStringLiteral("%1:%2m").arg(QLatin1String(name), number(value));
    };

    if (m_L1 != 0)
        drawRuler(m_near, plate ? m_width / 3 : m_width / 2, label("L1", m_L1));
    if (m_L2 != 0) {
        drawRuler(m_l2, plate ? m_width / 2 : m_width / 3,
                  general ? label("L3", finiteOr(m_param.captureDistance, 0)) : label("L2", m_L2));
    }
    if (!general && m_L3 != 0 && m_L3 != m_L2)
        drawRuler(m_l3, m_width / 6, label("L3", m_L3));
    if (m_L4 != 0)
        drawRuler(m_far, general ? m_width / 6 : 0, general ? label("L2", m_L4) : label("L4", m_L4));
}

void SceneDiagramPass::drawRuler(const Segment &segment, double offset, const QString &text)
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
    QPointF from = e;
    QPointF to = segment.left;
    if (clipSegment(from, to, m_ground)) {
        m_p.setPen(QPen(kExtensionColor, 1, m_face ? Qt::DotLine : Qt::DashLine));
        m_p.drawLine(from, to);
    }

    m_p.setPen(QPen(kDimensionColor, 1));
    m_p.setBrush(kDimensionColor);
    for (const QPointF &end : {r, rulerStart}) {
        if (m_ground.containsPoint(end, Qt::OddEvenFill))
            dot(end);
    }
    from = rulerStart;
    to = r;
    if (clipSegment(from, to, m_ground))
        m_p.drawLine(from, to);
    QPointF at = (rulerStart + r) / 2;
    if (m_face)
        at = QPointF(m_g.mapToGround(rulerStart, 0, m_depth / 10).centre);
    const double rulerLength = length(r - rulerStart);
    if (rulerLength > 1) {
        const QPointF towardsStart = (rulerStart - r) / rulerLength * 4.0;
        at = freePlace(at, text, towardsStart, int(length(rulerStart - at) / 4));
    }
    // A figure that reaches over the ground's border is drawn whole, beside
    // the ground, rather than cut: a clipped number reads as another number.
    // It is only kept inside the widget.
    const QFontMetricsF fm(m_font);
    const QRectF box(at.x(), at.y() - fm.ascent(), fm.horizontalAdvance(text), fm.height());
    const QRectF widget(QPointF(0, 0), QSizeF(m_size));
    QPointF shift(0, 0);
    if (box.right() > widget.right())
        shift.rx() = widget.right() - box.right();
    if (box.left() + shift.x() < widget.left())
        shift.rx() = widget.left() - box.left();
    if (box.bottom() > widget.bottom())
        shift.ry() = widget.bottom() - box.bottom();
    if (box.top() + shift.y() < widget.top())
        shift.ry() = widget.top() - box.top();
    drawDimensionText(at + shift, text);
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

void SceneDiagramPass::drawWidthLabels()
{
    const bool general = m_type == 3;
    const double d = m_depth / 100;
    auto label = [&](const char *name, double value) {
        if (m_angled)
            return QString::fromLatin1(name);
        return QStringLiteral("%1:%2m").arg(QLatin1String(name), number(value));
    };

    if (general && m_L1 != 0 && m_L4 != 0) {
        clipPair(m_far, m_near, m_ground);
        drawWidth(m_near, -d, label("W1", m_W1), QPointF(5, 10));
        drawWidth(m_far, d, label("W2", m_W4), QPointF(-20, 0));
    }

    clipPair(m_l3, m_l2, m_ground);
    if (m_L2 != 0)
        drawWidth(m_l2, general ? 0 : -d, label(general ? "W3" : "W2", m_W2), QPointF(5, 10));
    if (m_L3 != 0 && m_L3 != m_L2) {
        QPointF shift(0, -40);
        if (m_face)
            shift = QPointF(-100, 10);
        else if (m_angled)
            shift = QPointF(0, -20);
        drawWidth(m_l3, general ? 0 : d, label("W3", m_W3), shift);
    }
}

void SceneDiagramPass::drawWidth(const Segment &segment, double offset, const QString &text,
                                 const QPointF &shift)
{
    if (m_g.widthAxisPx <= 0 || m_g.lateralScale <= 0)
        return;
    const double px = length(segment.right - segment.left);
    const GroundLine line = m_g.mapToGround(
        segment.centre(), px * m_width / m_g.lateralScale / m_g.widthAxisPx, offset, true);
    m_p.setPen(QPen(kDimensionColor, 1));
    m_p.setBrush(kDimensionColor);
    dot(QPointF(line.left));
    dot(QPointF(line.right));
    m_p.drawLine(line.left, line.right);
    const QFontMetrics fm(m_font);
    const QPointF at = freePlace(QPointF(line.centre) + shift, text, QPointF(0, 4), fm.height() / 2);
    drawDimensionText(at, text);
}

void SceneDiagramPass::drawCamera()
{
    const double s = m_s;
    const double r = SceneDiagram::poleFactor(m_param.poleHeight);
    const QSize source = m_diagram.iconSize(SceneDiagram::IconCamera);
    const int iconW = int((2 * source.width() / 3) * r * s);
    const int iconH = int((2 * source.height() / 3) * r * s);
    const int x = truncated(m_camPos.x());
    const int y = truncated(m_camPos.y());

    const QImage camera = m_diagram.scaledIcon(SceneDiagram::IconCamera, QSize(iconW, iconH));
    if (!camera.isNull())
        m_p.drawImage(QPoint(int(x - iconW + 24 * r * s), int(y - iconH + 7 * r * s)), camera);

    // Pole height dimension.
    const int px = int(x - 15 * s);
    m_p.setPen(QPen(kDimensionColor, 1));
    m_p.setBrush(kDimensionColor);
    m_p.drawLine(QPointF(px, y), QPointF(px, y - 3 * iconH / 4));
    dot(QPointF(px, y));
    dot(QPointF(px, y - 3 * iconH / 4));
    drawDimensionText(QPointF(int(px - 20 * s), y - 3 * iconH / 8), QStringLiteral("H1"));

    // Info box with the tilt (and the pan) sketch.
    const int unit130 = int(130 * s);
    const int unit10 = int(10 * s);
    const int boxW = SceneDiagram::infoBoxWidth(s, m_language);
    const int boxH = m_angled ? 2 * unit130 - unit10 : unit130;
    const QRect box(x + 10, y - iconH + 10, boxW, boxH);
    m_fixedTexts << QRectF(box);
    m_diagram.m_labels.append({QRectF(box), SceneDiagram::InfoBox});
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
             QStringLiteral("%1%2%3").arg(LanguageTable::text(45), LanguageTable::text(47),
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
             QStringLiteral("%1%2%3").arg(LanguageTable::text(61), LanguageTable::text(47),
                                          QString::number(pan, 'f', 1)));
}

void SceneDiagramPass::drawTargets()
{
    // First only where the icons go, so that no label is put over an icon
    // drawn after it; then everything.
    m_measuringTargets = true;
    forEachTarget();
    m_measuringTargets = false;
    forEachTarget();

    QRegion free(QRect(QPoint(0, 0), m_size));
    for (const PendingTarget &target : qAsConst(m_pendingTargets))
        free -= target.rect.adjusted(-1, -1, 1, 1);
    m_p.save();
    m_p.setClipRegion(free, Qt::IntersectClip);
    m_p.setPen(QPen(kTargetColor, 1));
    m_p.setBrush(kTargetColor);
    for (const PendingTarget &target : qAsConst(m_pendingTargets)) {
        dot(target.end);
        dot(target.foot);
        m_p.drawLine(target.foot, target.top);
        m_p.drawLine(target.top, target.end);
    }
    m_p.restore();
    m_p.setPen(kTargetColor);
    for (const PendingTarget &target : qAsConst(m_pendingTargets))
        drawText(target.rect, Qt::AlignCenter, target.text);
    m_pendingTargets.clear();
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
            drawTarget(m_l2, g, targetIcon, Right, 10, plate ? 9 : 3,
                       QStringLiteral("%1%2*%2").arg(target, count(m_r.maxPixelsActual)), Right);
        }
        if (m_L3 != 0 && m_L3 != m_L2) {
            drawTarget(m_l3, g, targetIcon, Left, 30, plate ? 18 : 4,
                       QStringLiteral("%1%2*%2").arg(target, count(m_r.minPixelsActual)), Right);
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
    drawTarget(m_far, g, SceneDiagram::IconPerson, Left, 20, wide, faceText(m_r.faceFar), Right);
    drawTarget(m_far, g, SceneDiagram::IconCar, Right, 10, narrow, plateText(m_r.plateFar), Right);
    // Pixel sizes at a capture distance outside the view would be shown at
    // the foot of the pole, where no capture line is drawn.
    if (m_param.captureDistance != 0 && m_L2 != 0) {
        drawTarget(m_l2, g, SceneDiagram::IconPerson, Left, 10, narrow, faceText(m_r.faceAtCapture),
                   Left);
        drawTarget(m_l2, g, SceneDiagram::IconCar, Right, 80, wide, plateText(m_r.plateAtCapture),
                   Left);
    }
    drawTarget(m_near, g, SceneDiagram::IconPerson, Left, 20, wide, faceText(m_r.faceNear), Right);
    drawTarget(m_near, g, SceneDiagram::IconCar, Right, 10, narrow, plateText(m_r.plateNear), Right);
}

void SceneDiagramPass::drawTarget(const Segment &segment, double guideOffset,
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
    QSize base = m_diagram.iconSize(icon);
    if (car)
        base /= 2;
    const int iconW = int(base.width() * k);
    const int iconH = int(base.height() * k);
    const QPoint iconAt = car ? QPoint(truncated(a.x() - iconW + 9), truncated(a.y() - iconH + 17))
                              : QPoint(truncated(a.x() - iconW + 3), truncated(a.y() - iconH + 3));
    if (m_measuringTargets) {
        m_fixedTexts << QRectF(iconAt, QSizeF(iconW, iconH));
        m_diagram.m_labels.append({m_fixedTexts.last(), SceneDiagram::TargetIcon});
        return;
    }
    const QImage image = m_diagram.scaledIcon(icon, QSize(iconW, iconH));
    if (!image.isNull())
        m_p.drawImage(iconAt, image);
    const QPointF foot = car ? a - QPointF(-3, 8) : a - QPointF(iconW / 2 - 3, iconH - 5);

    const QPointF top(foot.x(), foot.y() - leader);
    QPointF t = side(m_g.mapToGround(top, labelOffset, 0), labelSide);

    const QFontMetrics fm(m_font);
    const int textW = fm.horizontalAdvance(text);
    const int textH = fm.height();
    const QRect wanted = labelSide == Right
        ? QRect(truncated(t.x() + 3), truncated(t.y() - 3 * textH / 4), textW, textH)
        : QRect(truncated(t.x() - textW), truncated(t.y() - textH), textW, textH);
    // The leaders are laid out for short texts at scale 1: far apart targets
    // crowd together, long texts run into each other, the distance labels
    // or the border. The label moves to the nearest free place and its
    // leader grows to reach it.
    const QRect rect = placeTargetLabel(wanted);
    if (rect != wanted) {
        t = labelSide == Right ? QPointF(rect.left() - 3, rect.top() + 3 * textH / 4)
                               : QPointF(rect.left() + textW, rect.top() + textH);
    }
    m_targetTexts << rect;
    m_diagram.m_labels.append({QRectF(rect), SceneDiagram::TargetLabel});

    m_pendingTargets.append({rect, text, foot, top, t});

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

QRect SceneDiagramPass::placeTargetLabel(const QRect &wanted) const
{
    const int w = m_size.width();
    const int h = m_size.height();
    auto inside = [&](QRect r) {
        if (r.width() <= w)
            r.moveLeft(std::clamp(r.left(), 0, w - r.width()));
        if (r.height() <= h)
            r.moveTop(std::clamp(r.top(), 0, h - r.height()));
        return r;
    };
    const QRect first = inside(wanted);
    if (clearOfTexts(first))
        return first;

    // Up or down first, nearest first: the label stays beside its target.
    const int step = std::max(2, wanted.height() / 4);
    for (int d = step; d <= h; d += step) {
        for (int sign : {-1, 1}) {
            const QRect candidate = inside(wanted.translated(0, sign * d));
            if (clearOfTexts(candidate))
                return candidate;
        }
    }
    // Then sideways as well, on a coarser grid.
    const int coarse = 4 * step;
    for (int dx = coarse; dx <= w; dx += coarse) {
        for (int sx : {-1, 1}) {
            for (int d = 0; d <= h; d += coarse) {
                for (int sign : {-1, 1}) {
                    const QRect candidate = inside(wanted.translated(sx * dx, sign * d));
                    if (clearOfTexts(candidate))
                        return candidate;
                }
            }
        }
    }
    // A widget too small for all its labels: at least keep it inside.
    return first;
}

QVector<QRectF> SceneDiagramPass::legendBoxes() const
{
    const int h = m_size.height();
    const QFontMetrics fm(m_font);
    auto box = [&](int y, int textEntry) {
        return QRectF(30, y, 65 + fm.horizontalAdvance(LanguageTable::text(textEntry)), 25);
    };
    if (m_type == 3)
        return {box(h - 55, 59)};
    return {box(h - 115, 59), box(h - 55, 60)};
}

void SceneDiagramPass::drawLegend()
{
    for (const QRectF &box : legendBoxes())
        m_diagram.m_labels.append({box, SceneDiagram::LegendLabel});
    const int h = m_size.height();
    const QFontMetrics fm(m_font);
    auto entry = [&](int y, const QColor &color, int textEntry) {
        m_p.setPen(Qt::NoPen);
        m_p.setBrush(color);
        m_p.drawRect(QRect(30, y, 50, 25));
        const QString text = LanguageTable::text(textEntry);
        m_p.setPen(kLegendColor);
        drawText(QRectF(30 + 65, y + 5, fm.horizontalAdvance(text) + 100, 25),
                 Qt::AlignLeft | Qt::AlignTop, text);
    };
    if (m_type == 3) {
        entry(h - 55, m_viewColor, 59);
        return;
    }
    entry(h - 115, m_viewColor, 59);
    entry(h - 55, m_rangeColor, 60);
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
