// SPDX-License-Identifier: GPL-3.0-or-later
#include "ProgramIdentity.h"

#include <QStandardPaths>

const char *ProgramIdentity::organisation()
{
    return "NORVALE";
}

const char *ProgramIdentity::application()
{
    return "camSitePlanner";
}

QString ProgramIdentity::dataFolder()
{
    // The generic location with names of our own: QCoreApplication's names
    // differ between the program, camsite-calc and the tests.
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QLatin1Char('/')
        + QLatin1String(organisation()) + QLatin1Char('/') + QLatin1String(application());
}
