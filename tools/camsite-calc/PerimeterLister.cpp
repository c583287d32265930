// SPDX-License-Identifier: GPL-3.0-or-later
#include "PerimeterLister.h"

#include "BatchCalculator.h"
#include "PerimeterCheck.h"
#include "PerimeterPlanInput.h"
#include "ThermalRangeCalculator.h"
#include "PlanData.h"
#include "PlanLister.h"
#include "ResultWriter.h"
#include "VisibilityScene.h"

#include <QIODevice>

#include <string>

namespace {

// Measures how much of a plan's marked perimeters the cameras cover, and writes the coverage and
// the gaps as JSON Lines, CSV or GeoJSON features. Both entry points take the same path: inputOf
// turns the plan into cameras, obstacles and lines, a VisibilityScene is built from the obstacles,
// and a PerimeterCheck runs over them. Its results are read by position, so entry p of the check's
// lines and paths belongs to entry p of the input's perimeters. run loads the plan from a file and
// reports problems to err, while appendGeoJson takes a plan already loaded and adds to the
// caller's text.
const char *levelName(VisibilityLevel level)
{
    switch (level) {
    case VisibilityLevel::Fire:
        return "fire";
    case VisibilityLevel::Detection:
        return "detection";
    case VisibilityLevel::Recognition:
        return "recognition";
    case VisibilityLevel::Identification:
        return "identification";
    case VisibilityLevel::SizedTarget:
        return "target";
    }
    return "";
}

// These words hold no character that CSV or JSON would need escaped, so the callers write them as
// they are. A new word with a comma or a quote would break both outputs.
const char *reasonName(PerimeterCheck::Reason reason)
{
    switch (reason) {
    case PerimeterCheck::Reason::BehindObstacle:
        return "behind_obstacle";
    case PerimeterCheck::Reason::BlindZone:
        return "blind_zone";
    case PerimeterCheck::Reason::OutOfRange:
        return "out_of_range";
    case PerimeterCheck::Reason::BetweenFields:
        return "between_fields";
    }
    return "";
}

// "start_m":..,"end_m":..,"length_m":..,"reason":"..." of a gap, in JSON.
void appendGapFigures(std::string &out, const PerimeterCheck::Gap &gap)
{
    // No braces and no leading comma: run puts these keys into an object of their own,
    // appendGeoJson puts them among the properties of a feature.
    out += "\"start_m\":";
    ResultWriter::appendNumber(out, gap.start);
    out += ",\"end_m\":";
    ResultWriter::appendNumber(out, gap.end);
    // The length comes from the gap and not from end minus start, because a gap through the first
    // corner of a closed fence ends before it starts: on a 100 m fence a gap from 90 to 10 is 20 m
    // long, not -80.
    out += ",\"length_m\":";
    ResultWriter::appendNumber(out, gap.length);
    out += ",\"reason\":\"";
    out += reasonName(gap.reason);
    out += '"';
}

// The size is passed along, so the text needs no terminator. The result of the write is not looked
// at: a message that cannot be written does not change the exit code.
void say(QIODevice *err, const std::string &text)
{
    err->write(text.data(), qint64(text.size()));
}

// Cameras with their figures as drawn now; every line and polygon with its marks.
PerimeterPlanInput inputOf(const PlanData &plan)
{
    // A copy, so the figures worked out in the loop below reach the check while the caller's const
    // plan keeps the ones it was loaded with.
    QList<PlanCamera> cameras = plan.cameras;
    for (PlanCamera &c : cameras)
        ThermalRangeCalculator::calculate(c.info);
    const QList<PlanShape> shapes = plan.shapes();
    // The stored metresPerPixel counts only when the scale is marked as set; otherwise 0 is handed
    // on. run turns such a plan away before it gets here.
    return PerimeterPlanInput::build(cameras, shapes, plan.scaleSet ? plan.metresPerPixel : 0.0);
}

std::string kindOf(const PerimeterPlanInput::Perimeter &per)
{
    switch (per.kind) {
    case PlanShape::Polygon:
        return "polygon";
    case PlanShape::Polyline:
        return "polyline";
    case PlanShape::Line:
        // Leaves the switch for the return below, which also serves a value that has no case.
        break;
    }
    return "line";
}

// The name shown to the user: the perimeter's own, or its kind and number when it has none, so an
// unnamed polygon with number 3 becomes "polygon 3". Both outputs use it, so a perimeter is called
// the same in each.
std::string nameOf(const PerimeterPlanInput::Perimeter &per)
{
    const std::string kind = kindOf(per);
    return per.name.isEmpty() ? kind + " " + std::to_string(per.number) : per.name.toStdString();
}

void appendPoint(std::string &out, const QPointF &p)
{
    out += '[';
    ResultWriter::appendNumber(out, p.x());
    out += ',';
    ResultWriter::appendNumber(out, p.y());
    out += ']';
}

// The line from chainage from to chainage to, through the corners between.
void appendStretch(std::string &out, const PerimeterPath &path, double from, double to)
{
    // The two ends are worked out by chainage because a gap may start or stop in the middle of a
    // leg.
    appendPoint(out, path.pointAt(from));
    for (const PerimeterPath::Vertex &v : path.vertices()) {
        // Strictly between: a corner lying exactly on from or to is already written as an end.
        // With corners at 0, 40 and 70, the stretch from 40 to 60 gives just its two end points.
        // It also means from must be less than to, or the corners between are lost.
        if (v.chainage > from && v.chainage < to) {
            out += ',';
            appendPoint(out, v.point);
        }
    }
    out += ',';
    // At the full length of a closed path the first corner itself is written, so the ring ends on
    // exactly the coordinates it began with and does not depend on what pointAt gives there.
    appendPoint(out, to >= path.length() && path.closed() ? path.vertices().front().point : path.pointAt(to));
}

} // namespace

// Collects the whole listing in memory and writes it once at the end, so a plan that is refused
// leaves out untouched. A single perimeter that cannot be measured is reported and left out, and
// the run still counts as a success.
int PerimeterLister::run(const QString &path, bool csv, QIODevice *out, QIODevice *err)
{
    PlanData plan;
    if (!PlanLister::readPlan(path, plan, err))
        return BatchCalculator::ExitBadInput;
    // Written as "not greater than zero" so that a NaN scale is refused too; a plain test for zero
    // or less would let it through.
    if (!plan.scaleSet || !(plan.metresPerPixel > 0.0)) {
        std::string message = "camsite-calc: plan ";
        ResultWriter::appendQuoted(message, path.toStdString());
        message += " has no scale: its perimeters cannot be measured\n";
        say(err, message);
        return BatchCalculator::ExitBadInput;
    }
    const PerimeterPlanInput in = inputOf(plan);
    const VisibilityScene scene(in.obstacles);
    PerimeterCheck check;
    check.run(scene, in.cameras, in.lines);

    std::string text;
    if (csv)
        text += "perimeter,kind,index,level,length_m,covered_m,covered_pct,gap_start_m,gap_end_m,gap_length_m,"
                "gap_reason\n";
    for (size_t p = 0; p < in.perimeters.size(); ++p) {
        const PerimeterPlanInput::Perimeter &per = in.perimeters[p];
        // The results stand in the order of in.lines, and p is used for both lists, so perimeters
        // and lines must stay in step.
        const PerimeterCheck::LineResult &r = check.lines()[p];
        const std::string kind = kindOf(per);
        const std::string name = nameOf(per);
        // Tested before any figure is used; the other perimeters are still listed.
        if (r.problem != PerimeterPath::Problem::None) {
            std::string message = "camsite-calc: perimeter ";
            ResultWriter::appendQuoted(message, name);
            message += r.problem == PerimeterPath::Problem::NotFinite ? ": a corner is not a number, left out\n"
                                                                      : ": it has no length, left out\n";
            say(err, message);
            continue;
        }
        // Cameras with a blind zone on the fence nobody watches, and corners
        // no single camera sees round, at detection level.
        std::string unwatched = "[";
        bool first = true;
        for (const PerimeterCheck::BlindZone &z : check.blindZones()) {
            // Blind zones are kept for all lines together, so those of other perimeters are passed
            // over here.
            if (z.line != int(p) || z.watched())
                continue;
            if (!first)
                unwatched += ',';
            first = false;
            // z.camera is used as a position in plan.cameras, although the check ran on
            // in.cameras: both lists must hold the same cameras in the same order, or the wrong
            // one is named.
            ResultWriter::appendJsonString(unwatched, plan.cameras.at(z.camera).info.name.toStdString());
        }
        unwatched += ']';
        std::string corners = "[";
        first = true;
        for (const PerimeterCheck::Corner &k : r.corners) {
            if (!k.flagged())
                continue;
            if (!first)
                corners += ',';
            first = false;
            ResultWriter::appendNumber(corners, k.chainage);
        }
        corners += ']';

        // The blind zones and corners above do not depend on the level, so they are worked out
        // once and repeated in the object of each level. CSV has no columns for them.
        for (int l = 0; l < VisibilityLevelCount; ++l) {
            const PerimeterCheck::LevelResult &lr = r.levels[size_t(l)];
            if (!lr.used)
                continue;
            if (csv) {
                // The seven columns that all rows of this level share, built once and repeated in
                // front of each gap.
                std::string head;
                ResultWriter::appendCsvText(head, name);
                head += ',' + kind + ',';
                ResultWriter::appendInteger(head, per.number);
                head += ',';
                head += levelName(levelAt(l));
                head += ',';
                ResultWriter::appendNumber(head, r.length);
                head += ',';
                ResultWriter::appendNumber(head, lr.covered);
                head += ',';
                ResultWriter::appendNumber(head, lr.percent);
                // Four commas for the four empty gap columns after the seven of head, which makes
                // the eleven of the heading. Without this row a fully covered level would be
                // missing from the table.
                if (lr.gaps.empty())
                    text += head + ",,,,\n";
                for (const PerimeterCheck::Gap &g : lr.gaps) {
                    text += head + ',';
                    ResultWriter::appendNumber(text, g.start);
                    text += ',';
                    ResultWriter::appendNumber(text, g.end);
                    text += ',';
                    ResultWriter::appendNumber(text, g.length);
                    text += ',';
                    text += reasonName(g.reason);
                    text += '\n';
                }
                continue;
            }
            text += "{\"perimeter\":";
            ResultWriter::appendJsonString(text, name);
            text += ",\"kind\":\"" + kind + "\",\"index\":";
            ResultWriter::appendInteger(text, per.number);
            text += ",\"closed\":";
            text += r.closed ? "true" : "false";
            text += ",\"level\":\"";
            text += levelName(levelAt(l));
            text += "\",\"length_m\":";
            ResultWriter::appendNumber(text, r.length);
            text += ",\"covered_m\":";
            ResultWriter::appendNumber(text, lr.covered);
            text += ",\"covered_pct\":";
            ResultWriter::appendNumber(text, lr.percent);
            text += ",\"gaps\":[";
            for (size_t g = 0; g < lr.gaps.size(); ++g) {
                const PerimeterCheck::Gap &gap = lr.gaps[g];
                if (g)
                    text += ',';
                text += '{';
                appendGapFigures(text, gap);
                // A gap can have several causes in turn; the parts split it into pieces of one
                // reason each, while the reason above stands for the gap as a whole.
                text += ",\"parts\":[";
                for (size_t k = 0; k < gap.parts.size(); ++k) {
                    if (k)
                        text += ',';
                    text += "{\"start_m\":";
                    ResultWriter::appendNumber(text, gap.parts[k].start);
                    text += ",\"end_m\":";
                    ResultWriter::appendNumber(text, gap.parts[k].end);
                    text += ",\"reason\":\"";
                    text += reasonName(gap.parts[k].reason);
                    text += "\"}";
                }
                text += "]}";
            }
            // The newline ends the object, one per perimeter and level, as JSON Lines needs.
            text += "],\"unwatched_blind_zones\":" + unwatched + ",\"corners_seen_round_by_none_m\":" + corners + "}\n";
        }
    }
    // Fewer bytes taken than offered counts as a failure just like an error, so a listing cut
    // short is not reported as complete.
    if (out->write(text.data(), qint64(text.size())) != qint64(text.size()))
        return BatchCalculator::ExitIoFailure;
    return BatchCalculator::ExitSuccess;
}

void PerimeterLister::appendGeoJson(std::string &out, bool &first, const PlanData &plan)
{
    const PerimeterPlanInput in = inputOf(plan);
    // Leaves both out and first as they were, so the caller's next feature still gets its comma
    // right.
    if (in.lines.empty())
        return;
    const VisibilityScene scene(in.obstacles);
    PerimeterCheck check;
    check.run(scene, in.cameras, in.lines);
    // Opens a feature and leaves its properties object open after "kind". The caller adds further
    // keys, each with a leading comma, and then closes it with the "}" in front of "geometry".
    auto begin = [&](const char *kind) {
        out += first ? "\n" : ",\n";
        first = false;
        out += "{\"type\":\"Feature\",\"properties\":{\"kind\":\"";
        out += kind;
        out += '"';
    };
    for (size_t p = 0; p < in.perimeters.size(); ++p) {
        const PerimeterCheck::LineResult &r = check.lines()[p];
        const PerimeterPath &path = check.paths()[p];
        // Tested before begin, so no half-written feature is left behind. There is no err device
        // here, so the perimeter is left out without a message.
        if (!path.isUsable())
            continue;
        const std::string name = nameOf(in.perimeters[p]);
        begin("perimeter");
        out += ",\"name\":";
        ResultWriter::appendJsonString(out, name);
        out += ",\"number\":";
        ResultWriter::appendInteger(out, in.perimeters[p].number);
        out += ",\"shape\":";
        ResultWriter::appendJsonString(out, kindOf(in.perimeters[p]));
        out += ",\"closed\":";
        out += r.closed ? "true" : "false";
        out += ",\"length_m\":";
        ResultWriter::appendNumber(out, r.length);
        for (int l = 0; l < VisibilityLevelCount; ++l) {
            if (!r.levels[size_t(l)].used)
                continue;
            // The key is made from the level's name, such as "detection_covered_m"; a level not in
            // use gets no key at all.
            out += ",\"";
            out += levelName(levelAt(l));
            out += "_covered_m\":";
            ResultWriter::appendNumber(out, r.levels[size_t(l)].covered);
        }
        out += "},\"geometry\":{\"type\":\"LineString\",\"coordinates\":[";
        // A closed perimeter is also drawn as a LineString, one that comes back to its first
        // corner, since the fence is meant and not the area inside.
        appendStretch(out, path, 0.0, path.length());
        out += "]}}";
        for (int l = 0; l < VisibilityLevelCount; ++l) {
            if (!r.levels[size_t(l)].used)
                continue;
            for (const PerimeterCheck::Gap &g : r.levels[size_t(l)].gaps) {
                begin("perimeter_gap");
                out += ",\"perimeter\":";
                ResultWriter::appendJsonString(out, name);
                out += ",\"level\":\"";
                out += levelName(levelAt(l));
                out += "\",";
                appendGapFigures(out, g);
                out += "},\"geometry\":{\"type\":\"LineString\",\"coordinates\":[";
                // A gap through the first corner is drawn in two stretches within one LineString.
                // On a 100 m fence a gap from 90 to 10 runs from 90 to 100 and then from 0 to 10;
                // a single call from 90 to 10 would find no corner between and cut straight
                // across.
                if (g.wraps()) {
                    appendStretch(out, path, g.start, path.length());
                    out += ',';
                    appendStretch(out, path, 0.0, g.end);
                } else {
                    appendStretch(out, path, g.start, g.end);
                }
                out += "]}}";
            }
        }
    }
}

QString PerimeterLister::helpText()
{
    // Names the keys, levels and reasons that run writes, so a change to any of them there has to
    // be made here as well.
    return QStringLiteral(
        "\n"
        "camsite-calc plan FILE.camplan --perimeter [--csv]\n"
        "  For every line, polygon or polyline marked as a perimeter and every\n"
        "  level its cameras reach (fire, detection, recognition, identification,\n"
        "  target), one JSON object per line: perimeter (its name), kind (line,\n"
        "  polygon, polyline), index, closed, level, length_m, covered_m,\n"
        "  covered_pct, and gaps, each with start_m and end_m (chainage from the\n"
        "  first corner; on a closed fence a gap through the first corner ends\n"
        "  before it starts), length_m and reason (behind_obstacle, blind_zone,\n"
        "  out_of_range, between_fields), with its parts of one reason each; unwatched_blind_zones names the\n"
        "  cameras whose blind zone on the fence no other camera detects in, and\n"
        "  corners_seen_round_by_none_m the chainage of corners no single camera\n"
        "  sees both legs of. A target counts as seen when it is in sight from\n"
        "  its feet to its head. With --csv, one row per gap (empty gap columns\n"
        "  for a level without gaps). The plan must have a scale.\n");
}
