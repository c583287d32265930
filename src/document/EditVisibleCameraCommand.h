// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef EDITVISIBLECAMERACOMMAND_H
#define EDITVISIBLECAMERACOMMAND_H

#include "PlanId.h"
#include "VisibleCameraSettings.h"

#include <QPointer>
#include <QUndoCommand>

class PlanModel;

// One edit of a placed visible-light camera's settings from the panel.
// Edits of the same setting of the same camera that follow each other
// (typing a height digit by digit) merge into one step; the settings as a
// whole are kept before and after, so a step that sets several (the page's
// camera placed again) comes back together.
class EditVisibleCameraCommand : public QUndoCommand
{
public:
    // The setting an edit is of, for merging; Whole for a step that sets
    // them all at once and never merges.
    enum Field {
        Whole,
        Use,
        SensorFormat,
        FocalLength,
        Resolution,
        PoleHeight,
        PitchAngle,
        TargetHeight,
        PlateType,
        Pixels,
        CaptureDistance,
    };
    enum { Id = 0x5643 };

    // Captures the camera's settings as they are now as the state before.
    EditVisibleCameraCommand(PlanModel *model, PlanId camera, Field field, const VisibleCameraSettings &after,
                             QUndoCommand *parent = nullptr);

    void redo() override;
    void undo() override;
    int id() const override { return Id; }
    bool mergeWith(const QUndoCommand *other) override;

    const VisibleCameraSettings &before() const { return m_before; }
    const VisibleCameraSettings &after() const { return m_after; }

private:
    void apply(const VisibleCameraSettings &state, bool select);

    QPointer<PlanModel> m_model;
    PlanId m_id;
    Field m_field;
    VisibleCameraSettings m_before;
    VisibleCameraSettings m_after;
    bool m_pushed = false;
};

#endif // EDITVISIBLECAMERACOMMAND_H
