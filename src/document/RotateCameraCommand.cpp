/*
 * Turns a camera on the plan to one of two stored directions: redo and undo each hand their own
 * pair of angle and text turn to apply, which writes both into the camera and has it redrawn.
 */
#include "RotateCameraCommand.h"

#include "ThermalGraphicsView.h"
#include "ipcGraphicsItem.h"
#include "ipcInfo.h"

RotateCameraCommand::RotateCameraCommand(ThermalGraphicsView *view, ipcGraphicsItem *camera,
                                         qreal fromAngle, qreal fromFlip, qreal toAngle,
                                         qreal toFlip, QUndoCommand *parent)
    : QUndoCommand(parent)
    , m_view(view)
    , m_camera(camera)
    , m_fromAngle(fromAngle)
    , m_fromFlip(fromFlip)
    , m_toAngle(toAngle)
    , m_toFlip(toFlip)
{
}

void RotateCameraCommand::redo()
{
    apply(m_toAngle, m_toFlip);
}

void RotateCameraCommand::undo()
{
    apply(m_fromAngle, m_fromFlip);
}

void RotateCameraCommand::apply(qreal angle, qreal flip)
{
    // The camera is held by a QPointer, so an item deleted meanwhile reads as null and the step
    // changes nothing.
    if (!m_camera || !m_camera->info())
        return;
    m_camera->info()->horizontalAngle = angle;
    m_camera->setTextFlip(flip);
    // Redrawn and made current, so the panel shows the direction.
    if (m_view)
        m_view->refreshIpc(m_camera->info(), true);
    else
        m_camera->updateItem();
}
