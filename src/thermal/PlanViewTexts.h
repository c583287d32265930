// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef PLANVIEWTEXTS_H
#define PLANVIEWTEXTS_H

// String-table entries of the plan view's own controls and messages.
namespace PlanViewTexts {
// Tool tip of the tool bar button that shows the whole plan.
constexpr int FitPlan = 884;
// The undo step of a new drawing that took the scale of the one before.
constexpr int DrawingScaleKept = 885;
// The scale bar's caption for a scale calibrated on an earlier picture.
constexpr int ScaleCarriedOver = 886;
} // namespace PlanViewTexts

#endif // PLANVIEWTEXTS_H
