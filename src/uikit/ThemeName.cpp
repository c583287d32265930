/*
 * Defines the theme name from literal data, without a heap allocation.
 */
#include "ThemeName.h"

const QString g_themeName = QStringLiteral("darkgreen");
