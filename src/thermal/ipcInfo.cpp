/*
 * Registers the record type and its shared pointer with Qt's meta-type system, under their own
 * names.
 */
#include "ipcInfo.h"

void ipcInfo::registerMetaTypes()
{
    qRegisterMetaType<ipcInfo>("ipcInfo");
    qRegisterMetaType<QSharedPointer<ipcInfo>>("QSharedPointer<ipcInfo>");
}
