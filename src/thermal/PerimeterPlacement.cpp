// SPDX-License-Identifier: GPL-3.0-or-later
#include "PerimeterPlacement.h"

#include "LanguageTable.h"
#include "PerimeterPlanInput.h"
#include "PerimeterTexts.h"
#include "PlacePerimeterCamerasCommand.h"
#include "PlanItemCommand.h"
#include "PlanModel.h"
#include "ThermalRangeCalculator.h"
#include "VisibilityScene.h"

#include <QLocale>
#include <QUndoStack>

#include <cmath>

namespace {

// Places cameras along one perimeter as a single step on the undo stack and words the outcome for
// the user. place() checks the scale and the room in the plan, finds the line, has recordFor()
// prepare the camera record and PerimeterLayout propose the poles, and then pushes one command.
// Each early return sets failed, and refused as well where the plan has no room. The results of
// the proposal's own check then make up the closing message.
QString text(int entry)
{
    return LanguageTable::text(entry);
}

QString stretchesText(const PerimeterIntervals &stretches)
{
    const QLocale locale;
    QStringList parts;
    // Stretches from 12 to 18.5 and from 40 to 42.25 come out as two ranges with one decimal each,
    // separated by a comma.
    for (const auto &s : stretches.intervals())
        parts << QStringLiteral("%1\u2013%2").arg(locale.toString(s.first, 'f', 1), locale.toString(s.second, 'f', 1));
    return parts.join(QStringLiteral(", "));
}

} // namespace

ipcInfo PerimeterPlacement::recordFor(const Request &request)
{
    ipcInfo record = request.record;
    // The model's values go onto the base record first, and the requested height, pitch and level
    // are set after them, so the request has the last word.
    request.model.applyTo(record);
    record.model = request.model.name;
    record.installHeight = request.height;
    record.pitchAngle = request.pitch;
    switch (request.level) {
    case VisibilityLevel::Fire:
        record.mode = 0;
        break;
    case VisibilityLevel::SizedTarget:
        record.mode = 2;
        break;
    default:
        record.mode = 1;
        record.showDetection = true;
        // Relies on the order of the levels: identification ranks above recognition and so turns
        // on both flags. Flags already set in the base record are kept.
        record.showRecognition = record.showRecognition || request.level >= VisibilityLevel::Recognition;
        record.showIdentification = record.showIdentification || request.level == VisibilityLevel::Identification;
        break;
    }
    // Comes last, so that the calculation sees the final mount, mode and flags.
    ThermalRangeCalculator::calculate(record);
    return record;
}

PerimeterPlacement::Outcome PerimeterPlacement::place(PlanModel *model, QUndoStack *stack, const Request &request)
{
    Outcome out;
    // The negated comparison catches NaN along with zero and negative values; infinity needs the
    // second test.
    if (!model || !(model->metresPerPixel() > 0.0) || !std::isfinite(model->metresPerPixel())) {
        out.failed = true;
        out.message = text(PerimeterTexts::PlaceNoScale);
        return out;
    }
    // A plan with no room for one more camera is told so before the layout
    // is worked out; the layout itself is refused whole below.
    PlanLimits::Counts one;
    one.cameras = 1;
    if (!model->checkRoom(one)) {
        out.failed = true;
        // No message is set here; the flag alone tells the caller that the plan refused.
        out.refused = true;
        return out;
    }
    const PerimeterPlanInput input = PerimeterPlanInput::fromModel(*model);
    int line = -1;
    for (size_t i = 0; i < input.perimeters.size(); ++i)
        if (input.perimeters[i].id == request.perimeter)
            line = int(i);
    // The general word stands in for the name when the requested id is not among the perimeters.
    QString name = text(PerimeterTexts::Perimeter);
    if (line >= 0) {
        const auto &p = input.perimeters[size_t(line)];
        name = p.name.isEmpty() ? text(PerimeterTexts::DefaultName).arg(p.ordinal) : p.name;
    }
    if (line < 0) {
        out.failed = true;
        out.problem = PerimeterLayout::Problem::LineUnusable;
        out.message = text(PerimeterTexts::PlaceLineUnusable).arg(name);
        return out;
    }

    const ipcInfo record = recordFor(request);
    PerimeterLayout::Options options;
    options.level = request.level;
    options.overlap = request.overlap;
    const VisibilityScene scene(input.obstacles);
    // The index found among the perimeters also picks the line, so both lists must run in step.
    // The camera is given at the origin as a pattern only; the places come from the proposal's
    // poles.
    const PerimeterLayout::Proposal proposal = PerimeterLayout::propose(
        scene, input.lines[size_t(line)], PerimeterPlanInput::camera(record, QPointF()), options, input.cameras);
    out.problem = proposal.problem;
    switch (proposal.problem) {
    case PerimeterLayout::Problem::None:
        break;
    case PerimeterLayout::Problem::LineUnusable:
        out.message = text(PerimeterTexts::PlaceLineUnusable).arg(name);
        break;
    case PerimeterLayout::Problem::LevelNotReached:
        out.message = text(PerimeterTexts::PlaceLevelNotReached);
        break;
    case PerimeterLayout::Problem::SpacingTooShort:
        out.message = text(PerimeterTexts::PlaceSpacingTooShort);
        break;
    case PerimeterLayout::Problem::TooManyCameras:
        out.message = text(PerimeterTexts::PlaceTooMany).arg(options.maxCameras);
        break;
    }
    // A proposal without poles fails even if it reports no problem. No message has been chosen in
    // that case, so the text for an unusable line is used while out.problem stays None.
    if (proposal.problem != PerimeterLayout::Problem::None || proposal.poles.empty()) {
        out.failed = true;
        if (out.message.isEmpty())
            out.message = text(PerimeterTexts::PlaceLineUnusable).arg(name);
        return out;
    }

    // The name is put in last, so a place marker such as %1 inside a name is not replaced by the
    // count.
    const QString step = text(PerimeterTexts::PlaceStep).arg(proposal.poles.size()).arg(name);
    auto *command = new PlacePerimeterCamerasCommand(model, record, proposal.poles, request.nameBase, step);
    out.cameras = command->cameraCount();
    if (out.cameras == 0) {
        // The command has not been pushed yet, so it is still owned here and has to be deleted.
        delete command;
        out.failed = true;
        out.message = text(PerimeterTexts::PlaceLineUnusable).arg(name);
        return out;
    }
    // All of them or none: a layout the plan has no room for is refused
    // whole, and the plan says why.
    if (!PlanItemCommand::push(stack, command)) {
        // Takes back the count set before the push, as none of the cameras was added. The command
        // is not touched again after push().
        out.cameras = 0;
        out.failed = true;
        out.refused = true;
        return out;
    }
    out.placed = true;

    // The check of the proposal names cameras by their place among the
    // plan's cameras and the proposed ones, which is the plan's order now.
    out.unreached = proposal.unreached;
    // Read after the push, so that the new cameras are in the list. With three cameras before and
    // two placed, index 3 is the first new one.
    const QVector<PlanId> ids = model->cameraIds();
    for (int index : proposal.check.unwatchedCameras()) {
        if (index >= 0 && index < ids.size())
            out.unwatched << model->camera(ids[index]).info.name;
    }
    QStringList lines;
    lines << text(PerimeterTexts::PlaceDone).arg(out.cameras).arg(name);
    if (!out.unreached.isEmpty())
        lines << text(PerimeterTexts::PlaceUnreached).arg(stretchesText(out.unreached));
    if (!out.unwatched.isEmpty())
        lines << text(PerimeterTexts::PlaceUnwatched).arg(out.unwatched.join(QStringLiteral(", ")));
    // Full cover is reported only if neither a stretch nor a camera was left over, so the message
    // has two or three lines.
    if (out.unreached.isEmpty() && out.unwatched.isEmpty())
        lines << text(PerimeterTexts::PlaceAllCovered);
    out.message = lines.join(QLatin1Char('\n'));
    return out;
}
