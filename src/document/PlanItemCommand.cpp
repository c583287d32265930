// SPDX-License-Identifier: GPL-3.0-or-later
#include "PlanItemCommand.h"

#include <QUndoStack>

// Adds or deletes one plan item as an undoable step. Both directions share putOn and takeOff, and
// m_adding decides which of them redo runs and which undo runs. takeOff copies the item and its
// place just before removal, and putOn hands them back under the same id, so other steps that name
// the id still find it. push measures a whole tree of steps with additions and asks the model for
// room before any redo runs.
PlanItemCommand::PlanItemCommand(PlanModel *model, const PlanCamera &camera,
                                 const QSharedPointer<ipcInfo> &record, QUndoCommand *parent)
    : QUndoCommand(parent)
    , m_model(model)
    , m_type(PlanModel::CameraItem)
    , m_adding(true)
    , m_camera(camera)
    , m_record(record)
{
}

PlanItemCommand::PlanItemCommand(PlanModel *model, const PlanShape &shape, QUndoCommand *parent)
    : QUndoCommand(parent)
    , m_model(model)
    , m_type(PlanModel::ShapeItem)
    , m_adding(true)
    , m_shape(shape)
{
}

PlanItemCommand::PlanItemCommand(PlanModel *model, const PlanIcon &icon, QUndoCommand *parent)
    : QUndoCommand(parent)
    , m_model(model)
    , m_type(PlanModel::IconItem)
    , m_adding(true)
    , m_icon(icon)
{
}

PlanItemCommand::PlanItemCommand(PlanModel *model, PlanId id, QUndoCommand *parent)
    : QUndoCommand(parent)
    , m_model(model)
    , m_type(model ? model->typeOf(id) : PlanModel::NoItem)
    , m_id(id)
    , m_adding(false)
{
    // Only the place is noted here; the content is copied by takeOff when the step runs, so it is
    // current then.
    if (model)
        m_index = model->indexOf(id);
}

void PlanItemCommand::redo()
{
    if (m_adding)
        putOn();
    else
        takeOff();
}

void PlanItemCommand::undo()
{
    if (m_adding)
        takeOff();
    else
        putOn();
}

void PlanItemCommand::putOn()
{
    // An item already on the plan is left alone, so a repeated call adds no duplicate. On the
    // first add m_id is NoPlanId and the model chooses the id; later calls pass the kept one.
    if (!m_model || m_model->contains(m_id))
        return;
    PlanId id = NoPlanId;
    switch (m_type) {
    case PlanModel::CameraItem:
        m_camera.id = m_id;
        id = m_model->addCamera(m_camera, m_index, m_record);
        break;
    case PlanModel::ShapeItem:
        m_shape.id = m_id;
        id = m_model->addShape(m_shape, m_index);
        break;
    case PlanModel::IconItem:
        m_icon.id = m_id;
        id = m_model->addIcon(m_icon, m_index);
        break;
    case PlanModel::NoItem:
        break;
    }
    // A failed add keeps the earlier id for the next attempt.
    if (id != NoPlanId)
        m_id = id;
}

void PlanItemCommand::takeOff()
{
    if (!m_model || m_id == NoPlanId || m_model->typeOf(m_id) != m_type)
        return;
    // Kept as it is now: later steps may have moved or edited it.
    switch (m_type) {
    case PlanModel::CameraItem:
        m_camera = m_model->camera(m_id);
        m_record = m_model->cameraRecord(m_id);
        break;
    case PlanModel::ShapeItem:
        m_shape = m_model->shape(m_id);
        break;
    case PlanModel::IconItem:
        m_icon = m_model->icon(m_id);
        break;
    case PlanModel::NoItem:
        break;
    }
    const int index = m_model->removeItem(m_id);
    // A negative answer would lose the last known place, so it is not stored.
    if (index >= 0)
        m_index = index;
}

PlanLimits::Counts PlanItemCommand::adds() const
{
    PlanLimits::Counts c;
    // A delete step puts nothing on the plan when done, so it needs no room.
    if (!m_adding)
        return c;
    switch (m_type) {
    case PlanModel::CameraItem:
        c.cameras = 1;
        break;
    case PlanModel::ShapeItem:
        c = PlanModel::countsOf(m_shape);
        break;
    case PlanModel::IconItem:
        c.icons = 1;
        break;
    case PlanModel::NoItem:
        break;
    }
    return c;
}

namespace {

// The model of the first plan step in command, if any.
PlanModel *modelOf(const QUndoCommand *command)
{
    // The first model found answers for the whole tree, so all steps under one command must belong
    // to the same plan.
    if (const auto *item = dynamic_cast<const PlanItemCommand *>(command))
        return item->model();
    for (int i = 0; i < command->childCount(); ++i) {
        if (PlanModel *model = modelOf(command->child(i)))
            return model;
    }
    return nullptr;
}

} // namespace

PlanLimits::Counts PlanItemCommand::additions(const QUndoCommand *command)
{
    PlanLimits::Counts total;
    if (!command)
        return total;
    if (const auto *item = dynamic_cast<const PlanItemCommand *>(command))
        total += item->adds();
    // Children are summed at every depth: a command with two camera steps and one icon step needs
    // room for 2 cameras and 1 icon together, even if each would fit alone.
    for (int i = 0; i < command->childCount(); ++i)
        total += additions(command->child(i));
    return total;
}

bool PlanItemCommand::push(QUndoStack *stack, QUndoCommand *command)
{
    if (!command)
        return false;
    PlanModel *model = modelOf(command);
    const PlanLimits::Counts adding = additions(command);
    if (model && !adding.isEmpty() && !model->checkRoom(adding)) {
        delete command;
        return false;
    }
    if (stack) {
        stack->push(command);
    } else {
        // Without a stack the step is done once, as the stack would do it, and deleted, so it
        // cannot be undone.
        command->redo();
        delete command;
    }
    return true;
}
