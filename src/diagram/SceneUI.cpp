/*
 * Builds the tool palette and the grid toolbar, and keeps the grid, scale and force polygon
 * toggles matching the current document. Activating a document checks the arrow tool and
 * synchronizes the toggles. Each document's form grid, scale and force polygon are cached in
 * m_shown on first lookup, together with listeners that refresh the cache on changes and drop it
 * when the document is destroyed. While the toggles are being set, isSynchronizing reports true.
 */
#include "diagram/SceneUI.h"

#include "config/MainFactory.h"
#include "diagram/Shell.h"
#include "model/Document.h"
#include "model/Notification.h"
#include "model/kavoline/ForcePolygon.h"
#include "model/kavoline/Grid.h"
#include "model/kavoline/Scale.h"
#include "ui/Action.h"
#include "ui/ActionSet.h"
#include "ui/UI.h"
#include "util/Assert.h"
#include "util/ScopedAssignment.h"

#include <QActionGroup>
#include <QToolBar>

namespace Kavoline {

namespace {

// True only while synchronize runs; the ScopedAssignment there restores it on every exit.
bool g_synchronizing = false;

// The palette's tools in toolbar order; each id names an action constructed through MainFactory.
const char* const kToolIds[] = {"Arrow tool",   "Delete tool", "Add point", "Add member", "Add load",
                                "Add measure", "Add label",   "Add parallel", "Clip line", "Extend line"};

// The first grid of the form diagram; grids of other scene types are skipped, and the result is
// null when there is none.
Grid* findFormGrid(Document* document)
{
    for (Grid* grid : document->getObjectsOfType<Grid>()) {
        if (grid->getSceneType() == SceneType::Form)
            return grid;
    }
    return nullptr;
}

void setChecked(const char* id, bool checked)
{
    Registered<Action>::get(Symbol(id))->setChecked(checked);
}

// What the palette's toggles show of a document.
bool shows(const QObject* object)
{
    return qobject_cast<const Grid*>(object) || qobject_cast<const Scale*>(object)
           || qobject_cast<const ForcePolygon*>(object);
}

} // namespace

ForcePolygon* findForcePolygon(Document* document)
{
    return document->getFirstObjectOfType<ForcePolygon>();
}

Scale* findScale(Document* document)
{
    return document->getFirstObjectOfType<Scale>();
}

SceneUI::SceneUI(QObject* parent)
    : QObject(parent)
{
    Shell* shell = Shell::instance();
    KAVOLINE_ASSERT(shell);
    KAVOLINE_ASSERT(connect(shell, &Shell::documentActivated, this, &SceneUI::onDocumentActivated));
    createActions();
}

SceneUI::~SceneUI() = default;

bool SceneUI::isSynchronizing()
{
    return g_synchronizing;
}

void SceneUI::createActions()
{
    UI* ui = UI::instance();
    m_paletteGroup = new QActionGroup(ui);
    // Checking one tool unchecks the others, so checking the arrow tool on activation leaves it
    // the only tool checked.
    m_paletteGroup->setExclusive(true);
    // The whole palette is enabled and disabled together with editing.
    KAVOLINE_ASSERT(connect(Shell::instance(), &Shell::editingEnabled, m_paletteGroup, &QActionGroup::setEnabled));

    QToolBar* tools = ui->createToolBar(Symbol("Tools"), QStringLiteral("Tools"), Qt::LeftToolBarArea);
    for (const char* id : kToolIds) {
        Action* action = MainFactory::construct<Action>(Symbol(id));
        m_paletteGroup->addAction(action);
        tools->addAction(action);
    }

    QToolBar* grid = ui->createToolBar(Symbol("Grid"), QStringLiteral("Grid"), Qt::TopToolBarArea);
    ActionSet* enabledWhenEditable = Registered<ActionSet>::get(Symbol("EnabledWhenEditable"));
    for (const char* id : {"Grid", "Scale"}) {
        Action* action = MainFactory::construct<Action>(Symbol(id));
        grid->addAction(action);
        enabledWhenEditable->addAction(action);
    }
    // Unlike the grid and scale actions, this one is already registered and is only fetched here.
    Action* showForcePolygon = Registered<Action>::get(Symbol("Show force polygon"));
    grid->addAction(showForcePolygon);
    enabledWhenEditable->addAction(showForcePolygon);
}

void SceneUI::onDocumentActivated(Document* document)
{
    // With no current document the toggles keep whatever they last showed.
    if (!document)
        return;
    setChecked("Arrow tool", true);
    synchronize(document);
}

const SceneUI::Shown& SceneUI::shownOf(Document* document)
{
    // The connections below are made once per document, on its first lookup.
    const auto known = m_shown.constFind(document);
    if (known != m_shown.constEnd())
        return *known;
    // Undo and redo change what the toggles show as well.
    KAVOLINE_ASSERT(connect(document, &Document::documentChanged, this,
                            [this, document](const Notification& notification) {
                                onDocumentChanged(document, notification);
                            }));
    KAVOLINE_ASSERT(connect(document, &QObject::destroyed, this, [this, document] { m_shown.remove(document); }));
    // The returned reference points into m_shown, and a later insert or remove may invalidate it;
    // synchronize copies it straight away.
    return *m_shown.insert(document, Shown{findFormGrid(document), findScale(document), findForcePolygon(document)});
}

void SceneUI::onDocumentChanged(Document* document, const Notification& notification)
{
    // Only grids, scales and force polygons affect the toggles.
    if (!shows(notification.getObject()))
        return;
    // What is shown is found again only when such an object comes or goes.
    if (notification.getType() != Notification::Change)
        m_shown.insert(document, Shown{findFormGrid(document), findScale(document), findForcePolygon(document)});
    // A Change, such as a grid being hidden, keeps the cached objects, so only their visibility is
    // read again below.
    const Shell* shell = Shell::instance();
    // The cache of a background document is refreshed, but the toggles follow only the current
    // document.
    if (shell && shell->getCurrentDocument() == document)
        synchronize(document);
}

void SceneUI::synchronize(Document* document)
{
    ScopedAssignment synchronizing(g_synchronizing, true);
    const Shown shown = shownOf(document);
    // A toggle is checked only when its object exists and is visible, so a missing object leaves
    // it unchecked.
    setChecked("Grid", shown.formGrid && shown.formGrid->isVisible());
    setChecked("Scale", shown.scale && shown.scale->isVisible());
    setChecked("Show force polygon", shown.forcePolygon && shown.forcePolygon->isVisible());
}

} // namespace Kavoline
