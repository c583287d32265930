// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef PLANID_H
#define PLANID_H

#include <QtGlobal>

// The name of one camera, line, polygon or icon of a plan. Handed out by
// the plan's model when the thing is added, never reused within a session,
// and kept by undo and redo (a deleted camera comes back under its own id).
// 0 names nothing.
using PlanId = quint32;
constexpr PlanId NoPlanId = 0;

#endif // PLANID_H
