// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef COLOURCHANGECOMMAND_H
#define COLOURCHANGECOMMAND_H

#include "PlanId.h"
#include "ipcInfo.h"

#include <QColor>
#include <QPointer>
#include <QUndoCommand>

class PlanModel;

// One of a camera's five colours picked in the colour panel. Undone and
// redone, the camera becomes current, so the panel's swatches show it.
class ColourChangeCommand : public QUndoCommand
{
public:
    // field is one of ipcInfo's five colours; the colour it holds now is
    // the one before the change.
    ColourChangeCommand(PlanModel *model, PlanId camera, QColor ipcInfo::*field, const QColor &to,
                        QUndoCommand *parent = nullptr);

    void redo() override;
    void undo() override;

private:
    void apply(const QColor &colour);

    QPointer<PlanModel> m_model;
    PlanId m_id;
    QColor ipcInfo::*m_field;
    QColor m_from;
    QColor m_to;
};

#endif // COLOURCHANGECOMMAND_H
