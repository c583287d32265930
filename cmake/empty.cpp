// SPDX-License-Identifier: GPL-3.0-or-later
// Keeps every subsystem library non-empty while its folder is being filled.
