// SPDX-License-Identifier: GPL-3.0-or-later
#include "BatchCalculator.h"
#include "CatalogueLister.h"
#include "CoverageExport.h"
#include "FileSizeSignal.h"
#include "PerimeterLister.h"
#include "PlanLister.h"
#include "ResultWriter.h"
#include "ProgramInfo.h"
#include "ThermalCase.h"

#include <QCoreApplication>
#include <QFile>

#include <cstdio>

namespace {

// Text goes out as UTF-8 whatever the locale, so letters outside ASCII in a message or file name
// give the same bytes on every system. The devices passed in are unbuffered, so nothing is left
// waiting when main returns.
void say(QFile &device, const QString &text)
{
    device.write(text.toUtf8());
}

} // namespace

// The first argument picks the job: a lone version flag, "plan", "catalogue", or otherwise a batch
// calculation that reads its cases from standard input. Each branch ends in a return, with a
// status set here for bad arguments or the one the chosen run() hands back.
int main(int argc, char *argv[])
{
    // Past a file size limit the results fail to write and are reported as
    // such, instead of the program being killed.
    FileSizeSignal::ignore();
    QCoreApplication app(argc, argv);

    QFile in;
    QFile out;
    QFile err;
    // Unbuffered: the calculator gathers its output in large blocks itself.
    in.open(fileno(stdin), QIODevice::ReadOnly | QIODevice::Unbuffered);
    out.open(fileno(stdout), QIODevice::WriteOnly | QIODevice::Unbuffered);
    err.open(fileno(stderr), QIODevice::WriteOnly | QIODevice::Unbuffered);

    QStringList arguments = app.arguments();
    // The list starts with the program name, which has to go before the first word is tested
    // below.
    arguments.removeFirst();

    // The size test keeps a version flag mixed with other words out of this branch: "visible
    // --version" goes on to parseArguments.
    if (arguments.size() == 1
        && (arguments.first() == QLatin1String("--version") || arguments.first() == QLatin1String("-v"))) {
        say(out, ProgramInfo::versionText(QStringLiteral("camsite-calc")));
        return BatchCalculator::ExitSuccess;
    }

    // "plan FILE [--csv]": the cameras of a saved plan; with --coverage the
    // coverage of its areas, with --perimeter the protection of its
    // perimeters, with --geojson its geometry.
    if (!arguments.isEmpty() && arguments.first() == QLatin1String("plan")) {
        QString path;
        bool csv = false;
        bool coverage = false;
        bool perimeter = false;
        bool geojson = false;
        for (int i = 1; i < arguments.size(); ++i) {
            const QString &a = arguments.at(i);
            if (a == QLatin1String("--csv")) {
                csv = true;
            } else if (a == QLatin1String("--coverage")) {
                coverage = true;
            } else if (a == QLatin1String("--perimeter")) {
                perimeter = true;
            } else if (a == QLatin1String("--geojson")) {
                geojson = true;
            } else if (a.startsWith(QLatin1Char('-')) || !path.isEmpty()) {
                // Both an unknown option and a second file name end up here: in "plan a.camplan
                // b.camplan" the path is already set when b.camplan comes. A file whose name
                // starts with a dash has to be given as ./-name.
                say(err, QStringLiteral("camsite-calc: unexpected argument %1 for plan\n"
                                        "Try \"camsite-calc --help\".\n")
                             .arg(QString::fromStdString(ResultWriter::quoted(a.toStdString()))));
                return BatchCalculator::ExitBadInput;
            } else {
                path = a;
            }
        }
        // An empty argument leaves the path empty too, so plan "" ends here just like a bare plan.
        if (path.isEmpty()) {
            say(err, QStringLiteral("camsite-calc: plan needs a plan file (.camplan)\n"));
            return BatchCalculator::ExitBadInput;
        }
        // This comes before the table check below, so a command with all three of --geojson,
        // --coverage and --perimeter gets this message. Without --geojson, "--coverage --csv"
        // passes both checks and selects FiguresCsv.
        if (geojson && (coverage || perimeter || csv)) {
            say(err, QStringLiteral("camsite-calc: --geojson goes alone; --coverage, --perimeter and --csv are for "
                                    "tables\n"));
            return BatchCalculator::ExitBadInput;
        }
        if (coverage && perimeter) {
            say(err, QStringLiteral("camsite-calc: --coverage and --perimeter are tables of their own: ask for one\n"));
            return BatchCalculator::ExitBadInput;
        }
        if (geojson)
            return CoverageExport::run(path, CoverageExport::GeoJson, &out, &err);
        if (coverage)
            return CoverageExport::run(path, csv ? CoverageExport::FiguresCsv : CoverageExport::Figures, &out, &err);
        if (perimeter)
            return PerimeterLister::run(path, csv, &out, &err);
        return PlanLister::run(path, csv, &out, &err);
    }

    // "catalogue [--csv]": the thermal models with their ranges.
    if (!arguments.isEmpty() && arguments.first() == QLatin1String("catalogue")) {
        bool csv = false;
        for (int i = 1; i < arguments.size(); ++i) {
            if (arguments.at(i) != QLatin1String("--csv")) {
                say(err, QStringLiteral("camsite-calc: unexpected argument \"%1\" for catalogue\n"
                                        "Try \"camsite-calc --help\".\n").arg(arguments.at(i)));
                return BatchCalculator::ExitBadInput;
            }
            csv = true;
        }
        // A load error does not stop the listing here: the catalogue and the error text both go to
        // the lister, whose status becomes the exit status.
        QString loadError;
        const ThermalCatalogue &catalogue = ThermalCase::catalogue(&loadError);
        return CatalogueLister::run(catalogue, loadError, csv, &out, &err);
    }

    BatchCalculator::Options options;
    QString error;
    if (!BatchCalculator::parseArguments(arguments, &options, &error)) {
        say(err, QStringLiteral("camsite-calc: %1\nTry \"camsite-calc --help\".\n").arg(error));
        return BatchCalculator::ExitBadInput;
    }
    // Help is answered before prepare(), so it needs no language folder beside the program.
    if (options.help) {
        say(out, BatchCalculator::helpText() + PlanLister::helpText() + CoverageExport::helpText()
                     + PerimeterLister::helpText() + CatalogueLister::helpText());
        return BatchCalculator::ExitSuccess;
    }

    BatchCalculator calculator(options);
    // The language folder is looked up next to the executable, not in the current directory, so
    // the program can be started from anywhere. The tests rely on this when they copy the program
    // next to a folder of their own.
    if (!calculator.prepare(QCoreApplication::applicationDirPath() + QStringLiteral("/language"), &error)) {
        say(err, QStringLiteral("camsite-calc: %1\n").arg(error));
        return BatchCalculator::ExitBadInput;
    }
    return calculator.run(&in, &out, &err);
}
