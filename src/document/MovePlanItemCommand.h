#ifndef MOVEPLANITEMCOMMAND_H
#define MOVEPLANITEMCOMMAND_H

#include <QPointF>
#include <QPointer>
#include <QUndoCommand>

class GraphicsItemBase;
class ThermalGraphicsView;

// A whole item dragged to another place on the plan: one step per drag,
// from where the item was taken to where it was let go.
class MovePlanItemCommand : public QUndoCommand
{
public:
    void redo() override;
    void undo() override;

    QPointF from() const { return m_from; }
    QPointF to() const { return m_to; }

protected:
    MovePlanItemCommand(ThermalGraphicsView *view, GraphicsItemBase *item, const QPointF &from,
                        const QPointF &to, QUndoCommand *parent = nullptr);

    // After the item was put at a place; a camera, for one, becomes current.
    virtual void moved(GraphicsItemBase *item);

    ThermalGraphicsView *view() const;

private:
    void moveTo(const QPointF &pos);

    QPointer<ThermalGraphicsView> m_view;
    QPointer<GraphicsItemBase> m_item;
    QPointF m_from;
    QPointF m_to;
};

#endif // MOVEPLANITEMCOMMAND_H
