// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef SCALERULES_H
#define SCALERULES_H

class LayoutScaler;

#include <QFont>
#include <QMargins>

class QWidget;

// The rules every SetScale implementation of the kit follows, in one place.
// Sizes are design values at 96 DPI ("base" values) multiplied by the factor.
// Fixed sizes, fonts, spacing, icon sizes and column widths are truncated
// toward zero; only margins are rounded.
namespace ScaleRules {

// Below this a base size or a factor counts as zero.
constexpr double Epsilon = 1e-12;

// True when |base| > Epsilon, i.e. the base size is meant to be applied.
bool HasBase(double base);

// True for a factor that must be ignored (|scale| <= Epsilon).
bool IsNullScale(double scale);

// Qt's fuzzy equality, used by containers to skip a repeated factor.
bool IsSameScale(double a, double b);

// trunc(base * scale). A product that is not a number gives 0 and one out
// of the int range is clamped to it.
int Truncated(double base, double scale);

// qRound(base * scale), with the same guards as Truncated.
int Rounded(double base, double scale);

// setFixedWidth(trunc(baseWidth * scale)) when HasBase(baseWidth); a base of
// 0 leaves the width free. The result is kept within 0..QWIDGETSIZE_MAX.
void ApplyFixedWidth(QWidget *widget, double baseWidth, double scale);
// The same for the height.
void ApplyFixedHeight(QWidget *widget, double baseHeight, double scale);
// Width first, then height: the order of the controls. Containers apply
// the height first and call the two functions above themselves.
void ApplyFixedSize(QWidget *widget, double baseWidth, double baseHeight, double scale);

// A copy of base whose pixel size is trunc(base pixel size * scale), at
// least 1. A font sized in points (no pixel size) is returned unchanged, as
// Qt cannot take a negative pixel size. base itself is never modified.
QFont ScaledFont(const QFont &base, double scale);

// Each margin times scale, rounded (text margins, layout margins).
QMargins ScaledMargins(const QMargins &base, double scale);

// Calls SetScale(scale) on every direct child widget of parent that declares
// IWidgetBase (see IWidgetBase.h); grandchildren are left to their parents.
void PropagateToChildren(QWidget *parent, double scale);

// The steps every container takes for a new factor: skip a null or repeated
// factor, store it in current, fix height then width from the base size,
// hand the factor to the direct scalable children and rescale the owned
// layouts. False when the factor was skipped; the container then rebuilds
// nothing else either.
bool ScaleContainer(QWidget *container, double baseWidth, double baseHeight,
                    LayoutScaler &layouts, double &current, double scale);

} // namespace ScaleRules

#endif // SCALERULES_H
