#include "model/Document.h"

#include "model/Command.h"
#include "model/Notification.h"
#include "model/qtmodel/QtModelTableAdapter.h"
#include "util/Assert.h"

#include <QSet>

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

namespace Kavoline {

Document::Document()
    : m_factory(this)
{
    KAVOLINE_ASSERT(connect(&m_undoStack, &QUndoStack::cleanChanged, this, &Document::onCleanChanged));
    m_tableModel = new QtModelTableAdapter(this);
}

Document::~Document()
{
    // The table only shows the objects. It goes first, so that the model
    // objects are the document's only children when they are released.
    delete m_tableModel;
    m_tableModel = nullptr;

    // The history and the open step go first so that the objects only they
    // hold are destroyed while the dependency graph still exists.
    m_undoStack.clear();
    delete m_currentCommand;
    m_currentCommand = nullptr;

    releaseObjects();
}

// An object leaves its parent's child list when it is deleted, and that list
// is searched from the front and closed up behind it, so the order in which
// objects die decides what closing a large drawing costs. Objects hold one
// another (a member its points, a label its subject), so they cannot all die
// in child order. They leave the child list first, front to back, each the
// first child at its turn; then the references go, and each object dies when
// its last holder lets go. Objects that something else still holds outlive
// the document, unattached and without a parent, and die with their last
// reference.
void Document::releaseObjects()
{
    std::vector<ModelObjectPtr> held;
    held.reserve(children().size());
    for (QObject* child : children()) {
        if (auto* object = qobject_cast<ModelObject*>(child))
            held.emplace_back(object);
    }
    for (const ModelObjectPtr& object : held) {
        object->m_attached = false;
        object->setParent(nullptr);
    }
    m_objects.clear();
    held.clear();
}

void Document::initialize() {}

void Document::setTitle(const QString& title)
{
    if (title == m_title)
        return;
    m_title = title;
    Q_EMIT titleChanged(this);
}

QString Document::getDisplayTitle() const
{
    return isClean() ? m_title : m_title + QStringLiteral(" *");
}

void Document::setFileName(const QFileInfo& fileName)
{
    m_fileName = fileName;
    setTitle(fileName.fileName());
    m_hasFileName = true;
}

void Document::clearFileName()
{
    m_fileName = QFileInfo();
    m_hasFileName = false;
}

bool Document::isClean() const
{
    return m_undoStack.isClean();
}

void Document::setClean()
{
    m_undoStack.setClean();
}

QList<ModelObjectPtr> Document::getObjectsById() const
{
    QList<ModelObjectPtr> objects = m_objects.values();
    std::sort(objects.begin(), objects.end(),
              [](const ModelObjectPtr& a, const ModelObjectPtr& b) { return a->getId() < b->getId(); });
    return objects;
}

void Document::clearUndoStack()
{
    m_undoStack.clear();
}

void Document::setActive(bool active)
{
    Q_EMIT documentActivationChanging(active);
}

void Document::endEditingInPlace()
{
    Q_EMIT editingInPlaceEnding();
}

void Document::onCleanChanged(bool clean)
{
    Q_EMIT isCleanChanged(this, clean);
}

void Document::beginCommand(const QString& text)
{
    // A preview is no part of anything else: it goes before the next step.
    if (isPreviewOpen())
        abortCommand();
    if (m_currentCommand)
        m_currentCommand->setText(text);
    else
        openStep(new NamedCommand(this, nullptr, text));
}

void Document::endCommand()
{
    if (isPreviewOpen())
        abortCommand();
    if (!m_currentCommand)
        return;
    settleOpenStep();
    Command* step = m_currentCommand;
    m_currentCommand = nullptr;
    m_undoStack.push(step);
}

// Every object that an edit of the step names, and everything that depends on
// one of them, settles: what that changes joins the step as further edits,
// which are settled in turn. Each object settles once.
void Document::settleOpenStep()
{
    Command* step = m_currentCommand;
    if (!step)
        return;
    QSet<ModelObject*> reached;
    std::vector<ModelObject*> pending;
    const auto reach = [&](ModelObject* object) {
        if (object && !reached.contains(object)) {
            reached.insert(object);
            pending.push_back(object);
        }
    };
    reach(step->getObject());
    int nextEdit = 0;
    do {
        for (; nextEdit < step->childCount(); ++nextEdit)
            reach(static_cast<const Command*>(step->child(nextEdit))->getObject());
        while (!pending.empty()) {
            ModelObject* object = pending.back();
            pending.pop_back();
            for (ModelObject* dependent : m_dependencyGraph.getDependents(object))
                reach(dependent);
            object->settle();
        }
    } while (nextEdit < step->childCount());
}

void Document::abortCommand()
{
    m_previewOpen = false;
    if (!m_currentCommand)
        return;
    std::unique_ptr<Command> step(m_currentCommand);
    m_currentCommand = nullptr;
    step->undo();
}

void Document::markPreview()
{
    m_previewOpen = m_currentCommand != nullptr;
}

bool Document::isPreviewOpen() const
{
    return m_previewOpen && m_currentCommand;
}

void Document::withoutOpenStep(const std::function<void()>& read)
{
    const bool preview = isPreviewOpen();
    const quint64 id = m_openStepId;
    std::unique_ptr<Command> step(std::exchange(m_currentCommand, nullptr));
    m_previewOpen = false;
    if (step)
        step->undo();
    read();
    if (!step || m_currentCommand)
        return;
    // The same step, under its own id: whoever opened it still knows it as theirs.
    m_currentCommand = step.release();
    m_openStepId = id;
    m_currentCommand->reapply();
    m_previewOpen = preview;
}

void Document::add(ModelObject* object)
{
    if (m_replaying)
        object->attach();
    else
        record(new AddCommand(this, m_currentCommand, object));
}

void Document::remove(ModelObject* object)
{
    if (m_replaying)
        object->detach();
    else
        record(new RemoveCommand(this, m_currentCommand, object));
}

void Document::change(ModelObject* object, const Symbol& propertyName, const QVariant& value)
{
    if (m_replaying) {
        object->applyValue(propertyName, value);
        return;
    }
    // Reading a value can itself record edits (a constructed point settles its
    // position when read), which may open a step: read first, then link the
    // command into whatever step is open now.
    const QVariant oldValue = object->getValue(propertyName);
    record(new ChangeCommand(this, m_currentCommand, object, propertyName, oldValue, value));
}

void Document::record(Command* command)
{
    // A command made while no step is open becomes the step before it is
    // applied, so that edits made in reaction to it become its children.
    if (!m_currentCommand)
        openStep(command);
    command->doRedo();
}

void Document::openStep(Command* step)
{
    KAVOLINE_ASSERT(m_currentCommand == nullptr);
    m_currentCommand = step;
    m_openStepId = ++m_lastStepId;
}

bool Document::revertPendingWork()
{
    const bool pending = m_currentCommand && !isPreviewOpen();
    abortCommand();
    return pending;
}

void Document::undo()
{
    if (!revertPendingWork())
        m_undoStack.undo();
}

void Document::redo()
{
    if (!revertPendingWork())
        m_undoStack.redo();
}

void Document::attach(ModelObject* object)
{
    m_objects.insert(ModelObjectPtr(object));
    m_dependencyGraph.activate(object);
    Q_EMIT documentChanged(AddNotification(object));
}

void Document::detach(ModelObject* object)
{
    m_dependencyGraph.deactivate(object);
    const int removed = m_objects.remove(ModelObjectPtr(object)) ? 1 : 0;
    KAVOLINE_ASSERT(removed == 1);
    Q_EMIT documentChanged(RemoveNotification(object));
}

void Document::notifyChange(ModelObject* object, const Symbol& propertyName)
{
    Q_EMIT documentChanged(ChangeNotification(object, propertyName));
}

void Document::forgetObject(ModelObject* object)
{
    m_dependencyGraph.removeObject(object);
}

} // namespace Kavoline
