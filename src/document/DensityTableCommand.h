// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef DENSITYTABLECOMMAND_H
#define DENSITYTABLECOMMAND_H

#include "PixelDensityTable.h"

#include <QPointer>
#include <QUndoCommand>

class PlanModel;

// The plan's levels of pixel density replaced by another table (the
// user's own, or the standard one back).
class DensityTableCommand : public QUndoCommand
{
public:
    DensityTableCommand(PlanModel *model, const PixelDensityTable &after, QUndoCommand *parent = nullptr);

    void redo() override;
    void undo() override;

private:
    QPointer<PlanModel> m_model;
    PixelDensityTable m_before;
    PixelDensityTable m_after;
};

#endif // DENSITYTABLECOMMAND_H
