// SPDX-License-Identifier: GPL-3.0-or-later
#include "ipcInfo.h"

// Builds a camera's label from its number and name, and registers the camera types with Qt by
// name.
QString ipcInfo::labelText(const QString &languageFormat) const
{
    QString format = languageFormat;
    if (!format.contains(QLatin1String("%1")))
        format = QStringLiteral("No.%1:%2"); // no language loaded
    // Both values go in with one call, so a "%1" inside a camera's name stays as typed.
    return format.arg(QString::number(number), name);
}

void ipcInfo::registerMetaTypes()
{
    qRegisterMetaType<ipcInfo>("ipcInfo");
    qRegisterMetaType<QSharedPointer<ipcInfo>>("QSharedPointer<ipcInfo>");
}
