// SPDX-License-Identifier: GPL-3.0-or-later
#include "ThermalGraphicsScene.h"

#include "CoverageWorkPool.h"
#include "GeosContext.h"
#include "ObstacleDragSight.h"
#include "VisibilityScene.h"
#include "ipcGraphicsItem.h"


#include <QDataStream>
#include <QGraphicsItem>
#include <QHash>
#include <QLine>
#include <QPainter>
#include <QPen>
#include <QStyleOptionGraphicsItem>
#include <QVector>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Truncates a scene coordinate to an int without overflowing on a huge or
// broken exposed rectangle.
int toGridInt(qreal v)
{
    // A NaN would pass through the bounds below unchanged, and casting it to int is undefined.
    if (!std::isfinite(v))
        return 0;
    // Half the int range on each side keeps the later r - l within an int: from -1073741824 to
    // 1073741823 is 2147483647, just the largest int.
    const qreal lo = std::numeric_limits<int>::min() / 2;
    const qreal hi = std::numeric_limits<int>::max() / 2;
    return int(std::trunc(qBound(lo, v, hi)));
}

} // namespace

ThermalGraphicsScene::ThermalGraphicsScene(QObject *parent)
    : QGraphicsScene(parent)
{
    setBackgroundBrush(QBrush(QColor(255, 255, 255)));
}

void ThermalGraphicsScene::setGridVisible(bool visible)
{
    m_gridVisible = visible;
    update();
}

// render() calls drawBackground(), drawItems() and drawForeground() before it returns, and these
// read the members set here to know what to leave out.
void ThermalGraphicsScene::renderPart(QPainter *painter, const QRectF &target, const QRectF &source,
                                      bool withSheet, bool withForeground,
                                      const std::function<bool(QGraphicsItem *)> &takes)
{
    m_partial = true;
    m_withSheet = withSheet;
    m_withForeground = withForeground;
    m_takes = takes;
    render(painter, target, source, Qt::IgnoreAspectRatio);
    // Back to the defaults, so that ordinary repaints draw the whole plan and nothing captured by
    // takes is held on to.
    m_partial = false;
    m_withSheet = true;
    m_withForeground = true;
    m_takes = nullptr;
}

void ThermalGraphicsScene::drawItems(QPainter *painter, int numItems, QGraphicsItem *items[],
                                     const QStyleOptionGraphicsItem options[], QWidget *widget)
{
    // An empty takes filters nothing: all items are drawn.
    if (!m_partial || !m_takes) {
        QGraphicsScene::drawItems(painter, numItems, items, options, widget);
        return;
    }
    QVector<QGraphicsItem *> taken;
    QVector<QStyleOptionGraphicsItem> takenOptions;
    taken.reserve(numItems);
    takenOptions.reserve(numItems);
    for (int i = 0; i < numItems; ++i) {
        // Asking about the top-level item keeps children together with their parent. Items and
        // options are copied in step, since the base class pairs them by index.
        if (m_takes(items[i]->topLevelItem())) {
            taken.append(items[i]);
            takenOptions.append(options[i]);
        }
    }
    if (!taken.isEmpty())
        QGraphicsScene::drawItems(painter, taken.size(), taken.data(), takenOptions.constData(), widget);
}

void ThermalGraphicsScene::drawForeground(QPainter *painter, const QRectF &rect)
{
    if (m_partial && !m_withForeground)
        return;
    QGraphicsScene::drawForeground(painter, rect);
}

void ThermalGraphicsScene::drawBackground(QPainter *painter, const QRectF &rect)
{
    if (m_partial && !m_withSheet)
        return;
    QGraphicsScene::drawBackground(painter, rect);
    if (!m_gridVisible)
        return;

    const int l = toGridInt(rect.left());
    const int t = toGridInt(rect.top());
    const int r = toGridInt(rect.right());
    const int b = toGridInt(rect.bottom());

    // One batch for the whole exposed area: at the smallest zoom the grid
    // has a few hundred lines and drawing them one by one dominates a
    // repaint.
    QVector<QLine> lines;
    const int step = m_gridStep;
    lines.reserve((r - l) / step + (b - t) / step + 4);
    // Starts at a multiple of step, so the lines of separately exposed areas meet. With step 40, l
    // = 50 starts at 40, just outside the area, and l = -50 starts at -40, as % takes the sign of
    // l. The step must be positive, which setGridStep() sees to.
    for (int x = l - (l % step); x < r; x += step)
        lines.append(QLine(x, t, x, b));
    for (int y = t - (t % step); y < b; y += step)
        lines.append(QLine(l, y, r, y));

    painter->save();
    painter->setPen(QPen(QBrush(Qt::gray), m_gridPenWidth, Qt::SolidLine));
    painter->drawLines(lines);
    painter->restore();
}

// Defined here because the header only declares VisibilityScene and GeosContext, and unique_ptr
// needs the complete types to delete them.
ThermalGraphicsScene::~ThermalGraphicsScene() = default;

GeosContext &ThermalGraphicsScene::geosContext()
{
    if (!m_geos)
        m_geos = std::make_unique<GeosContext>();
    return *m_geos;
}

namespace {

// An obstacle by what it is, its place in the list aside.
QByteArray obstacleKey(const VisibilityObstacle &o)
{
    // Compared byte for byte, so even the smallest shift of a point makes another obstacle.
    QByteArray key;
    QDataStream out(&key, QIODevice::WriteOnly);
    out << o.points << o.closed << o.fullHeight << o.height;
    return key;
}

} // namespace

void ThermalGraphicsScene::setObstacles(const std::vector<VisibilityObstacle> &obstacles, double metresPerPixel)
{
    // Kept until the method returns, because changed may point at obstacles inside the old scene.
    // The move also leaves m_visibility null, which is how it stays without obstacles or a
    // positive scale.
    std::unique_ptr<VisibilityScene> before = std::move(m_visibility);
    const double scaleBefore = m_metresPerPixel;
    if (!obstacles.empty() && metresPerPixel > 0.0)
        m_visibility = std::make_unique<VisibilityScene>(obstacles);
    m_metresPerPixel = metresPerPixel;
    if (!before && !m_visibility)
        return;

    // Only the cameras whose bands reach an obstacle that came, went or
    // changed see anything new; with a new scale, all of them.
    const bool all = !before || !m_visibility || scaleBefore != metresPerPixel;
    std::vector<const VisibilityObstacle *> changed;
    if (!all) {
        // Counts equal obstacles, so duplicates are matched one to one. From A, A, B to A, C: the
        // new A uses up one count and C is changed; the second loop then adds one A and B as gone.
        QHash<QByteArray, int> kept;
        for (const VisibilityObstacle &o : before->obstacles())
            ++kept[obstacleKey(o)];
        std::vector<const VisibilityObstacle *> added;
        for (const VisibilityObstacle &o : obstacles) {
            auto it = kept.find(obstacleKey(o));
            if (it != kept.end() && it.value() > 0)
                --it.value();
            else
                changed.push_back(&o);
        }
        for (const VisibilityObstacle &o : before->obstacles()) {
            auto it = kept.find(obstacleKey(o));
            if (it != kept.end() && it.value() > 0) {
                --it.value();
                changed.push_back(&o);
            }
        }
        // The same obstacles in another order alter no bands; the new scene is already in place.
        if (changed.empty())
            return;
    }
    std::vector<ipcGraphicsItem *> touched;
    std::vector<VisibilityCamera> sights;
    for (QGraphicsItem *item : items()) {
        auto *camera = dynamic_cast<ipcGraphicsItem *>(item);
        if (!camera)
            continue;
        const VisibilityCamera sight = camera->sightCamera(metresPerPixel);
        // A moved obstacle is in changed twice, at its old and its new place, so cameras that lose
        // it are redrawn as well as those that gain it.
        if (!all && std::none_of(changed.begin(), changed.end(), [&](const VisibilityObstacle *o) {
                return ObstacleDragSight::touches(sight, o->points, o->closed);
            }))
            continue;
        // A visible-light camera clips its footprint its own way.
        if (!m_visibility || camera->isVisibleLight()) {
            camera->refreshSightClip();
            continue;
        }
        touched.push_back(camera);
        sights.push_back(sight);
    }
    // Without a VisibilityScene every camera took the branch above, so this return also keeps the
    // null m_visibility from being dereferenced below.
    if (touched.empty())
        return;
    // Worked out side by side, shown one by one.
    if (!m_pool)
        m_pool = std::make_unique<CoverageWorkPool>();
    const std::vector<ObstacleDragSight::Regions> seen = ObstacleDragSight::see(*m_pool, *m_visibility, sights);
    // Results are matched by index: touched and sights were filled in step.
    for (size_t i = 0; i < touched.size(); ++i)
        touched[i]->showSight(seen[i], metresPerPixel);
}
