#include "EditCameraFieldCommand.h"

#include "ThermalGraphicsView.h"

EditCameraFieldCommand::EditCameraFieldCommand(ThermalGraphicsView *view,
                                               QSharedPointer<ipcInfo> info, Field field,
                                               const ipcInfo &after, QUndoCommand *parent)
    : QUndoCommand(parent)
    , m_view(view)
    , m_info(std::move(info))
    , m_field(field)
    , m_before(m_info ? *m_info : ipcInfo())
    , m_after(after)
{
}

bool EditCameraFieldCommand::differs(const ipcInfo &a, const ipcInfo &b)
{
    return a.resolutionWidth != b.resolutionWidth || a.resolutionHeight != b.resolutionHeight
        || a.pixelSize != b.pixelSize || a.focalLength != b.focalLength
        || a.horizontalFov != b.horizontalFov || a.verticalFov != b.verticalFov
        || a.pitchAngle != b.pitchAngle || a.horizontalAngle != b.horizontalAngle
        || a.installHeight != b.installHeight || a.showDetection != b.showDetection
        || a.showRecognition != b.showRecognition || a.showIdentification != b.showIdentification
        || a.number != b.number || a.mode != b.mode || a.detectionTarget != b.detectionTarget
        || a.firePointWidth != b.firePointWidth || a.firePointHeight != b.firePointHeight
        || a.targetWidth != b.targetWidth || a.targetHeight != b.targetHeight
        || a.specValue != b.specValue || a.targetColor != b.targetColor
        || a.fireColor != b.fireColor || a.detectionColor != b.detectionColor
        || a.recognitionColor != b.recognitionColor
        || a.identificationColor != b.identificationColor || a.name != b.name
        || a.model != b.model;
}

void EditCameraFieldCommand::redo()
{
    // The first time the panel already shows the new value, and the user
    // may still be typing in it: only the plan is redrawn. Later, undo and
    // redo bring the camera back into view in the panel as well.
    apply(m_after, m_pushed);
    m_pushed = true;
}

void EditCameraFieldCommand::undo()
{
    apply(m_before, true);
}

void EditCameraFieldCommand::apply(const ipcInfo &state, bool select)
{
    if (!m_info)
        return;
    *m_info = state;
    if (m_view)
        m_view->refreshIpc(m_info, select);
}

bool EditCameraFieldCommand::mergeWith(const QUndoCommand *other)
{
    const auto *edit = static_cast<const EditCameraFieldCommand *>(other);
    if (edit->m_info != m_info || edit->m_field != m_field)
        return false;
    m_after = edit->m_after;
    // Typed back to where it started: the step changes nothing any more.
    if (!differs(m_before, m_after))
        setObsolete(true);
    return true;
}
