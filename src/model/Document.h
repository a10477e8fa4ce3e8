#pragma once

#include "model/DependencyGraph.h"
#include "model/Factory.h"
#include "model/ModelObject.h"
#include "util/Symbol.h"

#include <QFileInfo>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QUndoStack>
#include <QVariant>

#include <functional>

namespace Kavoline {

class Command;
class Notification;
class QtModelTableAdapter;

// One drawing: its attached objects, the factory that makes them, the
// dependencies between them, the undo history and the open edit step.
//
// Every change goes through here. An edit is applied at once, recorded as a
// child of the open step and announced through documentChanged; a step is
// closed by pushing it onto the undo stack (endCommand) or dropped by reverting
// it (abortCommand). A change made while no step is open becomes the open step.
//
// What follows from a step's edits (where constructed points now lie, a bound
// that passed the other one) is settled before the step is pushed, as part
// of it. So after endCommand, undo, redo or abortCommand the model is settled
// and reading it changes nothing: no read ever opens a step.
class Document : public QObject
{
    Q_OBJECT
    Q_MOC_INCLUDE("model/Notification.h")
    Q_PROPERTY(QString title READ getTitle WRITE setTitle)

public:
    Document();
    ~Document() override;

    virtual void initialize();

    Factory& getFactory() { return m_factory; }
    DependencyGraph& getDependencyGraph() { return m_dependencyGraph; }
    const DependencyGraph& getDependencyGraph() const { return m_dependencyGraph; }
    QUndoStack& getUndoStack() { return m_undoStack; }
    QtModelTableAdapter* getTableModel() const { return m_tableModel; }

    bool isEmpty() const { return m_objects.isEmpty(); }
    QSet<ModelObjectPtr> getObjects() const { return m_objects; }
    // The same, in the order of their ids: an order that depends on the
    // drawing alone, never on where its objects lie in memory.
    QList<ModelObjectPtr> getObjectsById() const;
    template <typename T> QList<T*> getObjectsOfType() const;
    template <typename T> T* getFirstObjectOfType() const;

    const QString& getTitle() const { return m_title; }
    void setTitle(const QString& title);
    QString getDisplayTitle() const;
    const QFileInfo& getFileName() const { return m_fileName; }
    bool hasFileName() const { return m_hasFileName; }
    void setFileName(const QFileInfo& fileName);
    void clearFileName();

    bool isClean() const;
    void setClean();
    void clearUndoStack();
    void setActive(bool active);
    // Asks whoever edits an object of the document in place (a label's
    // text being typed) to end that editing now, as a click elsewhere
    // would: the drawing then holds what it keeps once the editing is over.
    void endEditingInPlace();

    void beginCommand(const QString& text);
    void endCommand();
    void abortCommand();
    bool isCommandOpen() const { return m_currentCommand != nullptr; }
    // Tells the open step apart from every other step the document has had
    // open: whoever opened a step sees at a later event whether it is still
    // the open one. 0 while no step is open.
    quint64 getOpenStepId() const { return m_currentCommand ? m_openStepId : 0; }
    // Marks the open step as a preview: a change shown while the mouse
    // hovers, which nothing else may take over. The next beginCommand or
    // endCommand reverts it first; abortCommand reverts it as any step.
    void markPreview();
    bool isPreviewOpen() const;
    // Runs `read` on the drawing without the open step, a tool's work in
    // progress (a point picked to clip at, an extension offered): the step
    // is reverted meanwhile and then given back as the same step, a preview
    // again if it was one. So a save writes only what the history holds,
    // and afterwards the tool goes on where it was: its next click completes
    // its step, whole. The step is given back only while no step is open.
    void withoutOpenStep(const std::function<void()>& read);
    // Brings what follows from the open step's edits up to date now, as
    // ending it would, and keeps it open: reading the document afterwards
    // records nothing. Nothing without an open step.
    void settleOpenStep();

    // Called by ModelObject::addToDocument, removeFromDocument and setValue.
    void add(ModelObject* object);
    void remove(ModelObject* object);
    void change(ModelObject* object, const Symbol& propertyName, const QVariant& value);

    // An open step that is not a preview is the user's work in progress (a
    // point a tool made and still uses): Undo and Redo take back only that,
    // and the history stays where it is. A preview is nobody's work: it is
    // reverted, and the history moves as asked. Undoing under an open step
    // would corrupt it, so it never stays open.
    void undo();
    void redo();

    // Called by ModelObject::attach, detach, applyValue and dispose.
    void attach(ModelObject* object);
    void detach(ModelObject* object);
    void notifyChange(ModelObject* object, const Symbol& propertyName);
    void forgetObject(ModelObject* object);

    // True while history is replayed (undo, redo, reverting an open step):
    // changes made then are applied and announced but not recorded.
    bool isReplaying() const { return m_replaying; }

Q_SIGNALS:
    void titleChanged(Kavoline::Document* document);
    void isCleanChanged(Kavoline::Document* document, bool clean);
    void documentActivationChanging(bool active);
    void documentChanged(const Kavoline::Notification& notification);
    void editingInPlaceEnding();

public Q_SLOTS:
    void onCleanChanged(bool clean);

private:
    friend class Command;

    // Applies a new edit made as a child of the open step, or as the open step itself.
    void record(Command* command);
    // Reverts the open step; true when it was the user's work, not a preview.
    bool revertPendingWork();
    void openStep(Command* step);
    void releaseObjects();

    Factory m_factory;
    Command* m_currentCommand = nullptr;
    QSet<ModelObjectPtr> m_objects;
    QString m_title;
    QFileInfo m_fileName;
    bool m_hasFileName = false;
    QUndoStack m_undoStack;
    DependencyGraph m_dependencyGraph;
    QtModelTableAdapter* m_tableModel = nullptr;
    bool m_replaying = false;
    bool m_previewOpen = false;
    quint64 m_openStepId = 0;
    // The id given to the step opened last; a step given back keeps its own.
    quint64 m_lastStepId = 0;
};

template <typename T> QList<T*> Document::getObjectsOfType() const
{
    QList<T*> result;
    for (const ModelObjectPtr& object : m_objects) {
        if (T* typed = qobject_cast<T*>(object.get()))
            result.append(typed);
    }
    return result;
}

template <typename T> T* Document::getFirstObjectOfType() const
{
    for (const ModelObjectPtr& object : m_objects) {
        if (T* typed = qobject_cast<T*>(object.get()))
            return typed;
    }
    return nullptr;
}

} // namespace Kavoline
