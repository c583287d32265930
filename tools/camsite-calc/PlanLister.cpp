#include "PlanLister.h"

#include "BatchCalculator.h"
#include "PlanModel.h"
#include "PlanReader.h"
#include "ResultWriter.h"

#include <QIODevice>

#include <cmath>
#include <iterator>
#include <string>

namespace {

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
    return "";
}

struct Column
{
    const char *name;
    bool text;
};

// Position in scene units and, once the plan is calibrated, in metres from
// the plan's origin; direction clockwise from +x; distances in metres.
const Column kColumns[] = {
    {"number", false},          {"name", true},
    {"model", true},            {"x", false},
    {"y", false},               {"x_m", false},
    {"y_m", false},             {"direction_deg", false},
    {"install_height_m", false}, {"pitch_deg", false},
    {"mode", true},             {"blind_m", false},
    {"coverage_m", false},      {"fire_m", false},
    {"target_m", false},        {"detection_m", false},
    {"recognition_m", false},   {"identification_m", false},
};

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

void appendCsvText(std::string &out, const std::string &text)
{
    const bool quote = text.find_first_of(",\"\r\n") != std::string::npos;
    if (!quote) {
        out += text;
        return;
    }
    out += '"';
    for (char c : text) {
        if (c == '"')
            out += '"';
        out += c;
    }
    out += '"';
}

} // namespace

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
    const double mpp = plan.scale().set ? plan.metresPerPixel() : 0.0;
    std::string text;
    if (csv) {
        for (size_t i = 0; i < std::size(kColumns); ++i) {
            if (i)
                text += ',';
            text += kColumns[i].name;
        }
        text += '\n';
    }
    for (PlanId id : plan.cameraIds()) {
        const PlanCamera camera = plan.camera(id);
        const ipcInfo &info = camera.info;
        const std::string texts[] = {info.name.toStdString(), info.model.toStdString(), modeName(info.mode)};
        const double numbers[] = {
            double(info.number), camera.position.x(), camera.position.y(),
            mpp > 0 ? plan.metresPoint(camera.position).x() : qQNaN(),
            mpp > 0 ? plan.metresPoint(camera.position).y() : qQNaN(),
            info.horizontalAngle, info.installHeight, info.pitchAngle, info.blindDistance,
            info.coverageDistance, info.fireDistance, info.targetDistance, info.detectionDistance,
            info.recognitionDistance, info.identificationDistance,
        };
        int t = 0;
        int n = 0;
        if (!csv)
            text += '{';
        for (size_t i = 0; i < std::size(kColumns); ++i) {
            if (i)
                text += ',';
            if (!csv) {
                ResultWriter::appendJsonString(text, kColumns[i].name);
                text += ':';
            }
            const bool isText = kColumns[i].text;
            if (isText) {
                const std::string &value = texts[t++];
                if (csv)
                    appendCsvText(text, value);
                else
                    ResultWriter::appendJsonString(text, value);
            } else {
                const double value = numbers[n++];
                if (std::isnan(value))
                    text += csv ? "" : "null";
                else if (i == 0)
                    ResultWriter::appendInteger(text, qint64(value));
                else
                    ResultWriter::appendNumber(text, value);
            }
        }
        text += csv ? "\n" : "}\n";
    }
    if (out->write(text.data(), qint64(text.size())) != qint64(text.size()))
        return BatchCalculator::ExitIoFailure;
    return BatchCalculator::ExitSuccess;
}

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
    return QStringLiteral(
        "\n"
        "camsite-calc plan FILE.camplan [--csv]\n"
        "  Lists every camera of a saved plan, one JSON object per line (or a CSV\n"
        "  table with a heading row): number, name, model; x, y on the plan (scene\n"
        "  units) and x_m, y_m in metres (empty or null while the plan has no\n"
        "  scale); direction_deg (clockwise from +x), install_height_m, pitch_deg;\n"
        "  mode (fire, dri, target); blind_m, coverage_m, fire_m, target_m,\n"
        "  detection_m, recognition_m, identification_m in metres.\n");
}
