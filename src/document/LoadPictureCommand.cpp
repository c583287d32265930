#include "LoadPictureCommand.h"

#include "ThermalGraphicsView.h"

LoadPictureCommand::LoadPictureCommand(ThermalGraphicsView *view, const QPixmap &fromPicture,
                                       const QPointF &fromTopLeft, const QPixmap &toPicture,
                                       const QPointF &toTopLeft, QUndoCommand *parent)
    : QUndoCommand(parent)
    , m_view(view)
    , m_fromPicture(fromPicture)
    , m_fromTopLeft(fromTopLeft)
    , m_toPicture(toPicture)
    , m_toTopLeft(toTopLeft)
{
}

void LoadPictureCommand::redo()
{
    if (m_view)
        m_view->setSitePicture(m_toPicture, m_toTopLeft);
}

void LoadPictureCommand::undo()
{
    if (m_view)
        m_view->setSitePicture(m_fromPicture, m_fromTopLeft);
}
