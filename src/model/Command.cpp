#include "model/Command.h"

#include "model/Document.h"
#include "util/ScopedAssignment.h"

namespace Kavoline {

Command::Command(Document* document, QUndoCommand* parent, const QString& text)
    : QUndoCommand(text, parent)
    , m_document(document)
{
}

Command::~Command() = default;

void Command::redo()
{
    // Restored however redo returns; the children's redos run under the same flag.
    ScopedAssignment replaying(m_document->m_replaying, true);
    // The first call comes from the undo stack's push, where the edit is already applied, so it
    // only marks the command. The command's own doRedo runs before QUndoCommand::redo redoes the
    // children.
    if (m_executed)
        doRedo();
    else
        m_executed = true;
    QUndoCommand::redo();
}

void Command::reapply()
{
    // With the whole tree marked, redo applies every command again; clearing the marks afterwards
    // makes the later push's first redo apply nothing.
    markExecuted(true);
    redo();
    markExecuted(false);
}

void Command::markExecuted(bool executed)
{
    m_executed = executed;
    // Each child is cast to Command, since the document links only Commands into a step.
    for (int i = 0; i < childCount(); ++i)
        static_cast<Command*>(const_cast<QUndoCommand*>(child(i)))->markExecuted(executed);
}

void Command::undo()
{
    ScopedAssignment replaying(m_document->m_replaying, true);
    // Children are undone, last to first, before the command's own doUndo, the reverse of redo.
    QUndoCommand::undo();
    doUndo();
}

NamedCommand::NamedCommand(Document* document, QUndoCommand* parent, const QString& text)
    : Command(document, parent, text)
{
}

AddCommand::AddCommand(Document* document, QUndoCommand* parent, ModelObject* object)
    : Command(document, parent, QStringLiteral("add %1").arg(object->getTypeName().toString()))
    , m_object(object)
{
}

void AddCommand::doRedo()
{
    m_object->attach();
}

void AddCommand::doUndo()
{
    m_object->detach();
}

RemoveCommand::RemoveCommand(Document* document, QUndoCommand* parent, ModelObject* object)
    : Command(document, parent, QStringLiteral("remove %1").arg(object->getTypeName().toString()))
    , m_object(object)
{
}

void RemoveCommand::doRedo()
{
    m_object->detach();
}

void RemoveCommand::doUndo()
{
    m_object->attach();
}

ChangeCommand::ChangeCommand(Document* document, QUndoCommand* parent, ModelObject* object,
                             const Symbol& propertyName, const QVariant& oldValue, const QVariant& newValue)
    : Command(document, parent, QStringLiteral("set %1").arg(propertyName.toString()))
    , m_object(object)
    , m_propertyName(propertyName)
    , m_oldValue(oldValue)
    , m_newValue(newValue)
{
    const QList<Symbol> coupled = object->coupledProperties(propertyName);
    m_coupled.reserve(coupled.size());
    for (const Symbol& name : coupled)
        m_coupled.append(CoupledValue{name, object->getValue(name), QVariant()});
}

void ChangeCommand::doRedo()
{
    if (m_coupled.isEmpty()) {
        m_object->applyValue(m_propertyName, m_newValue);
        return;
    }
    // Later redos write the saved values back and do not run the writer's logic again.
    if (m_applied) {
        write(m_newValue, &CoupledValue::newValue);
        return;
    }
    // The first application: the writer decides what the coupled properties become.
    m_applied = true;
    m_object->writeValue(m_propertyName, m_newValue);
    for (CoupledValue& coupled : m_coupled)
        coupled.newValue = m_object->getValue(coupled.name);
    m_object->announceChange(m_propertyName);
}

void ChangeCommand::doUndo()
{
    if (m_coupled.isEmpty())
        m_object->applyValue(m_propertyName, m_oldValue);
    else
        write(m_oldValue, &CoupledValue::oldValue);
}

void ChangeCommand::write(const QVariant& value, QVariant CoupledValue::*coupledValue)
{
    m_object->writeValue(m_propertyName, value);
    // std::as_const keeps the loop from detaching the shared list.
    for (const CoupledValue& coupled : std::as_const(m_coupled))
        m_object->writeValue(coupled.name, coupled.*coupledValue);
    // Announced only once, after the property and every coupled value are written.
    m_object->announceChange(m_propertyName);
}

} // namespace Kavoline
