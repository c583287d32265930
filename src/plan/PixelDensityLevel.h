// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef PIXELDENSITYLEVEL_H
#define PIXELDENSITYLEVEL_H

#include <QMetaType>
#include <QString>
#include <QVector>

// One level of ground pixel density a visible-light camera is judged by:
// at least this many pixels across each metre of the scene. The levels of
// the standard table carry their place in it, so their names follow the
// language in use; a level of the user's own carries the name it was given.
struct PixelDensityLevel
{
    enum Standard {
        Custom = 0,
        Monitor = 1,
        Detect = 2,
        Observe = 3,
        Recognise = 4,
        Identify = 5,
        Inspect = 6,
    };

    Standard standard = Custom;
    QString name;               // Custom levels only
    double pixelsPerMetre = 0;  // px/m

    bool operator==(const PixelDensityLevel &o) const
    {
        return standard == o.standard && name == o.name && pixelsPerMetre == o.pixelsPerMetre;
    }
    bool operator!=(const PixelDensityLevel &o) const { return !(*this == o); }
};

Q_DECLARE_METATYPE(PixelDensityLevel)

#endif // PIXELDENSITYLEVEL_H
