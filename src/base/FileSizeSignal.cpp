// SPDX-License-Identifier: GPL-3.0-or-later
#include "FileSizeSignal.h"

#include <csignal>

// Sets the process-wide disposition of SIGXFSZ, and does nothing where the platform does not
// define it.
void FileSizeSignal::ignore()
{
#ifdef SIGXFSZ
    std::signal(SIGXFSZ, SIG_IGN);
#endif
}
