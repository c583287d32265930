// SPDX-License-Identifier: GPL-3.0-or-later
#include "PlacePerimeterCamerasCommand.h"

#include "AddCameraCommand.h"
#include "PerimeterPlanInput.h"
#include "PlanModel.h"

#include <cmath>

// Builds one AddCameraCommand child for each usable pole; redo then runs all of them or none, and
// the inherited undo reverts them in reverse order. Numbers are drawn from the model's count here
// but recorded there only by redo, so push one such command before building the next.
PlacePerimeterCamerasCommand::PlacePerimeterCamerasCommand(PlanModel *model, const ipcInfo &record,
                                                           const std::vector<PerimeterLayout::Pole> &poles,
                                                           const QString &nameBase, const QString &text,
                                                           QUndoCommand *parent)
    : QUndoCommand(text, parent)
{
    // Leaves m_model null and the command without children, so redo does nothing.
    if (!model || !(model->metresPerPixel() > 0.0))
        return;
    PerimeterPlanInput axes;
    axes.metresPerPixel = model->metresPerPixel();
    int number = model->camerasNumbered();
    for (const PerimeterLayout::Pole &pole : poles) {
        const QPointF at = pole.camera.view.position;
        // Skipped before a number is drawn, so numbers stay consecutive: from a count of 5, three
        // poles with the second skipped give 6 and 7.
        if (!std::isfinite(at.x()) || !std::isfinite(at.y()) || !std::isfinite(pole.camera.view.heading))
            continue;
        PlanCamera camera;
        camera.info = record;
        camera.info.number = ++number;
        camera.info.name = QStringLiteral("%1-%2").arg(nameBase).arg(number);
        const double heading = PerimeterPlanInput::directionOf(pole.camera.view.heading);
        camera.info.horizontalAngle = heading;
        camera.position = axes.toScene(at);
        // A camera looking left reads its range texts the right way up.
        camera.textFlip = heading > 90.0 && heading < 270.0 ? 180.0 : 0.0;
        new AddCameraCommand(model, camera, QSharedPointer<ipcInfo>(), this);
    }
    m_model = model;
    m_numberedAfter = number;
}

void PlacePerimeterCamerasCommand::redo()
{
    // Room is checked for all children together, before the first one runs.
    if (!m_model || !m_model->checkRoom(PlanItemCommand::additions(this)))
        return;
    QUndoCommand::redo();
    // The count is only ever raised, so doing the step again cannot lower one that has since moved
    // on.
    if (m_model->camerasNumbered() < m_numberedAfter)
        m_model->setCamerasNumbered(m_numberedAfter);
}
