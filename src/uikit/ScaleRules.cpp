// SPDX-License-Identifier: GPL-3.0-or-later
#include "ScaleRules.h"

#include "LayoutScaler.h"

#include "IWidgetBase.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <cmath>
#include <limits>

namespace ScaleRules {

namespace {

// A double that does not fit an int is undefined behaviour to convert, so
// clamp first.
int toInt(double value)
{
    if (std::isnan(value))
        return 0;
    constexpr double lo = std::numeric_limits<int>::min();
    constexpr double hi = std::numeric_limits<int>::max();
    if (value <= lo)
        return std::numeric_limits<int>::min();
    if (value >= hi)
        return std::numeric_limits<int>::max();
    return static_cast<int>(value);
}

int fixedExtent(double base, double scale)
{
    // Truncated first, then bounded: 25 at 1.5 gives 37, and a negative product gives 0.
    return qBound(0, Truncated(base, scale), QWIDGETSIZE_MAX);
}

} // namespace

bool HasBase(double base)
{
    return std::fabs(base) > Epsilon;
}

bool IsNullScale(double scale)
{
    // Negated rather than written as <=, so that NaN, which fails every comparison, counts as null
    // too.
    return !(std::fabs(scale) > Epsilon);
}

bool IsSameScale(double a, double b)
{
    // The tolerance is relative, so a stored factor of 0 matches no other value and the first real
    // factor gets through.
    return qFuzzyCompare(a, b);
}

int Truncated(double base, double scale)
{
    return toInt(std::trunc(base * scale));
}

// A margin of 5 at 1.5 is 7.5 and becomes 8 here, where Truncated would give 7.
int Rounded(double base, double scale)
{
    // qRound's rule (halves round up) without its int overflow.
    return toInt(std::floor(base * scale + 0.5));
}

void ApplyFixedWidth(QWidget *widget, double baseWidth, double scale)
{
    if (widget && HasBase(baseWidth))
        widget->setFixedWidth(fixedExtent(baseWidth, scale));
}

void ApplyFixedHeight(QWidget *widget, double baseHeight, double scale)
{
    if (widget && HasBase(baseHeight))
        widget->setFixedHeight(fixedExtent(baseHeight, scale));
}

void ApplyFixedSize(QWidget *widget, double baseWidth, double baseHeight, double scale)
{
    ApplyFixedWidth(widget, baseWidth, scale);
    ApplyFixedHeight(widget, baseHeight, scale);
}

QFont ScaledFont(const QFont &base, double scale)
{
    QFont font(base);
    const int basePixels = base.pixelSize();
    if (basePixels > 0)
        font.setPixelSize(qMax(1, Truncated(basePixels, scale)));
    return font;
}

QMargins ScaledMargins(const QMargins &base, double scale)
{
    return QMargins(Rounded(base.left(), scale), Rounded(base.top(), scale),
                    Rounded(base.right(), scale), Rounded(base.bottom(), scale));
}

void PropagateToChildren(QWidget *parent, double scale)
{
    if (!parent)
        return;
    // Guarded: a child's SetScale may delete a sibling.
    QList<QPointer<QWidget>> children;
    const QList<QWidget *> direct =
        parent->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
    for (QWidget *child : direct)
        children.append(child);
    for (const QPointer<QWidget> &child : qAsConst(children)) {
        if (IWidgetBase *scalable = IWidgetBase::FromObject(child.data()))
            scalable->SetScale(scale);
    }
}

bool ScaleContainer(QWidget *container, double baseWidth, double baseHeight,
                    LayoutScaler &layouts, double &current, double scale)
{
    if (IsNullScale(scale) || IsSameScale(scale, current))
        return false;
    // Stored before the children are scaled, so a nested call with the same factor and the same
    // current stops at the check above.
    current = scale;
    ApplyFixedHeight(container, baseHeight, scale);
    ApplyFixedWidth(container, baseWidth, scale);
    PropagateToChildren(container, scale);
    layouts.Apply(container, scale);
    return true;
}

} // namespace ScaleRules
