// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef EDITSHAPEMARKSCOMMAND_H
#define EDITSHAPEMARKSCOMMAND_H

#include "CoverageMarks.h"
#include "PlanId.h"

#include <QPointer>
#include <QUndoCommand>

class PlanModel;

// A line's or polygon's coverage marks changed: obstacle or not, its
// height, area to cover, its name. Edits of one shape that follow each
// other (the steps of the height box) make one step.
class EditShapeMarksCommand : public QUndoCommand
{
public:
    EditShapeMarksCommand(PlanModel *model, PlanId shape, const CoverageMarks &from, const CoverageMarks &to,
                          QUndoCommand *parent = nullptr);

    void redo() override;
    void undo() override;
    int id() const override { return 1919; }
    bool mergeWith(const QUndoCommand *other) override;

private:
    QPointer<PlanModel> m_model;
    PlanId m_id;
    CoverageMarks m_from;
    CoverageMarks m_to;
};

#endif // EDITSHAPEMARKSCOMMAND_H
