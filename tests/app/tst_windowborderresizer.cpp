// SPDX-License-Identifier: GPL-3.0-or-later
#include <QtTest>

#include <QApplication>
#include <QCursor>
#include <QMouseEvent>
#include <QWidget>

#include "WindowBorderResizer.h"

Q_DECLARE_METATYPE(Qt::CursorShape)

// The resizer is fed events the way the main window's application-wide
// filter sees them: each one addressed to the widget under the pointer,
// with that widget's own coordinates.
class tst_windowborderresizer : public QObject
{
    Q_OBJECT

private:
    // Serves as the starting size as well as the minimum, so an inward drag has no room and has to
    // leave the size alone.
    static const QSize minimum;

    // Returns what handle() returns, which is true when the resizer takes the event for itself.
    // The buttons argument is the state after the event: a release or a hover move must pass
    // Qt::NoButton, or it would look like a drag.
    static bool send(WindowBorderResizer &resizer, QWidget *receiver, QEvent::Type type,
                     const QPoint &pos, Qt::MouseButtons buttons = Qt::LeftButton)
    {
        // A move is not caused by a button, so Qt reports NoButton for it; held buttons appear
        // only in the buttons argument.
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, pos, receiver->mapToGlobal(pos), button, buttons, Qt::NoModifier);
        return resizer.handle(receiver, &event);
    }

    // Gives -1 when no override cursor is set. The shapes start at 0 with the arrow, so -1 cannot
    // be mistaken for one.
    static int overrideShape()
    {
        return QApplication::overrideCursor() ? int(QApplication::overrideCursor()->shape()) : -1;
    }

private slots:
    // Qt Test calls this after each test function and data row. Override cursors form a stack,
    // hence the loop.
    void cleanup()
    {
        // A failed case must not leave its cursor to the next one.
        while (QApplication::overrideCursor())
            QApplication::restoreOverrideCursor();
    }

    void zones_data()
    {
        QTest::addColumn<QPoint>("pos");
        QTest::addColumn<int>("zone");

        // A 400 x 300 window, 10-pixel borders.
        QTest::newRow("top-left corner") << QPoint(0, 0) << 8;
        // The border covers the offsets 0 to 9, so (9, 9) is the last corner point and (10, 0)
        // already belongs to the top edge. The zones count clockwise from 1 at the top edge to 8
        // at the top-left corner, with 0 for none.
        QTest::newRow("top-left corner, inner end") << QPoint(9, 9) << 8;
        QTest::newRow("top edge starts after the corner") << QPoint(10, 0) << 1;
        QTest::newRow("top edge") << QPoint(200, 9) << 1;
        QTest::newRow("top-right corner") << QPoint(395, 5) << 2;
        QTest::newRow("left edge") << QPoint(5, 150) << 7;
        QTest::newRow("bottom-left corner") << QPoint(5, 295) << 6;
        // On the far sides the border starts at size minus 10: y = 290 at the bottom and x = 390
        // on the right, so x = 389 is inside.
        QTest::newRow("bottom edge") << QPoint(200, 290) << 5;
        QTest::newRow("bottom-right corner") << QPoint(399, 299) << 4;
        QTest::newRow("right edge") << QPoint(390, 10) << 3;
        QTest::newRow("right edge, lowest row") << QPoint(395, 289) << 3;
        QTest::newRow("inside") << QPoint(200, 150) << 0;
        QTest::newRow("just inside the right edge") << QPoint(389, 150) << 0;
        // The pixels of a window 400 wide are 0 to 399, so x = 400 is the first one outside.
        QTest::newRow("outside") << QPoint(400, 150) << 0;
    }

    void zones()
    {
        QFETCH(QPoint, pos);
        QFETCH(int, zone);
        QCOMPARE(int(WindowBorderResizer::zoneAt(pos, QSize(400, 300))), zone);
    }

    void drag_data()
    {
        QTest::addColumn<QPoint>("press");
        QTest::addColumn<QPoint>("moveBy");
        QTest::addColumn<QSize>("expected");
        QTest::addColumn<int>("dragCursor");

        // Marks the rows in which a press must not start a resize. It is the value overrideShape()
        // gives without a cursor, so one column serves both checks.
        const int none = -1;
        // Small moves are ignored: 3 pixels leave the size as it is, while 6 in the next row are
        // followed in full, 400 + 6 = 406.
        QTest::newRow("right edge, 3 px") << QPoint(395, 150) << QPoint(3, 0) << minimum
                                          << int(Qt::SizeHorCursor);
        QTest::newRow("right edge, 6 px") << QPoint(395, 150) << QPoint(6, 0) << QSize(406, 300)
                                          << int(Qt::SizeHorCursor);
        QTest::newRow("right edge ignores vertical moves")
            << QPoint(395, 150) << QPoint(0, 30) << minimum << int(Qt::SizeHorCursor);
        QTest::newRow("bottom edge, 6 px") << QPoint(200, 295) << QPoint(0, 6) << QSize(400, 306)
                                           << int(Qt::SizeVerCursor);
        QTest::newRow("bottom-right corner outwards")
            << QPoint(395, 295) << QPoint(20, 7) << QSize(420, 307) << int(Qt::SizeFDiagCursor);
        QTest::newRow("bottom-right corner inwards from the minimum")
            << QPoint(395, 295) << QPoint(-20, -20) << minimum << int(Qt::SizeFDiagCursor);
        // The top and left edges are recognised as zones but do not resize the window.
        QTest::newRow("top edge") << QPoint(200, 5) << QPoint(0, -20) << minimum << none;
        QTest::newRow("left edge") << QPoint(5, 150) << QPoint(-20, 0) << minimum << none;
        QTest::newRow("inside") << QPoint(200, 150) << QPoint(30, 30) << minimum << none;
    }

    void drag()
    {
        QFETCH(QPoint, press);
        QFETCH(QPoint, moveBy);
        QFETCH(QSize, expected);
        QFETCH(int, dragCursor);

        QWidget window;
        window.setMinimumSize(minimum);
        // A position other than the origin makes it visible if a drag moves the window. Dragging
        // the right or bottom side may change only the size.
        window.setGeometry(50, 60, minimum.width(), minimum.height());
        WindowBorderResizer resizer(&window);

        const bool resizing = dragCursor != -1;
        // The press must be taken exactly when it starts a resize; otherwise it has to go on to
        // the widget below.
        QCOMPARE(send(resizer, &window, QEvent::MouseButtonPress, press), resizing);
        QCOMPARE(resizer.isPressed(), resizing);
        QCOMPARE(overrideShape(), dragCursor);

        send(resizer, &window, QEvent::MouseMove, press + moveBy);
        QCOMPARE(window.size(), expected);
        QCOMPARE(window.pos(), QPoint(50, 60));

        // The release ends the drag completely: no pressed state, no zone and no cursor may
        // remain.
        send(resizer, &window, QEvent::MouseButtonRelease, press + moveBy, Qt::NoButton);
        QVERIFY(!resizer.isPressed());
        QCOMPARE(int(resizer.zone()), 0);
        QCOMPARE(overrideShape(), -1);
    }

    void dragFollowsThePointerInSteps()
    {
        QWidget window;
        window.setMinimumSize(minimum);
        window.resize(minimum);
        WindowBorderResizer resizer(&window);

        send(resizer, &window, QEvent::MouseButtonPress, QPoint(395, 150));
        // 405 - 395 = 10, so the width goes from 400 to 410.
        send(resizer, &window, QEvent::MouseMove, QPoint(405, 150));
        QCOMPARE(window.width(), 410);
        // Measured from where the last step ended, not from the press.
        send(resizer, &window, QEvent::MouseMove, QPoint(409, 150));
        QCOMPARE(window.width(), 410);
        send(resizer, &window, QEvent::MouseMove, QPoint(395, 150));
        QCOMPARE(window.width(), 400);
        // Back at the minimum: shrinking further is refused.
        send(resizer, &window, QEvent::MouseMove, QPoint(380, 150));
        QCOMPARE(window.width(), 400);
        send(resizer, &window, QEvent::MouseButtonRelease, QPoint(380, 150), Qt::NoButton);
    }

    void hoverCursor()
    {
        QWidget window;
        window.setMinimumSize(minimum);
        window.resize(minimum);
        WindowBorderResizer resizer(&window);

        // With no button held the moves only change the cursor. Going straight from one zone to
        // the next must replace the shape and not add another on top.
        send(resizer, &window, QEvent::MouseMove, QPoint(395, 150), Qt::NoButton);
        QCOMPARE(overrideShape(), int(Qt::SizeHorCursor));
        send(resizer, &window, QEvent::MouseMove, QPoint(395, 295), Qt::NoButton);
        QCOMPARE(overrideShape(), int(Qt::SizeFDiagCursor));
        send(resizer, &window, QEvent::MouseMove, QPoint(200, 295), Qt::NoButton);
        QCOMPARE(overrideShape(), int(Qt::SizeVerCursor));
        send(resizer, &window, QEvent::MouseMove, QPoint(395, 150), Qt::NoButton);
        QCOMPARE(overrideShape(), int(Qt::SizeHorCursor));

        // Over the top edge the window's own arrow shows, and no border
        // cursor is left stacked up from the moves before.
        send(resizer, &window, QEvent::MouseMove, QPoint(200, 5), Qt::NoButton);
        QCOMPARE(int(resizer.zone()), 1);
        QCOMPARE(overrideShape(), -1);
        QCOMPARE(window.cursor().shape(), Qt::ArrowCursor);

        send(resizer, &window, QEvent::MouseMove, QPoint(395, 150), Qt::NoButton);
        // A Leave event has no position, so it is given to handle() directly and not through
        // send(). Without this reset the border cursor would stay on after the pointer has left.
        QEvent leave(QEvent::Leave);
        resizer.handle(&window, &leave);
        QCOMPARE(overrideShape(), -1);
    }

    void childEventsUseWindowCoordinates()
    {
        QWidget window;
        window.setMinimumSize(minimum);
        window.resize(minimum);
        // A panel reaching the right edge, as the parameter panel does.
        QWidget panel(&window);
        // The panel spans x from 100 to 400 and so covers the window's right border, where the
        // panel and not the window receives the mouse events.
        panel.setGeometry(100, 100, 300, 200);
        WindowBorderResizer resizer(&window);

        // (295, 50) in the panel is (395, 150) in the window: the right edge.
        QVERIFY(send(resizer, &panel, QEvent::MouseButtonPress, QPoint(295, 50)));
        // (305, 50) in the panel is (405, 150) in the window, 10 pixels past the press.
        send(resizer, &panel, QEvent::MouseMove, QPoint(305, 50));
        QCOMPARE(window.width(), 410);
        send(resizer, &panel, QEvent::MouseButtonRelease, QPoint(305, 50), Qt::NoButton);

        // (5, 5) in the panel is well inside the window, not its corner.
        QVERIFY(!send(resizer, &panel, QEvent::MouseButtonPress, QPoint(5, 5)));
        QCOMPARE(int(resizer.zone()), 0);
        send(resizer, &panel, QEvent::MouseButtonRelease, QPoint(5, 5), Qt::NoButton);
    }

    void otherWindowsAreLeftAlone()
    {
        QWidget window;
        window.setMinimumSize(minimum);
        window.resize(minimum);
        QWidget other;
        other.resize(minimum);
        WindowBorderResizer resizer(&window);

        // The same position in the resizer's own window is its right edge. An application-wide
        // filter also sees the events of other windows, and these must be neither consumed nor
        // given a border cursor.
        QVERIFY(!send(resizer, &other, QEvent::MouseButtonPress, QPoint(395, 150)));
        QVERIFY(!resizer.isPressed());
        send(resizer, &other, QEvent::MouseMove, QPoint(395, 150), Qt::NoButton);
        QCOMPARE(overrideShape(), -1);
        QCOMPARE(window.size(), minimum);
    }
};

// A static member of class type needs this definition outside the class. The test functions run
// from main(), when it has already been initialised.
const QSize tst_windowborderresizer::minimum(400, 300);

QTEST_MAIN(tst_windowborderresizer)
#include "tst_windowborderresizer.moc"
