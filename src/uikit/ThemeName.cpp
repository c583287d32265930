// SPDX-License-Identifier: GPL-3.0-or-later
#include "ThemeName.h"

const QString g_themeName = QStringLiteral("darkgreen");
