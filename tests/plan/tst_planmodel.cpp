// SPDX-License-Identifier: GPL-3.0-or-later
#include "PlanModel.h"
#include "ThermalCameraRecord.h"
#include "ThermalRangeCalculator.h"

#include <QSignalSpy>
#include <QtTest>

#include <cmath>

namespace {

// The wide catalogue lens on a 6 m mast, in D/R/I mode: figures a reader
// can work out by hand.
ipcInfo thermalCamera(const QString &name)
{
    ipcInfo c = *thermalCameraRecord(false);
    c.pitchAngle = 10;
    c.installHeight = 6;
    c.mode = 1;
    c.firePointWidth = 1;
    c.firePointHeight = 1;
    c.name = name;
    return c;
}

PlanCamera placed(const QString &name, const QPointF &at)
{
    PlanCamera camera;
    camera.info = thermalCamera(name);
    camera.position = at;
    return camera;
}

} // namespace

// The plan's model on its own: ids, order, the signals, the computed
// figures and the metres it measures in.
class tst_PlanModel : public QObject
{
    Q_OBJECT

private slots:
    void idsAreStableAndNeverReused();
    void itemsKeepPlanOrder();
    void figuresFollowTheRecord();
    void changesAreTold();
    void resetTellsOnce();
    void metresConversion_data();
    void metresConversion();
};

void tst_PlanModel::idsAreStableAndNeverReused()
{
    PlanModel plan;
    const PlanId gate = plan.addCamera(placed(QStringLiteral("Gate"), QPointF(10, 20)));
    const PlanId wall = plan.addShape(PlanShape::makeLine(QLineF(0, 0, 100, 0)));
    const PlanId car = plan.addIcon(PlanIcon{PlanIcon::Car, QPointF(5, 5), QString()});
    QVERIFY(gate != NoPlanId && wall != NoPlanId && car != NoPlanId);
    QCOMPARE(QSet<PlanId>({gate, wall, car}).size(), 3);
    QCOMPARE(plan.typeOf(gate), PlanModel::CameraItem);
    QCOMPARE(plan.typeOf(wall), PlanModel::ShapeItem);
    QCOMPARE(plan.typeOf(car), PlanModel::IconItem);

    // Gone, its id is free for that thing alone: a new thing gets another.
    QCOMPARE(plan.removeItem(wall), 1);
    QCOMPARE(plan.removeItem(wall), -1);
    QCOMPARE(plan.typeOf(wall), PlanModel::NoItem);
    const PlanId next = plan.addShape(PlanShape::makePolygon(QPolygonF({{0, 0}, {10, 0}, {10, 10}})));
    QVERIFY(next != wall);
    // Brought back under its own id; an id in use is refused.
    PlanShape back = PlanShape::makeLine(QLineF(0, 0, 100, 0));
    back.id = wall;
    QCOMPARE(plan.addShape(back, 1), wall);
    QCOMPARE(plan.addShape(back), NoPlanId);
    // A cleared plan hands out no id given before.
    plan.clear();
    QVERIFY(plan.items().isEmpty());
    QVERIFY(plan.addIcon(PlanIcon()) > next);
}

void tst_PlanModel::itemsKeepPlanOrder()
{
    PlanModel plan;
    const PlanId a = plan.addCamera(placed(QStringLiteral("A"), QPointF()));
    const PlanId line = plan.addShape(PlanShape::makeLine(QLineF(0, 0, 1, 1)));
    const PlanId b = plan.addCamera(placed(QStringLiteral("B"), QPointF()));
    QCOMPARE(plan.items(), (QVector<PlanId>{a, line, b}));
    QCOMPARE(plan.cameraIds(), (QVector<PlanId>{a, b}));
    QCOMPARE(plan.cameraRow(b), 1);
    QCOMPARE(plan.shapeIds(), QVector<PlanId>{line});

    // A camera put back where it stood, with the record it had.
    const PlanCamera kept = plan.camera(a);
    const QSharedPointer<ipcInfo> record = plan.cameraRecord(a);
    QCOMPARE(plan.removeItem(a), 0);
    QCOMPARE(plan.cameraRow(b), 0);
    QCOMPARE(plan.addCamera(kept, 0, record), a);
    QCOMPARE(plan.items(), (QVector<PlanId>{a, line, b}));
    QCOMPARE(plan.cameraRecord(a), record);
    QCOMPARE(plan.cameraIdOf(record), a);
    QCOMPARE(plan.cameraRecords(), (QList<QSharedPointer<ipcInfo>>{record, plan.cameraRecord(b)}));
}

void tst_PlanModel::figuresFollowTheRecord()
{
    PlanModel plan;
    // Added with stale figures: they are worked out on the way in.
    PlanCamera camera = placed(QStringLiteral("Gate"), QPointF());
    camera.info.detectionDistance = 999;
    const PlanId gate = plan.addCamera(camera);
    ipcInfo expected = thermalCamera(QStringLiteral("Gate"));
    ThermalRangeCalculator::calculate(expected);
    // Human D = sqrt(0.9) * 3.2 / 12 / 2.0 * 1000, about 126.5 m.
    QVERIFY(std::fabs(plan.camera(gate).info.detectionDistance - std::sqrt(0.9) * 3.2 / 12 / 2.0 * 1000) < 1e-9);
    QCOMPARE(plan.camera(gate).info.blindDistance, expected.blindDistance);

    // A higher mast: the blind distance grows, without anything drawn.
    ipcInfo higher = plan.camera(gate).info;
    higher.installHeight = 12;
    QVERIFY(plan.setCameraInfo(gate, higher));
    expected.installHeight = 12;
    ThermalRangeCalculator::calculate(expected);
    QCOMPARE(plan.cameraRecord(gate)->blindDistance, expected.blindDistance);
    QVERIFY(plan.cameraRecord(gate)->blindDistance > 0);
    // A vehicle instead of a person: the D/R/I ranges follow.
    ipcInfo vehicle = higher;
    vehicle.detectionTarget = 1;
    plan.setCameraInfo(gate, vehicle);
    QVERIFY(std::fabs(plan.camera(gate).info.detectionDistance - std::sqrt(5.6) * 3.2 / 12 / 1.5 * 1000) < 1e-9);
    QVERIFY(!plan.setCameraInfo(gate + 100, vehicle));
}

void tst_PlanModel::changesAreTold()
{
    PlanModel plan;
    QSignalSpy added(&plan, &PlanModel::itemAdded);
    QSignalSpy removed(&plan, &PlanModel::itemRemoved);
    QSignalSpy cameras(&plan, &PlanModel::cameraChanged);
    QSignalSpy shapes(&plan, &PlanModel::shapeChanged);
    QSignalSpy icons(&plan, &PlanModel::iconChanged);
    QSignalSpy scale(&plan, &PlanModel::scaleChanged);

    const PlanId gate = plan.addCamera(placed(QStringLiteral("Gate"), QPointF()));
    const PlanId line = plan.addShape(PlanShape::makeLine(QLineF(0, 0, 10, 0)));
    const PlanId person = plan.addIcon(PlanIcon());
    QCOMPARE(added.count(), 3);
    QCOMPARE(added.at(1).at(0).value<PlanId>(), line);
    QCOMPARE(added.at(1).at(1).toInt(), 1);

    plan.setCameraPosition(gate, QPointF(3, 4));
    plan.setCameraPosition(gate, QPointF(3, 4)); // no change, no word
    plan.setCameraTurn(gate, 90, 180);
    QCOMPARE(cameras.count(), 2);
    QCOMPARE(plan.camera(gate).position, QPointF(3, 4));
    QCOMPARE(plan.camera(gate).info.horizontalAngle, 90.0);
    QCOMPARE(plan.camera(gate).textFlip, 180.0);

    plan.setShapePoints(line, QPolygonF(QVector<QPointF>{{0, 0}, {0, 20}}));
    QCOMPARE(shapes.count(), 1);
    QCOMPARE(plan.shape(line).line(), QLineF(0, 0, 0, 20));
    plan.setIconPosition(person, QPointF(7, 8));
    QCOMPARE(icons.count(), 1);

    PlanScale calibrated;
    calibrated.metresPerPixel = 0.05;
    calibrated.set = true;
    calibrated.source = PlanScale::ScaleFromLine;
    calibrated.drawingDenominator = 250; // only a drawing's scale keeps one
    plan.setScale(calibrated);
    QCOMPARE(scale.count(), 1);
    QCOMPARE(plan.scale().drawingDenominator, 0.0);
    QVERIFY(plan.scale().usable());

    QCOMPARE(plan.removeItem(gate), 0);
    QCOMPARE(removed.count(), 1);
    QCOMPARE(removed.at(0).at(1).toInt(), 0);
}

void tst_PlanModel::resetTellsOnce()
{
    PlanModel plan;
    plan.addCamera(placed(QStringLiteral("Old"), QPointF()));
    QSignalSpy added(&plan, &PlanModel::itemAdded);
    QSignalSpy reset(&plan, &PlanModel::reset);
    plan.beginReset();
    plan.clear();
    for (int i = 0; i < 5; ++i)
        plan.addCamera(placed(QStringLiteral("Cam %1").arg(i), QPointF(i, i)));
    plan.endReset();
    QCOMPARE(added.count(), 0);
    QCOMPARE(reset.count(), 1);
    QCOMPARE(plan.cameraCount(), 5);
    // Figures are worked out in a reset too.
    QVERIFY(plan.cameraRecord(plan.cameraIds().first())->detectionDistance > 100);
}

void tst_PlanModel::metresConversion_data()
{
    QTest::addColumn<double>("metresPerPixel");
    QTest::addColumn<double>("units");
    QTest::addColumn<double>("metres");
    QTest::newRow("first scale") << 0.15 << 200.0 << 30.0;
    QTest::newRow("calibrated") << 0.0625 << 160.0 << 10.0;
    QTest::newRow("no scale") << 0.0 << 160.0 << 0.0;
}

void tst_PlanModel::metresConversion()
{
    QFETCH(double, metresPerPixel);
    QFETCH(double, units);
    QFETCH(double, metres);
    PlanModel plan;
    PlanScale scale;
    scale.metresPerPixel = metresPerPixel;
    scale.set = metresPerPixel > 0;
    plan.setScale(scale);
    QCOMPARE(plan.toMetres(units), metres);
    QCOMPARE(plan.metresPoint(QPointF(units, -units)), QPointF(metres, -metres));
    // Back to scene units; a scale of 0 cannot be divided by.
    QCOMPARE(plan.toUnits(metres), metresPerPixel > 0 ? units : 0.0);
}

QTEST_GUILESS_MAIN(tst_PlanModel)
#include "tst_planmodel.moc"
