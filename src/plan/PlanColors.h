// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef PLANCOLORS_H
#define PLANCOLORS_H

#include <QColor>

// The colours a new camera starts with: the colour strip's last picks, or
// the colours of the camera selected last.
struct PlanColors
{
    QColor target;
    QColor fire;
    QColor detection;
    QColor recognition;
    QColor identification;

    // The colours a plan starts with.
    static PlanColors defaults()
    {
        return PlanColors{QColor(111, 232, 182), QColor(227, 103, 119), QColor(107, 182, 151),
                          QColor(150, 238, 218), QColor(212, 242, 183)};
    }
    bool operator==(const PlanColors &o) const
    {
        return target == o.target && fire == o.fire && detection == o.detection
            && recognition == o.recognition && identification == o.identification;
    }
    bool operator!=(const PlanColors &o) const { return !(*this == o); }
};

#endif // PLANCOLORS_H
