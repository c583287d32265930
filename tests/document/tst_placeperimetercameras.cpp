// SPDX-License-Identifier: GPL-3.0-or-later
#include "PerimeterLayout.h"
#include "PerimeterPlanInput.h"
#include "PlacePerimeterCamerasCommand.h"
#include "PlanItemCommand.h"
#include "PlanModel.h"
#include "ThermalCameraRecord.h"
#include "ThermalRangeCalculator.h"
#include "VisibilityScene.h"

#include <QSignalSpy>
#include <QUndoStack>
#include <QtTest>

#include <cmath>

// The layout help's proposal goes onto the plan as one step: the cameras
// stand where the proposal puts them (in scene units), look the way it
// says, keep the chosen record, and come off and back with undo and redo.
namespace {

void setScale(PlanModel &model)
{
    PlanScale scale;
    scale.metresPerPixel = 0.2;
    scale.set = true;
    model.setScale(scale);
}

} // namespace

class tst_PlacePerimeterCameras : public QObject
{
    Q_OBJECT

private slots:
    void oneStep();
    void refusedWholeWhenThePlanIsFull();
};

void tst_PlacePerimeterCameras::oneStep()
{
    PlanModel model;
    setScale(model);
    model.setCamerasNumbered(4);

    ipcInfo record = *thermalCameraRecord(true);
    record.mode = 1;
    record.installHeight = 6.0;
    record.pitchAngle = 10.0;
    ThermalRangeCalculator::calculate(record);
    // A 600 m fence running left along the top of the plan, then down the
    // screen (y up in metres: to negative y).
    PerimeterLine fence;
    fence.points = QPolygonF({QPointF(600, 0), QPointF(0, 0), QPointF(0, -300)});
    PerimeterLayout::Options options;
    options.level = VisibilityLevel::Recognition;
    const PerimeterLayout::Proposal p =
        PerimeterLayout::propose(VisibilityScene(), fence, PerimeterPlanInput::camera(record, QPointF()), options);
    QVERIFY(p.poles.size() > 5);
    QVERIFY(p.check.lines().front().level(VisibilityLevel::Recognition).gaps.empty());

    QUndoStack stack;
    auto *step = new PlacePerimeterCamerasCommand(&model, record, p.poles, QStringLiteral("Fence"),
                                                  QStringLiteral("Place cameras"));
    const int n = step->cameraCount();
    QCOMPARE(n, int(p.poles.size()));
    stack.push(step);
    QCOMPARE(model.cameraCount(), n);
    QCOMPARE(model.camerasNumbered(), 4 + n);
    QCOMPARE(stack.count(), 1);
    const QVector<PlanId> ids = model.cameraIds();
    for (int k = 0; k < n; ++k) {
        const PlanCamera c = model.camera(ids[k]);
        const PerimeterCamera &want = p.poles[size_t(k)].camera;
        QVERIFY(std::abs(c.position.x() * 0.2 - want.view.position.x()) < 1e-9);
        QVERIFY(std::abs(-c.position.y() * 0.2 - want.view.position.y()) < 1e-9);
        QVERIFY(c.info.horizontalAngle >= 0.0 && c.info.horizontalAngle < 360.0);
        QVERIFY(std::abs(std::remainder(c.info.horizontalAngle + want.view.heading, 360.0)) < 1e-9);
        QCOMPARE(c.info.number, 5 + k);
        QCOMPARE(c.info.name, QStringLiteral("Fence-%1").arg(5 + k));
        QCOMPARE(c.info.focalLength, 7.0);
        // The plan's own figures for it are those the layout used.
        QVERIFY(std::abs(c.info.blindDistance - want.view.blindDistance) < 1e-9);
    }
    // The cameras along the first leg look left: their texts read upright.
    QCOMPARE(model.camera(ids[0]).textFlip, 180.0);
    // The plan read back gives the check the same cameras: the fence is
    // covered as the proposal said.
    const PerimeterPlanInput in = PerimeterPlanInput::fromModel(model);
    QCOMPARE(int(in.cameras.size()), n);
    PerimeterCheck check;
    check.run(VisibilityScene(), in.cameras, {fence});
    QVERIFY(check.lines().front().level(VisibilityLevel::Recognition).gaps.empty());
    stack.undo();
    QCOMPARE(model.cameraCount(), 0);
    QCOMPARE(model.camerasNumbered(), 4 + n); // numbers are not handed out again
    stack.redo();
    QCOMPARE(model.cameraIds(), ids);
}

// A layout that does not fit in the plan's room for cameras puts none on
// it and takes no numbers; one undone and done again after the plan filled
// up meanwhile comes back whole or not at all.
void tst_PlacePerimeterCameras::refusedWholeWhenThePlanIsFull()
{
    PlanModel model;
    setScale(model);
    ipcInfo record = *thermalCameraRecord(true);
    record.mode = 1;
    ThermalRangeCalculator::calculate(record);
    std::vector<PerimeterLayout::Pole> poles(5);
    for (size_t i = 0; i < poles.size(); ++i)
        poles[i].camera.view.position = QPointF(20.0 * i, 0);
    PlanCamera other;
    other.info = record;
    while (model.cameraCount() < PlanLimits::MaxCameras - 4)
        model.addCamera(other);
    model.setCamerasNumbered(7);

    QUndoStack stack;
    QSignalSpy refused(&model, &PlanModel::additionRefused);
    QVERIFY(!PlanItemCommand::push(&stack, new PlacePerimeterCamerasCommand(&model, record, poles, QStringLiteral("F"),
                                                                            QStringLiteral("Place"))));
    QCOMPARE(refused.count(), 1);
    QCOMPARE(model.cameraCount(), PlanLimits::MaxCameras - 4);
    QCOMPARE(model.camerasNumbered(), 7);
    QCOMPARE(stack.count(), 0);

    poles.pop_back();
    QVERIFY(PlanItemCommand::push(&stack, new PlacePerimeterCamerasCommand(&model, record, poles, QStringLiteral("F"),
                                                                           QStringLiteral("Place"))));
    QCOMPARE(model.cameraCount(), PlanLimits::MaxCameras);
    QCOMPARE(model.camerasNumbered(), 11);
    stack.undo();
    model.addCamera(other);
    stack.redo();
    QCOMPARE(refused.count(), 2);
    QCOMPARE(model.cameraCount(), PlanLimits::MaxCameras - 3);
    stack.undo();
    QCOMPARE(model.cameraCount(), PlanLimits::MaxCameras - 3);
}

QTEST_GUILESS_MAIN(tst_PlacePerimeterCameras)
#include "tst_placeperimetercameras.moc"
