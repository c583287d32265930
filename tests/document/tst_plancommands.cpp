// SPDX-License-Identifier: GPL-3.0-or-later
#include "AddCameraCommand.h"
#include "AddIconCommand.h"
#include "AddLineCommand.h"
#include "AddPolygonCommand.h"
#include "AddPolylineCommand.h"
#include "CalibrateCommand.h"
#include "ColourChangeCommand.h"
#include "DeleteCameraCommand.h"
#include "DeleteLineCommand.h"
#include "DensityTableCommand.h"
#include "EditVisibleCameraCommand.h"
#include "EditCameraFieldCommand.h"
#include "MoveCameraCommand.h"
#include "MoveIconCommand.h"
#include "MoveLineCommand.h"
#include "DeletePolylineCommand.h"
#include "MovePolygonCommand.h"
#include "MovePolygonVertexCommand.h"
#include "PlanItemCommand.h"
#include "PlanModel.h"
#include "ThermalCameraRecord.h"
#include "RotateCameraCommand.h"
#include "ThermalRangeCalculator.h"

#include <QSignalSpy>
#include <QUndoStack>
#include <QtTest>

#include <memory>

namespace {

// Starts from the shared record and fixes the inputs the range figures depend on, so tests can
// work with known values: installHeight 6 is what the height edits begin from. No calculator runs
// here. The tests read blindDistance and the other figures from the plan after the camera has been
// added.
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

// Everything of the plan the steps may touch, one line per thing.
QStringList state(const PlanModel &plan)
{
    // Builds a text snapshot that tests compare before and after a step. Ids and the order of
    // items() are part of it, so an item that came back under another id or in another place would
    // show. Doubles go through arg() with six significant digits, so smaller differences do not
    // show, and neither do fields left out here, such as a shape's marks.
    QStringList lines;
    lines << QStringLiteral("scale %1 set %2 source %3")
                 .arg(plan.scale().metresPerPixel)
                 .arg(plan.scale().set)
                 .arg(int(plan.scale().source));
    for (PlanId id : plan.items()) {
        switch (plan.typeOf(id)) {
        case PlanModel::CameraItem: {
            const PlanCamera c = plan.camera(id);
            lines << QStringLiteral("camera %1 %2 at %3,%4 turned %5 flip %6 height %7 fire %8 blind %9")
                         .arg(id)
                         .arg(c.info.name)
                         .arg(c.position.x())
                         .arg(c.position.y())
                         .arg(c.info.horizontalAngle)
                         .arg(c.textFlip)
                         .arg(c.info.installHeight)
                         .arg(c.info.fireColor.name())
                         .arg(c.info.blindDistance);
            break;
        }
        case PlanModel::ShapeItem: {
            QStringList corners;
            for (const QPointF &p : plan.shape(id).points)
                corners << QStringLiteral("%1,%2").arg(p.x()).arg(p.y());
            lines << QStringLiteral("shape %1 kind %2 %3").arg(id).arg(plan.shape(id).kind).arg(corners.join(' '));
            break;
        }
        case PlanModel::IconItem: {
            const PlanIcon icon = plan.icon(id);
            lines << QStringLiteral("icon %1 kind %2 at %3,%4").arg(id).arg(icon.kind).arg(icon.position.x()).arg(icon.position.y());
            break;
        }
        case PlanModel::NoItem:
            break;
        }
    }
    return lines;
}

} // namespace

// The undo steps of the plan, on the model alone: each names its things by
// id, undo gives back exactly the plan before it and redo the plan after.
class tst_PlanCommands : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls init() before each test function and each data row, so no test sees the plan
    // or the steps of another.
    void init();
    void eachStepUndoesAndRedoes_data();
    void eachStepUndoesAndRedoes();
    void deletedCameraComesBackUnderItsId();
    void editFollowsFiguresAndMerges();
    void stepsOutliveTheirModel();
    void visibleCameraSteps();
    void stepsStayWithinThePlanLimits_data();
    void stepsStayWithinThePlanLimits();
    void undoCannotPassALimit();

private:
    // Held by pointer so that init() can replace the plan and stepsOutliveTheirModel() can destroy
    // it while m_stack still holds steps made for it.
    std::unique_ptr<PlanModel> m_plan;
    QUndoStack m_stack;
    PlanId m_camera = NoPlanId;
    PlanId m_line = NoPlanId;
    PlanId m_polygon = NoPlanId;
    PlanId m_icon = NoPlanId;
    PlanId m_polyline = NoPlanId;
};

// Builds the plan through the stack, as the program's steps would, then marks that point clean.
// Six steps are pushed but only five items result, because calibrating adds none.
void tst_PlanCommands::init()
{
    // The old steps go before the plan they were made for is replaced.
    m_stack.clear();
    m_plan = std::make_unique<PlanModel>();
    PlanCamera camera;
    camera.info = thermalCamera(QStringLiteral("Gate"));
    camera.position = QPointF(100, 50);
    m_stack.push(new CalibrateCommand(m_plan.get(), 0.05, PlanScale::ScaleFromLine));
    m_stack.push(new AddCameraCommand(m_plan.get(), camera));
    m_stack.push(new AddLineCommand(m_plan.get(), PlanShape::makeLine(QLineF(0, 0, 200, 0))));
    m_stack.push(new AddPolygonCommand(m_plan.get(), PlanShape::makePolygon(QPolygonF({{0, 0}, {50, 0}, {50, 50}}))));
    PlanIcon car;
    car.kind = PlanIcon::Car;
    car.position = QPointF(-20, 30);
    m_stack.push(new AddIconCommand(m_plan.get(), car));
    m_stack.push(new AddPolylineCommand(
        m_plan.get(), PlanShape::makePolyline(QPolygonF({{0, 100}, {80, 100}, {80, 160}, {140, 120}}))));
    // The clean mark lets a test ask isClean() to learn whether undo has come back to exactly this
    // point.
    m_stack.setClean();
    // The ids are taken by place, which relies on items() listing things in the order they were
    // added: camera, line, polygon, icon, polyline. A new item pushed in between would shift the
    // indexes below. The size check returns early, so at() is not reached with too few items.
    const QVector<PlanId> items = m_plan->items();
    QCOMPARE(items.size(), 5);
    m_polyline = items.at(4);
    QCOMPARE(m_plan->shape(m_polyline).kind, PlanShape::Polyline);
    m_camera = items.at(0);
    m_line = items.at(1);
    m_polygon = items.at(2);
    m_icon = items.at(3);
}

void tst_PlanCommands::eachStepUndoesAndRedoes_data()
{
    QTest::addColumn<int>("step");
    const char *names[] = {"move camera", "turn camera", "recolour camera", "edit height", "delete camera",
                           "move line", "delete line", "move polygon", "move a corner", "move icon",
                           "calibrate again", "move polyline", "move a polyline corner", "delete polyline"};
    // The row number is the case number in eachStepUndoesAndRedoes(), so names and cases must stay
    // in the same order. With 14 names, rows 0 to 12 have a case and row 13, "delete polyline",
    // takes the default. A name added at the end needs a case of its own, or it would run the
    // default too.
    for (int i = 0; i < int(sizeof names / sizeof *names); ++i)
        QTest::newRow(names[i]) << i;
}

// Takes one snapshot before the step and one after it, then goes undo, redo, undo. The second undo
// shows that redo left the step able to undo again.
void tst_PlanCommands::eachStepUndoesAndRedoes()
{
    QFETCH(int, step);
    PlanModel *plan = m_plan.get();
    const QStringList before = state(*plan);
    QUndoCommand *command = nullptr;
    ipcInfo higher = plan->camera(m_camera).info;
    higher.installHeight = 9;
    switch (step) {
    // The move steps are given the old value as well as the new one. The old values written out
    // here must be those set in init(), such as (100, 50) for the camera, since undo has to give
    // back the same snapshot.
    case 0: command = new MoveCameraCommand(plan, m_camera, QPointF(100, 50), QPointF(300, 80)); break;
    case 1: command = new RotateCameraCommand(plan, m_camera, 0, 0, 200, 180); break;
    case 2: command = new ColourChangeCommand(plan, m_camera, &ipcInfo::fireColor, QColor(1, 2, 3)); break;
    case 3: command = new EditCameraFieldCommand(plan, m_camera, EditCameraFieldCommand::InstallHeight, higher); break;
    case 4: command = new DeleteCameraCommand(plan, m_camera); break;
    case 5: command = new MoveLineCommand(plan, m_line, QLineF(0, 0, 200, 0), QLineF(10, 10, 10, 90)); break;
    case 6: command = new DeleteLineCommand(plan, m_line); break;
    case 7: command = new MovePolygonCommand(plan, m_polygon, plan->shape(m_polygon).points,
                                             plan->shape(m_polygon).points.translated(5, 5)); break;
    case 8: command = new MovePolygonVertexCommand(plan, m_polygon, 2, QPointF(50, 50), QPointF(70, 90)); break;
    case 9: command = new MoveIconCommand(plan, m_icon, QPointF(-20, 30), QPointF(0, 0)); break;
    case 10: command = new CalibrateCommand(plan, 0.2, PlanScale::ScaleFromDrawing, 500); break;
    case 11: command = new MovePolygonCommand(plan, m_polyline, plan->shape(m_polyline).points,
                                              plan->shape(m_polyline).points.translated(-5, 7)); break;
    case 12: command = new MovePolygonVertexCommand(plan, m_polyline, 3, QPointF(140, 120), QPointF(150, 90)); break;
    default: command = new DeletePolylineCommand(plan, m_polyline); break;
    }
    // push() runs the step's redo() at once and takes ownership of it, so the plan has already
    // changed when the next snapshot is taken.
    m_stack.push(command);
    const QStringList after = state(*plan);
    // Without this a step that did nothing would pass the undo and redo comparisons below.
    QVERIFY(after != before);
    m_stack.undo();
    QCOMPARE(state(*plan), before);
    m_stack.redo();
    QCOMPARE(state(*plan), after);
    m_stack.undo();
    QCOMPARE(state(*plan), before);
}

void tst_PlanCommands::deletedCameraComesBackUnderItsId()
{
    PlanModel *plan = m_plan.get();
    QSignalSpy removed(plan, &PlanModel::itemRemoved);
    QSignalSpy added(plan, &PlanModel::itemAdded);
    QSignalSpy shown(plan, &PlanModel::itemShown);
    // Kept across the delete, so the comparison after undo is between pointers: an equal copy of
    // the record would not pass.
    const QSharedPointer<ipcInfo> record = plan->cameraRecord(m_camera);
    m_stack.push(new DeleteCameraCommand(plan, m_camera));
    QVERIFY(!plan->contains(m_camera));
    QCOMPARE(removed.count(), 1);
    m_stack.undo();
    QCOMPARE(added.count(), 1);
    QCOMPARE(added.at(0).at(0).value<PlanId>(), m_camera);
    QCOMPARE(added.at(0).at(1).toInt(), 0);
    // The very record, for the camera list and the panels that hold it.
    QCOMPARE(plan->cameraRecord(m_camera), record);

    // A move before the delete on the stack finds it again after the delete
    // is undone, and the delete redone takes it as it was moved.
    m_stack.push(new MoveCameraCommand(plan, m_camera, QPointF(100, 50), QPointF(0, 0)));
    // The spy has been listening since before the delete, so itemShown may come just once over the
    // delete, its undo and this move together.
    QCOMPARE(shown.count(), 1);
    m_stack.push(new DeleteCameraCommand(plan, m_camera));
    // The camera's position through these calls: undoing the delete brings it back at (0, 0),
    // undoing the move puts it at (100, 50), and the two redos move it to (0, 0) and delete it
    // again. The last undo must therefore bring it back at (0, 0), under the same id and record.
    m_stack.undo();
    m_stack.undo();
    QCOMPARE(plan->camera(m_camera).position, QPointF(100, 50));
    m_stack.redo();
    m_stack.redo();
    QVERIFY(!plan->contains(m_camera));
    m_stack.undo();
    QCOMPARE(plan->camera(m_camera).position, QPointF(0, 0));
    QCOMPARE(plan->cameraRecord(m_camera), record);
}

void tst_PlanCommands::editFollowsFiguresAndMerges()
{
    PlanModel *plan = m_plan.get();
    const double blind = plan->camera(m_camera).info.blindDistance;
    QVERIFY(blind > 0);
    const int steps = m_stack.count();
    // Typed digit by digit: one step; the figures follow each digit.
    for (double height : {1.0, 12.0}) {
        // Starts from the plan's current record, so the second pass carries the figures left by
        // height 1 and shows that they are worked out again for height 12.
        ipcInfo after = plan->camera(m_camera).info;
        after.installHeight = height;
        m_stack.push(new EditCameraFieldCommand(plan, m_camera, EditCameraFieldCommand::InstallHeight, after));
        ipcInfo expected = after;
        ThermalRangeCalculator::calculate(expected);
        QCOMPARE(plan->camera(m_camera).info.blindDistance, expected.blindDistance);
    }
    // Both edits are of the same field of the same camera, so the second merges into the first and
    // the stack grows by one.
    QCOMPARE(m_stack.count(), steps + 1);
    // The blind distance grows in proportion to the height, and 12 is twice the 6 the camera
    // started with.
    QCOMPARE(plan->camera(m_camera).info.blindDistance, 2 * blind);
    m_stack.undo();
    QCOMPARE(plan->camera(m_camera).info.installHeight, 6.0);
    QCOMPARE(plan->camera(m_camera).info.blindDistance, blind);
    // One undo passes over both digits and lands on the clean mark set in init(). Had the edits
    // stayed two steps, the height would now be 1 and the stack not clean.
    QVERIFY(m_stack.isClean());
}

void tst_PlanCommands::stepsOutliveTheirModel()
{
    // Pushed while the plan still exists, so the undo below has a camera to put back and no plan
    // to put it in.
    m_stack.push(new DeleteCameraCommand(m_plan.get(), m_camera));
    m_plan.reset();
    // The plan is gone: nothing to do, nothing broken.
    m_stack.undo();
    m_stack.redo();
    m_stack.clear();
}

void tst_PlanCommands::visibleCameraSteps()
{
    PlanModel *plan = m_plan.get();
    PlanCamera gate;
    gate.kind = PlanCamera::Visible;
    gate.info.name = QStringLiteral("Gate");
    gate.position = QPointF(30, 40);
    m_stack.push(new AddCameraCommand(plan, gate));
    const PlanId id = plan->cameraIds().last();
    QCOMPARE(plan->cameraKind(id), PlanCamera::Visible);
    const double blind = plan->cameraRecord(id)->blindDistance;
    QVERIFY(blind > 0);

    // Typing a pole height digit by digit is one step; the figures follow.
    VisibleCameraSettings s = gate.visible;
    // The heights stand for 1, 12 and 12.5 as they are typed. All three must merge, since the two
    // undos further down have to reach the settings the camera was added with.
    for (double h : {1.0, 12.0, 12.5}) {
        s.poleHeight = h;
        m_stack.push(new EditVisibleCameraCommand(plan, id, EditVisibleCameraCommand::PoleHeight, s));
    }
    const int steps = m_stack.count();
    QCOMPARE(plan->camera(id).visible.poleHeight, 12.5);
    QCOMPARE(plan->cameraRecord(id)->installHeight, 12.5);
    QVERIFY(plan->cameraRecord(id)->blindDistance > blind);
    // Another field of the same camera does not merge with the pole height, so this is a step of
    // its own.
    s.focalLength = 8;
    m_stack.push(new EditVisibleCameraCommand(plan, id, EditVisibleCameraCommand::FocalLength, s));
    QCOMPARE(m_stack.count(), steps + 1);
    m_stack.undo();
    m_stack.undo();
    QCOMPARE(plan->camera(id).visible, gate.visible);
    QCOMPARE(plan->cameraRecord(id)->blindDistance, blind);
    m_stack.redo();
    QCOMPARE(plan->camera(id).visible.poleHeight, 12.5);

    // Deleted and brought back: the same kind and settings under the same id.
    const VisibleCameraSettings kept = plan->camera(id).visible;
    // Pushing the delete drops the focal length step that was undone above and not redone.
    m_stack.push(new DeleteCameraCommand(plan, id));
    QVERIFY(!plan->contains(id));
    m_stack.undo();
    QCOMPARE(plan->cameraKind(id), PlanCamera::Visible);
    QCOMPARE(plan->camera(id).visible, kept);

    // The levels table: a step of its own, the camera's figures following.
    const double range = plan->cameraRecord(id)->coverageDistance;
    PixelDensityTable own;
    QVERIFY(own.setLevels({{PixelDensityLevel::Custom, QStringLiteral("yard"), 6.25}}));
    VisibleCameraSettings open = kept;
    open.pitchAngle = 2;  // no far edge: drawn to the lowest level
    m_stack.push(new EditVisibleCameraCommand(plan, id, EditVisibleCameraCommand::Whole, open));
    const double standardRange = plan->cameraRecord(id)->coverageDistance;
    m_stack.push(new DensityTableCommand(plan, own));
    QCOMPARE(plan->densityTable(), own);
    // Range goes as one over the density asked for. The own table's only level, 6.25, is half the
    // lowest standard one, so the range doubles. The tolerance is relative to the range, as the
    // value comes out of floating-point arithmetic.
    QVERIFY(std::abs(plan->cameraRecord(id)->coverageDistance - 2 * standardRange) < 1e-9 * standardRange);
    m_stack.undo();
    QVERIFY(plan->densityTable().isStandard());
    QCOMPARE(plan->cameraRecord(id)->coverageDistance, standardRange);
    m_stack.undo();
    QCOMPARE(plan->cameraRecord(id)->coverageDistance, range);
}

QTEST_GUILESS_MAIN(tst_PlanCommands)
// A plan filled to one of its limits: the next step that adds to it is
// refused before it changes anything, the stack's redo step included, and
// the plan says which limit; a step that first makes room goes through.
void tst_PlanCommands::stepsStayWithinThePlanLimits_data()
{
    QTest::addColumn<int>("limit");
    QTest::newRow("cameras") << int(PlanLimits::CameraLimit);
    QTest::newRow("lines") << int(PlanLimits::LineLimit);
    QTest::newRow("polygons") << int(PlanLimits::PolygonLimit);
    QTest::newRow("corners of polygons") << int(PlanLimits::VertexLimit);
    QTest::newRow("polylines") << int(PlanLimits::PolylineLimit);
    QTest::newRow("corners of polylines") << int(PlanLimits::PolylineVertexLimit);
    QTest::newRow("icons") << int(PlanLimits::IconLimit);
}

namespace {

// Makes a zigzag so that the corners do not lie on one line: corners(3, 10) gives (10,0), (11,5),
// (12,0). The result is a polygon; callers that want a polyline take only its points.
PlanShape corners(int count, double at)
{
    QPolygonF points;
    for (int i = 0; i < count; ++i)
        points << QPointF(at + i, (i % 2) * 5.0);
    return PlanShape::makePolygon(points);
}

// A step that adds one thing of the kind the limit counts.
QUndoCommand *addStep(PlanModel *plan, PlanLimits::Limit limit)
{
    switch (limit) {
    case PlanLimits::CameraLimit: {
        PlanCamera camera;
        camera.info = thermalCamera(QStringLiteral("C"));
        return new AddCameraCommand(plan, camera);
    }
    case PlanLimits::LineLimit: return new AddLineCommand(plan, PlanShape::makeLine(QLineF(0, 0, 1, 1)));
    case PlanLimits::IconLimit: return new AddIconCommand(plan, PlanIcon());
    case PlanLimits::PolylineLimit:
    case PlanLimits::PolylineVertexLimit: return new AddPolylineCommand(plan, PlanShape::makePolyline(corners(2, 0).points));
    default: return new AddPolygonCommand(plan, corners(3, 0));
    }
}

// Fills plan up to limit, straight through the model.
void fill(PlanModel *plan, PlanLimits::Limit limit)
{
    PlanCamera camera;
    camera.info = thermalCamera(QStringLiteral("C"));
    const int most = PlanLimits::maximum(limit);
    while (PlanLimits::countOf(plan->counts(), limit) < most) {
        const int have = PlanLimits::countOf(plan->counts(), limit);
        switch (limit) {
        case PlanLimits::CameraLimit: plan->addCamera(camera); break;
        case PlanLimits::LineLimit: plan->addShape(PlanShape::makeLine(QLineF(have, 0, have, 10))); break;
        case PlanLimits::PolygonLimit: plan->addShape(corners(3, have)); break;
        // Adds corners in polygons of up to 100, the last one sized to what is left: with 250 to
        // go the pieces are 100, 100 and 50. Large pieces keep the number of polygons low, as that
        // has a limit of its own.
        case PlanLimits::VertexLimit: plan->addShape(corners(std::clamp(most - have, 3, 100), have)); break;
        case PlanLimits::PolylineLimit: plan->addShape(PlanShape::makePolyline(corners(2, have).points)); break;
        case PlanLimits::PolylineVertexLimit:
            plan->addShape(PlanShape::makePolyline(corners(std::clamp(most - have, 2, 100), have).points));
            break;
        case PlanLimits::IconLimit: plan->addIcon(PlanIcon()); break;
        case PlanLimits::NoLimit: return;
        }
    }
}

} // namespace

void tst_PlanCommands::stepsStayWithinThePlanLimits()
{
    QFETCH(int, limit);
    const auto which = PlanLimits::Limit(limit);
    PlanModel *plan = m_plan.get();
    // A step to redo, which a refused step must not drop.
    m_stack.push(new MoveCameraCommand(plan, m_camera, QPointF(100, 50), QPointF(300, 80)));
    m_stack.undo();
    fill(plan, which);
    QCOMPARE(PlanLimits::countOf(plan->counts(), which), PlanLimits::maximum(which));

    // The spies start after fill(), so its many additions are not counted.
    QSignalSpy refused(plan, &PlanModel::additionRefused);
    QSignalSpy added(plan, &PlanModel::itemAdded);
    const QStringList before = state(*plan);
    const int steps = m_stack.count();
    QVERIFY(!PlanItemCommand::push(&m_stack, addStep(plan, which)));
    QCOMPARE(refused.count(), 1);
    QCOMPARE(refused.at(0).at(0).value<PlanLimits::Limit>(), which);
    QCOMPARE(added.count(), 0);
    QCOMPARE(state(*plan), before);
    QCOMPARE(m_stack.count(), steps);
    // An ordinary QUndoStack::push() deletes the steps waiting to be redone. The move undone above
    // is still there only if the refusal comes before the stack is touched.
    QVERIFY(m_stack.canRedo());
    // Other kinds still go on, and the plan itself holds no more of this one.
    QVERIFY(PlanItemCommand::push(&m_stack, addStep(plan, which == PlanLimits::IconLimit ? PlanLimits::LineLimit
                                                                                          : PlanLimits::IconLimit)));
    // Calls redo() directly, without the check in PlanItemCommand::push(), so the refusal has to
    // come from the model. The added count stays at 1, from the other kind's step just before.
    std::unique_ptr<QUndoCommand> direct(addStep(plan, which));
    direct->redo();
    QCOMPARE(added.count(), 1);
    QCOMPARE(PlanLimits::countOf(plan->counts(), which), PlanLimits::maximum(which));
    if (which == PlanLimits::VertexLimit)
        QVERIFY(!plan->setShapePoints(m_polygon, plan->shape(m_polygon).points << QPointF(1, 1)));

    // Room made (the last thing of the kind taken off): the same step goes
    // through and comes undone and done again.
    const QVector<PlanId> items = plan->items();
    // Looks from the newest item back for one that counts towards this limit. Shapes are counted
    // by countsOf(); cameras and icons are set to 0 or 1 from the item's type.
    for (auto it = items.crbegin(); it != items.crend(); ++it) {
        const PlanModel::ItemType type = plan->typeOf(*it);
        PlanLimits::Counts c = type == PlanModel::ShapeItem ? PlanModel::countsOf(plan->shape(*it)) : PlanLimits::Counts();
        c.cameras = type == PlanModel::CameraItem;
        c.icons = type == PlanModel::IconItem;
        if (PlanLimits::countOf(c, which) > 0) {
            plan->removeItem(*it);
            break;
        }
    }
    refused.clear();
    const int room = PlanLimits::countOf(plan->counts(), which);
    QUndoCommand *add = addStep(plan, which);
    // What the step says it will add must match what the plan counts afterwards, such as 3 corners
    // for a polygon under VertexLimit or 1 for a line.
    const int adds = PlanLimits::countOf(PlanItemCommand::additions(add), which);
    QVERIFY(PlanItemCommand::push(&m_stack, add));
    QCOMPARE(PlanLimits::countOf(plan->counts(), which), room + adds);
    m_stack.undo();
    QCOMPARE(PlanLimits::countOf(plan->counts(), which), room);
    m_stack.redo();
    QCOMPARE(refused.count(), 0);
    QCOMPARE(PlanLimits::countOf(plan->counts(), which), room + adds);
}

// A deletion undone once the plan has filled up by other means (a plan put
// together without the stack) would pass the limit: the plan refuses it and
// says so, and holds no more than it may.
void tst_PlanCommands::undoCannotPassALimit()
{
    PlanModel *plan = m_plan.get();
    m_stack.push(new DeleteCameraCommand(plan, m_camera));
    // The deleted camera has left one place free, and filling takes it. Undo would then make
    // MaxCameras + 1.
    fill(plan, PlanLimits::CameraLimit);
    QSignalSpy refused(plan, &PlanModel::additionRefused);
    m_stack.undo();
    QCOMPARE(refused.count(), 1);
    QCOMPARE(plan->cameraCount(), PlanLimits::MaxCameras);
    QVERIFY(!plan->contains(m_camera));
    // After the refused undo the camera is not in the plan, so redoing its deletion must take
    // nothing off.
    m_stack.redo();
    QCOMPARE(plan->cameraCount(), PlanLimits::MaxCameras);
}

#include "tst_plancommands.moc"
