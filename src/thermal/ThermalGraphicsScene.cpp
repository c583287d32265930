// SPDX-License-Identifier: GPL-3.0-or-later
#include "ThermalGraphicsScene.h"

#include "GeosContext.h"
#include "VisibilityScene.h"
#include "ipcGraphicsItem.h"


#include <QGraphicsItem>
#include <QLine>
#include <QPainter>
#include <QPen>
#include <QStyleOptionGraphicsItem>
#include <QVector>

#include <cmath>
#include <limits>

namespace {

// Truncates a scene coordinate to an int without overflowing on a huge or
// broken exposed rectangle.
int toGridInt(qreal v)
{
    if (!std::isfinite(v))
        return 0;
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

void ThermalGraphicsScene::renderPart(QPainter *painter, const QRectF &target, const QRectF &source,
                                      bool withSheet, bool withForeground,
                                      const std::function<bool(QGraphicsItem *)> &takes)
{
    m_partial = true;
    m_withSheet = withSheet;
    m_withForeground = withForeground;
    m_takes = takes;
    render(painter, target, source, Qt::IgnoreAspectRatio);
    m_partial = false;
    m_withSheet = true;
    m_withForeground = true;
    m_takes = nullptr;
}

void ThermalGraphicsScene::drawItems(QPainter *painter, int numItems, QGraphicsItem *items[],
                                     const QStyleOptionGraphicsItem options[], QWidget *widget)
{
    if (!m_partial || !m_takes) {
        QGraphicsScene::drawItems(painter, numItems, items, options, widget);
        return;
    }
    QVector<QGraphicsItem *> taken;
    QVector<QStyleOptionGraphicsItem> takenOptions;
    taken.reserve(numItems);
    takenOptions.reserve(numItems);
    for (int i = 0; i < numItems; ++i) {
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
    for (int x = l - (l % step); x < r; x += step)
        lines.append(QLine(x, t, x, b));
    for (int y = t - (t % step); y < b; y += step)
        lines.append(QLine(l, y, r, y));

    painter->save();
    painter->setPen(QPen(QBrush(Qt::gray), m_gridPenWidth, Qt::SolidLine));
    painter->drawLines(lines);
    painter->restore();
}

ThermalGraphicsScene::~ThermalGraphicsScene() = default;

GeosContext &ThermalGraphicsScene::geosContext()
{
    if (!m_geos)
        m_geos = std::make_unique<GeosContext>();
    return *m_geos;
}

void ThermalGraphicsScene::setObstacles(const std::vector<VisibilityObstacle> &obstacles, double metresPerPixel)
{
    const bool had = m_visibility != nullptr;
    if (obstacles.empty() || !(metresPerPixel > 0.0))
        m_visibility.reset();
    else
        m_visibility = std::make_unique<VisibilityScene>(obstacles);
    m_metresPerPixel = metresPerPixel;
    if (!had && !m_visibility)
        return;
    for (QGraphicsItem *item : items()) {
        if (auto *camera = dynamic_cast<ipcGraphicsItem *>(item))
            camera->refreshSightClip();
    }
}
