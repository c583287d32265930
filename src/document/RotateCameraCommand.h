#ifndef ROTATECAMERACOMMAND_H
#define ROTATECAMERACOMMAND_H

#include <QPointer>
#include <QUndoCommand>

class ThermalGraphicsView;
class ipcGraphicsItem;

// A camera turned by its handle: its direction (the record's
// horizontalAngle) and the turn of its range texts, before and after.
class RotateCameraCommand : public QUndoCommand
{
public:
    RotateCameraCommand(ThermalGraphicsView *view, ipcGraphicsItem *camera, qreal fromAngle,
                        qreal fromFlip, qreal toAngle, qreal toFlip, QUndoCommand *parent = nullptr);

    void redo() override;
    void undo() override;

private:
    void apply(qreal angle, qreal flip);

    QPointer<ThermalGraphicsView> m_view;
    QPointer<ipcGraphicsItem> m_camera;
    qreal m_fromAngle;
    qreal m_fromFlip;
    qreal m_toAngle;
    qreal m_toFlip;
};

#endif // ROTATECAMERACOMMAND_H
