#ifndef MOVEPOLYGONVERTEXCOMMAND_H
#define MOVEPOLYGONVERTEXCOMMAND_H

#include <QPointF>
#include <QPointer>
#include <QUndoCommand>

class ThermalGraphicsView;
class polygonGraphicsItem;

// One vertex of a polygon dragged to another place (scene coordinates);
// the other vertices stay where they are, the edge lengths follow.
class MovePolygonVertexCommand : public QUndoCommand
{
public:
    MovePolygonVertexCommand(ThermalGraphicsView *view, polygonGraphicsItem *polygon, int vertex,
                             const QPointF &from, const QPointF &to, QUndoCommand *parent = nullptr);

    void redo() override;
    void undo() override;

    int vertex() const { return m_vertex; }

private:
    void apply(const QPointF &point);

    QPointer<ThermalGraphicsView> m_view;
    QPointer<polygonGraphicsItem> m_polygon;
    int m_vertex;
    QPointF m_from;
    QPointF m_to;
};

#endif // MOVEPOLYGONVERTEXCOMMAND_H
