// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef BATCHFUZZ_H
#define BATCHFUZZ_H

// The batch calculator run in memory on one fuzz input, as camsite-calc
// runs it on standard input.
#include "BatchCalculator.h"

#include <QBuffer>
#include <QCoreApplication>

#include <cstddef>
#include <cstdint>

namespace BatchFuzz {

inline void silent(QtMsgType, const QMessageLogContext &, const QString &) {}

// One calculator per kind and format, prepared once: the language file is
// read only at the start, as in the program. run() starts afresh each time.
inline BatchCalculator *prepared(BatchCalculator::Kind kind, bool csv)
{
    static BatchCalculator *calculators[2][2] = {};
    BatchCalculator *&c = calculators[kind == BatchCalculator::Thermal][csv];
    if (!c) {
        BatchCalculator::Options options;
        options.kind = kind;
        options.csv = csv;
        c = new BatchCalculator(options);
        QString error;
        if (!c->prepare(QStringLiteral(CAMSITE_SOURCE_DIR "/language"), &error))
            qFatal("fuzzing needs the language files: %s", qPrintable(error));
    }
    return c;
}

inline int runOnce(BatchCalculator::Kind kind, bool csv, const uint8_t *data, size_t size)
{
    QByteArray input(reinterpret_cast<const char *>(data), int(size));
    QByteArray output;
    QByteArray messages;
    QBuffer in(&input);
    QBuffer out(&output);
    QBuffer err(&messages);
    in.open(QIODevice::ReadOnly);
    out.open(QIODevice::WriteOnly);
    err.open(QIODevice::WriteOnly);
    return prepared(kind, csv)->run(&in, &out, &err);
}

} // namespace BatchFuzz

#endif // BATCHFUZZ_H
