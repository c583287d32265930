// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef KXCLIENTSCROLLAREA_H
#define KXCLIENTSCROLLAREA_H

#include "IWidgetBase.h"

#include <QScrollArea>

// A borderless, see-through scroll area with the kit's scroll bars. It passes
// the scale factor on to its content.
class KXClientScrollArea : public QScrollArea, public IWidgetBase
{
    Q_OBJECT
    Q_INTERFACES(IWidgetBase)

public:
    explicit KXClientScrollArea(QWidget *parent = nullptr);

    void SetScale(double scale) override;
};

#endif // KXCLIENTSCROLLAREA_H
