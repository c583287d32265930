// SPDX-License-Identifier: GPL-3.0-or-later
#include "EditShapeMarksCommand.h"

#include "CoverageTexts.h"
#include "PerimeterTexts.h"
#include "LanguageTable.h"
#include "PlanModel.h"

// Swaps a shape's full set of marks between two given states, and names the undo step after what
// differs between them.
EditShapeMarksCommand::EditShapeMarksCommand(PlanModel *model, PlanId shape, const CoverageMarks &from,
                                             const CoverageMarks &to, QUndoCommand *parent)
    : QUndoCommand(parent)
    , m_model(model)
    , m_id(shape)
    , m_from(from)
    , m_to(to)
{
    // The first difference found decides: a name and a height changed together are called a
    // rename. The obstacle step is the fallback.
    int text = CoverageTexts::MarkObstacleStep;
    if (from.name != to.name)
        text = CoverageTexts::RenameShapeStep;
    else if (from.coverArea != to.coverArea)
        text = CoverageTexts::MarkAreaStep;
    else if (from.perimeter != to.perimeter)
        text = PerimeterTexts::MarkPerimeterStep;
    else if (from.height != to.height || from.fullHeight != to.fullHeight)
        text = CoverageTexts::ObstacleHeightStep;
    setText(LanguageTable::text(text));
}

void EditShapeMarksCommand::redo()
{
    if (m_model)
        m_model->setShapeMarks(m_id, m_to);
}

void EditShapeMarksCommand::undo()
{
    if (m_model)
        m_model->setShapeMarks(m_id, m_from);
}

bool EditShapeMarksCommand::mergeWith(const QUndoCommand *other)
{
    // QUndoStack offers commands with an equal id(), which this cast relies on.
    const auto *next = static_cast<const EditShapeMarksCommand *>(other);
    if (next->m_id != m_id || next->m_model != m_model)
        return false;
    // m_from stays: heights going 2 to 3, then 3 to 4, undo straight to 2.
    m_to = next->m_to;
    return true;
}
