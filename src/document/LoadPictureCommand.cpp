/*
 * Swaps the site picture under the plan, with its position and source, in either direction. Both
 * states are held from construction on, so redo and undo only hand one of them to the view and can
 * be repeated freely.
 */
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

// Delegates the pictures and places to the shorter constructor; a delegating constructor cannot
// initialise members itself, so the sources are assigned in the body.
LoadPictureCommand::LoadPictureCommand(ThermalGraphicsView *view, const QPixmap &fromPicture,
                                       const QPointF &fromTopLeft, const SitePicture &fromSource,
                                       const QPixmap &toPicture, const QPointF &toTopLeft,
                                       const SitePicture &toSource, QUndoCommand *parent)
    : LoadPictureCommand(view, fromPicture, fromTopLeft, toPicture, toTopLeft, parent)
{
    m_fromSource = fromSource;
    m_toSource = toSource;
    // The pictures are kept as pixmaps; the sources need only their bytes.
    m_fromSource.image = QImage();
    m_toSource.image = QImage();
}

void LoadPictureCommand::redo()
{
    // QPointer turns null when the view is destroyed, and the step then does nothing.
    if (m_view)
        m_view->setSitePicture(m_toPicture, m_toTopLeft, m_toSource);
}

void LoadPictureCommand::undo()
{
    if (m_view)
        m_view->setSitePicture(m_fromPicture, m_fromTopLeft, m_fromSource);
}
