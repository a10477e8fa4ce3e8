#include "diagram/SceneUI.h"

#include "diagram/ContextActions.h"
#include "diagram/Shell.h"
#include "main/MainFactory.h"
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

bool g_synchronizing = false;

const char* const kToolIds[] = {"Arrow tool",   "Delete tool", "Add point", "Add member", "Add load",
                                "Add measure", "Add label",   "Add parallel", "Clip line", "Extend line"};

template <typename T> T* findFirst(Document* document)
{
    for (const ModelObjectPtr& object : document->getObjects()) {
        if (T* found = qobject_cast<T*>(object.get()))
            return found;
    }
    return nullptr;
}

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
    return findFirst<ForcePolygon>(document);
}

Scale* findScale(Document* document)
{
    return findFirst<Scale>(document);
}

SceneUI::SceneUI(QObject* parent)
    : QObject(parent)
{
    Shell* shell = Shell::instance();
    KAVOLINE_ASSERT(shell);
    KAVOLINE_ASSERT(connect(shell, &Shell::documentActivated, this, &SceneUI::onDocumentActivated));
    createActions();
    registerContextActions();
}

SceneUI::~SceneUI()
{
    disconnect(m_documentConnection);
}

bool SceneUI::isSynchronizing()
{
    return g_synchronizing;
}

void SceneUI::createActions()
{
    UI* ui = UI::instance();
    m_paletteGroup = new QActionGroup(ui);
    m_paletteGroup->setExclusive(true);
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
    Action* showForcePolygon = Registered<Action>::get(Symbol("Show force polygon"));
    grid->addAction(showForcePolygon);
    enabledWhenEditable->addAction(showForcePolygon);
}

void SceneUI::onDocumentActivated(Document* document)
{
    disconnect(m_documentConnection);
    if (!document)
        return;
    setChecked("Arrow tool", true);
    synchronize(document);
    // Undo and redo change what the toggles show as well.
    m_documentConnection = connect(document, &Document::documentChanged, this,
                                   [this, document](const Notification& notification) {
                                       if (shows(notification.getObject()))
                                           synchronize(document);
                                   });
    KAVOLINE_ASSERT(m_documentConnection);
}

void SceneUI::synchronize(Document* document)
{
    ScopedAssignment synchronizing(g_synchronizing, true);
    const Grid* grid = findFormGrid(document);
    setChecked("Grid", grid && grid->isVisible());
    const Scale* scale = findScale(document);
    setChecked("Scale", scale && scale->isVisible());
    const ForcePolygon* forcePolygon = findForcePolygon(document);
    setChecked("Show force polygon", forcePolygon && forcePolygon->isVisible());
}

} // namespace Kavoline
