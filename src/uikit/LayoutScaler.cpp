// SPDX-License-Identifier: GPL-3.0-or-later
#include "LayoutScaler.h"

#include "ScaleRules.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QLayout>
#include <QWidget>

namespace {

// A spacing of 9 at 1.5 is 13.5 and becomes 13; -1 stays -1.
int scaledSpacing(int base, double scale)
{
    // Truncating -1 * 0.5 would give 0 and turn the style's default into
    // no spacing at all.
    return base < 0 ? base : ScaleRules::Truncated(base, scale);
}

} // namespace

void LayoutScaler::Apply(QWidget *owner, double scale)
{
    const QList<QLayout *> layouts = OwnedLayouts(owner);

    // Forget deleted and departed layouts first: a new layout allocated at
    // a freed address must not inherit the old one's record.
    for (int i = m_entries.size() - 1; i >= 0; --i) {
        // Walking backwards keeps the indexes still to be visited valid after a removal.
        QLayout *layout = m_entries.at(i).layout.data();
        if (!layout || !layouts.contains(layout))
            m_entries.remove(i);
    }
    for (QLayout *layout : layouts) {
        // The current values are taken as unscaled, so a layout must not have been scaled by other
        // means before its first Apply.
        if (indexOf(layout) < 0)
            m_entries.append({layout, MetricsOf(layout)});
    }
    // Margins or spacing set on a recorded layout since the last call are overwritten here, since
    // only the record counts.
    for (const Entry &entry : qAsConst(m_entries))
        applyTo(entry.layout.data(), entry.metrics, scale);
}

QList<QLayout *> LayoutScaler::OwnedLayouts(const QWidget *owner)
{
    QList<QLayout *> layouts;
    // The empty list makes Apply drop all its records.
    if (!owner)
        return layouts;
    layouts = owner->findChildren<QLayout *>(QString(), Qt::FindDirectChildrenOnly);
    // Breadth first; the list grows while it is walked.
    for (int i = 0; i < layouts.size(); ++i)
        layouts += layouts.at(i)->findChildren<QLayout *>(QString(), Qt::FindDirectChildrenOnly);
    return layouts;
}

LayoutScaler::Metrics LayoutScaler::MetricsOf(const QLayout *layout)
{
    Metrics m;
    if (!layout)
        return m;
    m.margins = layout->contentsMargins();
    if (auto *grid = qobject_cast<const QGridLayout *>(layout)) {
        m.twoAxes = true;
        m.horizontalSpacing = grid->horizontalSpacing();
        m.verticalSpacing = grid->verticalSpacing();
    } else if (auto *form = qobject_cast<const QFormLayout *>(layout)) {
        m.twoAxes = true;
        m.horizontalSpacing = form->horizontalSpacing();
        m.verticalSpacing = form->verticalSpacing();
    } else {
        m.spacing = layout->spacing();
    }
    return m;
}

int LayoutScaler::RecordCount() const
{
    return m_entries.size();
}

bool LayoutScaler::HasRecord(const QLayout *layout) const
{
    return indexOf(layout) >= 0;
}

LayoutScaler::Metrics LayoutScaler::RecordOf(const QLayout *layout) const
{
    const int i = indexOf(layout);
    return i < 0 ? Metrics() : m_entries.at(i).metrics;
}

// Needs a live layout; Apply has pruned the deleted ones just before calling this.
void LayoutScaler::applyTo(QLayout *layout, const Metrics &base, double scale)
{
    layout->setContentsMargins(ScaleRules::ScaledMargins(base.margins, scale));
    if (!base.twoAxes) {
        layout->setSpacing(scaledSpacing(base.spacing, scale));
        return;
    }
    const int h = scaledSpacing(base.horizontalSpacing, scale);
    const int v = scaledSpacing(base.verticalSpacing, scale);
    if (auto *grid = qobject_cast<QGridLayout *>(layout)) {
        grid->setHorizontalSpacing(h);
        grid->setVerticalSpacing(v);
    } else if (auto *form = qobject_cast<QFormLayout *>(layout)) {
        form->setHorizontalSpacing(h);
        form->setVerticalSpacing(v);
    }
}

int LayoutScaler::indexOf(const QLayout *layout) const
{
    // A record whose layout was deleted holds a null pointer, so a null argument would otherwise
    // match it.
    if (!layout)
        return -1;
    for (int i = 0; i < m_entries.size(); ++i) {
        if (m_entries.at(i).layout.data() == layout)
            return i;
    }
    return -1;
}
