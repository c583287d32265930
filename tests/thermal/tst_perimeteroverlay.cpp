// SPDX-License-Identifier: GPL-3.0-or-later
#include "LanguageTable.h"
#include "PerimeterOverlay.h"
#include "PlanModel.h"
#include "ThermalCameraRecord.h"
#include "ThermalGraphicsView.h"
#include "ViewDrag.h"
#include "ipcGraphicsItem.h"

#include <QGraphicsPathItem>
#include <QGraphicsScene>
#include <QSignalSpy>
#include <QtTest>

// The perimeter drawn over its line: stretches in the colour of the best
// level reached, red where nothing is, chainage at the corners and at the
// ends of red stretches; and the drawing follows the plan.
namespace {

// A camera of the 3.2 mm model counting D/R/I, 6 m up, tilted 10 degrees.
PlanCamera driCamera(const QPointF &position, double direction)
{
    PlanCamera c;
    c.info = *thermalCameraRecord(false);
    c.info.mode = 1;
    c.info.installHeight = 6.0;
    c.info.pitchAngle = 10.0;
    c.info.horizontalAngle = direction;
    c.position = position;
    return c;
}

double detected(const PerimeterOverlay &overlay)
{
    return overlay.check().lines().empty() ? -1.0 : overlay.check().lines()[0].level(VisibilityLevel::Detection).covered;
}

} // namespace

class tst_PerimeterOverlay : public QObject
{
    Q_OBJECT

private slots:
    void colouredByBestLevel();
    void followsDrag();
};


// While a camera is dragged, the fence's colours and figures follow it
// before the release, a few times a second however fast the mouse moves;
// the plan itself changes on the release, and the figures with it.
void tst_PerimeterOverlay::followsDrag()
{
    LanguageTable::load(QStringLiteral(CAMSITE_SOURCE_DIR "/language/ENU.xml"));
    ThermalGraphicsView view;
    view.resize(900, 700);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    PlanModel &model = *view.planModel();
    view.applyPlanScale(0.1, false);
    // A 100 m fence, then 80 m round a corner, drawn as one polyline.
    PlanShape fence = PlanShape::makePolyline(
        QPolygonF(QVector<QPointF>{QPointF(0, 0), QPointF(1000, 0), QPointF(1000, 800)}));
    fence.marks.perimeter = true;
    model.addShape(fence);
    const PlanId cam = model.addCamera(driCamera(QPointF(0, -100), 0.0));
    PerimeterOverlay &overlay = *view.perimeterOverlay();
    overlay.refresh();
    const double before = detected(overlay);
    QVERIFY(before > 10.0);
    QSignalSpy followed(&overlay, &PerimeterOverlay::followed);
    QSignalSpy checked(&overlay, &PerimeterOverlay::checked);

    // Far off the fence, mouse held: the fence goes red while the plan
    // still has the camera where it was.
    auto *camera = dynamic_cast<ipcGraphicsItem *>(view.itemFor(cam));
    QVERIFY(camera);
    QWidget *vp = view.viewport();
    const QPoint from = view.mapFromScene(camera->scenePos());
    QTest::mousePress(vp, Qt::LeftButton, Qt::NoModifier, from);
    // A burst of moves is one run of the check.
    for (int k = 1; k <= 40; ++k)
        ViewDrag::dragMove(vp, from + QPoint(0, 8 * k));
    QVERIFY(overlay.following());
    QTRY_COMPARE(followed.count(), 1);
    QTest::qWait(3 * PerimeterOverlay::FollowIntervalMs);
    QCOMPARE(followed.count(), 1);
    QCOMPARE(checked.count(), 0);
    QVERIFY(detected(overlay) < before - 10.0);
    QCOMPARE(model.camera(cam).position, QPointF(0, -100));
    // Back beside the fence, still held: the figures come back.
    ViewDrag::dragMove(vp, from + QPoint(0, 2));
    QTRY_COMPARE(followed.count(), 2);
    QVERIFY(std::abs(detected(overlay) - before) < 5.0);
    ViewDrag::dragMove(vp, from + QPoint(0, 320));
    QTRY_COMPARE(followed.count(), 3);
    const double held = detected(overlay);
    // Let go there: the plan moves, and the check of the plan agrees with
    // what the drag showed.
    QTest::mouseRelease(vp, Qt::LeftButton, Qt::NoModifier, from + QPoint(0, 320));
    QVERIFY(!overlay.following());
    QVERIFY(model.camera(cam).position != QPointF(0, -100));
    QTRY_VERIFY(checked.count() >= 1);
    QVERIFY(std::abs(detected(overlay) - held) < 1e-9);
    LanguageTable::release();
}

void tst_PerimeterOverlay::colouredByBestLevel()
{
    PlanModel model;
    PlanScale scale;
    scale.metresPerPixel = 0.1;
    scale.set = true;
    model.setScale(scale);
    // A 200 m fence along the top of the plan.
    PlanShape fence = PlanShape::makeLine(QLineF(0, 0, 2000, 0));
    fence.marks.perimeter = true;
    const PlanId fenceId = model.addShape(fence);
    const PlanId cam = model.addCamera(driCamera(QPointF(0, 0), thermalCameraRecord(false)->horizontalAngle));

    QGraphicsScene scene;
    PerimeterOverlay overlay(&model, &scene);
    overlay.refresh();
    // Blind zone red, then identification, recognition, detection, then red
    // beyond the detection range.
    const auto &s = overlay.stretches();
    QCOMPARE(int(s.size()), 5);
    QCOMPARE(s[0].level, -1);
    QCOMPARE(s[1].level, int(VisibilityLevel::Identification));
    QCOMPARE(s[2].level, int(VisibilityLevel::Recognition));
    QCOMPARE(s[3].level, int(VisibilityLevel::Detection));
    QCOMPARE(s[4].level, -1);
    QCOMPARE(s[4].perimeter, fenceId);
    QVERIFY(std::abs(s[3].to - std::sqrt(0.9) * 3.2 / 12.0 / 2.0 * 1000.0) < 1e-6);
    // Both ends of the line, and the two ends of red stretches that are not those.
    QCOMPARE(overlay.labelCount(), 2 + 2);
    int red = 0;
    for (QGraphicsItem *item : scene.items()) {
        if (auto *path = dynamic_cast<QGraphicsPathItem *>(item)) {
            red += path->pen().color().rgb() == PerimeterOverlay::uncoveredColor().rgb() ? 1 : 0;
            QVERIFY(overlay.owns(path));
        }
    }
    QCOMPARE(red, 2);

    // Turning the camera away leaves the fence red, a moment later.
    model.setCameraTurn(cam, 180.0, 180.0);
    QTRY_COMPARE(int(overlay.stretches().size()), 1);
    QCOMPARE(overlay.stretches()[0].level, -1);
    // A fence no longer marked is not drawn.
    PlanShape plain = model.shape(fenceId);
    plain.marks.perimeter = false;
    model.setShapeMarks(fenceId, plain.marks);
    QTRY_VERIFY(overlay.stretches().empty());
    QTRY_VERIFY(scene.items().isEmpty());
    // A scene cleared under it, or gone first, leaves it nothing to delete.
    plain.marks.perimeter = true;
    model.setShapeMarks(fenceId, plain.marks);
    overlay.refresh();
    QVERIFY(!scene.items().isEmpty());
    scene.clear();
    overlay.refresh();
    QVERIFY(!overlay.stretches().empty());
    auto *other = new QGraphicsScene;
    PerimeterOverlay second(&model, other);
    second.refresh();
    delete other;
    second.refresh();
}

QTEST_MAIN(tst_PerimeterOverlay)
#include "tst_perimeteroverlay.moc"
