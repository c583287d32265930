// SPDX-License-Identifier: GPL-3.0-or-later
#include "CatalogueLister.h"

#include "BatchCalculator.h"
#include "ResultWriter.h"
#include "ThermalCatalogue.h"
#include "ThermalModelFile.h"
#include "ThermalRangeCalculator.h"
#include "ipcInfo.h"

#include <QIODevice>

#include <string>
#include <vector>

namespace {

// The ranges listed for each model: a person and a vehicle (D/R/I), a fire
// of 1 m and a person-sized target of 0.5 m x 1.8 m, each the distance at
// which the model's criteria are met.
const char *const RangeColumns[] = {
    "person_detection_m", "person_recognition_m", "person_identification_m",
    "vehicle_detection_m", "vehicle_recognition_m", "vehicle_identification_m",
    "fire_1m_m", "target_0.5x1.8m_m",
};

// Gives the model's distances in the order of RangeColumns: three for a person, three for a
// vehicle, then the fire and the target. The columns are matched by position alone, so the two
// must change together.
std::vector<double> rangesOf(const ThermalModel &model)
{
    ipcInfo c;
    // The model is applied first, so the reference sizes set below hold whatever it writes into
    // the record.
    model.applyTo(c);
    c.firePointWidth = c.firePointHeight = 1.0;
    c.targetWidth = 0.5;
    c.targetHeight = 1.8;
    std::vector<double> ranges;
    // Target 0 fills the person columns and 1 the vehicle columns; the same record is calculated
    // again for each.
    for (int target : {0, 1}) {
        c.detectionTarget = target;
        ThermalRangeCalculator::calculate(c);
        ranges.push_back(c.detectionDistance);
        ranges.push_back(c.recognitionDistance);
        ranges.push_back(c.identificationDistance);
    }
    // Both are read once, from the record as the last pass left it.
    ranges.push_back(c.fireDistance);
    ranges.push_back(c.targetDistance);
    return ranges;
}

} // namespace

// Builds the whole listing in one string and writes it at the end. A load error does not stop it:
// the message goes to err, the entries in the catalogue are still listed, and the error shows in
// the exit code.
int CatalogueLister::run(const ThermalCatalogue &catalogue, const QString &loadError, bool csv,
                         QIODevice *out, QIODevice *err)
{
    if (!loadError.isEmpty()) {
        std::string message = "camsite-calc: the user's models in ";
        ResultWriter::appendQuoted(message, catalogue.userFile().toStdString());
        message += " cannot be read (";
        ResultWriter::appendQuoted(message, loadError.toStdString());
        message += "); only the built-in models are listed\n";
        err->write(message.data(), qint64(message.size()));
    }

    // The fields as the catalogue files name them, then where the model
    // comes from and the ranges.
    std::vector<std::string> names;
    for (const QString &c : ThermalModelFile::columns())
        names.push_back(c.toStdString());
    // The heading becomes name, source, maker, which is the order of the texts below. This relies
    // on the name being the first catalogue column.
    names.insert(names.begin() + 1, "source");
    for (const char *r : RangeColumns)
        names.emplace_back(r);

    std::string text;
    if (csv) {
        // Headings are joined without quoting, so a column name must not contain a comma or a
        // quote.
        for (size_t i = 0; i < names.size(); ++i)
            text += (i ? "," : "") + names[i];
        text += '\n';
    }
    for (const ThermalCatalogue::Entry &e : catalogue.entries()) {
        const ThermalModel &m = e.model;
        const std::vector<std::string> texts = {
            m.name.toStdString(), e.source == ThermalCatalogue::BuiltIn ? "built-in" : "user",
            m.maker.toStdString()};
        // These follow the catalogue columns after maker. Together with the criteria and the
        // ranges there must be exactly one number for every heading beyond the three texts, or the
        // lookup below runs out of step.
        std::vector<double> numbers = {double(m.resolutionWidth), double(m.resolutionHeight),
                                       double(m.pixelSize), m.focalLength, m.horizontalFov,
                                       m.verticalFov, m.minimumFocus};
        for (int i = 0; i < ThermalCriteria::Count; ++i)
            numbers.push_back(m.criteria.value(i));
        for (double r : rangesOf(m))
            numbers.push_back(r);

        if (!csv)
            text += '{';
        for (size_t i = 0; i < names.size(); ++i) {
            if (i)
                text += ',';
            if (!csv) {
                ResultWriter::appendJsonString(text, names[i]);
                text += ':';
            }
            // The first three headings take their value from texts; the rest are shifted by three,
            // so heading 3 reads numbers[0].
            if (i < texts.size()) {
                if (csv)
                    ResultWriter::appendCsvText(text, texts[i]);
                else
                    ResultWriter::appendJsonString(text, texts[i]);
            } else {
                const double v = numbers[i - texts.size()];
                // Headings 3 to 5, the two resolutions and the pixel size, are whole numbers and
                // are written without a fraction.
                if (i < texts.size() + 3)
                    ResultWriter::appendInteger(text, qint64(v));
                else
                    ResultWriter::appendNumber(text, v);
            }
        }
        // Every model ends its own line, which keeps the JSON form readable one object at a time.
        text += csv ? "\n" : "}\n";
    }
    // Catches a failed write, which returns -1, as well as a short one. It is tested before the
    // load error, so an output failure decides the exit code when both happen.
    if (out->write(text.data(), qint64(text.size())) != qint64(text.size()))
        return BatchCalculator::ExitIoFailure;
    return loadError.isEmpty() ? BatchCalculator::ExitSuccess : BatchCalculator::ExitBadInput;
}

// The columns are spelled out by hand here, so a change to RangeColumns or to the reference sizes
// in rangesOf has to be repeated in this text.
QString CatalogueLister::helpText()
{
    return QStringLiteral(
        "\n"
        "camsite-calc catalogue [--csv]\n"
        "  Lists every thermal model, the built-in ones and the user's own (kept in\n"
        "  thermal-models.json in the program's data folder), one JSON object per\n"
        "  line (or a CSV table with a heading row): name, source (built-in, user),\n"
        "  maker, resolution_width, resolution_height, pixel_size (um),\n"
        "  focal_length (mm), horizontal_fov, vertical_fov (degrees), min_focus (m),\n"
        "  the nine pixel criteria (person_/vehicle_ detection, recognition,\n"
        "  identification; fire_pixels; target_width_pixels, target_height_pixels),\n"
        "  then the ranges they give in metres: person_ and vehicle_ detection_m,\n"
        "  recognition_m, identification_m; fire_1m_m (a fire of 1 m);\n"
        "  target_0.5x1.8m_m (a target 0.5 m wide, 1.8 m high). The same columns\n"
        "  (less source and the ranges) import into the planner's catalogue.\n"
        "  Exit status 2 when the user's file cannot be read (the built-in models\n"
        "  are listed all the same).\n");
}
