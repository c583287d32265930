// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef FILESIZESIGNAL_H
#define FILESIZESIGNAL_H

// A file size limit (ulimit -f) ends a process that writes past it with
// SIGXFSZ, leaving a half-written temporary file and, in the planner, an
// unsaved plan lost. Once the signal is ignored the write fails with EFBIG
// instead, and every writer already reports a failed write and cleans up.
namespace FileSizeSignal {
// Call once at start-up, before any file is written.
void ignore();
}

#endif // FILESIZESIGNAL_H
