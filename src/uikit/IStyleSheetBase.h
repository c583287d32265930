// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef ISTYLESHEETBASE_H
#define ISTYLESHEETBASE_H

#include <QObject>

// Mix-in of the styled controls that build their style sheet from a template.
//
// UpdateStyleSheet(scale) builds the whole sheet from the control's template
// text(s), its colour list and its metric list, with every metric multiplied
// by scale, and replaces the control's sheet with setStyleSheet. Metrics go
// into the template through QString::arg(double) with its defaults (format
// 'g', 6 significant digits, no field width), so 7.5 reads "7.5" and 12.0
// reads "12"; the unit comes from the template. Colours go in as stored.
//
// A control lists the interface in Q_INTERFACES (see IWidgetBase.h) so that
// qobject_cast<IStyleSheetBase *> finds it.
class IStyleSheetBase
{
public:
    virtual ~IStyleSheetBase() = default;

    virtual void UpdateStyleSheet(double scale) = 0;
};

Q_DECLARE_INTERFACE(IStyleSheetBase, "IStyleSheetBase")

#endif // ISTYLESHEETBASE_H
