// SPDX-License-Identifier: GPL-3.0-or-later
#include "EditCameraFieldCommand.h"

#include "PlanModel.h"

EditCameraFieldCommand::EditCameraFieldCommand(PlanModel *model, PlanId camera, Field field,
                                               const ipcInfo &after, QUndoCommand *parent)
    : QUndoCommand(parent)
    , m_model(model)
    , m_id(camera)
    , m_field(field)
    , m_after(after)
{
    if (const QSharedPointer<ipcInfo> record = model ? model->cameraRecord(camera) : nullptr)
        m_before = *record;
}

// Everything of a camera the user sets; the computed coverage figures are
// left out, the calculator rewrites them.
#define CAMERA_SETTINGS(X)                                                                     \
    X(resolutionWidth) X(resolutionHeight) X(pixelSize) X(focalLength) X(horizontalFov)       \
    X(verticalFov) X(pitchAngle) X(horizontalAngle) X(installHeight) X(showDetection)         \
    X(showRecognition) X(showIdentification) X(number) X(mode) X(detectionTarget)             \
    X(firePointWidth) X(firePointHeight) X(targetWidth) X(targetHeight) X(specValue)          \
    X(targetColor) X(fireColor) X(detectionColor) X(recognitionColor) X(identificationColor)  \
    X(name) X(model) X(maker) X(criteria)

bool EditCameraFieldCommand::differs(const ipcInfo &a, const ipcInfo &b)
{
#define CAMERA_SETTING_DIFFERS(field) \
    if (a.field != b.field)           \
        return true;
    CAMERA_SETTINGS(CAMERA_SETTING_DIFFERS)
#undef CAMERA_SETTING_DIFFERS
    return false;
}

void EditCameraFieldCommand::copyChanged(ipcInfo &into, const ipcInfo &from, const ipcInfo &other)
{
#define CAMERA_SETTING_COPY(field) \
    if (from.field != other.field) \
        into.field = from.field;
    CAMERA_SETTINGS(CAMERA_SETTING_COPY)
#undef CAMERA_SETTING_COPY
}

void EditCameraFieldCommand::redo()
{
    // The first time the panel already shows the new value, and the user
    // may still be typing in it: only the plan is redrawn. Later, undo and
    // redo bring the camera back into view in the panel as well.
    apply(m_after, m_before, m_pushed);
    m_pushed = true;
}

void EditCameraFieldCommand::undo()
{
    apply(m_before, m_after, true);
}

void EditCameraFieldCommand::apply(const ipcInfo &state, const ipcInfo &other, bool select)
{
    const QSharedPointer<ipcInfo> record = m_model ? m_model->cameraRecord(m_id) : nullptr;
    if (!record)
        return;
    // Only what this edit changed: anything else may have changed since by
    // other means (a default name following the language) and stays.
    ipcInfo changed = *record;
    copyChanged(changed, state, other);
    m_model->setCameraInfo(m_id, changed);
    if (select)
        m_model->showItem(m_id);
}

bool EditCameraFieldCommand::mergeWith(const QUndoCommand *other)
{
    const auto *edit = static_cast<const EditCameraFieldCommand *>(other);
    if (edit->m_model != m_model || edit->m_id != m_id || edit->m_field != m_field)
        return false;
    m_after = edit->m_after;
    // Typed back to where it started: the step changes nothing any more.
    if (!differs(m_before, m_after))
        setObsolete(true);
    return true;
}
