// SPDX-License-Identifier: GPL-3.0-or-later
#include "VisibleCase.h"

#include "ResultWriter.h"

#include <QString>

namespace {

// Takes one visible-light case field by field, runs it through CoverageEngine and lays the result
// out as a row of output values. The calls go in the order reset, set for each field, evaluate,
// then results. Enumerators are row numbers of inputTable and the index passed to set, so both
// must keep the same order. The size that belongs to a sensor format is held apart from m_param
// and merged in evaluate, so it makes no difference whether sensorFormat comes before or after
// sensorWidth and sensorHeight.
enum Input {
    SideMount, ModelType, PlateType, MinPixels, MaxPixels, ResolutionWidth, ResolutionHeight,
    LaneCount, PitchAngle, HorizontalAngle, LaneWidth, FocalLength, TargetHeight, SensorHeight,
    SensorWidth, PoleHeight, CaptureDistance, SensorFormat, InputCount
};

const std::vector<FieldInfo> &inputTable()
{
    // Built on the first call and kept until exit, so callers may hold the reference.
    static const std::vector<FieldInfo> table = {
        { "sideMount", FieldInfo::Boolean, "", "plate capture only: camera beside the lanes, panned by horizontalAngle" },
        { "modelType", FieldInfo::Integer, "", "1 face capture, 2 licence-plate capture, 3 general camera; without it nothing is computed" },
        { "plateType", FieldInfo::Integer, "", "plate width: 1 = 0.52 m, 2 = 0.305 m, 0 = 0.44 m, other = 0.38 m" },
        { "minPixels", FieldInfo::Integer, "px", "wanted minimum pixels across the target" },
        { "maxPixels", FieldInfo::Integer, "px", "wanted maximum pixels across the target" },
        { "resolutionWidth", FieldInfo::Integer, "px", "horizontal image resolution" },
        { "resolutionHeight", FieldInfo::Integer, "px", "vertical image resolution (carried, not used)" },
        { "laneCount", FieldInfo::Integer, "", "number of lanes (diagram only; default 1)" },
        { "pitchAngle", FieldInfo::Real, "degrees", "downward tilt of the optical axis below the horizontal" },
        { "horizontalAngle", FieldInfo::Real, "degrees", "pan of the optical axis away from the road direction" },
        { "laneWidth", FieldInfo::Real, "m", "width of one lane (diagram only)" },
        { "focalLength", FieldInfo::Real, "mm", "lens focal length" },
        { "targetHeight", FieldInfo::Real, "m", "height of the target above the ground" },
        { "sensorHeight", FieldInfo::Real, "mm", "height of the sensor's active area" },
        { "sensorWidth", FieldInfo::Real, "mm", "width of the sensor's active area" },
        { "poleHeight", FieldInfo::Real, "m", "mounting height of the camera" },
        { "captureDistance", FieldInfo::Real, "m", "general camera: ground distance at which the target is assessed" },
        { "sensorFormat", FieldInfo::Text, "",
          "sensor format text, one of 1/3'' 1/2.8'' 1/2.7'' 1/1.8''; sets sensorWidth and "
          "sensorHeight unless those keys are given too" },
    };
    return table;
}

const std::vector<FieldInfo> &outputTable()
{
    // evaluate fills its row by position in this order: eight distances and widths, two pixel
    // counts, two extents, four pixel texts, then the error entry and its text. A change here
    // needs the same change there and in the size of m_results.
    static const std::vector<FieldInfo> table = {
        { "L1", FieldInfo::Real, "m", "near edge of the view (end of the blind zone)" },
        { "W1", FieldInfo::Real, "m", "view width at L1" },
        { "L2", FieldInfo::Real, "m", "near end of the recommended range (target spans maxPixels)" },
        { "W2", FieldInfo::Real, "m", "view width at L2" },
        { "L3", FieldInfo::Real, "m", "far end of the recommended range (target spans minPixels)" },
        { "W3", FieldInfo::Real, "m", "view width at L3" },
        { "L4", FieldInfo::Real, "m", "far edge of the view; -1 when the view has no far edge" },
        { "W4", FieldInfo::Real, "m", "view width at L4; -1 when the view has no far edge" },
        { "maxPixelsActual", FieldInfo::Integer, "px", "pixels across the target at L2 after fitting the range into the view" },
        { "minPixelsActual", FieldInfo::Integer, "px", "pixels across the target at L3 after fitting the range into the view" },
        { "depthExtent", FieldInfo::Real, "m", "ground depth shown by the diagram" },
        { "widthExtent", FieldInfo::Real, "m", "ground width shown by the diagram" },
        { "plate", FieldInfo::Text, "", "general camera: plate pixels \"far - nearpx\" at L4 and L1" },
        { "vehicle", FieldInfo::Text, "", "general camera: vehicle pixels at L4 and L1" },
        { "face", FieldInfo::Text, "", "general camera: face pixels at L4 and L1" },
        { "human", FieldInfo::Text, "", "general camera: person pixels at L4 and L1" },
        { "errorEntry", FieldInfo::Integer, "", "string-table entry of the problem (51 to 54), null when none" },
        { "error", FieldInfo::Text, "", "text of errorEntry in the chosen language, null when none" },
    };
    return table;
}

} // namespace

VisibleCase::VisibleCase(const std::array<std::string, 4> &errorTexts)
    : m_errorTexts(errorTexts)
{
    // A new input needs an enumerator, a table row at the same position, a case in set and a new
    // number here.
    static_assert(InputCount == 18, "input table and enum disagree");
    // Room set aside once, so that refilling the texts for case after case normally needs no new
    // memory.
    for (std::string &s : m_pixelTexts)
        s.reserve(32);
}

const std::vector<FieldInfo> &VisibleCase::inputs() const
{
    return inputTable();
}

const std::vector<FieldInfo> &VisibleCase::outputs() const
{
    return outputTable();
}

void VisibleCase::reset()
{
    // The m_lastFormat group is left alone on purpose: it depends only on the format text, not on
    // the case. The old m_formatWidth and m_formatHeight may stay too, as they are read only when
    // m_formatGiven is true.
    m_param = sceneParam();
    m_formatGiven = m_widthGiven = m_heightGiven = false;
}

namespace {

// Has to agree with the range check in set, whose message it completes.
const char kModelTypes[] = "1 (face capture), 2 (licence-plate capture) or 3 (general camera)";

} // namespace

bool VisibleCase::set(int input, const InputValue &value, std::string *problem)
{
    // Leaves before any flag is raised, so an absent sensorWidth does not stop the format from
    // supplying the width.
    if (value.kind == InputValue::Absent)
        return true;
    sceneParam &p = m_param;
    switch (input) {
    case SideMount: return toBoolean(value, &p.sideMount, problem);
    case ModelType:
        // Any other type computes nothing: refuse it rather than print zeros.
        if (!toInteger(value, &p.modelType, problem))
            return false;
        // The number is already in p.modelType at this point and stays there after a refusal,
        // until reset.
        if (p.modelType < 1 || p.modelType > 3) {
            *problem = std::string("expected ") + kModelTypes + ", got " + std::to_string(p.modelType);
            return false;
        }
        return true;
    case PlateType: return toInteger(value, &p.plateType, problem);
    case MinPixels: return toInteger(value, &p.minPixels, problem);
    case MaxPixels: return toInteger(value, &p.maxPixels, problem);
    case ResolutionWidth: return toInteger(value, &p.resolutionWidth, problem);
    case ResolutionHeight: return toInteger(value, &p.resolutionHeight, problem);
    case LaneCount: return toInteger(value, &p.laneCount, problem);
    case PitchAngle: return toReal(value, &p.pitchAngle, problem);
    case HorizontalAngle: return toReal(value, &p.horizontalAngle, problem);
    case LaneWidth: return toReal(value, &p.laneWidth, problem);
    case FocalLength: return toReal(value, &p.focalLength, problem);
    case TargetHeight: return toReal(value, &p.targetHeight, problem);
    // The flag tells evaluate to keep this value over the format's, even when the value given is
    // 0.
    case SensorHeight: m_heightGiven = true; return toReal(value, &p.sensorHeight, problem);
    case SensorWidth: m_widthGiven = true; return toReal(value, &p.sensorWidth, problem);
    case PoleHeight: return toReal(value, &p.poleHeight, problem);
    case CaptureDistance: return toReal(value, &p.captureDistance, problem);
    case SensorFormat: {
        std::string_view text;
        if (!toText(value, &text, problem))
            return false;
        // A cache of one entry: the engine is asked only when the text differs from the last one.
        // An unknown format is remembered as well, so repeating it is refused without another
        // lookup. Empty text is looked up each time, because an empty m_lastFormat also stands for
        // no lookup yet.
        if (text != m_lastFormat || m_lastFormat.empty()) {
            // Copied, since text is only a view of the caller's value while the cache has to
            // outlast the case.
            m_lastFormat.assign(text);
            m_lastFormatKnown = CoverageEngine::sensorFormat(
                QString::fromUtf8(text.data(), int(text.size())), &m_lastFormatWidth, &m_lastFormatHeight);
        }
        if (!m_lastFormatKnown) {
            *problem = "unknown sensor format " + ResultWriter::quoted(text)
                + " (known: 1/3'' 1/2.8'' 1/2.7'' 1/1.8'')";
            return false;
        }
        // Reached only for a known format, so the flag never comes with sizes from a failed
        // lookup. If the key is set twice, the last known format counts.
        m_formatGiven = true;
        m_formatWidth = m_lastFormatWidth;
        m_formatHeight = m_lastFormatHeight;
        return true;
    }
    // An index that has no case is refused without a text in *problem.
    default:
        return false;
    }
}

void VisibleCase::evaluate()
{
    // With sensorFormat and sensorWidth 5 given, the width stays 5 and only the height comes from
    // the format. Without a format, m_param is used as it was set.
    if (m_formatGiven) {
        if (!m_widthGiven)
            m_param.sensorWidth = m_formatWidth;
        if (!m_heightGiven)
            m_param.sensorHeight = m_formatHeight;
    }

    // depthExtent and widthExtent carry over between runs of one engine; a
    // case must not inherit them from the line before.
    CoverageEngine engine;
    // engine lives until the end of the function, so a reference into it stays valid while the row
    // is filled.
    const CoverageResult &r = engine.compute(m_param);

    // out walks through m_results, and each if and else pair below must advance it by the same
    // number of places, or the later values would land under the wrong names. The steps are 8, 4,
    // 4 and 2, which makes 18.
    OutputValue *out = m_results.data();
    // When nothing was computed, the distances and widths become null instead of zeros that would
    // read as results. The pixel counts and extents after them are written in either case.
    if (r.computed) {
        for (double v : { r.L1, r.W1, r.L2, r.W2, r.L3, r.W3, r.L4, r.W4 })
            *out++ = OutputValue::number(v);
    } else {
        for (int i = 0; i < 8; ++i)
            *out++ = OutputValue::null();
    }
    *out++ = OutputValue::whole(r.maxPixelsActual);
    *out++ = OutputValue::whole(r.minPixelsActual);
    *out++ = OutputValue::number(r.depthExtent);
    *out++ = OutputValue::number(r.widthExtent);
    // Rows in the order of the output table, each with the far value first, as pixelRangeText is
    // given them.
    if (r.hasPixelRanges) {
        const int ranges[4][2] = { { r.plateFar, r.plateNear }, { r.vehicleFar, r.vehicleNear },
                                   { r.faceFar, r.faceNear }, { r.humanFar, r.humanNear } };
        for (int i = 0; i < 4; ++i) {
            // This byte array ends with each turn of the loop, so its text is copied into a member
            // that lasts until the next evaluate.
            const QByteArray text = CoverageEngine::pixelRangeText(ranges[i][0], ranges[i][1]).toUtf8();
            m_pixelTexts[size_t(i)].assign(text.constData(), size_t(text.size()));
            *out++ = OutputValue::string(m_pixelTexts[size_t(i)]);
        }
    } else {
        for (int i = 0; i < 4; ++i)
            *out++ = OutputValue::null();
    }
    // The bounds keep the index inside the four texts: entry 53 takes m_errorTexts[2]. Any other
    // entry leaves both columns null.
    if (r.errorEntry >= 51 && r.errorEntry <= 54) {
        *out++ = OutputValue::whole(r.errorEntry);
        *out++ = OutputValue::string(m_errorTexts[size_t(r.errorEntry - 51)]);
    } else {
        *out++ = OutputValue::null();
        *out++ = OutputValue::null();
    }
}
