// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef PLANICON_H
#define PLANICON_H

#include "PlanId.h"

#include <QPointF>
#include <QString>

// A person, car or camera-marker icon on the plan.
struct PlanIcon
{
    enum Kind { Person = 1, Car = 2, CameraMarker = 3 };

    int kind = Person;
    QPointF position;    // scene units, the icon's centre
    QString text;        // a camera marker's name
    // The model's name for it; 0 for an icon not on a plan yet.
    PlanId id = NoPlanId;
};

#endif // PLANICON_H
