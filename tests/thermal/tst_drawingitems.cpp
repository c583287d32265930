// SPDX-License-Identifier: GPL-3.0-or-later
#include "LanguageTable.h"
#include "PlanUnits.h"
#include "customPixmapItem.h"
#include "lineGraphicsItem.h"
#include "polygonAssistedDrawingItem.h"
#include "polygonGraphicsItem.h"

#include <QGraphicsEllipseItem>
#include <QGraphicsLineItem>
#include <QGraphicsPixmapItem>
#include <QGraphicsPolygonItem>
#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsSimpleTextItem>
#include <QGraphicsView>
#include <QSignalSpy>
#include <QtTest>

#include <cmath>
#include <memory>

#include "ViewDrag.h"

using namespace ViewDrag;

namespace {

// The plan's scale and zoom the items here are drawn at; the view hands
// them to each item, here sizeForPlan does.
double metresPerPixel = 0.15;
double viewZoom = 1.0;

void sizeForPlan(GraphicsItemBase *item)
{
    item->setMetresPerPixel(metresPerPixel);
    item->zoomChanged(viewZoom);
}

// The distance is straight-line, not per axis, so with e = 2.5 an offset of (2, 2) fails, being
// about 2.83 long. The default tolerance only absorbs floating-point noise; drag tests pass their
// own.
bool nearPoint(const QPointF &a, const QPointF &b, double e = 1e-6)
{
    return QLineF(a, b).length() <= e;
}

// A side's label stands beside the middle of its side, outside the
// polygon, and does not touch the line it measures (item coordinates).
QString besideItsSide(QGraphicsSimpleTextItem *label, const QPolygonF &outline, int side)
{
    const QRectF box = label->mapRectToParent(label->boundingRect());
    const QLineF e(outline.at(side), outline.at((side + 1) % outline.size()));
    for (int i = 0; i <= 100; ++i) {
        if (box.contains(e.pointAt(i / 100.0)))
            return QStringLiteral("on its side");
    }
    if (outline.containsPoint(box.center(), Qt::OddEvenFill))
        return QStringLiteral("inside");
    // Its middle across from the side's middle, a whole unit either way.
    const QPointF d = box.center() - e.center();
    const qreal along = std::abs(d.x() * e.dx() + d.y() * e.dy()) / e.length();
    if (along > 1.5)
        return QStringLiteral("%1 along its side").arg(along);
    return QString();
}

// The labels are keyed by edge index, edge i running from vertex i to the next one. The tests
// compare these lists position by position, so the texts have to come out in edge order.
QStringList labelTexts(const polygonGraphicsItem &polygon)
{
    QStringList texts;
    for (QGraphicsSimpleTextItem *label : polygon.edgeLabels())
        texts << label->text();
    return texts;
}

// The metres an edge label reads ("14.1 m" is 14.1); -1 when it is not a
// figure followed by the unit.
QList<double> labelMetres(const polygonGraphicsItem &polygon)
{
    QList<double> metres;
    for (const QString &text : labelTexts(polygon)) {
        bool ok = false;
        const double value = text.section(QLatin1Char(' '), 0, 0).toDouble(&ok);
        // A bad label still adds an entry, so the list stays in step with the edges and the
        // failure shows at the right index. The suffix is the Latin "m"; a label in Russian, with
        // its Cyrillic unit, would give -1.
        metres << (ok && text.endsWith(QLatin1String(" m")) ? value : -1.0);
    }
    return metres;
}

void loadLanguage(const QString &code)
{
    LanguageTable::release();
    // The source directory is a string literal joined in at compile time, so the path does not
    // depend on where the test is started. "RUS" gives /language/RUS.xml below it.
    LanguageTable::load(QStringLiteral(CAMSITE_SOURCE_DIR "/language/%1.xml").arg(code));
}



// The member order matters: the view is built on the address of the scene, so the scene has to be
// constructed first and destroyed last. Items added to the scene belong to it and go with it.
struct Plan {
    QGraphicsScene scene;
    QGraphicsView view{ &scene };
};

// Builds an 800 x 600 view centred on the scene origin. At zoom 0.8 it shows x from about -500 to
// 500 and y from about -375 to 375, and drag targets have to stay inside that. The result is null
// if the window does not appear in time, so callers verify it before use.
std::unique_ptr<Plan> showPlan(qreal zoom)
{
    auto plan = std::make_unique<Plan>();
    // With a fixed scene rectangle, adding or dragging items cannot enlarge the scene and shift
    // the view in the middle of a test. It also stays larger than the viewport at the zooms used
    // here: 2000 units at 0.512 are 1024 pixels.
    plan->scene.setSceneRect(-1000, -1000, 2000, 2000);
    // Scroll bars would take space from the viewport and move its centre.
    plan->view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    plan->view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    plan->view.resize(800, 600);
    // Set before any item exists, because an item may take its size from the global as it is
    // built: icons() expects the right scale without calling zoomChanged() first.
    viewZoom = zoom;
    plan->view.setTransform(QTransform::fromScale(zoom, zoom));
    plan->view.centerOn(0, 0);
    plan->view.show();
    if (!QTest::qWaitForWindowExposed(&plan->view))
        return nullptr;
    return plan;
}

} // namespace

// Qt Test runs the private slots in the order they are declared and pairs a slot with the one of
// the same name ending in _data, whose rows it runs one at a time.
class tst_drawingItems : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void lineLength_data();
    void lineLength();
    void relabelAfterScaleChange();
    void zoomKeepsScreenSize_data();
    void zoomKeepsScreenSize();
    void lineMoveThenReshapeByEnds();

    void guideLine();
    void guideClosesOnlyAfterThreePoints();
    void guideSnap_data();
    void guideSnap();

    void polygonLabels();
    void polygonLabelsStayApart_data();
    void polygonLabelsStayApart();
    void polygonLabelsKeepTheirPlaceWhenApart();
    void polygonVertexDrag_data();
    void polygonVertexDrag();
    void polygonMovesByInside();

    void icons_data();
    void icons();
};

void tst_drawingItems::initTestCase()
{
    loadLanguage(QStringLiteral("ENU"));
    // Label texts in the tests below need the English table. A failure here makes Qt Test skip the
    // test functions, rather than report a string of misleading label mismatches.
    QVERIFY(LanguageTable::count() > 246);
}

// Runs before each data row too, so a test may leave the globals changed, as polygonLabels() does
// when it ends with a scale of 0. At 0.15, 100 scene units read 15.0 m.
void tst_drawingItems::init()
{
    metresPerPixel = 0.15;
    viewZoom = 1.0;
}

void tst_drawingItems::lineLength_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<double>("length");
    QTest::addColumn<double>("scale");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("visible");

    // 92.6 * 0.15 = 13.89, so the text has to be rounded to one decimal; cutting it to whole
    // metres would give 13.
    QTest::newRow("13.9 m, not 13") << "ENU" << 92.6 << 0.15 << "13.9 m" << true;
    QTest::newRow("exactly 15 m") << "ENU" << 100.0 << 0.15 << "15.0 m" << true;
    QTest::newRow("under a metre") << "ENU" << 6.0 << 0.15 << "0.9 m" << true;
    // A line drawn across a 20 m bar, a hair short: it reads 20, not 19.
    QTest::newRow("a hair short of 20 m") << "ENU" << 133.32 << 0.15 << "20.0 m" << true;
    // Calibrated so that this very line is 10 m: it must not read 9.9.
    QTest::newRow("calibrated length") << "ENU" << 117.3 << 10.0 / 117.3 << "10.0 m" << true;
    // The unit is a Cyrillic letter here, hence the conversion from UTF-8.
    QTest::newRow("Russian") << "RUS" << 92.6 << 0.15 << QString::fromUtf8("13.9 м") << true;
    QTest::newRow("Chinese") << "CHS" << 92.6 << 0.15 << QStringLiteral("13.9 m") << true;
    // Without a scale the text is still written, but the label is hidden.
    QTest::newRow("no scale") << "ENU" << 100.0 << 0.0 << "0.0 m" << false;
}

void tst_drawingItems::lineLength()
{
    QFETCH(QString, language);
    QFETCH(double, length);
    QFETCH(double, scale);
    QFETCH(QString, text);
    QFETCH(bool, visible);

    loadLanguage(language);
    const auto english = qScopeGuard([] { loadLanguage(QStringLiteral("ENU")); });
    metresPerPixel = scale;
    lineGraphicsItem line;
    sizeForPlan(&line);
    // A slanted line, so the length is not just a coordinate difference.
    const QPointF start(13.7, -42.1);
    const QPointF end = start + QPointF(0.6, 0.8) * length;
    line.setLine(start, end);
    QCOMPARE(line.pos(), start);
    QCOMPARE(line.line()->line().p1(), QPointF(0, 0));
    QVERIFY(nearPoint(line.parentLine().p2(), end));
    QCOMPARE(line.lengthLabel()->text(), text);
    QCOMPARE(line.lengthLabel()->isVisible(), visible);
}

void tst_drawingItems::relabelAfterScaleChange()
{
    lineGraphicsItem line;
    sizeForPlan(&line);
    line.setLine(QPointF(0, 0), QPointF(100, 0));
    polygonGraphicsItem polygon;
    sizeForPlan(&polygon);
    polygon.setPolygon(QPolygonF({ { 0, 0 }, { 100, 0 }, { 100, 50 }, { 0, 50 } }));
    QCOMPARE(line.lengthLabel()->text(), QStringLiteral("15.0 m"));
    QCOMPARE(labelTexts(polygon), QStringList({ "15.0 m", "7.5 m", "15.0 m", "7.5 m" }));

    // Moved after drawing: the scene length is what counts.
    polygon.setPos(polygon.pos() + QPointF(300, 300));
    line.setPos(line.pos() + QPointF(-50, 20));

    metresPerPixel = 0.3;
    sizeForPlan(&line);
    sizeForPlan(&polygon);
    QCOMPARE(line.lengthLabel()->text(), QStringLiteral("15.0 m"));
    line.updateItem();
    polygon.updateItem();
    QCOMPARE(line.lengthLabel()->text(), QStringLiteral("30.0 m"));
    QCOMPARE(labelTexts(polygon), QStringList({ "30.0 m", "15.0 m", "30.0 m", "15.0 m" }));
}

// Outlines whose labels would collide in their usual places. The long edges of the sliver have
// their middles at (200, 4) and (200, 12), so labels hung from those points would sit just 8 units
// apart.
void tst_drawingItems::polygonLabelsStayApart_data()
{
    QTest::addColumn<QPolygonF>("outline");
    QTest::addColumn<double>("zoom");
    // A thin sliver: its two long edges run almost side by side.
    const QPolygonF sliver({ { 0, 0 }, { 400, 8 }, { 0, 16 } });
    // A narrow strip with one short end slanted: long edges nearly parallel.
    const QPolygonF strip({ { 0, 0 }, { 500, 0 }, { 520, 12 }, { 0, 10 } });
    // A narrow upright strip: the labels of its long edges meet side by side.
    const QPolygonF upright({ { 0, 0 }, { 10, 0 }, { 14, 300 }, { 2, 300 } });
    // A label keeps its size on screen, so in scene units it grows as the zoom falls: at 0.512 it
    // covers nearly twice the length it does at 1. The same outline is therefore a different
    // packing problem at each zoom.
    for (double zoom : { 0.512, 1.0, 3.05 }) {
        const QByteArray z = QByteArray::number(zoom);
        QTest::newRow("sliver, zoom " + z) << sliver << zoom;
        QTest::newRow("strip, zoom " + z) << strip << zoom;
        QTest::newRow("upright strip, zoom " + z) << upright << zoom;
    }
}

void tst_drawingItems::polygonLabelsStayApart()
{
    QFETCH(QPolygonF, outline);
    QFETCH(double, zoom);
    viewZoom = zoom;
    QGraphicsScene scene;
    auto *polygon = new polygonGraphicsItem;
    sizeForPlan(polygon);
    scene.addItem(polygon);
    polygon->setPolygon(outline.translated(100, 100));
    const double k = 1.0 / zoom;

    auto checkApart = [&]() {
        const QList<QGraphicsSimpleTextItem *> labels = polygon->edgeLabels().values();
        QCOMPARE(labels.size(), outline.size());
        const QPolygonF shown = polygon->scenePolygon();
        for (int i = 0; i < labels.size(); ++i) {
            const QRectF box = labels[i]->sceneBoundingRect();
            for (int j = i + 1; j < labels.size(); ++j)
                QVERIFY2(!box.intersects(labels[j]->sceneBoundingRect()),
                         qPrintable(QStringLiteral("labels %1 and %2 meet").arg(i).arg(j)));
            // Each stays by its own edge.
            const QLineF e(shown.at(i), shown.at((i + 1) % shown.size()));
            const QPointF middle = box.center();
            const qreal fromEdge = QLineF(middle, e.pointAt(0.5)).length();
            QVERIFY(fromEdge <= e.length() / 2 + box.width() + box.height() + 40 * k);
        }
    };
    checkApart();
    // Still so after a corner is dragged and after the scale changes the texts.
    polygon->setFocused(true);
    const QPointF corner = polygon->scenePolygon().at(2);
    QGraphicsSceneMouseEvent press(QEvent::GraphicsSceneMousePress);
    press.setScenePos(corner);
    press.setButton(Qt::LeftButton);
    scene.sendEvent(polygon, &press);
    QGraphicsSceneMouseEvent move(QEvent::GraphicsSceneMouseMove);
    move.setScenePos(corner + QPointF(3, 2));
    move.setButtons(Qt::LeftButton);
    scene.sendEvent(polygon, &move);
    checkApart();
    metresPerPixel = 1.7;
    polygon->setMetresPerPixel(metresPerPixel);
    polygon->updateItem();
    checkApart();
}

void tst_drawingItems::polygonLabelsKeepTheirPlaceWhenApart()
{
    // A plain rectangle, either way round: every label beside its edge's
    // middle, outside.
    viewZoom = 1.0;
    QPolygonF rectangle({ { 0, 0 }, { 300, 0 }, { 300, 200 }, { 0, 200 } });
    for (int round = 0; round < 2; ++round) {
        polygonGraphicsItem polygon;
        sizeForPlan(&polygon);
        polygon.setPolygon(rectangle);
        const QPolygonF outline = polygon.polygon();
        for (auto it = polygon.edgeLabels().cbegin(); it != polygon.edgeLabels().cend(); ++it)
            QVERIFY2(besideItsSide(it.value(), outline, it.key()).isEmpty(),
                     qPrintable(besideItsSide(it.value(), outline, it.key())));
        std::reverse(rectangle.begin(), rectangle.end());
    }
}

void tst_drawingItems::zoomKeepsScreenSize_data()
{
    QTest::addColumn<double>("zoom");
    QTest::addColumn<double>("polygonPen");
    // The expected polygon pen is 2 / zoom with the fraction dropped: 2 / 0.512 = 3.9 gives 3, and
    // 2 / 3.05 = 0.66 gives 0, which Qt draws as a cosmetic pen.
    QTest::newRow("0.512") << 0.512 << 3.0;
    QTest::newRow("1") << 1.0 << 2.0;
    // Whole scene units: at the deepest zoom a cosmetic one-pixel line.
    QTest::newRow("3.05") << 3.05 << 0.0;
}

void tst_drawingItems::zoomKeepsScreenSize()
{
    QFETCH(double, zoom);
    QFETCH(double, polygonPen);
    const double k = 1.0 / zoom;

    lineGraphicsItem line;
    sizeForPlan(&line);
    line.setLine(QPointF(10, 10), QPointF(110, 60));
    // Large enough that no two edge labels meet, so each stays in its place.
    polygonGraphicsItem polygon;
    sizeForPlan(&polygon);
    polygon.setPolygon(QPolygonF({ { 0, 0 }, { 400, 0 }, { 400, 200 } }));

    viewZoom = zoom;
    line.zoomChanged(zoom);
    polygon.zoomChanged(zoom);

    QCOMPARE(line.line()->pen().widthF(), 2.0 * k);
    QCOMPARE(line.lengthLabel()->scale(), k);
    QVERIFY(nearPoint(line.lengthLabel()->pos(), QPointF(50, 25) - QPointF(0, 20 * k)));
    line.setLineWidth(4);
    QCOMPARE(line.line()->pen().widthF(), 4.0 * k);

    QCOMPARE(polygon.shapeItem()->pen().widthF(), polygonPen);
    QGraphicsSimpleTextItem *edge1 = polygon.edgeLabels().value(1);
    QCOMPARE(edge1->scale(), k);
    QCOMPARE(besideItsSide(edge1, polygon.polygon(), 1), QString());

    // Vertex handles are 5 screen pixels either way and count as the
    // polygon; a point just beyond one does not.
    QVERIFY(polygon.contains(QPointF(400 + 4.5 * k, -4.5 * k)));
    QVERIFY(!polygon.contains(QPointF(400 + 5.5 * k, -5.5 * k)));
    QVERIFY(polygon.contains(QPointF(390, 10)));
    QVERIFY(polygon.boundingRect().contains(polygon.shape().boundingRect()));
}

void tst_drawingItems::lineMoveThenReshapeByEnds()
{
    const qreal zoom = 0.8;
    auto plan = showPlan(zoom);
    QVERIFY(plan);
    auto *line = new lineGraphicsItem;
    sizeForPlan(line);
    plan->scene.addItem(line);
    line->setLine(QPointF(-100, 0), QPointF(100, 0));
    QSignalSpy focus(line, &GraphicsItemBase::focusSig);

    // Not focused: a press on the line takes it, turns it red and moves it.
    drag(&plan->view, QPointF(0, 0), QPointF(0, 50));
    QCOMPARE(focus.count(), 1);
    QVERIFY(line->focused);
    QCOMPARE(line->line()->pen().color(), QColor(Qt::red));
    QVERIFY(nearPoint(line->parentLine().p1(), QPointF(-100, 50), 2 / zoom));
    QVERIFY(nearPoint(line->parentLine().p2(), QPointF(100, 50), 2 / zoom));
    QCOMPARE(line->lengthLabel()->text(), QStringLiteral("30.0 m"));

    // Focused: the middle no longer moves it ...
    const QLineF before = line->parentLine();
    drag(&plan->view, before.center(), before.center() + QPointF(0, 80));
    QCOMPARE(line->parentLine(), before);

    // ... but the end does, a few pixels off the thin line too, and the
    // length follows.
    drag(&plan->view, before.p2() + QPointF(0, 3 / zoom), QPointF(300, 50 + 3 / zoom));
    QVERIFY(nearPoint(line->parentLine().p1(), before.p1()));
    QVERIFY(nearPoint(line->parentLine().p2(), QPointF(300, before.p2().y() + 3 / zoom), 2 / zoom));
    QCOMPARE(line->lengthLabel()->text(), PlanUnits::metres(line->sceneLine().length() * metresPerPixel));
    QVERIFY(line->lengthLabel()->text().startsWith(QLatin1String("60.")) || line->lengthLabel()->text().startsWith(QLatin1String("59.9")));
    QVERIFY(nearPoint(line->lengthLabel()->pos(), QPointF(200, 0) - QPointF(0, 20 / zoom), 2 / zoom));

    // The start handle wins, and the view taking the focus away restores
    // the own colour.
    drag(&plan->view, line->parentLine().p1(), QPointF(-200, 50));
    QVERIFY(nearPoint(line->pos(), QPointF(-200, 50), 2 / zoom));
    line->setLineColor(Qt::blue);
    QCOMPARE(line->line()->pen().color(), QColor(Qt::red));
    line->setFocused(false);
    QCOMPARE(line->line()->pen().color(), QColor(Qt::blue));
    QCOMPARE(focus.count(), 1);
}

void tst_drawingItems::guideLine()
{
    polygonAssistedDrawingItem guide;
    sizeForPlan(&guide);
    QVERIFY(guide.takeLine().isNull());

    // Both clicks on the same point: no line.
    guide.addPoint(QPointF(40, 40));
    guide.moveTo(QPointF(40, 40));
    QVERIFY(guide.takeLine().isNull());

    guide.moveTo(QPointF(140, 40));
    QCOMPARE(guide.takeLine(), QLineF(40, 40, 140, 40));
    QCOMPARE(guide.marker()->pos(), QPointF(140, 40));
    QVERIFY(!guide.preview()->isVisible());
    QCOMPARE(guide.segments().first()->lengthLabel()->text(), QStringLiteral("15.0 m"));
    QVERIFY(guide.segments().first()->lengthLabel()->isVisible());
    QCOMPARE(guide.segments().first()->line()->pen().widthF(), 4.0);

    guide.reset();
    QVERIFY(guide.segments().isEmpty());
    QVERIFY(guide.points().isEmpty());
    QVERIFY(guide.childItems().size() == 2);
    // With nothing placed, only the dot follows the mouse.
    guide.moveTo(QPointF(7, 8));
    QCOMPARE(guide.marker()->pos(), QPointF(7, 8));
    QVERIFY(guide.takeLine().isNull());
}

void tst_drawingItems::guideClosesOnlyAfterThreePoints()
{
    polygonAssistedDrawingItem guide;
    sizeForPlan(&guide);
    const QPointF a(0, 0), b(200, 0), c(200, 150);
    const QPointF nearA(4, 3);

    // Following the view: first click adds a point, later clicks move the
    // guide there and add a point unless that closed the polygon.
    guide.addPoint(a);
    guide.moveTo(b);
    QVERIFY(guide.takePolygon().isEmpty());
    guide.addPoint(b);
    QVERIFY(!guide.preview()->isVisible());

    // Two points: a click next to the first one is a third point.
    guide.moveTo(nearA);
    QVERIFY(guide.preview()->isVisible());
    QCOMPARE(guide.segments().last()->parentLine().p2(), nearA);
    QVERIFY(guide.takePolygon().isEmpty());
    guide.addPoint(nearA);
    QCOMPARE(guide.points().size(), 3);

    guide.reset();
    guide.addPoint(a);
    guide.moveTo(b);
    guide.addPoint(b);
    guide.moveTo(c);
    guide.addPoint(c);
    QCOMPARE(guide.preview()->polygon().size(), 3);
    guide.moveTo(QPointF(60, 90));
    QVERIFY(guide.takePolygon().isEmpty());
    QCOMPARE(guide.preview()->polygon(), QPolygonF({ a, b, c, QPointF(60, 90) }));

    // Three points: near the first one snaps and closes.
    guide.moveTo(nearA);
    QCOMPARE(guide.marker()->pos(), a);
    QCOMPARE(guide.takePolygon(), QPolygonF({ a, b, c }));
}

void tst_drawingItems::guideSnap_data()
{
    QTest::addColumn<double>("zoom");
    QTest::addColumn<QPointF>("first");
    QTest::addColumn<QPointF>("offset");
    QTest::addColumn<bool>("closes");
    // Ten screen pixels, on either axis.
    QTest::newRow("zoom 1, 9 px") << 1.0 << QPointF(0, 0) << QPointF(9, -9) << true;
    QTest::newRow("zoom 1, 11 px") << 1.0 << QPointF(0, 0) << QPointF(11, 0) << false;
    // Ten pixels are 10 / 0.512 = 19.5 units here, so 19 closes and 20 does not. At zoom 3.05 they
    // are 3.3 units, which puts the limit between 3 and 4.
    QTest::newRow("zoom 0.512, 19 units") << 0.512 << QPointF(-311.3, 87.9) << QPointF(-19, 19) << true;
    QTest::newRow("zoom 0.512, 20 units") << 0.512 << QPointF(-311.3, 87.9) << QPointF(0, 20) << false;
    QTest::newRow("zoom 3.05, 3 units") << 3.05 << QPointF(0.1, 1e-3) << QPointF(3, 3) << true;
    QTest::newRow("zoom 3.05, 4 units") << 3.05 << QPointF(0.1, 1e-3) << QPointF(-4, 0) << false;
}

void tst_drawingItems::guideSnap()
{
    QFETCH(double, zoom);
    QFETCH(QPointF, first);
    QFETCH(QPointF, offset);
    QFETCH(bool, closes);

    viewZoom = zoom;
    polygonAssistedDrawingItem guide;
    sizeForPlan(&guide);
    guide.zoomChanged(zoom);
    QCOMPARE(guide.marker()->scale(), 1.0 / zoom);
    const QPolygonF placed({ first, first + QPointF(517.3, 3.1), first + QPointF(211.9, 401.7) });
    guide.addPoint(placed[0]);
    for (int i = 1; i < placed.size(); ++i) {
        guide.moveTo(placed[i]);
        guide.addPoint(placed[i]);
    }
    guide.moveTo(first + offset);
    QCOMPARE(guide.takePolygon(), closes ? placed : QPolygonF());
}

void tst_drawingItems::polygonLabels()
{
    metresPerPixel = 0.1;
    polygonGraphicsItem polygon;
    sizeForPlan(&polygon);
    polygon.setPolygon(QPolygonF());
    QVERIFY(polygon.edgeLabels().isEmpty());
    QVERIFY(polygon.boundingRect().isEmpty());

    const QPolygonF points({ { 50, 40 }, { 250, 40 }, { 250, 169 } });
    polygon.setPolygon(points);
    QCOMPARE(polygon.pos(), points.first());
    QCOMPARE(polygon.polygon().first(), QPointF(0, 0));
    QCOMPARE(polygon.scenePolygon(), points);
    // Edges 20 m, 12.9 m and back along the 23.8 m hypotenuse.
    QCOMPARE(labelTexts(polygon), QStringList({ "20.0 m", "12.9 m", "23.8 m" }));
    QCOMPARE(besideItsSide(polygon.edgeLabels().value(2), polygon.polygon(), 2), QString());

    // A new outline replaces the labels.
    polygon.setPolygon(QPolygonF({ { 0, 0 }, { 100, 0 }, { 100, 100 }, { 0, 100 } }));
    QCOMPARE(polygon.edgeLabels().size(), 4);
    QCOMPARE(polygon.childItems().size(), 5);

    metresPerPixel = 0;
    polygon.setMetresPerPixel(metresPerPixel);
    polygon.setPolygon(points);
    for (QGraphicsSimpleTextItem *label : polygon.edgeLabels())
        QVERIFY(!label->isVisible());
}

void tst_drawingItems::polygonVertexDrag_data()
{
    QTest::addColumn<int>("vertex");
    QTest::addColumn<QPointF>("to");
    QTest::addColumn<QList<double>>("metres");
    // A 20 m x 10 m rectangle at 0.1 m per unit.
    QTest::newRow("vertex 1 out") << 1 << QPointF(300, 0) << QList<double>({ 30, 14.1, 20, 10 });
    QTest::newRow("vertex 2 in") << 2 << QPointF(100, 50) << QList<double>({ 20, 11.2, 11.2, 10 });
    QTest::newRow("vertex 0 away") << 0 << QPointF(-50, -50) << QList<double>({ 25.5, 10, 20, 15.8 });
}

void tst_drawingItems::polygonVertexDrag()
{
    QFETCH(int, vertex);
    QFETCH(QPointF, to);
    QFETCH(QList<double>, metres);

    metresPerPixel = 0.1;
    const qreal zoom = 0.64;
    auto plan = showPlan(zoom);
    QVERIFY(plan);
    auto *polygon = new polygonGraphicsItem;
    sizeForPlan(polygon);
    plan->scene.addItem(polygon);
    const QPolygonF points({ { 0, 0 }, { 200, 0 }, { 200, 100 }, { 0, 100 } });
    polygon->setPolygon(points);
    QSignalSpy focus(polygon, &GraphicsItemBase::focusSig);

    // Not yet focused: a press on a vertex takes the polygon instead (and
    // is released on the spot).
    drag(&plan->view, QPointF(100, 50), QPointF(100, 50));
    QCOMPARE(focus.count(), 1);
    QVERIFY(polygon->focused);
    QCOMPARE(polygon->shapeItem()->pen().color(), QColor(Qt::red));

    drag(&plan->view, points[vertex], to);
    QPolygonF expected = points;
    expected[vertex] = to;
    QCOMPARE(polygon->scenePolygon().size(), 4);
    for (int i = 0; i < 4; ++i)
        QVERIFY2(nearPoint(polygon->scenePolygon()[i], expected[i], 2 / zoom), qPrintable(QString::number(i)));
    // The origin is vertex 0 and goes with it; otherwise it stays.
    QVERIFY(nearPoint(polygon->pos(), expected[0], 2 / zoom));
    // The drag lands within a screen pixel of its target.
    const QList<double> shown = labelMetres(*polygon);
    QCOMPARE(shown.size(), metres.size());
    for (int i = 0; i < metres.size(); ++i)
        QVERIFY2(std::fabs(shown[i] - metres[i]) <= 0.1 * 2 / zoom + 0.05, qPrintable(labelTexts(*polygon).join(", ")));

    // Labels stand beside their edges' new midpoints, outside, but for one
    // whose place there would meet another label; no two meet.
    const QPolygonF local = polygon->polygon();
    const QList<QGraphicsSimpleTextItem *> labels = polygon->edgeLabels().values();
    for (int i = 0; i < 4; ++i) {
        for (int j = i + 1; j < 4; ++j)
            QVERIFY(!labels[i]->sceneBoundingRect().intersects(labels[j]->sceneBoundingRect()));
    }
    int beside = 0;
    for (int i = 0; i < 4; ++i)
        beside += besideItsSide(labels[i], local, i).isEmpty() ? 1 : 0;
    QVERIFY2(beside >= 3, qPrintable(QString::number(beside)));
    // The new outline is what can be grabbed.
    QVERIFY(polygon->contains(polygon->mapFromScene(to)));
    QCOMPARE(focus.count(), 1);
}

void tst_drawingItems::polygonMovesByInside()
{
    auto plan = showPlan(1.0);
    QVERIFY(plan);
    auto *polygon = new polygonGraphicsItem;
    sizeForPlan(polygon);
    plan->scene.addItem(polygon);
    // A concave outline: the notch is outside.
    const QPolygonF points({ { 0, 0 }, { 200, 0 }, { 200, 200 }, { 100, 50 }, { 0, 200 } });
    polygon->setPolygon(points);
    QSignalSpy focus(polygon, &GraphicsItemBase::focusSig);

    drag(&plan->view, QPointF(100, 120), QPointF(200, 120));
    QCOMPARE(focus.count(), 0);
    QCOMPARE(polygon->pos(), QPointF(0, 0));

    drag(&plan->view, QPointF(100, 30), QPointF(130, 70));
    QCOMPARE(focus.count(), 1);
    QVERIFY(nearPoint(polygon->pos(), QPointF(30, 40), 1.5));
    QVERIFY(nearPoint(polygon->scenePolygon()[2], QPointF(230, 240), 1.5));
    QCOMPARE(labelTexts(*polygon).first(), QStringLiteral("30.0 m"));

    polygon->setFocused(false);
    QCOMPARE(polygon->shapeItem()->pen().color(), QColor(Qt::black));
}

void tst_drawingItems::icons_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("labelled");
    QTest::newRow("person") << int(customPixmapItem::Person) << false;
    QTest::newRow("car") << int(customPixmapItem::Car) << false;
    QTest::newRow("camera marker") << int(customPixmapItem::CameraMarker) << true;
}

void tst_drawingItems::icons()
{
    QFETCH(int, kind);
    QFETCH(bool, labelled);

    const qreal zoom = 0.512;
    auto plan = showPlan(zoom);
    QVERIFY(plan);
    auto *icon = new customPixmapItem(kind, QStringLiteral("Gate 2"));
    sizeForPlan(icon);
    plan->scene.addItem(icon);
    icon->setPos(100, 100);
    QCOMPARE(icon->scale(), 1 / zoom);
    QCOMPARE(icon->zValue(), 1.5);
    QCOMPARE(icon->label()->isVisible(), labelled);

    const QRectF picture = icon->picture()->sceneBoundingRect();
    QVERIFY(nearPoint(picture.center(), QPointF(100, 100)));
    QCOMPARE(picture.width(), icon->picture()->pixmap().width() / zoom);
    if (labelled) {
        QCOMPARE(icon->label()->text(), QStringLiteral("Gate 2"));
        const QRectF text = icon->label()->sceneBoundingRect();
        QVERIFY(std::fabs(text.center().x() - 100) < 1e-6);
        QVERIFY(std::fabs(text.bottom() - picture.top()) < 1e-6);
        // The text is part of the icon's area for grabbing ...
        QVERIFY(icon->sceneBoundingRect().contains(text));
    } else {
        QCOMPARE(icon->boundingRect(), icon->shape().boundingRect());
    }

    viewZoom = 2.0;
    icon->zoomChanged(viewZoom);
    QCOMPARE(icon->scale(), 0.5);
    viewZoom = zoom;
    icon->zoomChanged(viewZoom);

    QSignalSpy focus(icon, &GraphicsItemBase::focusSig);
    drag(&plan->view, QPointF(100, 100), QPointF(160, 20));
    QCOMPARE(focus.count(), 1);
    QVERIFY(nearPoint(icon->pos(), QPointF(160, 20), 2 / zoom));
    if (labelled) {
        // ... so a press on the text takes the icon too.
        const QPointF text = icon->label()->sceneBoundingRect().center();
        drag(&plan->view, text, text + QPointF(0, 100));
        QCOMPARE(focus.count(), 2);
        QVERIFY(nearPoint(icon->pos(), QPointF(160, 120), 2 / zoom));
    }
}

// Supplies main() with the application object that widgets need. The generated moc code is
// included after it because the test class is defined in a source file, and that code needs the
// full class definition above it.
QTEST_MAIN(tst_drawingItems)
#include "tst_drawingitems.moc"
