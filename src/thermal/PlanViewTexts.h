#ifndef PLANVIEWTEXTS_H
#define PLANVIEWTEXTS_H

// String-table entries of the plan view's own controls and messages.
namespace PlanViewTexts {
// Tool tip of the tool bar button that shows the whole plan.
constexpr int FitPlan = 884;
// A new drawing took the scale of the one it replaced.
constexpr int DrawingScaleKept = 885;
} // namespace PlanViewTexts

#endif // PLANVIEWTEXTS_H
