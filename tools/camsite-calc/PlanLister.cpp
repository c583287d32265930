// SPDX-License-Identifier: GPL-3.0-or-later
#include "PlanLister.h"

#include "BatchCalculator.h"
#include "PlanModel.h"
#include "PlanReader.h"
#include "ResultWriter.h"
#include "VisibleFootprint.h"

#include <QStringList>

#include <QIODevice>

#include <cmath>
#include <iterator>
#include <string>

namespace {

// Lists the cameras of a saved plan as JSON Lines or CSV, one record per camera. run reads the
// file, loads it into a PlanModel, fills one row of cells per camera and writes the row by walking
// kColumns, which gives the order, the names and the formatting for both outputs. The cells carry
// no names of their own and match the columns by position alone. readPlan offers the reading step
// to callers that want the plan's data, and both report a failed read with the text that
// cannotRead builds.
const char *problemText(PlanReader::Problem problem)
{
    switch (problem) {
    case PlanReader::NoProblem:
        return "";
    case PlanReader::Unreadable:
        return "the file cannot be read";
    case PlanReader::TooLarge:
        return "the file is too large to be a plan";
    case PlanReader::NotAPlan:
        return "the file is not a camera plan";
    case PlanReader::NewerVersion:
        return "the plan was saved by a newer version of the program";
    case PlanReader::Damaged:
        return "the file is damaged or incomplete";
    case PlanReader::BadValue:
        return "a value is missing or out of range";
    case PlanReader::BadPicture:
        return "the site picture cannot be read";
    case PlanReader::ForeignSchema:
        return "the file holds tables other than those of a camera plan";
    case PlanReader::TooManyItems:
        return "the plan is larger than the program supports (at most 5000 cameras, 20000 lines, "
               "5000 polygons and 20000 icons)";
    }
    // Reached by a number that matches no case, which can happen because cannotRead casts a plain
    // int to the enum.
    return "";
}

// The name serves as CSV heading and as JSON key. The kind decides which member of the cell is
// read: Text takes the text, Number and Integer take the number.
struct Column
{
    // Integer cells are held as a double like the others and turned into a whole number only when
    // written.
    enum Kind { Number, Integer, Text };
    const char *name;
    Kind kind;
};

// Position in scene units and, once the plan is calibrated, in metres from
// the plan's origin; direction clockwise from +x; distances in metres.
// Then the kind of camera, and for a visible-light camera its inputs and
// its edges and widths under the keys of a visible-light case (null for a
// thermal camera), the far edge as drawn and the density levels reached.
const Column kColumns[] = {
    {"number", Column::Integer},         {"name", Column::Text},
    {"model", Column::Text},             {"x", Column::Number},
    {"y", Column::Number},               {"x_m", Column::Number},
    {"y_m", Column::Number},             {"direction_deg", Column::Number},
    {"install_height_m", Column::Number}, {"pitch_deg", Column::Number},
    {"mode", Column::Text},              {"blind_m", Column::Number},
    {"coverage_m", Column::Number},      {"fire_m", Column::Number},
    {"target_m", Column::Number},        {"detection_m", Column::Number},
    {"recognition_m", Column::Number},   {"identification_m", Column::Number},
    {"kind", Column::Text},
    {"modelType", Column::Integer},      {"sensorFormat", Column::Text},
    {"sensorWidth", Column::Number},     {"sensorHeight", Column::Number},
    {"focalLength", Column::Number},     {"resolutionWidth", Column::Integer},
    {"resolutionHeight", Column::Integer}, {"poleHeight", Column::Number},
    {"pitchAngle", Column::Number},      {"targetHeight", Column::Number},
    {"plateType", Column::Integer},      {"minPixels", Column::Integer},
    {"maxPixels", Column::Integer},      {"captureDistance", Column::Number},
    {"L1", Column::Number},              {"W1", Column::Number},
    {"L2", Column::Number},              {"W2", Column::Number},
    {"L3", Column::Number},              {"W3", Column::Number},
    {"L4", Column::Number},              {"W4", Column::Number},
    {"far_drawn_m", Column::Number},     {"levels", Column::Text},
};

// One cell: a number (NaN for none) or a text (none when not set).
struct Cell
{
    // NaN stands for "no value", so a cell that is never filled and a figure that came out as NaN
    // are both written as empty or null.
    double number = qQNaN();
    std::string text;
    // Kept apart from the text itself so that an empty name can be told from no text: in JSON the
    // first is an empty string, the second null.
    bool hasText = false;

    // Whole numbers such as a resolution or a plate type come through here too; a double holds any
    // 32-bit integer exactly.
    static Cell of(double v)
    {
        Cell c;
        c.number = v;
        return c;
    }
    static Cell of(const QString &t)
    {
        Cell c;
        c.text = t.toStdString();
        c.hasText = true;
        return c;
    }
    // Fits a column of any kind, as the number is NaN and no text is set.
    static Cell none() { return Cell(); }
};

// The "mode" of a visible-light camera. The same value is also written as a number under
// "modelType", so both columns always tell of the same setting.
const char *useName(int use)
{
    switch (use) {
    case VisibleCameraSettings::FaceCapture:
        return "face";
    case VisibleCameraSettings::PlateCapture:
        return "plate";
    default:
        return "general";
    }
}

// "Monitor 12.5 px/m to 182.3 m; ...; Inspect 1000 px/m not reached", in
// the table's order, names in English for standard levels.
QString levelsText(const VisibleFootprint &fp)
{
    // Indexed by the number of the standard level, so the order must follow that enum. There are
    // seven entries, 0 to 6; a level added to the enum needs its name here, or the lookup runs
    // past the end.
    static const char *standardNames[] = {"", "Monitor", "Detect", "Observe", "Recognise", "Identify", "Inspect"};
    QStringList parts;
    for (const VisibleFootprint::Band &b : fp.bands()) {
        const QString name = b.level.standard == PixelDensityLevel::Custom
            ? b.level.name
            : QLatin1String(standardNames[int(b.level.standard)]);
        // Up to ten significant digits without trailing zeros: 12.5 stays "12.5" and 1000 stays
        // "1000" instead of turning into an exponent.
        const QString ppm = QString::number(b.level.pixelsPerMetre, 'g', 10);
        // All values go into one arg call, which fills the places in a single pass. With chained
        // calls a custom level name that contains "%2" would itself be filled in. The distance has
        // two decimals, so 182.3 is written as 182.30.
        parts << (b.reached ? QStringLiteral("%1 %2 px/m to %3 m").arg(name, ppm, QString::number(b.farDistance, 'f', 2))
                            : QStringLiteral("%1 %2 px/m not reached").arg(name, ppm));
    }
    return parts.join(QStringLiteral("; "));
}

// The "mode" of a thermal camera, from the bare number in its settings; a number outside 0 to 2 is
// listed as "unknown" and does not stop the listing.
const char *modeName(int mode)
{
    switch (mode) {
    case 0:
        return "fire";
    case 1:
        return "dri";
    case 2:
        return "target";
    default:
        return "unknown";
    }
}

} // namespace

// On failure the message has already gone to err and plan is left as it was, so the caller only
// has to pick its exit code. The plan is handed over as read, without the recalculation that run
// gets from the model.
bool PlanLister::readPlan(const QString &path, PlanData &plan, QIODevice *err)
{
    // The site picture need not be drawn.
    const PlanReader::Result result = PlanReader::read(path, 0);
    if (!result.ok()) {
        const std::string message = cannotRead(path, result.problem, result.detail);
        err->write(message.data(), qint64(message.size()));
        return false;
    }
    plan = result.plan;
    return true;
}

// Nothing goes to out until all cameras are done, so a plan that cannot be read leaves no partial
// table behind.
int PlanLister::run(const QString &path, bool csv, QIODevice *out, QIODevice *err)
{
    // The cameras are listed; the site picture need not be drawn.
    const PlanReader::Result result = PlanReader::read(path, 0);
    if (!result.ok()) {
        const std::string message = cannotRead(path, result.problem, result.detail);
        err->write(message.data(), qint64(message.size()));
        return BatchCalculator::ExitBadInput;
    }

    // Read into the plan's model, as the program holds it: the figures are
    // worked out from each camera's settings, whatever the file kept.
    PlanModel plan;
    result.plan.toModel(&plan);
    // Stays 0 while the plan has no scale; x_m and y_m are then left without a value instead of
    // showing scene units as metres.
    const double mpp = plan.scale().set ? plan.metresPerPixel() : 0.0;
    std::string text;
    if (csv) {
        // The heading is written before any camera is looked at, so a plan without cameras still
        // gives a table with its column names.
        for (size_t i = 0; i < std::size(kColumns); ++i) {
            if (i)
                text += ',';
            text += kColumns[i].name;
        }
        text += '\n';
    }
    for (PlanId id : plan.cameraIds()) {
        // A local copy that info and v below refer into, so it has to live until the row is
        // written.
        const PlanCamera camera = plan.camera(id);
        const ipcInfo &info = camera.info;
        const bool visible = camera.kind == PlanCamera::Visible;
        const VisibleCameraSettings &v = camera.visible;
        // Only a visible-light camera has a footprint in the model; a thermal one gets a default
        // object, and its values are dropped by ifComputed.
        const VisibleFootprint fp = visible ? plan.footprint(id) : VisibleFootprint();
        // For the inputs of a visible-light camera, which are listed even when no footprint can be
        // worked out from them.
        auto ifVisible = [&](double value) { return visible ? Cell::of(value) : Cell::none(); };
        // For the results, which count only with a valid footprint. The argument is evaluated
        // before the test, so the getters of fp are called for thermal cameras too and must cope
        // with a default footprint.
        auto ifComputed = [&](double value) { return visible && fp.valid() ? Cell::of(value) : Cell::none(); };
        // In the order of kColumns. A new column needs its entry at the same place in both lists.
        const Cell cells[] = {
            Cell::of(double(info.number)), Cell::of(info.name), Cell::of(info.model),
            Cell::of(camera.position.x()), Cell::of(camera.position.y()),
            Cell::of(mpp > 0 ? plan.metresPoint(camera.position).x() : qQNaN()),
            Cell::of(mpp > 0 ? plan.metresPoint(camera.position).y() : qQNaN()),
            Cell::of(info.horizontalAngle), Cell::of(info.installHeight), Cell::of(info.pitchAngle),
            Cell::of(QLatin1String(visible ? useName(v.use) : modeName(info.mode))),
            Cell::of(info.blindDistance), Cell::of(info.coverageDistance),
            visible ? Cell::none() : Cell::of(info.fireDistance),
            visible ? Cell::none() : Cell::of(info.targetDistance),
            visible ? Cell::none() : Cell::of(info.detectionDistance),
            visible ? Cell::none() : Cell::of(info.recognitionDistance),
            visible ? Cell::none() : Cell::of(info.identificationDistance),
            Cell::of(QLatin1String(visible ? "visible" : "thermal")),
            ifVisible(v.use), visible ? Cell::of(v.sensorFormat) : Cell::none(),
            ifVisible(v.sensorWidth), ifVisible(v.sensorHeight), ifVisible(v.focalLength),
            ifVisible(v.resolutionWidth), ifVisible(v.resolutionHeight), ifVisible(v.poleHeight),
            ifVisible(v.pitchAngle), ifVisible(v.targetHeight), ifVisible(v.plateType),
            ifVisible(v.minPixels), ifVisible(v.maxPixels), ifVisible(v.captureDistance),
            ifComputed(fp.nearEdge()), ifComputed(fp.nearWidth()), ifComputed(fp.rangeNear()),
            ifComputed(fp.rangeNearWidth()), ifComputed(fp.rangeFar()), ifComputed(fp.rangeFarWidth()),
            ifComputed(fp.farEdge()), ifComputed(fp.farWidth()), ifComputed(fp.farDrawn()),
            visible && fp.valid() ? Cell::of(levelsText(fp)) : Cell::none(),
        };
        // Catches a cell added or forgotten, but not two that are swapped: those would compile and
        // appear under each other's name.
        static_assert(std::size(cells) == std::size(kColumns), "one cell per column");
        if (!csv)
            text += '{';
        for (size_t i = 0; i < std::size(kColumns); ++i) {
            if (i)
                text += ',';
            if (!csv) {
                ResultWriter::appendJsonString(text, kColumns[i].name);
                text += ':';
            }
            const Cell &cell = cells[i];
            // The kind of the column decides, not the content of the cell, so a number put under a
            // Text column would be written as missing.
            if (kColumns[i].kind == Column::Text) {
                if (!cell.hasText)
                    text += csv ? "" : "null";
                else if (csv)
                    ResultWriter::appendCsvText(text, cell.text);
                else
                    ResultWriter::appendJsonString(text, cell.text);
            } else if (std::isnan(cell.number)) {
                // NaN has to be sorted out before the integer branch, because converting it to
                // qint64 is undefined. JSON has no NaN either, hence null.
                text += csv ? "" : "null";
            } else if (kColumns[i].kind == Column::Integer) {
                ResultWriter::appendInteger(text, qint64(cell.number));
            } else {
                ResultWriter::appendNumber(text, cell.number);
            }
        }
        text += csv ? "\n" : "}\n";
    }
    // A short write counts as a failure as well, so a full disk does not pass for a complete
    // listing.
    if (out->write(text.data(), qint64(text.size())) != qint64(text.size()))
        return BatchCalculator::ExitIoFailure;
    return BatchCalculator::ExitSuccess;
}

// Builds one line from the path, the reason and, if there is one, the detail in brackets; with an
// empty detail the brackets are left out too. The problem comes in as an int and is cast back to
// the reader's enum for its text.
std::string PlanLister::cannotRead(const QString &path, int problem, const QString &detail)
{
    std::string message = "camsite-calc: cannot read plan ";
    ResultWriter::appendQuoted(message, path.toStdString());
    message += ": ";
    message += problemText(PlanReader::Problem(problem));
    if (!detail.isEmpty()) {
        message += " (";
        ResultWriter::appendQuoted(message, detail.toStdString());
        message += ")";
    }
    message += '\n';
    return message;
}

QString PlanLister::helpText()
{
    // Lists the keys of kColumns by hand, together with their units and when they are empty. A
    // column added or renamed there does not show up here by itself.
    return QStringLiteral(
        "\n"
        "camsite-calc plan FILE.camplan [--csv]\n"
        "  Lists every camera of a saved plan, one JSON object per line (or a CSV\n"
        "  table with a heading row): number, name, model; x, y on the plan (scene\n"
        "  units) and x_m, y_m in metres (empty or null while the plan has no\n"
        "  scale); direction_deg (clockwise from +x), install_height_m, pitch_deg;\n"
        "  mode (fire, dri, target); blind_m, coverage_m, fire_m, target_m,\n"
        "  detection_m, recognition_m, identification_m in metres.\n"
        "  kind: thermal or visible. A visible-light camera (mode face, plate or\n"
        "  general; blind_m its near edge, coverage_m its far edge as drawn) has its\n"
        "  inputs and results under the keys of a visible-light case: modelType,\n"
        "  sensorFormat, sensorWidth, sensorHeight, focalLength, resolutionWidth,\n"
        "  resolutionHeight, poleHeight, pitchAngle, targetHeight, plateType,\n"
        "  minPixels, maxPixels, captureDistance; L1..L4 and W1..W4 in metres (its\n"
        "  direction on the plan stands for horizontalAngle); far_drawn_m (L4, or\n"
        "  for a view without a far edge where the density falls to the plan's\n"
        "  lowest level); levels: each level of the plan's table with the distance\n"
        "  it is reached to. These keys are null for a thermal camera.\n");
}
