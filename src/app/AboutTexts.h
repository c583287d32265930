// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef ABOUTTEXTS_H
#define ABOUTTEXTS_H

// String-table entries of the about window and of what the program says
// about its licence and its manual.
namespace AboutTexts {
constexpr int LicenceNotice = 950; // the program's own licence, under the toolkit notice
} // namespace AboutTexts

#endif // ABOUTTEXTS_H
