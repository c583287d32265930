// SPDX-License-Identifier: GPL-3.0-or-later
#include "GraphicsItemBase.h"
#include "LanguageTable.h"
#include "PerimeterOverlay.h"
#include "PlanData.h"
#include "PlanModel.h"
#include "PlanReader.h"
#include "ThermalGraphicsScene.h"
#include "ThermalGraphicsView.h"
#include "ipcGraphicsItem.h"
#include "polygonGraphicsItem.h"

#include <QPixmap>

#include <QGraphicsProxyWidget>
#include <QGraphicsSimpleTextItem>
#include <QtTest>

#include <cmath>
#include <memory>

namespace {

// Checks that the texts on a plan stay readable: they keep clear of each other and are not cut by
// the edge of the screen or sheet. init() gives each run a new view of the example plan; the tests
// turn the cameras, change language or zoom, then have the labels arranged or printed and read
// back their rectangles. firstClash() judges both the screen texts from drawnLabels() and the
// rectangles of the printed sheet. The automatic label pass is off, so arrangeLabels() has to be
// called after those changes and before reading. The side length test uses its own view and yard
// instead of the example.
QRectF visibleRect(const QGraphicsView &v)
{
    return QRectF(v.mapToScene(QPoint(0, 0)), v.mapToScene(QPoint(v.viewport()->width(), v.viewport()->height())))
        .normalized();
}

// Every text drawn on the plan (not the floating controls'), with the
// rectangle it covers on the scene.
QVector<QPair<QString, QRectF>> drawnLabels(ThermalGraphicsView &v)
{
    QVector<QPair<QString, QRectF>> labels;
    for (QGraphicsItem *item : v.planScene()->items()) {
        auto *text = dynamic_cast<QGraphicsSimpleTextItem *>(item);
        // effectiveOpacity() takes in the ancestors' opacity, so a text faded out through its
        // parent is left out as well.
        if (!text || !text->isVisible() || text->text().isEmpty() || text->effectiveOpacity() <= 0)
            continue;
        bool onControl = false;
        // The whole parent chain is walked, since a text may sit several levels below the proxy
        // widget.
        for (QGraphicsItem *p = text->parentItem(); p; p = p->parentItem())
            onControl = onControl || dynamic_cast<QGraphicsProxyWidget *>(p);
        if (!onControl)
            labels.append({ text->text(), text->sceneBoundingRect() });
    }
    return labels;
}

// The first two labels that cover each other, or the first one that pokes
// out of bounds; empty when the texts read clear.
QString firstClash(const QVector<QPair<QString, QRectF>> &labels, const QRectF &bounds, int *inBounds)
{
    // Each rectangle shrinks by this much on all sides, so neighbours that touch or overlap by
    // rounding still pass: spans 0 to 10 and 9.99 to 20 become 0.01 to 9.99 and 10 to 19.99.
    const qreal eps = 0.01;
    *inBounds = 0;
    for (int i = 0; i < labels.size(); ++i) {
        const QRectF a = labels[i].second.adjusted(eps, eps, -eps, -eps);
        // Labels wholly outside are neither counted nor faulted. This hides no clash, because a
        // label that passes the containment test below can only overlap something that also
        // reaches into the bounds.
        if (!bounds.intersects(a))
            continue;
        // Counted before the checks, so after an early return the number covers just the labels
        // seen so far; it is a full count only when the result is empty.
        ++*inBounds;
        if (!bounds.contains(a))
            return QStringLiteral("out of bounds: ") + labels[i].first;
        // Starting at i + 1 compares each pair once and never a label with itself.
        for (int j = i + 1; j < labels.size(); ++j) {
            if (a.intersects(labels[j].second.adjusted(eps, eps, -eps, -eps)))
                return labels[i].first + QStringLiteral(" / ") + labels[j].first
                    + QStringLiteral(" %1,%2 %3x%4 / %5,%6 %7x%8")
                          .arg(a.x()).arg(a.y()).arg(a.width()).arg(a.height())
                          .arg(labels[j].second.x()).arg(labels[j].second.y())
                          .arg(labels[j].second.width()).arg(labels[j].second.height());
        }
    }
    return QString();
}

} // namespace

// The example depot plan (29 cameras, fences, buildings) read at a glance:
// on screen and on the printed picture its texts never lie on each other.
class tst_PlanLabels : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void screenLabelsKeepApart_data();
    void screenLabelsKeepApart();
    void printedLabelsKeepApart_data();
    void printedLabelsKeepApart();
    void sideLabelsStandBesideTheirSides();

private:
    std::unique_ptr<ThermalGraphicsView> m_view;
    PlanData m_plan;
};

// Qt Test runs this before every data row as well, so turns made by one row do not add up in the
// next.
void tst_PlanLabels::init()
{
    LanguageTable::release();
    LanguageTable::load(QStringLiteral(CAMSITE_SOURCE_DIR "/language/ENU.xml"));
    const PlanReader::Result r = PlanReader::read(QStringLiteral(CAMSITE_SOURCE_DIR "/examples/Depot.camplan"), 0);
    // A failed read ends init() here with the reader's own message, before any view is made.
    QVERIFY2(r.ok(), qPrintable(r.detail));
    m_plan = r.plan;
    m_view = std::make_unique<ThermalGraphicsView>();
    m_view->setLabelPassAutomatic(false);
    m_view->resize(1100, 700);
    m_view->show();
    // The tests map viewport pixels to the scene, so the window has to be up at its real size
    // first.
    QVERIFY(QTest::qWaitForWindowExposed(m_view.get()));
    m_plan.toModel(m_view->planModel());
    m_view->finishSitePicture();
}

void tst_PlanLabels::cleanup()
{
    // The view goes before the language table, so no widget is left showing texts when the table
    // is released.
    m_view.reset();
    LanguageTable::release();
}

void tst_PlanLabels::screenLabelsKeepApart_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<double>("turn");
    QTest::addColumn<int>("zoomOut");
    // The values must have exactly the column types, hence 0.0 and not 0 for the turn.
    QTest::newRow("ENU, as planned, fit") << "ENU" << 0.0 << 0;
    QTest::newRow("ENU, 45, fit") << "ENU" << 45.0 << 0;
    QTest::newRow("RUS, 180, fit") << "RUS" << 180.0 << 0;
    QTest::newRow("ENU, as planned, out 2") << "ENU" << 0.0 << 2;
    QTest::newRow("RUS, 45, out 4") << "RUS" << 45.0 << 4;
    QTest::newRow("ENU, as planned, in 3") << "ENU" << 0.0 << -3;
}

void tst_PlanLabels::screenLabelsKeepApart()
{
    QFETCH(QString, language);
    QFETCH(double, turn);
    QFETCH(int, zoomOut);
    // init() has loaded ENU; the row's language replaces it, and retranslateUi() below brings the
    // existing view up to date.
    LanguageTable::release();
    LanguageTable::load(QStringLiteral(CAMSITE_SOURCE_DIR "/language/%1.xml").arg(language));
    ThermalGraphicsView &v = *m_view;
    v.retranslateUi();
    PlanModel *model = v.planModel();
    for (PlanId id : model->cameraIds()) {
        const PlanCamera c = model->camera(id);
        // fmod keeps the sum below a full circle: a camera planned at 300 and turned by 180 ends
        // at 120.
        model->setCameraTurn(id, std::fmod(c.info.horizontalAngle + turn, 360.0), 0);
    }
    v.fitPlan();
    const QPoint middle = v.viewport()->rect().center();
    // The sign is reversed: zoomOut 2 scales by ZoomStep to the power -2, 0 leaves the fitted plan
    // alone, and -3 zooms in by three steps.
    v.zoomAt(std::pow(ThermalGraphicsView::ZoomStep, -zoomOut), middle);
    v.perimeterOverlay()->refresh();
    // Without this, a plan whose perimeter texts were missing could pass for lack of anything to
    // clash.
    QVERIFY(v.perimeterOverlay()->labelCount() > 0);
    v.arrangeLabels();

    const QVector<QPair<QString, QRectF>> labels = drawnLabels(v);
    int inView = 0;
    const QString clash = firstClash(labels, visibleRect(v), &inView);
    QVERIFY2(clash.isEmpty(), qPrintable(clash));
    // Thinned out, not emptied: the cameras' names and the figures that
    // have room are still there.
    QVERIFY2(inView >= 20, qPrintable(QString::number(inView)));
}

void tst_PlanLabels::printedLabelsKeepApart_data()
{
    QTest::addColumn<double>("turn");
    QTest::newRow("as planned") << 0.0;
    QTest::newRow("45") << 45.0;
    QTest::newRow("180") << 180.0;
}

void tst_PlanLabels::printedLabelsKeepApart()
{
    QFETCH(double, turn);
    ThermalGraphicsView &v = *m_view;
    PlanModel *model = v.planModel();
    for (PlanId id : model->cameraIds())
        model->setCameraTurn(id, std::fmod(model->camera(id).info.horizontalAngle + turn, 360.0), 0);
    v.perimeterOverlay()->refresh();
    v.fitPlan();
    const QPixmap picture = v.renderPlan();
    QVERIFY(!picture.isNull());
    // For a person to look at: CAMSITE_PLAN_SCREENSHOTS=<folder>.
    const QString folder = qEnvironmentVariable("CAMSITE_PLAN_SCREENSHOTS");
    // Unset, the variable reads as empty and an ordinary run writes no file.
    if (!folder.isEmpty())
        picture.save(QStringLiteral("%1/printed-%2.png").arg(folder).arg(turn));
    const QRectF area = v.printedArea();
    const QVector<QRectF> printed = v.printedLabels();
    // The sheet has room for more than the screen: most texts are there.
    QVERIFY2(printed.size() >= 60, qPrintable(QString::number(printed.size())));
    QVector<QPair<QString, QRectF>> labels;
    // The printed labels come as bare rectangles, so their position and size serve as the name in
    // a clash message.
    for (const QRectF &r : printed)
        labels.append({ QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()), r });
    int inBounds = 0;
    const QString clash = firstClash(labels, area, &inBounds);
    QVERIFY2(clash.isEmpty(), qPrintable(clash));
    // firstClash() passes over labels wholly outside the area; equal counts prove there were none.
    QCOMPARE(inBounds, printed.size());
    // The screen gets its own texts back.
    v.arrangeLabels();
    const QString screen = firstClash(drawnLabels(v), visibleRect(v), &inBounds);
    QVERIFY2(screen.isEmpty(), qPrintable(screen));
}

void tst_PlanLabels::sideLabelsStandBesideTheirSides()
{
    // A yard larger than the view, its left part out of sight: every side
    // length shown stands whole in view, off its side, outside the yard
    // where there is room.
    ThermalGraphicsView v;
    v.setLabelPassAutomatic(false);
    v.resize(800, 600);
    v.show();
    QVERIFY(QTest::qWaitForWindowExposed(&v));
    v.applyPlanScale(0.1, false);
    const QRectF view = visibleRect(v);
    // An 800 by 400 yard with corners clockwise from the top left, so the sides run top, right,
    // bottom, left. The left one lies 300 units outside the view.
    const QPolygonF yard({ view.topLeft() + QPointF(-300, 300), view.topLeft() + QPointF(500, 300),
                           view.topLeft() + QPointF(500, 700), view.topLeft() + QPointF(-300, 700) });
    polygonGraphicsItem *polygon = v.addPolygon(yard);
    QVERIFY(polygon);
    v.arrangeLabels();
    const QPolygonF outline = polygon->scenePolygon();
    // Counted so that the test cannot pass by skipping every label in the loop.
    int shown = 0;
    for (auto it = polygon->edgeLabels().cbegin(); it != polygon->edgeLabels().cend(); ++it) {
        QGraphicsSimpleTextItem *label = it.value();
        const QRectF r = label->sceneBoundingRect();
        // The key is the index of the side's first corner; the modulo closes the outline, so side
        // 3 runs from corner 3 back to corner 0.
        const QLineF side(outline.at(it.key()), outline.at((it.key() + 1) % outline.size()));
        if (!label->isVisible() || label->opacity() <= 0 || !view.intersects(r))
            continue;
        ++shown;
        QVERIFY2(view.contains(r), qPrintable(label->text()));
        // Samples 201 points along the side, 4 units apart on the long sides and 2 on the short
        // ones, to show that the line does not run through the text.
        for (int i = 0; i <= 200; ++i)
            QVERIFY2(!r.contains(side.pointAt(i / 200.0)), qPrintable(label->text()));
        QVERIFY2(!outline.containsPoint(r.center(), Qt::OddEvenFill), qPrintable(label->text()));
    }
    // Top, right and bottom are in view; the left side is not.
    QCOMPARE(shown, 3);
}

QTEST_MAIN(tst_PlanLabels)
#include "tst_planlabels.moc"
