// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef LAYOUTSCALER_H
#define LAYOUTSCALER_H

#include <QList>
#include <QMargins>
#include <QPointer>
#include <QVector>

class QLayout;
class QWidget;

// The layout record of a scalable container: the unscaled margins and
// spacing of every layout the container owns, taken the first time the
// layout is seen, so every factor is applied to the design values and never
// to an already scaled layout.
//
// A container keeps one LayoutScaler as a member and calls Apply from its
// SetScale, after propagating the factor to its children:
//
//     void MyContainer::SetScale(double scale)
//     {
//         if (ScaleRules::IsNullScale(scale) || ScaleRules::IsSameScale(scale, m_scale))
//             return;
//         m_scale = scale;
//         ScaleRules::ApplyFixedHeight(this, GetBaseHeight(), scale);
//         ScaleRules::ApplyFixedWidth(this, GetBaseWidth(), scale);
//         ScaleRules::PropagateToChildren(this, scale);
//         m_layoutScaler.Apply(this, scale);
//         UpdateStyleSheet(scale);
//     }
class LayoutScaler
{
public:
    // Unscaled metrics of one layout. Grid and form layouts keep separate
    // horizontal and vertical spacing (their single spacing() reads -1 when
    // the two differ, and setting it would wipe both); other layouts keep
    // one spacing. A negative spacing is the style's default.
    struct Metrics
    {
        QMargins margins;
        bool twoAxes = false;
        int spacing = -1;
        int horizontalSpacing = -1;
        int verticalSpacing = -1;
    };

    // Collects the layouts owner owns, records those not seen before,
    // forgets those no longer present, then sets every recorded layout to
    // margins rounded(base * scale) and spacing trunc(base * scale). A
    // negative (style default) spacing is left as it is at every factor.
    void Apply(QWidget *owner, double scale);

    // The layouts that are direct children of owner, then, recursively, the
    // direct child layouts of each of those. Layouts of child widgets are
    // not included: those widgets scale their own.
    static QList<QLayout *> OwnedLayouts(const QWidget *owner);

    static Metrics MetricsOf(const QLayout *layout);

    int RecordCount() const;
    bool HasRecord(const QLayout *layout) const;
    // The recorded metrics, or default Metrics when layout has no record.
    Metrics RecordOf(const QLayout *layout) const;

private:
    struct Entry
    {
        QPointer<QLayout> layout;
        Metrics metrics;
    };

    static void applyTo(QLayout *layout, const Metrics &base, double scale);
    int indexOf(const QLayout *layout) const;

    QVector<Entry> m_entries;
};

#endif // LAYOUTSCALER_H
