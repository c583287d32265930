// SPDX-License-Identifier: GPL-3.0-or-later
// Batch calculator, JSON Lines input: every line through the parser, the
// key checks and both calculations.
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
    BatchFuzz::runOnce(BatchCalculator::Visible, false, data, size);
    BatchFuzz::runOnce(BatchCalculator::Thermal, false, data, size);
    return 0;
}
