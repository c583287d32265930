// SPDX-License-Identifier: GPL-3.0-or-later
#include "LabelPlacement.h"

#include <QtTest>

#include <cmath>

// The plan's label pass as plain geometry: rectangles in, moves out.
class tst_LabelPlacement : public QObject
{
    Q_OBJECT

private slots:
    void uprightTurn_data();
    void uprightTurn();
    void freeLabelsStayPut();
    void clashesAreResolved_data();
    void clashesAreResolved();
    void labelsStayInsideBounds_data();
    void labelsStayInsideBounds();
    void lowerRankKeepsItsPlace();
    void crowdedGateStaysApart();
    void crowdedRangeIsLeftOut();
    void crowdedViewIsThinnedOut();
    void farLabelsAreLeftAlone();
    void badInputIsHarmless();
    void freeSpot_data();
    void freeSpot();
    void besideEdge_data();
    void besideEdge();
    void spotsOnly();
};

void tst_LabelPlacement::uprightTurn_data()
{
    QTest::addColumn<double>("angle");
    QTest::addColumn<double>("turn");
    QTest::newRow("level") << 0.0 << 0.0;
    QTest::newRow("down the right") << 45.0 << 0.0;
    QTest::newRow("straight down") << 90.0 << 180.0;
    QTest::newRow("down the left") << 135.0 << 180.0;
    QTest::newRow("back") << 180.0 << 180.0;
    QTest::newRow("up the left") << 225.0 << 180.0;
    QTest::newRow("straight up") << 270.0 << 0.0;
    QTest::newRow("up the right") << 315.0 << 0.0;
    QTest::newRow("negative back") << -180.0 << 180.0;
    QTest::newRow("past a turn") << 540.0 << 180.0;
    QTest::newRow("not a number") << double(NAN) << 0.0;
}

void tst_LabelPlacement::uprightTurn()
{
    QFETCH(double, angle);
    QFETCH(double, turn);
    QCOMPARE(LabelPlacement::uprightTurn(angle), turn);
    // The text then reads at an angle in [-90, 90): never upside down.
    if (std::isfinite(angle)) {
        qreal reads = std::fmod(angle + turn, 360.0);
        if (reads < 0)
            reads += 360;
        QVERIFY(reads < 90.0 || reads >= 270.0);
    }
}

void tst_LabelPlacement::freeLabelsStayPut()
{
    LabelPlacement p(QRectF(0, 0, 1000, 1000));
    const int a = p.addLabel(QRectF(10, 10, 80, 15), LabelPlacement::RankName);
    const int b = p.addLabel(QRectF(200, 10, 80, 15), LabelPlacement::RankRange);
    p.addMark(QRectF(500, 500, 30, 30));
    p.place();
    QCOMPARE(p.shift(a), QPointF());
    QCOMPARE(p.shift(b), QPointF());
}

void tst_LabelPlacement::clashesAreResolved_data()
{
    QTest::addColumn<QRectF>("first");
    QTest::addColumn<QRectF>("second");
    QTest::addColumn<QRectF>("mark");
    // A camera name on its neighbour's name, 3 px away (a new camera
    // dropped on the selected one).
    QTest::newRow("names 3 px apart") << QRectF(100, 100, 90, 16) << QRectF(103, 103, 90, 16) << QRectF();
    QTest::newRow("same spot") << QRectF(100, 100, 60, 16) << QRectF(100, 100, 60, 16) << QRectF();
    // A range figure under a car icon.
    QTest::newRow("under an icon") << QRectF(0, 0, 1, 1) << QRectF(300, 300, 60, 16) << QRectF(290, 290, 40, 40);
    // A line's length under the scale bar's box.
    QTest::newRow("under the scale bar") << QRectF(0, 0, 1, 1) << QRectF(20, 940, 50, 16) << QRectF(10, 900, 200, 90);
}

void tst_LabelPlacement::clashesAreResolved()
{
    QFETCH(QRectF, first);
    QFETCH(QRectF, second);
    QFETCH(QRectF, mark);
    const qreal gap = 2;
    LabelPlacement p(QRectF(0, 0, 1000, 1000), gap);
    if (!mark.isEmpty())
        p.addMark(mark);
    const int a = p.addLabel(first, LabelPlacement::RankName);
    const int b = p.addLabel(second, LabelPlacement::RankName);
    p.place();
    QVERIFY(!p.placed(a).intersects(p.placed(b)));
    if (!mark.isEmpty()) {
        QVERIFY(!p.placed(a).intersects(mark));
        QVERIFY(!p.placed(b).intersects(mark));
    }
    // Moved, but not far: a ring or two of its own size.
    const qreal moved = QLineF(QPointF(), p.shift(b)).length() + QLineF(QPointF(), p.shift(a)).length();
    QVERIFY2(moved <= 3 * (std::max(second.height(), mark.height()) + second.width()), qPrintable(QString::number(moved)));
}

void tst_LabelPlacement::labelsStayInsideBounds_data()
{
    QTest::addColumn<QRectF>("label");
    // Polygon sides and range labels running off each edge of the view.
    QTest::newRow("off the right") << QRectF(960, 400, 80, 16);
    QTest::newRow("off the left") << QRectF(-30, 400, 80, 16);
    QTest::newRow("off the top") << QRectF(400, -8, 80, 16);
    QTest::newRow("off the bottom") << QRectF(400, 995, 80, 16);
    QTest::newRow("off a corner") << QRectF(-20, -5, 80, 16);
}

void tst_LabelPlacement::labelsStayInsideBounds()
{
    QFETCH(QRectF, label);
    const QRectF bounds(0, 0, 1000, 1000);
    LabelPlacement p(bounds);
    const int i = p.addLabel(label);
    p.place();
    QVERIFY(bounds.contains(p.placed(i)));
    QCOMPARE(p.placed(i).size(), label.size());
}

void tst_LabelPlacement::lowerRankKeepsItsPlace()
{
    // A range figure placed first in the list still yields to the name.
    LabelPlacement p(QRectF(0, 0, 1000, 1000));
    const int range = p.addLabel(QRectF(100, 100, 60, 16), LabelPlacement::RankRange);
    const int name = p.addLabel(QRectF(110, 105, 90, 16), LabelPlacement::RankName);
    p.place();
    QCOMPARE(p.shift(name), QPointF());
    QVERIFY(p.shift(range) != QPointF());
    QVERIFY(!p.placed(range).intersects(p.placed(name)));
}

void tst_LabelPlacement::crowdedGateStaysApart()
{
    // Twelve cameras at a gate, 30 px apart, each with a name under its icon
    // and a range figure beside it: nothing meets.
    const QRectF bounds(0, 0, 1200, 800);
    LabelPlacement p(bounds, 2);
    QVector<int> labels;
    QVector<QRectF> icons;
    for (int i = 0; i < 12; ++i) {
        const QPointF at(500 + (i % 4) * 30, 350 + (i / 4) * 30);
        const QRectF icon(at - QPointF(12, 12), QSizeF(24, 24));
        icons.append(icon);
        p.addMark(icon);
        labels.append(p.addLabel(QRectF(at + QPointF(-45, 16), QSizeF(90, 17)), LabelPlacement::RankName));
        labels.append(p.addLabel(QRectF(at + QPointF(20, -8), QSizeF(50, 17)), LabelPlacement::RankRange));
    }
    p.place();
    for (int i = 0; i < labels.size(); ++i) {
        const QRectF a = p.placed(labels[i]);
        QVERIFY(bounds.contains(a));
        for (const QRectF &icon : qAsConst(icons))
            QVERIFY2(!a.intersects(icon), qPrintable(QString::number(i)));
        for (int j = i + 1; j < labels.size(); ++j)
            QVERIFY2(!a.intersects(p.placed(labels[j])), qPrintable(QStringLiteral("%1 %2").arg(i).arg(j)));
    }
}

void tst_LabelPlacement::crowdedRangeIsLeftOut()
{
    // A view hardly larger than one label: the second finds no free spot.
    LabelPlacement p(QRectF(0, 0, 100, 30), 2);
    const int name = p.addLabel(QRectF(10, 5, 80, 16), LabelPlacement::RankName);
    const int range = p.addLabel(QRectF(12, 7, 80, 16), LabelPlacement::RankRange, true);
    const int side = p.addLabel(QRectF(14, 9, 80, 16), LabelPlacement::RankSide);
    p.place();
    QVERIFY(p.shown(name));
    QVERIFY(!p.shown(range));
    // One that may not hide is still drawn, where it overlaps least.
    QVERIFY(p.shown(side));
}

void tst_LabelPlacement::crowdedViewIsThinnedOut()
{
    // Far out on a plan of thousands of cameras: 2,500 names and range
    // figures, each ten times the size of the spacing, over a view they
    // would cover many times. Those shown meet nothing (neither each other
    // nor the icon in the middle); the rest are left out, names among them.
    const QRectF bounds(0, 0, 1000, 1000);
    LabelPlacement p(bounds, 2);
    const QRectF icon(490, 490, 20, 20);
    p.addMark(icon);
    QVector<int> labels;
    for (int i = 0; i < 2500; ++i) {
        const QPointF at((i % 50) * 20.0, (i / 50) * 20.0);
        labels << p.addLabel(QRectF(at + QPointF(-100, 12), QSizeF(200, 40)),
                             i % 2 ? LabelPlacement::RankRange : LabelPlacement::RankName, i % 2);
    }
    p.place();
    QVector<QRectF> shown;
    int names = 0;
    for (int i = 0; i < labels.size(); ++i) {
        if (!p.shown(labels[i]))
            continue;
        const QRectF r = p.placed(labels[i]);
        QVERIFY(bounds.contains(r));
        QVERIFY(!r.intersects(icon));
        for (const QRectF &other : qAsConst(shown))
            QVERIFY(!other.intersects(r));
        shown << r;
        names += i % 2 == 0;
    }
    QVERIFY2(shown.size() > 10 && shown.size() < labels.size() / 10, qPrintable(QString::number(shown.size())));
    QCOMPARE(names, shown.size());
}

void tst_LabelPlacement::farLabelsAreLeftAlone()
{
    // A label well out of the view belongs to something not shown.
    LabelPlacement p(QRectF(0, 0, 100, 100));
    const int i = p.addLabel(QRectF(5000, 5000, 80, 16));
    p.place();
    QCOMPARE(p.shift(i), QPointF());
}

void tst_LabelPlacement::badInputIsHarmless()
{
    LabelPlacement p(QRectF(0, 0, 100, 100), NAN);
    p.addMark(QRectF(0, 0, INFINITY, 10));
    const int empty = p.addLabel(QRectF());
    const int nan = p.addLabel(QRectF(NAN, 0, 10, 10));
    const int wide = p.addLabel(QRectF(10, 10, 500, 10));
    p.place();
    QCOMPARE(p.shift(empty), QPointF());
    QCOMPARE(p.shift(-1), QPointF());
    QCOMPARE(p.shift(99), QPointF());
    Q_UNUSED(nan);
    // Wider than the view: it starts at the view's left edge.
    QCOMPARE(p.placed(wide).left(), 0.0);
}

void tst_LabelPlacement::freeSpot_data()
{
    QTest::addColumn<QVector<QPointF>>("taken");
    QTest::addColumn<QPointF>("start");
    QTest::addColumn<QPointF>("spot");
    QTest::newRow("empty plan") << QVector<QPointF>() << QPointF(5, 5) << QPointF(5, 5);
    QTest::newRow("free start") << QVector<QPointF>{ { 0, 0 } } << QPointF(100, 0) << QPointF(100, 0);
    QTest::newRow("on a camera") << QVector<QPointF>{ { 0, 0 } } << QPointF(3, 3) << QPointF(103, 3);
    QTest::newRow("right taken") << QVector<QPointF>{ { 0, 0 }, { 100, 0 } } << QPointF(0, 0) << QPointF(0, 100);
}

void tst_LabelPlacement::freeSpot()
{
    QFETCH(QVector<QPointF>, taken);
    QFETCH(QPointF, start);
    QFETCH(QPointF, spot);
    const QPointF got = LabelPlacement::freeSpot(taken, start, 100);
    QCOMPARE(got, spot);
    for (const QPointF &t : qAsConst(taken))
        QVERIFY(QLineF(got, t).length() >= 100 - 1e-9);
}

QTEST_GUILESS_MAIN(tst_LabelPlacement)
#include "tst_labelplacement.moc"

void tst_LabelPlacement::besideEdge_data()
{
    QTest::addColumn<QPolygonF>("outline");
    QTest::addColumn<int>("side");
    QTest::addColumn<QRectF>("bounds");
    QTest::addColumn<QPointF>("firstCentre");
    const QPolygonF clockwise({ { 0, 0 }, { 200, 0 }, { 200, 100 }, { 0, 100 } });
    QPolygonF anticlockwise = clockwise;
    std::reverse(anticlockwise.begin(), anticlockwise.end());
    // A 40 x 10 label, 2 units off the side: its middle 7 (or 22) out.
    QTest::newRow("top, clockwise") << clockwise << 0 << QRectF() << QPointF(100, -7);
    QTest::newRow("right, clockwise") << clockwise << 1 << QRectF() << QPointF(222, 50);
    QTest::newRow("top, anticlockwise") << anticlockwise << 2 << QRectF() << QPointF(100, -7);
    QTest::newRow("bottom, anticlockwise") << anticlockwise << 0 << QRectF() << QPointF(100, 107);
    // Only the right half of the top side is in view: the middle of that.
    QTest::newRow("top, half in view") << clockwise << 0 << QRectF(100, -50, 300, 300) << QPointF(150, -7);
}

void tst_LabelPlacement::besideEdge()
{
    QFETCH(QPolygonF, outline);
    QFETCH(int, side);
    QFETCH(QRectF, bounds);
    QFETCH(QPointF, firstCentre);
    const QLineF edge(outline.at(side), outline.at((side + 1) % outline.size()));
    const QVector<QRectF> spots = LabelPlacement::besideEdge(edge, QSizeF(40, 10), 2, outline, bounds);
    QCOMPARE(spots.size(), 10);
    QCOMPARE(spots.first().center(), firstCentre);
    // Outside first, then inside; none on the side itself.
    bool inside = false;
    for (const QRectF &spot : spots) {
        const bool in = outline.containsPoint(spot.center(), Qt::OddEvenFill);
        QVERIFY(!inside || in);
        inside = in;
        for (int i = 0; i <= 100; ++i)
            QVERIFY(!spot.adjusted(-1.99, -1.99, 1.99, 1.99).contains(edge.pointAt(i / 100.0)));
    }
    QVERIFY(inside);
    // A side out of view has no spot; nonsense has none either.
    QVERIFY(LabelPlacement::besideEdge(edge, QSizeF(40, 10), 2, outline, QRectF(1000, 1000, 10, 10)).isEmpty());
    QVERIFY(LabelPlacement::besideEdge(QLineF(0, 0, NAN, 1), QSizeF(40, 10), 2, outline).isEmpty());
    QVERIFY(LabelPlacement::besideEdge(edge, QSizeF(0, 10), 2, outline).isEmpty());
}

void tst_LabelPlacement::spotsOnly()
{
    // A label held to its spots takes the first free one whole in view, and
    // is left out when none is.
    LabelPlacement p(QRectF(0, 0, 100, 100));
    p.addMark(QRectF(0, 0, 50, 20));
    const int a = p.addLabel(QRectF(0, 0, 40, 10), LabelPlacement::RankSide, true);
    p.setSpots(a, { QRectF(5, 5, 40, 10), QRectF(80, 5, 40, 10), QRectF(50, 50, 40, 10) });
    const int b = p.addLabel(QRectF(0, 0, 40, 10), LabelPlacement::RankSide, true);
    p.setSpots(b, { QRectF(52, 52, 40, 10), QRectF(-30, 0, 40, 10) });
    // Its side out of view: no spot, though it stands in view itself.
    const int c = p.addLabel(QRectF(10, 80, 40, 10), LabelPlacement::RankSide, true);
    p.setSpots(c, {});
    p.place();
    QVERIFY(p.shown(a));
    QCOMPARE(p.placed(a), QRectF(50, 50, 40, 10));
    QCOMPARE(p.shift(a), QPointF(50, 50));
    QVERIFY(!p.shown(b));
    QVERIFY(!p.shown(c));
}
