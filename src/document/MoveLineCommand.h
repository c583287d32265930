#ifndef MOVELINECOMMAND_H
#define MOVELINECOMMAND_H

#include <QLineF>
#include <QPointer>
#include <QUndoCommand>

class ThermalGraphicsView;
class lineGraphicsItem;

// A measured line moved whole or reshaped by one of its ends: the line
// before and after the drag, in plan coordinates. Its length label follows.
class MoveLineCommand : public QUndoCommand
{
public:
    MoveLineCommand(ThermalGraphicsView *view, lineGraphicsItem *line, const QLineF &from,
                    const QLineF &to, QUndoCommand *parent = nullptr);

    void redo() override;
    void undo() override;

private:
    void apply(const QLineF &line);

    QPointer<ThermalGraphicsView> m_view;
    QPointer<lineGraphicsItem> m_line;
    QLineF m_from;
    QLineF m_to;
};

#endif // MOVELINECOMMAND_H
