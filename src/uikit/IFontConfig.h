// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef IFONTCONFIG_H
#define IFONTCONFIG_H

#include "Singleton.h"

#include <QFont>

// The base font every styled control starts from. Controls scale a copy of
// it; the stored font never changes.
class IFontConfig : public Singleton<IFontConfig>
{
    friend class Singleton<IFontConfig>;

public:
    virtual ~IFontConfig();

    // Copy of the base font: Arial, 14 pixels, point size left unset.
    static QFont GetFont();

private:
    IFontConfig();

    QFont m_font;
};

#endif // IFONTCONFIG_H
