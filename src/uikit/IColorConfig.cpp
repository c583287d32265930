// SPDX-License-Identifier: GPL-3.0-or-later
#include "IColorConfig.h"

#include <QColor>

// Fills the palette once, as a list of colour strings whose position is the index callers use.
// GetColor reads that list through the shared instance, while ColorToString uses no stored state
// and only formats a QColor. An entry inserted or removed in the middle would shift the index of
// all that follow.
IColorConfig::IColorConfig()
{
    // Four entries keep their upper-case digits (26, 27, 99, 100); consumers
    // accept either case, and the values are kept as the theme defines them.
    m_colors.reserve(ColorCount);
    // Each block of ten is two lines of five, so index 23 is the fourth entry under 20-29,
    // "#40c4ff".
    m_colors
        // 0-9
        << "#000000" << "#f5f7f8" << "#b3b3b3" << "#666666" << "#f5f7f8"
        << "#f6f7f8" << "#a0a0a0" << "#336ed3" << "#0f4cb2" << "#d4d7d7"
        // 10-19
        << "#000000" << "#a0a0a0" << "#00000000" << "#00000000" << "#00000000"
        << "#000000" << "#01b9d1" << "#ffffff" << "#f1f1f1" << "#dfdfdf"
        // 20-29
        << "#dfdfdf" << "#000000" << "#abb2bd" << "#40c4ff" << "#40c4ff"
        << "#000000" << "#7E8690" << "#50B6FF" << "#f2f3f4" << "#8bbbdc"
        // 30-39
        << "#000000" << "#00000000" << "#00000000" << "#00000000" << "#ff5500"
        << "#000000" << "#ff0000" << "#ffffff" << "#ffffff" << "#817889"
        // 40-49
        << "#accbdb" << "#3b92c9" << "#878787" << "#817889" << "#000000"
        << "#ffffff" << "#2458af" << "#50b7fa" << "#06446a" << "#f5f7f8"
        // 50-59
        << "#00bbd8" << "#ffffff" << "#0f4cb2" << "#d5e6ef" << "#50b7fa"
        << "#fff212" << "#2458af" << "#ffffff" << "#f5f7f8" << "#e7eff4"
        // 60-69
        << "#98b7c4" << "#ffffff" << "#97b7c4" << "#c1c1c1" << "#f5f7f8"
        << "#000000" << "#e3e4e6" << "#00000000" << "#b2b7c2" << "#7d8a93"
        // 70-79
        << "#000000" << "#10aa10" << "#008000" << "#ff7800" << "#00b4ff"
        << "#000000" << "#999999" << "#336ed3" << "#b7d4e6" << "#3361d3"
        // 80-89
        << "#22449d" << "#b8b8b8" << "#888888" << "#ffffff" << "#f5f7f8"
        << "#9eb2c0" << "#f5f7f8" << "#9eb2c0" << "#a9a9a9" << "#d5e6ef"
        // 90-99
        << "#f5f7f8" << "#000000" << "#01b9d1" << "#000000" << "#00000000"
        << "#3278a5" << "#ffffff" << "#000000" << "#dcdcdc" << "#387EE3"
        // 100-106
        << "#3890E3" << "#f5f7f8" << "#0f4cb2" << "#e43333" << "#0f4cb2"
        << "#e43333" << "#ffffff";
    // Catches a miscounted list, but only in builds where Qt's asserts are on.
    Q_ASSERT(m_colors.size() == ColorCount);
}

IColorConfig::~IColorConfig() = default;

QString IColorConfig::GetColor(int index)
{
    // value() checks the range, so -1 or 107 is harmless here where operator[] would not be.
    return Instance().m_colors.value(index);
}

// Alpha comes first: an opaque QColor(130, 135, 144) gives "#ff828790".
QString IColorConfig::ColorToString(const QColor &color)
{
    // Fills short numbers, so a channel of 5 becomes "05"; the default fill is a space, which
    // would break the colour string.
    const QChar zero(QLatin1Char('0'));
    return QStringLiteral("#%1%2%3%4")
        .arg(color.alpha(), 2, 16, zero)
        .arg(color.red(), 2, 16, zero)
        .arg(color.green(), 2, 16, zero)
        .arg(color.blue(), 2, 16, zero);
}
