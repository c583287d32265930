// SPDX-License-Identifier: GPL-3.0-or-later
#include "LoadPictureCommand.h"

#include "PlanModel.h"

// Swaps the plan's picture together with its position, in one setPicture call each way. The pair
// to go back to is read from the model here, so the command must be built before the new picture
// is set.
LoadPictureCommand::LoadPictureCommand(PlanModel *model, const SitePicture &toPicture,
                                       const QPointF &toTopLeft, QUndoCommand *parent)
    : QUndoCommand(parent)
    , m_model(model)
    , m_toPicture(toPicture)
    , m_toTopLeft(toTopLeft)
{
    if (model) {
        m_fromPicture = model->picture();
        m_fromTopLeft = model->picturePosition();
    }
}

void LoadPictureCommand::redo()
{
    if (m_model)
        m_model->setPicture(m_toPicture, m_toTopLeft);
}

void LoadPictureCommand::undo()
{
    if (m_model)
        m_model->setPicture(m_fromPicture, m_fromTopLeft);
}
