#ifndef THERMALCATALOGUE_H
#define THERMALCATALOGUE_H

#include "ipcInfo.h"

#include <QMap>
#include <QString>

// The thermal camera models the planner knows about. Plain data, free of
// widgets, so that every tool that needs a model's optics reads the same
// figures.
class ThermalCatalogue
{
public:
    // Model name -> record, in plain string order of the name. Only the
    // optics are filled in; every other field keeps the record's default
    // (a catalogue entry has no detector pitch: pixelSize is 0).
    static QMap<QString, ipcInfo> models();
};

#endif // THERMALCATALOGUE_H
