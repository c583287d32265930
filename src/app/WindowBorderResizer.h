// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef WINDOWBORDERRESIZER_H
#define WINDOWBORDERRESIZER_H

#include <QPoint>
#include <QPointer>
#include <QSize>

class QEvent;
class QObject;
class QWidget;

// Resizes a frameless window by its right edge, bottom edge and bottom-right
// corner. The window feeds it the mouse events of its application-wide event
// filter:
//
//     bool Widget::eventFilter(QObject *watched, QEvent *event)
//     {
//         if (m_resizer.handle(watched, event))
//             return true;
//         ...
//     }
//
// Positions are taken in window coordinates: an event delivered to a child
// of the window is mapped from that child, and events of other windows are
// left alone, so a press inside a large child is never mistaken for one at
// the border.
//
// While the pointer is over a resizing border the application shows the
// border's resize cursor as override cursor. The resizer keeps at most one
// override cursor of its own and drops it once the pointer is elsewhere, so
// the widgets' own cursors (text fields, links) show again.
class WindowBorderResizer
{
public:
    // The 10-pixel border zones, tested in the order TopLeft, Top, TopRight,
    // Left, BottomLeft, Bottom, BottomRight, Right; the first hit counts.
    enum Zone {
        ZoneInside = 0,
        ZoneTop = 1,
        ZoneTopRight = 2,
        ZoneRight = 3,
        ZoneBottomRight = 4,
        ZoneBottom = 5,
        ZoneBottomLeft = 6,
        ZoneLeft = 7,
        ZoneTopLeft = 8,
    };

    static constexpr int BorderDepth = 10;
    // A drag starts resizing only beyond this distance, so a click at the
    // border does not nudge the window.
    static constexpr int DragThreshold = 5;

    explicit WindowBorderResizer(QWidget *window);
    ~WindowBorderResizer();

    WindowBorderResizer(const WindowBorderResizer &) = delete;
    WindowBorderResizer &operator=(const WindowBorderResizer &) = delete;

    static Zone zoneAt(const QPoint &pos, const QSize &size);
    static bool isResizeZone(Zone zone);

    // Returns true for the events a resize has used up (the press at a
    // resizing border, and the moves and release of that drag); the caller
    // returns it from its filter so the widget under the pointer does not
    // also act on them.
    bool handle(QObject *watched, QEvent *event);

    bool isPressed() const { return m_pressed; }
    Zone zone() const { return m_zone; }

private:
    bool windowPosition(QObject *watched, const QPoint &pos, QPoint *windowPos) const;
    void applyCursor(Zone zone);
    void dropCursor();

    QPointer<QWidget> m_window;
    bool m_pressed = false;
    Zone m_zone = ZoneInside;
    QPoint m_lastPos;
    bool m_cursorSet = false;
};

#endif // WINDOWBORDERRESIZER_H
