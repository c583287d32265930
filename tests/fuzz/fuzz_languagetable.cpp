// SPDX-License-Identifier: GPL-3.0-or-later
// Language file loader: any bytes as a language file, then every entry read.
#include "LanguageTable.h"

#include <QCoreApplication>

#include <cstddef>
#include <cstdint>

namespace {
void silent(QtMsgType, const QMessageLogContext &, const QString &) {}
}

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    static QCoreApplication app(*argc, *argv);
    qInstallMessageHandler(silent);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // Inputs follow one another in one process, so an earlier input's table is dropped first.
    LanguageTable::release();
    LanguageTable::loadData(QByteArray(reinterpret_cast<const char *>(data), int(size)));
    qsizetype total = 0;
    // The upper bound is inclusive: with a count of 0 the loop still asks for -1 and 0.
    for (int n = -1; n <= LanguageTable::count(); ++n)
        total += LanguageTable::text(n).size();
    LanguageTable::release();
    // Sizes are not negative, so this returns 0.
    return total < 0;
}
