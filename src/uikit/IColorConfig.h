// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef ICOLORCONFIG_H
#define ICOLORCONFIG_H

#include "Singleton.h"

#include <QString>
#include <QStringList>

class QColor;

// The fixed palette of the theme. Callers ask for a colour by its index;
// each index is a role of its own, even where two roles share a value, so
// entries are never merged or reordered.
class IColorConfig : public Singleton<IColorConfig>
{
    friend class Singleton<IColorConfig>;

public:
    virtual ~IColorConfig();

    static constexpr int ColorCount = 107;

    // Copy of palette entry index (0..106), "#rrggbb" or "#00000000".
    // An index outside the palette gives an empty string.
    static QString GetColor(int index);

    // "#aarrggbb", lower-case hex, two digits per channel: the form style
    // sheets and QColor's string constructor both accept, alpha included.
    static QString ColorToString(const QColor &color);

private:
    IColorConfig();

    QStringList m_colors;
};

#endif // ICOLORCONFIG_H
