// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef VISIBILITYLEVEL_H
#define VISIBILITYLEVEL_H

// The levels a thermal camera reaches a target at. Fire, detection,
// recognition, identification and the sized target each have their own far
// distance and target height; detection, recognition and identification of
// one camera are nested (whatever is identified is also recognised and
// detected).
enum class VisibilityLevel {
    Fire = 0,
    Detection = 1,
    Recognition = 2,
    Identification = 3,
    SizedTarget = 4,
};

constexpr int VisibilityLevelCount = 5;

inline int levelIndex(VisibilityLevel level)
{
    return static_cast<int>(level);
}

inline VisibilityLevel levelAt(int index)
{
    return static_cast<VisibilityLevel>(index);
}

#endif // VISIBILITYLEVEL_H
