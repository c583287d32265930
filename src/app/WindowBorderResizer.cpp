// SPDX-License-Identifier: GPL-3.0-or-later
#include "WindowBorderResizer.h"

#include <QApplication>
#include <QCursor>
#include <QMouseEvent>
#include <QRect>
#include <QWidget>

#include <cstdlib>

// Follows a border drag from press to release and resizes the window as the pointer moves. handle
// gets positions through windowPosition; zoneAt picks the zone at the press, and m_zone then stays
// fixed until the release. m_lastPos holds the pointer position the current size already accounts
// for, so each move applies only the difference. applyCursor and dropCursor keep m_cursorSet in
// step with the override cursor.
WindowBorderResizer::WindowBorderResizer(QWidget *window)
    : m_window(window)
{
}

WindowBorderResizer::~WindowBorderResizer()
{
    // The override cursor belongs to the application and would otherwise outlast this object.
    dropCursor();
}

// In a 200 by 100 window the right zone covers x 190 to 199 and y 10 to 89, so (195, 50) gives
// ZoneRight and (195, 95) ZoneBottomRight. Below 20 pixels in width or height the corners overlap
// and the earlier row wins.
WindowBorderResizer::Zone WindowBorderResizer::zoneAt(const QPoint &pos, const QSize &size)
{
    const int w = size.width();
    const int h = size.height();
    const int d = BorderDepth;
    const struct
    {
        Zone zone;
        QRect rect;
    } zones[] = {
        {ZoneTopLeft, QRect(0, 0, d, d)},
        {ZoneTop, QRect(d, 0, w - 2 * d, d)},
        {ZoneTopRight, QRect(w - d, 0, d, d)},
        {ZoneLeft, QRect(0, d, d, h - 2 * d)},
        {ZoneBottomLeft, QRect(0, h - d, d, d)},
        {ZoneBottom, QRect(d, h - d, w - 2 * d, d)},
        {ZoneBottomRight, QRect(w - d, h - d, d, d)},
        {ZoneRight, QRect(w - d, d, d, h - 2 * d)},
    };
    for (const auto &z : zones) {
        if (z.rect.contains(pos))
            return z.zone;
    }
    return ZoneInside;
}

// The top and left zones are left out: dragging those edges would have to move the window's
// origin, while handle changes only width and height.
bool WindowBorderResizer::isResizeZone(Zone zone)
{
    return zone == ZoneRight || zone == ZoneBottomRight || zone == ZoneBottom;
}

bool WindowBorderResizer::windowPosition(QObject *watched, const QPoint &pos,
                                         QPoint *windowPos) const
{
    // Only widget deliveries count: the same press also passes the filter on
    // its way through the native window, in that window's coordinates.
    if (!m_window || !watched || !watched->isWidgetType())
        return false;
    QWidget *widget = static_cast<QWidget *>(watched);
    // Also ensures that m_window is an ancestor of the widget, which mapTo requires.
    if (widget->window() != m_window)
        return false;
    *windowPos = widget == m_window ? pos : widget->mapTo(m_window, pos);
    return true;
}

bool WindowBorderResizer::handle(QObject *watched, QEvent *event)
{
    if (!m_window || !event)
        return false;

    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        QPoint pos;
        if (!windowPosition(watched, static_cast<QMouseEvent *>(event)->pos(), &pos))
            return false;
        // A further press during a drag is consumed without restarting it, so m_zone and m_lastPos
        // keep their values.
        if (m_pressed)
            return true;
        m_zone = zoneAt(pos, m_window->size());
        if (!isResizeZone(m_zone))
            return false;
        m_pressed = true;
        m_lastPos = pos;
        applyCursor(m_zone);
        return true;
    }
    case QEvent::MouseMove: {
        QPoint pos;
        if (!windowPosition(watched, static_cast<QMouseEvent *>(event)->pos(), &pos))
            return false;
        if (!m_pressed) {
            m_zone = zoneAt(pos, m_window->size());
            applyCursor(m_zone);
            return false;
        }
        const int dx = pos.x() - m_lastPos.x();
        const int dy = pos.y() - m_lastPos.y();
        // Measured from m_lastPos, so small moves add up. After a press at x 195, moves to 198 and
        // 200 do nothing; 201 gives dx 6, and a width of 200 becomes 206.
        if (std::abs(dx) <= DragThreshold && std::abs(dy) <= DragThreshold)
            return true;
        QRect geometry = m_window->geometry();
        if (m_zone == ZoneRight || m_zone == ZoneBottomRight) {
            // A step below the minimum is refused whole and m_lastPos stays put, so the edge does
            // not drift from the pointer when it comes back.
            if (geometry.width() + dx >= m_window->minimumWidth()) {
                geometry.setWidth(geometry.width() + dx);
                m_lastPos.rx() += dx;
            }
        }
        if (m_zone == ZoneBottom || m_zone == ZoneBottomRight) {
            if (geometry.height() + dy >= m_window->minimumHeight()) {
                geometry.setHeight(geometry.height() + dy);
                m_lastPos.ry() += dy;
            }
        }
        if (geometry != m_window->geometry()) {
            m_window->setGeometry(geometry);
            m_window->update();
        }
        return true;
    }
    case QEvent::MouseButtonRelease: {
        QPoint pos;
        if (!m_pressed || !windowPosition(watched, static_cast<QMouseEvent *>(event)->pos(), &pos))
            return false;
        m_pressed = false;
        m_lastPos = QPoint();
        m_zone = ZoneInside;
        dropCursor();
        return true;
    }
    case QEvent::Leave:
        // The pointer has left for another window; its border cursor must
        // not follow it there.
        if (watched == m_window && !m_pressed) {
            m_zone = ZoneInside;
            dropCursor();
        }
        return false;
    default:
        return false;
    }
}

void WindowBorderResizer::applyCursor(Zone zone)
{
    Qt::CursorShape shape;
    switch (zone) {
    case ZoneRight:
        shape = Qt::SizeHorCursor;
        break;
    case ZoneBottomRight:
        shape = Qt::SizeFDiagCursor;
        break;
    case ZoneBottom:
        shape = Qt::SizeVerCursor;
        break;
    default:
        // Everywhere else the window's own (arrow) cursor shows.
        dropCursor();
        return;
    }
    // setOverrideCursor pushes onto a stack. Later shapes replace the top entry, because
    // dropCursor pops only once.
    if (!m_cursorSet) {
        QApplication::setOverrideCursor(QCursor(shape));
        m_cursorSet = true;
    } else if (!QApplication::overrideCursor() || QApplication::overrideCursor()->shape() != shape) {
        QApplication::changeOverrideCursor(QCursor(shape));
    }
}

void WindowBorderResizer::dropCursor()
{
    // Without this check the restore could pop an override cursor set by other code.
    if (!m_cursorSet)
        return;
    m_cursorSet = false;
    QApplication::restoreOverrideCursor();
}
