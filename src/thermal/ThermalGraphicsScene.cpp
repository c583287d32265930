#include "ThermalGraphicsScene.h"

#include "PlanScale.h"

#include <QLine>
#include <QPainter>
#include <QPen>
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

void ThermalGraphicsScene::drawBackground(QPainter *painter, const QRectF &rect)
{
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
    lines.reserve((r - l) / GridStep + (b - t) / GridStep + 4);
    for (int x = l - (l % GridStep); x < r; x += GridStep)
        lines.append(QLine(x, t, x, b));
    for (int y = t - (t % GridStep); y < b; y += GridStep)
        lines.append(QLine(l, y, r, y));

    painter->save();
    painter->setPen(QPen(QBrush(Qt::gray), inverseZoom(viewZoom), Qt::SolidLine));
    painter->drawLines(lines);
    painter->restore();
}
