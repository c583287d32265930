// SPDX-License-Identifier: GPL-3.0-or-later
#include "IiconBase.h"

#include "ThemeName.h"

#include <QFile>

// Builds resource paths from the theme's name and an image name, with or without a preference for
// SVG.
QString IiconBase::GetIconPath(const QString &name)
{
    return QStringLiteral(":/res/") + g_themeName + QStringLiteral("/png/") + name
        + QStringLiteral(".png");
}

QString IiconBase::GetVectorIconPath(const QString &name)
{
    const QString svg = QStringLiteral(":/res/") + g_themeName + QStringLiteral("/png/") + name
        + QStringLiteral(".svg");
    // Only the SVG is looked up; the PNG path is returned unchecked.
    return QFile::exists(svg) ? svg : GetIconPath(name);
}
