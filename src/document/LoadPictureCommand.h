#ifndef LOADPICTURECOMMAND_H
#define LOADPICTURECOMMAND_H

#include "SitePicture.h"

#include <QPixmap>
#include <QPointF>
#include <QPointer>
#include <QUndoCommand>

class ThermalGraphicsView;

// A site picture put under the plan, replacing the one before it (or the
// empty grid, a null picture). Both pictures are shared, not copied; each
// goes with the file it was drawn from (bytes, page, resolution on paper).
class LoadPictureCommand : public QUndoCommand
{
public:
    LoadPictureCommand(ThermalGraphicsView *view, const QPixmap &fromPicture,
                       const QPointF &fromTopLeft, const QPixmap &toPicture,
                       const QPointF &toTopLeft, QUndoCommand *parent = nullptr);
    LoadPictureCommand(ThermalGraphicsView *view, const QPixmap &fromPicture,
                       const QPointF &fromTopLeft, const SitePicture &fromSource,
                       const QPixmap &toPicture, const QPointF &toTopLeft,
                       const SitePicture &toSource, QUndoCommand *parent = nullptr);

    void redo() override;
    void undo() override;

private:
    QPointer<ThermalGraphicsView> m_view;
    QPixmap m_fromPicture;
    QPointF m_fromTopLeft;
    QPixmap m_toPicture;
    QPointF m_toTopLeft;
    SitePicture m_fromSource;
    SitePicture m_toSource;
};

#endif // LOADPICTURECOMMAND_H
