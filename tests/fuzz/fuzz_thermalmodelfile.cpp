// SPDX-License-Identifier: GPL-3.0-or-later
// Thermal model files, as imported into the catalogue: any bytes as CSV and
// as JSON, every valid model then written back and read again, which must
// give the same models.
#include "ThermalModelFile.h"

#include <QCoreApplication>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {
// Drops Qt's log output, so that refused inputs do not fill the console.
void silent(QtMsgType, const QMessageLogContext &, const QString &) {}

// Writes the models in both formats, whichever one they came from. An input without a valid model
// makes the trip too, so an empty list must also write to something that reads back clean.
void roundTrip(const ThermalModelFile::Result &read)
{
    for (auto format : {ThermalModelFile::Csv, ThermalModelFile::Json}) {
        const QByteArray written = format == ThermalModelFile::Csv ? ThermalModelFile::toCsv(read.models)
                                                                   : ThermalModelFile::toJson(read.models);
        const ThermalModelFile::Result again = ThermalModelFile::read(written);
        if (!again.clean() || again.models.size() != read.models.size())
            std::abort();
        // Compared by position: a writer or reader that reorders models fails here.
        for (int i = 0; i < read.models.size(); ++i) {
            if (!(again.models.at(i) == read.models.at(i)))
                std::abort();
        }
    }
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    // Static, because the inputs run after this function has returned.
    static QCoreApplication app(*argc, *argv);
    qInstallMessageHandler(silent);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), int(size));
    const QSet<QString> reserved{QStringLiteral("256*192@7mm")};
    const ThermalModelFile::Result csv = ThermalModelFile::readCsv(bytes, reserved);
    const ThermalModelFile::Result json = ThermalModelFile::readJson(bytes, reserved);
    for (const ThermalModelFile::Result *r : {&csv, &json}) {
        // Each model has its line, and a row ends as a model or an error, not both: with 3 rows, 2
        // models and 1 error pass, 2 models and 2 errors abort.
        if (r->models.size() != r->lines.size() || r->models.size() + r->errors.size() > r->rows)
            std::abort();
        for (const ThermalModel &m : r->models) {
            // A null answer from check() means it found no problem.
            if (!m.check().isNull())
                std::abort();
        }
        roundTrip(*r);
    }
    return 0;
}
