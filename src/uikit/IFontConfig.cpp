// SPDX-License-Identifier: GPL-3.0-or-later
#include "IFontConfig.h"

IFontConfig::IFontConfig()
{
    // Pixel sizes, not points: the kit does its own DPI scaling, so the font
    // must not grow a second time with the screen's logical DPI.
    m_font.setPixelSize(14);
    m_font.setFamily(QStringLiteral("Arial"));
}

IFontConfig::~IFontConfig() = default;

QFont IFontConfig::GetFont()
{
    return Instance().m_font;
}
