/*
 * Builds theme image paths, reading g_themeName anew on each call.
 */
#include "IiconBase.h"

#include "ThemeName.h"

QString IiconBase::GetIconPath(const QString &name)
{
    return QStringLiteral(":/res/") + g_themeName + QStringLiteral("/png/") + name
        + QStringLiteral(".png");
}
