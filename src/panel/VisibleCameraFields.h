// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef VISIBLECAMERAFIELDS_H
#define VISIBLECAMERAFIELDS_H

#include "EditVisibleCameraCommand.h"
#include "KXClientBaseWidget.h"
#include "PlanId.h"

#include <QList>
#include <QPointer>

class KXClientBaseComboBox;
class KXClientBaseDoubleSpinBox;
class KXClientBaseLabel;
class KXClientBaseLineEdit;
class PanelMessages;
class PlanModel;
class QUndoCommand;
class QUndoStack;
class QVBoxLayout;

// The panel's fields for a visible-light camera selected on the site plan:
// its name, working mode, optics, mounting, target height and rotation on
// the plan. Every edit is one undoable step on that camera (typing a value
// digit by digit merges into one), and an undo or redo of it, or any other
// change of the camera, shows here at once.
class VisibleCameraFields : public KXClientBaseWidget
{
    Q_OBJECT

public:
    VisibleCameraFields(PanelMessages *messages, QUndoStack *undoStack, QWidget *parent = nullptr);

    void setPlan(PlanModel *plan);
    // The camera the fields show and edit; NoPlanId for none (the fields
    // keep their values but edit nothing).
    void showCamera(PlanId id);
    PlanId camera() const { return m_camera; }

    void retranslate();

    KXClientBaseLineEdit *nameEdit() const { return m_name; }
    KXClientBaseComboBox *useBox() const { return m_use; }
    KXClientBaseComboBox *sensorBox() const { return m_sensor; }
    KXClientBaseDoubleSpinBox *focalLengthBox() const { return m_focalLength; }
    KXClientBaseComboBox *resolutionBox() const { return m_resolution; }
    KXClientBaseDoubleSpinBox *heightBox() const { return m_height; }
    KXClientBaseDoubleSpinBox *pitchBox() const { return m_pitch; }
    KXClientBaseDoubleSpinBox *targetHeightBox() const { return m_targetHeight; }
    KXClientBaseDoubleSpinBox *rotationBox() const { return m_rotation; }

private:
    void build();
    KXClientBaseLabel *addCaption();
    void addInput(QWidget *input);
    // The camera's values into the fields, no edit made.
    void refresh();
    void cameraChanged(PlanId id);
    void editSettings(EditVisibleCameraCommand::Field field);
    void editName();
    void editRotation(double degrees);
    void push(QUndoCommand *command);

    PanelMessages *m_messages;
    QUndoStack *m_undoStack;
    QPointer<PlanModel> m_plan;
    PlanId m_camera = NoPlanId;
    bool m_pushing = false;
    QVBoxLayout *m_layout = nullptr;
    KXClientBaseLabel *m_heading = nullptr;
    QList<KXClientBaseLabel *> m_captions;
    KXClientBaseLineEdit *m_name = nullptr;
    KXClientBaseComboBox *m_use = nullptr;
    KXClientBaseComboBox *m_sensor = nullptr;
    KXClientBaseDoubleSpinBox *m_focalLength = nullptr;
    KXClientBaseComboBox *m_resolution = nullptr;
    KXClientBaseDoubleSpinBox *m_height = nullptr;
    KXClientBaseDoubleSpinBox *m_pitch = nullptr;
    KXClientBaseDoubleSpinBox *m_targetHeight = nullptr;
    KXClientBaseDoubleSpinBox *m_rotation = nullptr;
};

#endif // VISIBLECAMERAFIELDS_H
