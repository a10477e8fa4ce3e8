/*
 * Keeps the program-wide tables of behaviours and enablers by name, and builds, shows and runs the
 * context menu of the element under the event. contextMenuEvent reads the entries from the style
 * database and keeps those whose enablers all agree. It then shows the menu, aborts whatever
 * command is open, and runs the chosen behaviour on the element. m_element holds the element
 * through the menu's own event loop and is released afterwards.
 */
#include "tools/ContextMenuTool.h"

#include "config/DB.h"
#include "diagram/Scene.h"
#include "model/Document.h"
#include "model/kavoline/Element.h"
#include "tools/ContextMenu.h"
#include "tools/Picking.h"
#include "util/ErrorSink.h"

#include <QAction>
#include <QCoreApplication>
#include <QGraphicsSceneContextMenuEvent>
#include <QHash>
#include <QPointer>
#include <QRegularExpression>

namespace Kavoline {

namespace {

QHash<Symbol, ContextMenuTool::Behavior>& behaviors()
{
    // Function-local statics, built on first use, so registration can happen before any tool
    // exists.
    static QHash<Symbol, ContextMenuTool::Behavior> g_behaviors;
    return g_behaviors;
}

QMultiHash<Symbol, ContextMenuTool::Enabler>& enablers()
{
    // A multi-hash, so one name can keep several enablers.
    static QMultiHash<Symbol, ContextMenuTool::Enabler> g_enablers;
    return g_enablers;
}

// The behaviour name of a style key: its last part.
Symbol behaviorName(const QString& key)
{
    // lastIndexOf gives -1 for a key without a slash, and mid(0) then keeps the whole key. For
    // example, "kavoline/contextMenu/element/delete" gives "delete".
    return Symbol(key.mid(key.lastIndexOf(QLatin1Char('/')) + 1));
}

} // namespace

ContextMenuTool::ContextMenuTool(Document* document)
    : Tool(document)
{
}

ContextMenuTool::~ContextMenuTool() = default;

void ContextMenuTool::registerBehavior(Symbol name, Behavior behavior)
{
    behaviors().insert(name, std::move(behavior));
}

void ContextMenuTool::registerEnabler(Symbol name, Enabler enabler)
{
    enablers().insert(name, std::move(enabler));
}

QMap<QString, QString> ContextMenuTool::getMenuEntries(Element* element)
{
    const DB* db = DB::instance();
    // The type name is escaped because it becomes part of a regular expression. The entries for
    // every element are merged in afterwards.
    QMap<QString, QString> entries = db->strings(QStringLiteral("kavoline/contextMenu/")
                                                 + QRegularExpression::escape(element->getTypeName().toString())
                                                 + QStringLiteral("/.*"));
    entries.insert(db->strings(QStringLiteral("kavoline/contextMenu/element/.*")));
    return entries;
}

void ContextMenuTool::contextMenuEvent(QGraphicsSceneContextMenuEvent* event)
{
    Scene* scene = Scene::sceneOfEvent(event);
    const QPointF pos = event->scenePos();
    m_element = elementAt(scene, pos);
    // With no element under the cursor the event stays unaccepted, so other handlers still see it.
    if (!m_element)
        return;
    event->accept();
    // exec runs an event loop, and the scene may be destroyed during it; the guard is checked
    // afterwards.
    const QPointer<Scene> guardedScene(scene);
    scene->clearHighlights();
    if (Glyph* glyph = scene->getGlyph(m_element.get()))
        glyph->setState(Glyph::Highlighted, true);

    ContextMenu menu;
    // Counts the entries kept. A refused entry is removed from the menu but stays in the menu's
    // map, and is deleted with the menu.
    int count = 0;
    const QMap<QString, QString> entries = getMenuEntries(m_element.get());
    for (auto entry = entries.cbegin(); entry != entries.cend(); ++entry) {
        const Symbol name = behaviorName(entry.key());
        QAction* action = menu.addAction(name, entry.value());
        // Enablers get the action before the menu shows, so they can rewrite its text.
        if (isEnabled(name, action, scene, pos))
            ++count;
        else
            menu.removeAction(action);
    }
    // A menu with no kept entries is never shown, yet the highlight is still cleared below.
    if (count > 0) {
        QAction* chosen = menu.exec(event->screenPos());
        // A dismissed menu gives no action, and an action not made by this menu gives a null name;
        // neither runs a behaviour.
        const Symbol name = chosen ? menu.getBehavior(chosen) : Symbol();
        // The entry is a step of its own: what a tool has pending (a point
        // picked to clip at) is dropped, not taken into it.
        if (!name.isNull() && guardedScene)
            scene->getDocument()->abortCommand();
        // The menu ran an event loop, and the drop reverted: what it was
        // opened on may be gone.
        if (!name.isNull() && guardedScene && m_element->isAttached())
            runBehavior(name, scene, pos);
    }
    // Done only while the scene still exists.
    if (guardedScene)
        scene->clearHighlights();
    m_element.reset();
}

bool ContextMenuTool::isEnabled(Symbol name, QAction* action, Scene* scene, const QPointF& pos)
{
    // A name with no enablers is enabled. Checking stops at the first enabler that refuses.
    const QList<Enabler> nameEnablers = enablers().values(name);
    for (const Enabler& enabler : nameEnablers) {
        if (!enabler(action, m_element.get(), scene, pos))
            return false;
    }
    return true;
}

void ContextMenuTool::runBehavior(Symbol name, Scene* scene, const QPointF& pos)
{
    const auto behavior = behaviors().constFind(name);
    // A name from the style database with no registered behaviour shows an error and runs nothing.
    if (behavior == behaviors().cend()) {
        ErrorSink::showError(
            QCoreApplication::translate("Kavoline::ContextMenuTool", "Unregistered behavior: %1").arg(name.toString()));
        return;
    }
    // A copy: the behaviour may register behaviours.
    const Behavior run = *behavior;
    run(m_element.get(), scene, pos);
}

} // namespace Kavoline
