// SPDX-License-Identifier: GPL-3.0-or-later
#include "scaleBarItem.h"

#include "DrawingTexts.h"
#include "LanguageTable.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>

namespace {

// Draws a two-tone bar of a chosen length in metres, with that length and an optional caption
// above it, on a light backing. setBar picks the length, then measures the texts and fixes the
// bounds; paint lays everything out inside those bounds. Both take their font from labelFont and
// their paddings from the same scale, so what was measured is what gets drawn.
constexpr double Padding = 6.0;
constexpr double BarHeight = 6.0;
constexpr double FontPixels = 12.0;

} // namespace

scaleBarItem::scaleBarItem()
{
    // Presses go through to whatever lies under the bar.
    setAcceptedMouseButtons(Qt::NoButton);
    setAcceptHoverEvents(false);
    setFlag(QGraphicsItem::ItemIsSelectable, false);
    setFlag(QGraphicsItem::ItemIsFocusable, false);
}

QFont scaleBarItem::labelFont() const
{
    QFont font;
    // Truncated to whole pixels, so a scale of 1.3 gives 15; at least 1, as Qt rejects a pixel
    // size of zero.
    font.setPixelSize(std::max(1, int(FontPixels * m_uiScale)));
    return font;
}

QString scaleBarItem::lengthText() const
{
    if (m_choice.metres <= 0.0)
        return QString();
    return LanguageTable::text(DrawingTexts::ScaleBarMetres).arg(ScaleBar::number(m_choice.metres));
}

void scaleBarItem::setBar(double pixelsPerMetre, double uiScale, const QString &caption)
{
    // Must come before m_bounds changes: the scene still needs the old bounds to clear and
    // re-index the item.
    prepareGeometryChange();
    m_uiScale = uiScale > 0.0 ? uiScale : 1.0;
    m_choice = ScaleBar::choose(pixelsPerMetre, ScaleBar::MaxPixels * m_uiScale);
    m_caption = caption;

    const QFontMetricsF metrics(labelFont());
    const double pad = Padding * m_uiScale;
    // The extra two pads stay free between the length on the left and the caption on the right.
    const double textWidth = metrics.horizontalAdvance(lengthText())
        + (m_caption.isEmpty() ? 0.0 : metrics.horizontalAdvance(m_caption) + 2 * pad);
    const double width = std::max(m_choice.pixels, textWidth) + 2 * pad;
    // Three pads: above the text, between text and bar, and below the bar. At scale 2 that is 36
    // plus a bar of 12 plus the text.
    const double height = metrics.height() + BarHeight * m_uiScale + 3 * pad;
    m_bounds = QRectF(0, 0, width, height);
    update();
}

QRectF scaleBarItem::boundingRect() const
{
    return m_bounds;
}

void scaleBarItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    // Without a positive length not even the backing is drawn.
    if (m_choice.metres <= 0.0)
        return;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    const double pad = Padding * m_uiScale;
    const double barHeight = BarHeight * m_uiScale;

    // A light backing keeps the bar readable on any site picture.
    painter->setPen(Qt::NoPen);
    painter->setBrush(QColor(255, 255, 255, 215));
    painter->drawRoundedRect(m_bounds, 3 * m_uiScale, 3 * m_uiScale);

    const QFont font = labelFont();
    painter->setFont(font);
    const QFontMetricsF metrics(font);
    const double baseline = pad + metrics.ascent();
    const double left = pad;
    const double barTop = m_bounds.height() - pad - barHeight;

    painter->setPen(QColor(30, 30, 30));
    painter->drawText(QPointF(left, baseline), lengthText());
    if (!m_caption.isEmpty()) {
        painter->setPen(QColor(90, 96, 105));
        const double captionWidth = metrics.horizontalAdvance(m_caption);
        painter->drawText(QPointF(m_bounds.width() - pad - captionWidth, baseline), m_caption);
    }

    // Two halves, dark and light, as on a printed plan.
    const double half = m_choice.pixels / 2.0;
    painter->setPen(QPen(QColor(30, 30, 30), std::max(1.0, m_uiScale)));
    painter->setBrush(QColor(30, 30, 30));
    painter->drawRect(QRectF(left, barTop, half, barHeight));
    painter->setBrush(Qt::white);
    painter->drawRect(QRectF(left + half, barTop, m_choice.pixels - half, barHeight));
    painter->restore();
}
