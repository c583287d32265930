#ifndef PLANITEMCOMMAND_H
#define PLANITEMCOMMAND_H

#include <QPointer>
#include <QUndoCommand>

class GraphicsItemBase;
class ThermalGraphicsView;

// What adding and deleting a plan item have in common: one step puts the
// item on the plan, the other takes it off again, at the same place in the
// view's list. While the item is off the plan because of this step, the
// step owns it and destroys it when it goes itself (a dropped redo, a
// cleared stack); while it is on the plan, the scene owns it.
//
// The item is watched, not held: should the plan be emptied behind the
// stack (a new document), the step simply finds nothing to do.
class PlanItemCommand : public QUndoCommand
{
public:
    ~PlanItemCommand() override;

    void redo() override;
    void undo() override;

    GraphicsItemBase *item() const;
    ThermalGraphicsView *view() const;

protected:
    // adding: redo puts the item on the plan (it must not be there yet);
    // otherwise redo takes it off (it must be there).
    PlanItemCommand(ThermalGraphicsView *view, GraphicsItemBase *item, bool adding,
                    QUndoCommand *parent = nullptr);

private:
    void putOn();
    void takeOff();

    QPointer<ThermalGraphicsView> m_view;
    QPointer<GraphicsItemBase> m_item;
    bool m_adding;
    bool m_ownsItem;
    int m_index = -1;
};

#endif // PLANITEMCOMMAND_H
