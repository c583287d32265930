// SPDX-License-Identifier: GPL-3.0-or-later
// Time to write the reports of a large job: the thermal PDF of 300 cameras
// (at most 3 s) and the visible-light workbook with a 300-camera second
// sheet (at most 0.5 s). With a folder as argument the files are kept
// there for a look; a language code after it (RUS, CHS) writes them in
// that language.
#include "LanguageTable.h"
#include "PdfReport.h"
#include "XlsxReport.h"

#include "../tests/common/ReportSamples.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QString language = argc > 2 ? QString::fromLatin1(argv[2]) : QStringLiteral("ENU");
    LanguageTable::load(QStringLiteral(CAMSITE_SOURCE_DIR "/language/%1.xml").arg(language));
    QTemporaryDir temporary;
    const QString dir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : temporary.path();
    QDir().mkpath(dir);

    const ThermalReportData thermal = ReportSamples::thermal(300, QSize(3000, 2000));
    VisibleReportData visible = ReportSamples::visible(3);
    visible.thermal = thermal;
    visible.thermal.plan = QPixmap();

    int failures = 0;
    auto measure = [&](const char *name, double limitMs, auto write) {
        double best = 1e18;
        for (int run = 0; run < 3; ++run) {
            QElapsedTimer t;
            t.start();
            if (!write()) {
                std::printf("%s: export failed\n", name);
                ++failures;
                return;
            }
            best = std::min(best, double(t.nsecsElapsed()) / 1e6);
        }
        std::printf("%-34s best of 3: %8.1f ms (limit %.0f ms)%s\n", name, best, limitMs,
                    best > limitMs ? "  OVER" : "");
        if (best > limitMs)
            ++failures;
    };
    measure("thermal PDF, 300 cameras", 3000,
            [&] { return PdfReport::exportThermalPdf(thermal, dir + QStringLiteral("/thermal300.pdf")); });
    measure("workbook, 300 thermal cameras", 500,
            [&] { return XlsxReport::exportXlsx(visible, dir + QStringLiteral("/visible300.xlsx")); });
    for (int type = 1; type <= 3; ++type) {
        const QString path = dir + QStringLiteral("/visible%1.pdf").arg(type);
        if (!PdfReport::exportVisiblePdf(ReportSamples::visible(type), path))
            ++failures;
    }
    PdfReport::exportThermalPdf(ReportSamples::thermal(4, QSize(1200, 800)), dir + QStringLiteral("/thermal4.pdf"));
    return failures == 0 ? 0 : 1;
}
