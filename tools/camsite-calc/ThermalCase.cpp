// SPDX-License-Identifier: GPL-3.0-or-later
#include "ThermalCase.h"

#include "ResultWriter.h"

#include "ThermalCatalogue.h"

#include "ThermalRangeCalculator.h"

namespace {

// Takes one thermal case field by field, computes its ranges and holds them as output values. The
// calls go in the order reset, set for each field, evaluate, then results. set converts straight
// into m_info and marks the field in m_given; evaluate uses those marks to let given fields win
// over the catalogue model, whatever order the fields came in. Each enumerator is at once a row of
// inputTable, the index passed to set and a bit number in m_given, so enum and table must keep the
// same order. The catalogue is loaded once and shared by all cases.
enum Input {
    ResolutionWidth, ResolutionHeight, PixelSize, FocalLength, HorizontalFov, VerticalFov,
    PitchAngle, HorizontalAngle, InstallHeight, ShowDetection, ShowRecognition,
    ShowIdentification, Number, Mode, DetectionTarget, FirePointWidth, FirePointHeight,
    TargetWidth, TargetHeight, Model, InputCount
};

const std::vector<FieldInfo> &inputTable()
{
    // Built on the first call and kept until exit, so callers may hold the reference.
    static const std::vector<FieldInfo> table = {
        { "resolutionWidth", FieldInfo::Integer, "px", "sensor columns" },
        { "resolutionHeight", FieldInfo::Integer, "px", "sensor rows" },
        { "pixelSize", FieldInfo::Integer, "um", "detector pixel pitch; set by the model unless given, 0 gives no ranges" },
        { "focalLength", FieldInfo::Real, "mm", "lens focal length" },
        { "horizontalFov", FieldInfo::Real, "degrees", "full horizontal field of view" },
        { "verticalFov", FieldInfo::Real, "degrees", "full vertical field of view" },
        { "pitchAngle", FieldInfo::Real, "degrees", "downward tilt of the optical axis below the horizontal" },
        { "horizontalAngle", FieldInfo::Real, "degrees", "rotation of the camera on the plan (not used by the ranges)" },
        { "installHeight", FieldInfo::Real, "m", "mounting height above the ground" },
        { "showDetection", FieldInfo::Boolean, "", "draw the detection ring (default true; not used by the ranges)" },
        { "showRecognition", FieldInfo::Boolean, "", "draw the recognition ring (default true; not used by the ranges)" },
        { "showIdentification", FieldInfo::Boolean, "", "draw the identification ring (default true; not used by the ranges)" },
        { "number", FieldInfo::Integer, "", "running number of the camera (not used by the ranges)" },
        { "mode", FieldInfo::Integer, "", "0 fire point, 1 detection/recognition/identification, 2 sized target" },
        { "detectionTarget", FieldInfo::Integer, "", "mode 1 standard target: 0 person, other vehicle" },
        { "firePointWidth", FieldInfo::Real, "m", "fire point size (mode 0)" },
        { "firePointHeight", FieldInfo::Real, "m", "fire point size (mode 0)" },
        { "targetWidth", FieldInfo::Real, "m", "target size (modes 1 and 2)" },
        { "targetHeight", FieldInfo::Real, "m", "target size (modes 1 and 2)" },
        { "model", FieldInfo::Text, "",
          "catalogue model by name, built-in (such as \"256*192@7mm\" or \"640*512-12um@19mm\") or "
          "the user's own (\"camsite-calc catalogue\" lists them): sets the resolution, pixel "
          "size, focal length and both fields of view unless those keys are given too, and the "
          "model's pixel criteria; without a model the criteria of 3.2 and 7 mm lenses are the "
          "first catalogue's, those of other lenses the Johnson criteria" },
    };
    return table;
}

const std::vector<FieldInfo> &outputTable()
{
    // The row order is also the order of the values array in evaluate; a column added or moved
    // here must be added or moved there, and m_results sized to match.
    static const std::vector<FieldInfo> table = {
        { "blindDistance", FieldInfo::Real, "m", "camera foot to the near edge of the view" },
        { "coverageDistance", FieldInfo::Real, "m", "to the far edge of the drawn coverage" },
        { "fireDistance", FieldInfo::Real, "m", "farthest distance at which the fire point is detected" },
        { "targetDistance", FieldInfo::Real, "m", "farthest distance at which the sized target is detected" },
        { "detectionDistance", FieldInfo::Real, "m", "detection range of the standard target" },
        { "recognitionDistance", FieldInfo::Real, "m", "recognition range of the standard target" },
        { "identificationDistance", FieldInfo::Real, "m", "identification range of the standard target" },
        { "pixelsPerMetre", FieldInfo::Real, "px/m", "horizontal pixels per metre of ground width at coverageDistance" },
    };
    return table;
}

} // namespace

ThermalCase::ThermalCase()
{
    // A new input needs an enumerator, a table row at the same position, a case in set and a new
    // number here.
    static_assert(InputCount == 20, "input table and enum disagree");
    // Bit 31 is the highest that an unsigned of 32 bits can hold, and a wider shift would be
    // undefined.
    static_assert(InputCount <= 32, "m_given holds one bit per input");
}

const ThermalCatalogue &ThermalCase::catalogue(QString *loadError)
{
    // The same models the window's picker offers.
    static QString error;
    // The initialiser runs on the first call only and fills error on the way. error is static and
    // declared first, so it exists by then and the lambda needs no capture.
    static const ThermalCatalogue models = [] {
        ThermalCatalogue c;
        c.load(&error);
        return c;
    }();
    // Copied on each call, so a caller that comes after the load still learns of its problem.
    if (loadError)
        *loadError = error;
    // The static lifetime matters because m_model keeps what find returned from set until the next
    // reset.
    return models;
}

const std::vector<FieldInfo> &ThermalCase::inputs() const
{
    return inputTable();
}

const std::vector<FieldInfo> &ThermalCase::outputs() const
{
    return outputTable();
}

void ThermalCase::reset()
{
    // m_info holds inputs and computed ranges alike, so a fresh one drops both. m_results keeps
    // the old row until evaluate overwrites all eight values.
    m_info = ipcInfo();
    m_given = 0;
    m_model = nullptr;
}

bool ThermalCase::set(int input, const InputValue &value, std::string *problem)
{
    // Leaves before the bit is set: an absent field keeps its default and can still be filled by
    // the model.
    if (value.kind == InputValue::Absent)
        return true;
    // HorizontalFov is 4, so it sets bit value 16. The shift runs ahead of the switch, so the
    // index must already be a valid one here; the default branch comes too late to refuse it. The
    // bit is set even when the conversion below then fails.
    m_given |= 1u << unsigned(input);
    ipcInfo &c = m_info;
    switch (input) {
    case ResolutionWidth: return toInteger(value, &c.resolutionWidth, problem);
    case ResolutionHeight: return toInteger(value, &c.resolutionHeight, problem);
    case PixelSize: return toInteger(value, &c.pixelSize, problem);
    case FocalLength: return toReal(value, &c.focalLength, problem);
    case HorizontalFov: return toReal(value, &c.horizontalFov, problem);
    case VerticalFov: return toReal(value, &c.verticalFov, problem);
    case PitchAngle: return toReal(value, &c.pitchAngle, problem);
    case HorizontalAngle: return toReal(value, &c.horizontalAngle, problem);
    case InstallHeight: return toReal(value, &c.installHeight, problem);
    case ShowDetection: return toBoolean(value, &c.showDetection, problem);
    case ShowRecognition: return toBoolean(value, &c.showRecognition, problem);
    case ShowIdentification: return toBoolean(value, &c.showIdentification, problem);
    case Number: return toInteger(value, &c.number, problem);
    case Mode:
        // The conversion writes c.mode before the range is checked, so after a refusal the refused
        // number stays there until reset.
        if (!toInteger(value, &c.mode, problem))
            return false;
        // Any other mode draws and computes nothing.
        if (c.mode < 0 || c.mode > 2) {
            *problem = "expected 0 (fire point), 1 (detection/recognition/identification) or "
                       "2 (sized target), got " + std::to_string(c.mode);
            return false;
        }
        return true;
    case DetectionTarget: return toInteger(value, &c.detectionTarget, problem);
    case FirePointWidth: return toReal(value, &c.firePointWidth, problem);
    case FirePointHeight: return toReal(value, &c.firePointHeight, problem);
    case TargetWidth: return toReal(value, &c.targetWidth, problem);
    case TargetHeight: return toReal(value, &c.targetHeight, problem);
    case Model: {
        std::string_view name;
        if (!toText(value, &name, problem))
            return false;
        // The name is a view without a guaranteed terminator, so its length is passed along. Only
        // the pointer is stored here; the model's values are applied in evaluate, once all given
        // fields are known.
        m_model = catalogue().find(QString::fromUtf8(name.data(), int(name.size())));
        if (m_model)
            return true;
        *problem = "unknown model " + ResultWriter::quoted(name)
            + " (\"camsite-calc catalogue\" lists the models)";
        return false;
    }
    // An index that has no case is refused without a text in *problem.
    default:
        return false;
    }
}

void ThermalCase::evaluate()
{
    if (m_model) {
        // Asks whether the field was given, not whether it is non-zero, so an explicit pixelSize
        // of 0 also wins over the model.
        auto keep = [this](int input) { return (m_given & (1u << unsigned(input))) != 0; };
        ipcInfo &c = m_info;
        // applyTo writes into c itself, so the case's own values have to be saved first. With a
        // model and focalLength 25, set stored 25, applyTo replaces it with the model's lens, and
        // the check for FocalLength puts 25 back.
        const ipcInfo given = c;
        m_model->applyTo(c);
        if (keep(ResolutionWidth))
            c.resolutionWidth = given.resolutionWidth;
        if (keep(ResolutionHeight))
            c.resolutionHeight = given.resolutionHeight;
        // Only the six fields tested here are restored; anything else that applyTo changes stays
        // as the model set it.
        if (keep(PixelSize))
            c.pixelSize = given.pixelSize;
        if (keep(FocalLength))
            c.focalLength = given.focalLength;
        if (keep(HorizontalFov))
            c.horizontalFov = given.horizontalFov;
        if (keep(VerticalFov))
            c.verticalFov = given.verticalFov;
    }

    // Works in place on m_info, so it has to follow the merge above and come before the results
    // are read from the same object.
    ThermalRangeCalculator::calculate(m_info);

    const ipcInfo &c = m_info;
    // Same order as the rows of outputTable, since results are matched to names by position alone.
    const double values[8] = { c.blindDistance, c.coverageDistance, c.fireDistance,
                               c.targetDistance, c.detectionDistance, c.recognitionDistance,
                               c.identificationDistance, c.pixelsPerMetre };
    for (size_t i = 0; i < 8; ++i)
        m_results[i] = OutputValue::number(values[i]);
}
