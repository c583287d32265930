// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef EDITCAMERAFIELDCOMMAND_H
#define EDITCAMERAFIELDCOMMAND_H

#include "PlanId.h"
#include "ipcInfo.h"

#include <QPointer>
#include <QUndoCommand>

class PlanModel;

// One edit of a placed camera from the parameter panel. The step keeps the
// whole record before and after the edit, and applies the fields in which
// the two differ, so every field the edit touched (a model choice sets six)
// comes back together and nothing else is touched. Edits of the same field of
// the same camera that follow each other (typing a height digit by digit,
// stepping an angle) merge into one step.
class EditCameraFieldCommand : public QUndoCommand
{
public:
    // The panel's fields, for merging.
    enum Field {
        Name,
        CatalogueModel,
        Mode,
        InstallHeight,
        PitchAngle,
        HorizontalAngle,
        DetectionTarget,
        ShowDetection,
        ShowRecognition,
        ShowIdentification,
        SizeWidth,
        SizeHeight,
    };
    enum { Id = 0x4346 };

    // Captures the camera's record as it is now as the state before the edit.
    EditCameraFieldCommand(PlanModel *model, PlanId camera, Field field, const ipcInfo &after,
                           QUndoCommand *parent = nullptr);

    // Whether b differs from a in anything the user sets (the computed
    // coverage figures are left out: the calculator rewrites them).
    static bool differs(const ipcInfo &a, const ipcInfo &b);
    // Copies into "into" every setting in which from differs from other.
    static void copyChanged(ipcInfo &into, const ipcInfo &from, const ipcInfo &other);

    void redo() override;
    void undo() override;
    int id() const override { return Id; }
    bool mergeWith(const QUndoCommand *other) override;

    Field field() const { return m_field; }
    const ipcInfo &before() const { return m_before; }
    const ipcInfo &after() const { return m_after; }

private:
    void apply(const ipcInfo &state, const ipcInfo &other, bool select);

    QPointer<PlanModel> m_model;
    PlanId m_id;
    Field m_field;
    ipcInfo m_before;
    ipcInfo m_after;
    bool m_pushed = false;
};

#endif // EDITCAMERAFIELDCOMMAND_H
