#pragma once

#include "model/ModelObject.h"
#include "util/Symbol.h"

#include <QUndoCommand>
#include <QVariant>

namespace Kavoline {

class Document;

// An undo command of a document. Edits are applied when they are made, so the
// first redo (when the step is pushed) only marks the command executed; later
// redos apply it again. While a command is undone or redone the document records
// nothing: what model hooks change in reaction is already held by the step.
class Command : public QUndoCommand
{
public:
    enum Type { Change = 0, Add = 1, Remove = 2, Named = 3 };

    Command(Document* document, QUndoCommand* parent, const QString& text);
    ~Command() override;

    void undo() override;
    void redo() override;
    // Applies the command and its children again after an undo, for a step
    // that never went onto the undo stack: it stays such a step, whose first
    // redo, when it is pushed, applies nothing.
    void reapply();

    virtual int getType() const = 0;
    virtual ModelObject* getObject() const = 0;
    virtual void doUndo() = 0;
    virtual void doRedo() = 0;

protected:
    Document* document() const { return m_document; }

private:
    void markExecuted(bool executed);

    Document* m_document;
    bool m_executed = false;
};

// An edit step opened with Document::beginCommand; its children are the edits.
class NamedCommand : public Command
{
public:
    NamedCommand(Document* document, QUndoCommand* parent, const QString& text);

    int getType() const override { return Named; }
    ModelObject* getObject() const override { return nullptr; }
    void doUndo() override {}
    void doRedo() override {}
};

class AddCommand : public Command
{
public:
    AddCommand(Document* document, QUndoCommand* parent, ModelObject* object);

    int getType() const override { return Add; }
    ModelObject* getObject() const override { return m_object.get(); }
    void doUndo() override;
    void doRedo() override;

private:
    ModelObjectPtr m_object;
};

class RemoveCommand : public Command
{
public:
    RemoveCommand(Document* document, QUndoCommand* parent, ModelObject* object);

    int getType() const override { return Remove; }
    ModelObject* getObject() const override { return m_object.get(); }
    void doUndo() override;
    void doRedo() override;

private:
    ModelObjectPtr m_object;
};

// A change of one property. What the property's writer changes along with
// it (the object's coupled properties) is noted before and after the first
// application and written back with the property on undo and redo, so both
// give the exact state; the change is announced once, after all of it.
class ChangeCommand : public Command
{
public:
    // The old value is read by the caller, before the command joins a step;
    // the coupled properties are read here.
    ChangeCommand(Document* document, QUndoCommand* parent, ModelObject* object, const Symbol& propertyName,
                  const QVariant& oldValue, const QVariant& newValue);

    int getType() const override { return Change; }
    ModelObject* getObject() const override { return m_object.get(); }
    void doUndo() override;
    void doRedo() override;

    const Symbol& getPropertyName() const { return m_propertyName; }

private:
    struct CoupledValue
    {
        Symbol name;
        QVariant oldValue;
        QVariant newValue;
    };

    void write(const QVariant& value, QVariant CoupledValue::*coupledValue);

    ModelObjectPtr m_object;
    Symbol m_propertyName;
    QVariant m_oldValue;
    QVariant m_newValue;
    QList<CoupledValue> m_coupled;
    bool m_applied = false;
};

} // namespace Kavoline
