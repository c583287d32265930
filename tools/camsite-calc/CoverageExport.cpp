// SPDX-License-Identifier: GPL-3.0-or-later
#include "CoverageExport.h"
#include "VisibleFootprint.h"

#include "BatchCalculator.h"
#include "CoverageAnalysis.h"
#include "CoveragePlanInput.h"
#include "PerimeterLister.h"
#include "PlanLister.h"
#include "PlanReader.h"
#include "ResultWriter.h"
#include "ThermalRangeCalculator.h"

#include <QIODevice>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>

namespace {

// Reads a site plan, works out which ground its cameras see at each level, and writes either
// coverage figures or the plan's geometry as GeoJSON. The run function refuses a plan it cannot
// read or measure, turns the rest into coverage input, lets the analysis run, reports its issues
// on err and then writes one finished text to out. Names and numbers of cameras, obstacles and
// areas sit in source lists parallel to the geometry, so an index into one is an index into the
// other. The keys here are in the order of levelAt(), which is how every loop over levels finds
// its name.
const char *const LevelKeys[VisibilityLevelCount] = {"fire", "detection", "recognition", "identification",
                                                      "target"};

// Used for messages only. The result text is written directly in run, where a short write can be
// noticed.
void say(QIODevice *device, const std::string &text)
{
    device->write(text.data(), qint64(text.size()));
}

std::string quotedName(const QString &name)
{
    return ResultWriter::quoted(name.toStdString());
}

// The plan as the coverage sees it: cameras with their figures as drawn
// now, and every line and polygon with its marks.
CoveragePlanInput inputOf(const PlanData &plan)
{
    // A copy, so that the figures worked out below do not alter the plan as it was read.
    QList<PlanCamera> cameras = plan.cameras;
    // Each camera's figures from its own inputs, as the plan's model works
    // them out: a visible-light camera's from its footprint.
    for (PlanCamera &c : cameras) {
        // The footprint depends on the plan's density levels as well as the camera; fillRecord
        // then carries its figures into the record that the coverage input is built from.
        if (c.kind == PlanCamera::Visible)
            VisibleFootprint::compute(c.visible, plan.densityLevels).fillRecord(c.info, c.visible);
        else
            ThermalRangeCalculator::calculate(c.info);
    }
    const QList<PlanShape> shapes = plan.shapes();
    return CoveragePlanInput::build(cameras, shapes, plan.metresPerPixel);
}

// A ring for GeoJSON: closed, the outer one counter-clockwise and holes
// clockwise (the right-hand rule), coordinates in metres.
void appendRing(std::string &out, QPolygonF ring, bool hole)
{
    // Twice the signed area by the shoelace sum, positive when the ring runs counter-clockwise
    // with y up. The square (0,0), (1,0), (1,1), (0,1) gives 0 + 1 + 1 + 0 = 2.
    double twice = 0.0;
    for (int i = 0; i < ring.size(); ++i) {
        const QPointF &a = ring[i], &b = ring[(i + 1) % ring.size()];
        twice += a.x() * b.y() - b.x() * a.y();
    }
    // An outer ring is turned round when its sum is negative, a hole when it is not. The square
    // above stays as it is as an outer ring and is reversed as a hole. The ring came by value, so
    // the caller's points keep their order.
    if ((twice < 0.0) != hole)
        std::reverse(ring.begin(), ring.end());
    out += '[';
    // Runs one step past the end so that the first point is repeated: four corners give five
    // positions. The ring must hold at least one point, because the index is taken modulo its
    // size.
    for (int i = 0; i <= ring.size(); ++i) {
        const QPointF &p = ring[i % ring.size()];
        if (i)
            out += ',';
        out += '[';
        ResultWriter::appendNumber(out, p.x());
        out += ',';
        ResultWriter::appendNumber(out, p.y());
        out += ']';
    }
    out += ']';
}

// Writes a complete geometry object, closing brace included, so the caller adds only the brace
// that ends the feature. A region without usable polygons gives an empty coordinates list, which
// is still valid.
void appendMultiPolygon(std::string &out, const CoverageRegion &region)
{
    out += "{\"type\":\"MultiPolygon\",\"coordinates\":[";
    bool first = true;
    for (const CoveragePolygon &p : region) {
        // Fewer than three points enclose nothing and cannot form a ring; the polygon's holes are
        // dropped with it.
        if (p.outer.size() < 3)
            continue;
        // The flag, rather than the loop position, decides the comma, since a skipped polygon must
        // not leave one behind.
        if (!first)
            out += ',';
        first = false;
        out += '[';
        appendRing(out, p.outer, false);
        for (const QPolygonF &h : p.holes) {
            if (h.size() < 3)
                continue;
            out += ',';
            appendRing(out, h, true);
        }
        out += ']';
    }
    out += "]}";
}

void appendPoint(std::string &out, const QPointF &p)
{
    out += '[';
    ResultWriter::appendNumber(out, p.x());
    out += ',';
    ResultWriter::appendNumber(out, p.y());
    out += ']';
}

// Starts with a comma, so the object must already have a member. The collection writes its type
// first and beginFeature its kind, which is what makes this work for all keys that follow.
void appendKey(std::string &out, const char *key)
{
    out += ',';
    ResultWriter::appendJsonString(out, key);
    out += ':';
}

void appendText(std::string &out, const char *key, const QString &value)
{
    appendKey(out, key);
    ResultWriter::appendJsonString(out, value.toStdString());
}

// JSON has no infinity or NaN, so such a value is written as null and the key stays present.
void appendNumber(std::string &out, const char *key, double value)
{
    appendKey(out, key);
    if (std::isfinite(value))
        ResultWriter::appendNumber(out, value);
    else
        out += "null";
}

void appendInteger(std::string &out, const char *key, long long value)
{
    appendKey(out, key);
    ResultWriter::appendInteger(out, value);
}

// Leaves the properties object open: the caller appends its own keys and then closes it together
// with the geometry. The flag is shared by all kinds of feature, so only the very first one goes
// without a comma.
void beginFeature(std::string &out, bool &first, const char *kind)
{
    out += first ? "\n" : ",\n";
    first = false;
    out += "{\"type\":\"Feature\",\"properties\":{\"kind\":";
    ResultWriter::appendJsonString(out, kind);
}

// Lists the features kind by kind: cameras, obstacles, areas, footprints with their density bands,
// visible regions, uncovered ground and last the perimeters. The text is put together by hand, so
// every piece that closes braces has to match what beginFeature left open.
std::string geoJson(const CoveragePlanInput &in, const CoverageAnalysis &analysis, const PlanData &plan)
{
    std::string out;
    out += "{\"type\":\"FeatureCollection\"";
    // Local plane coordinates, not longitude and latitude: say so.
    appendText(out, "units", QStringLiteral("m"));
    appendText(out, "origin", QStringLiteral("the plan's origin: the point (0, 0) of the site plan's scene"));
    appendText(out, "axes", QStringLiteral("x to the right of the plan, y up the plan (the plan's own y axis "
                                           "points down; y here is its negative)"));
    appendNumber(out, "metres_per_plan_unit", in.metresPerPixel);
    out += ",\"features\":[";
    bool first = true;
    for (size_t i = 0; i < in.cameras.size(); ++i) {
        const VisibilityCamera &c = in.cameras[i];
        const CoveragePlanInput::Source &src = in.cameraSources[int(i)];
        beginFeature(out, first, "camera");
        appendText(out, "name", src.name);
        appendInteger(out, "number", src.number);
        appendNumber(out, "heading_deg", c.heading);
        appendNumber(out, "field_of_view_deg", c.fieldOfView);
        appendNumber(out, "install_height_m", c.height);
        appendNumber(out, "blind_m", c.blindDistance);
        for (int l = 0; l < VisibilityLevelCount; ++l) {
            // Only levels the camera reaches get a key, such as "detection_m", so a missing key
            // means the level is not reached.
            if (c.reaches(levelAt(l)))
                appendNumber(out, (std::string(LevelKeys[l]) + "_m").c_str(), c.levels[size_t(l)].farDistance);
        }
        out += "},\"geometry\":{\"type\":\"Point\",\"coordinates\":";
        appendPoint(out, c.position);
        out += "}}";
    }
    for (size_t i = 0; i < in.obstacles.size(); ++i) {
        const VisibilityObstacle &o = in.obstacles[i];
        const CoveragePlanInput::Source &src = in.obstacleSources[int(i)];
        beginFeature(out, first, "obstacle");
        appendText(out, "name", src.name);
        appendInteger(out, "number", src.number);
        appendKey(out, "full_height");
        out += o.fullHeight ? "true" : "false";
        // A full-height obstacle has no height to state; NaN makes appendNumber write null.
        appendNumber(out, "height_m", o.fullHeight ? qQNaN() : o.height);
        out += "},\"geometry\":";
        // A closed obstacle is a polygon with a single ring, which appendRing closes. An open one
        // stays a line, with its points in their own order and none repeated.
        if (o.closed) {
            out += "{\"type\":\"Polygon\",\"coordinates\":[";
            appendRing(out, o.points, false);
            out += "]}}";
        } else {
            out += "{\"type\":\"LineString\",\"coordinates\":[";
            for (int k = 0; k < o.points.size(); ++k) {
                if (k)
                    out += ',';
                appendPoint(out, o.points[k]);
            }
            out += "]}}";
        }
    }
    for (size_t i = 0; i < in.areas.size(); ++i) {
        const CoveragePlanInput::Source &src = in.areaSources[int(i)];
        beginFeature(out, first, "area");
        appendText(out, "name", src.name);
        appendInteger(out, "number", src.number);
        // Ground is the area less the buildings and containers in it, which does not depend on a
        // level, so the figures of one level serve.
        appendNumber(out, "ground_m2", analysis.figures(int(i), VisibilityLevel::Fire).ground);
        out += "},\"geometry\":{\"type\":\"Polygon\",\"coordinates\":[";
        appendRing(out, in.areas[i].polygon, false);
        out += "]}}";
    }
    // Each visible-light camera's ground footprint, the trapezoid between
    // its near and far edge (L1, L4; an open view as drawn), and the band
    // where each level of pixel density is reached.
    const double unitsPerMetre = in.metresPerPixel > 0 ? 1.0 / in.metresPerPixel : 0.0;
    // Takes an outline from the camera's own frame to the plan, turned and placed in plan units,
    // and from there to metres. With 0.05 metres per unit, place() gets 20 units per metre. The
    // inner out is the polygon and hides the output string of the same name.
    auto inMetres = [&](const QPolygonF &local, const PlanCamera &pc) {
        QPolygonF out;
        for (const QPointF &p : VisibleFootprint::place(local, pc.position, pc.info.horizontalAngle, unitsPerMetre))
            out.append(in.toMetres(p));
        return out;
    };
    // Goes through the plan's own cameras, because the footprint needs their visible-light inputs;
    // the footprints computed in inputOf were not kept, so they are worked out again here.
    for (const PlanCamera &pc : plan.cameras) {
        // Written as a negated comparison so that NaN is left out as well as 0.
        if (pc.kind != PlanCamera::Visible || !(unitsPerMetre > 0))
            continue;
        const VisibleFootprint fp = VisibleFootprint::compute(pc.visible, plan.densityLevels);
        if (!fp.valid())
            continue;
        beginFeature(out, first, "footprint");
        appendText(out, "camera", pc.info.name);
        appendInteger(out, "camera_number", pc.info.number);
        appendNumber(out, "L1", fp.nearEdge());
        appendNumber(out, "W1", fp.nearWidth());
        appendNumber(out, "L4", fp.farEdge());
        appendNumber(out, "W4", fp.farWidth());
        appendNumber(out, "far_drawn_m", fp.farDrawn());
        out += "},\"geometry\":{\"type\":\"Polygon\",\"coordinates\":[";
        appendRing(out, inMetres(fp.outline(), pc), false);
        out += "]}}";
        for (int b = 0; b < fp.bands().size(); ++b) {
            const VisibleFootprint::Band &band = fp.bands().at(b);
            // A level that is not reached has no ground to outline.
            if (!band.reached)
                continue;
            beginFeature(out, first, "density_band");
            appendText(out, "camera", pc.info.name);
            appendInteger(out, "camera_number", pc.info.number);
            // Indexed by the numeric value of the standard level, so the order must follow that
            // enumeration. A custom level never gets to the table, as it goes by its own name.
            static const char *standardNames[] = {"", "Monitor", "Detect", "Observe", "Recognise", "Identify", "Inspect"};
            appendText(out, "level", band.level.standard == PixelDensityLevel::Custom
                                         ? band.level.name
                                         : QString::fromLatin1(standardNames[int(band.level.standard)]));
            appendNumber(out, "pixels_per_metre", band.level.pixelsPerMetre);
            appendNumber(out, "reached_to_m", band.farDistance);
            out += "},\"geometry\":{\"type\":\"Polygon\",\"coordinates\":[";
            appendRing(out, inMetres(fp.bandOutline(b), pc), false);
            out += "]}}";
        }
    }
    for (size_t i = 0; i < in.cameras.size(); ++i) {
        for (int l = 0; l < VisibilityLevelCount; ++l) {
            if (!in.cameras[i].reaches(levelAt(l)))
                continue;
            // Fetched once and used twice, so the stated area and the drawn polygons come from the
            // same region.
            const CoverageRegion region = analysis.regionPolygons(int(i), levelAt(l));
            beginFeature(out, first, "visible");
            appendText(out, "camera", in.cameraSources[int(i)].name);
            appendInteger(out, "camera_number", in.cameraSources[int(i)].number);
            appendText(out, "level", QString::fromLatin1(LevelKeys[l]));
            appendNumber(out, "area_m2", regionArea(region));
            out += "},\"geometry\":";
            appendMultiPolygon(out, region);
            // The geometry has closed itself, so a single brace is left for the feature.
            out += '}';
        }
    }
    for (size_t i = 0; i < in.areas.size(); ++i) {
        for (int l = 0; l < VisibilityLevelCount; ++l) {
            // Levels the analysis does not count as used get no feature here, whereas the figures
            // table lists every level for every area.
            if (!analysis.levelUsed(levelAt(l)))
                continue;
            beginFeature(out, first, "uncovered");
            appendText(out, "area", in.areaSources[int(i)].name);
            appendInteger(out, "area_number", in.areaSources[int(i)].number);
            appendText(out, "level", QString::fromLatin1(LevelKeys[l]));
            appendNumber(out, "uncovered_m2", analysis.figures(int(i), levelAt(l)).uncovered);
            out += "},\"geometry\":";
            // An area with nothing left uncovered still gets its feature, with 0 and an empty list
            // of polygons.
            appendMultiPolygon(out, analysis.uncovered(int(i), levelAt(l)));
            out += '}';
        }
    }
    // Goes through the same flag, so its features continue the comma sequence, and it has to come
    // before the array is closed.
    PerimeterLister::appendGeoJson(out, first, plan);
    out += "\n]}\n";
    return out;
}

// The first three columns identify the row; the other five name the values of the numbers array in
// figures, in the same order.
const char *FigureColumns[] = {"area", "name", "level", "ground_m2", "covered_m2", "covered_pct",
                               "multiple_m2", "uncovered_m2"};

// Writes one row or object for each area and level, levels that no camera reaches included, so the
// number of rows depends only on the areas. Without areas the CSV form is just its heading and the
// JSON form is empty.
std::string figures(const CoveragePlanInput &in, const CoverageAnalysis &analysis, bool csv)
{
    std::string out;
    if (csv) {
        for (size_t i = 0; i < std::size(FigureColumns); ++i) {
            if (i)
                out += ',';
            out += FigureColumns[i];
        }
        out += '\n';
    }
    for (size_t a = 0; a < in.areas.size(); ++a) {
        for (int l = 0; l < VisibilityLevelCount; ++l) {
            const CoverageFigures &f = analysis.figures(int(a), levelAt(l));
            // The order is fixed by FigureColumns from its fourth entry on; swapping two values
            // here would mislabel them in both formats.
            const double numbers[] = {f.ground, f.covered, f.percent(), f.multiple, f.uncovered};
            const std::string name = in.areaSources[int(a)].name.toStdString();
            if (csv) {
                // The area column holds the number from the plan, not the position in the list.
                ResultWriter::appendInteger(out, in.areaSources[int(a)].number);
                out += ',';
                ResultWriter::appendCsvText(out, name);
                out += ',';
                // The level keys are fixed plain words, so they need no CSV quoting, unlike the
                // area's name.
                out += LevelKeys[l];
                for (double v : numbers) {
                    out += ',';
                    ResultWriter::appendNumber(out, v);
                }
                out += '\n';
            } else {
                out += "{\"area\":";
                ResultWriter::appendInteger(out, in.areaSources[int(a)].number);
                out += ",\"name\":";
                ResultWriter::appendJsonString(out, name);
                out += ",\"level\":";
                ResultWriter::appendJsonString(out, LevelKeys[l]);
                for (size_t k = 0; k < std::size(numbers); ++k) {
                    out += ',';
                    // The three identifying columns are skipped: k = 0 gives "ground_m2" and k = 4
                    // gives "uncovered_m2".
                    ResultWriter::appendJsonString(out, FigureColumns[3 + k]);
                    out += ':';
                    ResultWriter::appendNumber(out, numbers[k]);
                }
                out += "}\n";
            }
        }
    }
    return out;
}

// Names an item for a message by kind and number, such as obstacle 3, followed by its quoted name
// when it has one.
std::string describe(const CoveragePlanInput::Source &src, const char *kind)
{
    std::string s = kind;
    s += ' ';
    s += std::to_string(src.number);
    if (!src.name.isEmpty()) {
        s += ' ';
        s += quotedName(src.name);
    }
    return s;
}

} // namespace

// Works in a fixed order: read, check the scale, analyse, report, write. The first two steps can
// end the run with ExitBadInput before anything has gone to out.
int CoverageExport::run(const QString &path, Format format, QIODevice *out, QIODevice *err)
{
    const PlanReader::Result result = PlanReader::read(path, 0);
    if (!result.ok()) {
        say(err, PlanLister::cannotRead(path, result.problem, result.detail));
        return BatchCalculator::ExitBadInput;
    }
    const PlanData &plan = result.plan;
    // Every figure is in metres, so a plan without a scale cannot be measured. The negated
    // comparison refuses NaN along with zero and negative values.
    if (!plan.scaleSet || !(plan.metresPerPixel > 0.0)) {
        std::string message = "camsite-calc: plan ";
        ResultWriter::appendQuoted(message, path.toStdString());
        message += " has no scale yet; its coverage cannot be measured in metres\n";
        say(err, message);
        return BatchCalculator::ExitBadInput;
    }
    const CoveragePlanInput in = inputOf(plan);
    // Obstacles, cameras and areas are all handed over before run(); the issues, figures and
    // regions are read only after it.
    CoverageAnalysis analysis;
    analysis.setObstacles(in.obstacles);
    analysis.setCameras(in.cameras);
    analysis.setAreas(in.areas);
    analysis.run();

    // What was repaired or left out is said, the figures still given.
    std::string notes;
    for (const VisibilityScene::Issue &issue : analysis.scene().issues()) {
        // The issue carries an index into the obstacles as they were passed in, which is why the
        // source list must keep the same order.
        const std::string what = describe(in.obstacleSources[issue.obstacle], "obstacle");
        switch (issue.problem) {
        case VisibilityScene::Problem::SelfCrossing:
            notes += "camsite-calc: " + what + " crosses itself; the parts it encloses are its footprint\n";
            break;
        case VisibilityScene::Problem::NoFootprint:
            notes += "camsite-calc: " + what + " encloses nothing; it counts as walls only\n";
            break;
        // Covers what is left besides the two problems above: an obstacle without length.
        default:
            notes += "camsite-calc: " + what + " has no length and hides nothing\n";
            break;
        }
    }
    // Area problems are reported by the analysis itself, apart from the scene's obstacle issues,
    // and index the area sources.
    for (const CoverageAnalysis::AreaIssue &issue : analysis.areaIssues()) {
        const std::string what = describe(in.areaSources[issue.area], "area");
        if (issue.problem == CoverageAnalysis::AreaProblem::SelfCrossing)
            notes += "camsite-calc: " + what + " crosses itself; the parts it encloses are counted\n";
        else
            notes += "camsite-calc: " + what + " encloses no ground; its figures are 0\n";
    }
    // Said only for the figures, which would otherwise come out empty without a reason; GeoJSON
    // still has the cameras and obstacles to show.
    if (in.areas.empty() && format != GeoJson)
        notes += "camsite-calc: the plan marks no area to cover\n";
    // Notes go to err so that out holds nothing but JSON or CSV, and they do not change the exit
    // code.
    say(err, notes);

    const std::string text = format == GeoJson ? geoJson(in, analysis, plan) : figures(in, analysis, format == FiguresCsv);
    // A failed write returns -1 and a short one a smaller count; either way the output is
    // incomplete and the run is reported as an I/O failure.
    if (out->write(text.data(), qint64(text.size())) != qint64(text.size()))
        return BatchCalculator::ExitIoFailure;
    return BatchCalculator::ExitSuccess;
}

// The keys and level names are repeated here by hand, so a change to LevelKeys, FigureColumns or
// the property names in geoJson must be made in this text as well.
QString CoverageExport::helpText()
{
    return QStringLiteral(
        "\n"
        "camsite-calc plan FILE.camplan --coverage [--csv]\n"
        "  How much of each area to cover every level covers: one JSON object per\n"
        "  area and level (or a CSV table with a heading row): area (its number\n"
        "  among the areas), name, level (fire, detection, recognition,\n"
        "  identification, target), ground_m2 (the area less the buildings and\n"
        "  containers in it), covered_m2, covered_pct, multiple_m2 (seen by two or\n"
        "  more cameras), uncovered_m2. Walls, fences and buildings marked as\n"
        "  obstacles hide what lies behind them, lower ones by their height.\n"
        "\n"
        "camsite-calc plan FILE.camplan --geojson\n"
        "  The plan's geometry as GeoJSON in metres: x to the right of the plan, y up\n"
        "  it, from the plan's origin. Features with a \"kind\": camera, obstacle\n"
        "  (with its height), area, visible (a camera's region at a level),\n"
        "  uncovered (an area's uncovered ground at a level), perimeter (a fence\n"
        "  marked as one, with its length and covered length per level) and\n"
        "  perimeter_gap (an uncovered stretch at a level, with start_m, end_m and\n"
        "  reason as --perimeter gives them); for a visible-light camera footprint\n"
        "  (its trapezoid, with L1, W1, L4, W4 and far_drawn_m) and density_band (the\n"
        "  ground where a level of the plan's pixel-density table is reached, with\n"
        "  level, pixels_per_metre and reached_to_m). A visible-light camera counts\n"
        "  in the coverage by its detect, recognise and identify levels as\n"
        "  detection, recognition and identification.\n");
}
