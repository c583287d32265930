// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef PLACEPERIMETERCAMERASCOMMAND_H
#define PLACEPERIMETERCAMERASCOMMAND_H

#include "PerimeterLayout.h"
#include "ipcInfo.h"

#include <QPointer>
#include <QUndoCommand>

#include <vector>

class PlanModel;

// The cameras the layout help proposes along a perimeter go onto the plan
// in one step, and come off it again in one.
//
// The poles are in metres on the axes of PerimeterPlanInput (y up, headings
// counter-clockwise); each camera gets the record given (the
// chosen model, mounting height, tilt, mode and colours) with its own
// number, name and direction. Numbers follow the plan's count of numbered
// cameras, which moves on when the step is first done: numbers are never
// handed out twice, even when the step is undone. Done again, the step puts
// all its cameras back or, should they no longer fit the plan, none.
class PlacePerimeterCamerasCommand : public QUndoCommand
{
public:
    // nameBase: the cameras are named "nameBase-number".
    PlacePerimeterCamerasCommand(PlanModel *model, const ipcInfo &record,
                                 const std::vector<PerimeterLayout::Pole> &poles, const QString &nameBase,
                                 const QString &text, QUndoCommand *parent = nullptr);

    int cameraCount() const { return childCount(); }

    void redo() override;

private:
    QPointer<PlanModel> m_model;
    int m_numberedAfter = 0;
};

#endif // PLACEPERIMETERCAMERASCOMMAND_H
