// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef LOADPICTURECOMMAND_H
#define LOADPICTURECOMMAND_H

#include "SitePicture.h"

#include <QPointF>
#include <QPointer>
#include <QUndoCommand>

class PlanModel;

// A site picture put under the plan, replacing the one before it (or the
// empty grid: no picture). Each picture goes with the file it was drawn
// from (bytes, page, resolution on paper) and the picture as shown, which
// is shared, not copied.
class LoadPictureCommand : public QUndoCommand
{
public:
    // The picture before is the plan's picture now.
    LoadPictureCommand(PlanModel *model, const SitePicture &toPicture, const QPointF &toTopLeft,
                       QUndoCommand *parent = nullptr);

    void redo() override;
    void undo() override;

private:
    QPointer<PlanModel> m_model;
    SitePicture m_fromPicture;
    QPointF m_fromTopLeft;
    SitePicture m_toPicture;
    QPointF m_toTopLeft;
};

#endif // LOADPICTURECOMMAND_H
