// SPDX-License-Identifier: GPL-3.0-or-later
// Batch calculator, CSV input: header, quoting across lines, the limits of
// quoted fields and long lines, and both calculations.
#include "BatchFuzz.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    static QCoreApplication app(*argc, *argv);
    qInstallMessageHandler(BatchFuzz::silent);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    BatchFuzz::runOnce(BatchCalculator::Visible, true, data, size);
    BatchFuzz::runOnce(BatchCalculator::Thermal, true, data, size);
    return 0;
}
