#include "diagram/FormScene.h"

#include "tools/ControlHandlerTool.h"
#include "ui/Action.h"
#include "ui/UI.h"
#include "util/Assert.h"
#include "util/ScopedAssignment.h"

namespace Kavoline {

FormScene::FormScene(QObject* parent, Document* document)
    : Scene(parent, document)
{
    m_actionConnection = connect(UI::instance(), &UI::actionStateChanged, this, &FormScene::onActionStateChanged);
    KAVOLINE_ASSERT(m_actionConnection);
    setDelegate(&m_toolStack);
    activate();
}

FormScene::~FormScene()
{
    disconnectFromModel();
    disconnect(m_actionConnection);
    // The tools go while the glyphs and the force scene they may point at still exist.
    setDelegate(nullptr);
    m_currentTool.reset();
    m_toolStack.clear();
}

void FormScene::populate()
{
    Scene::populate();
    pushPermanentTools();
}

void FormScene::pushPermanentTools()
{
    // Hook: the context menu, key delete and selection tools, pushed in
    // this order before the control handler tool.
    // The control handler tool comes last, so it is offered events first.
    pushTool(std::make_shared<ControlHandlerTool>(getDocument()));
}

SceneType::Enum FormScene::getSceneType() const
{
    return SceneType::Form;
}

void FormScene::pushTool(std::shared_ptr<Tool> tool)
{
    ScopedAssignment changingTool(m_changingTool, true);
    if (tool->isPaletteTool() && m_currentTool)
        m_currentTool->finish();
    tool->setHolder(this);
    m_toolStack.push(tool);
    if (tool->isPaletteTool())
        m_currentTool = tool;
}

void FormScene::removeTool(std::shared_ptr<Tool> tool)
{
    removeFromToolStack(tool);
    if (m_currentTool == tool)
        m_currentTool.reset();
    if (m_changingTool || !tool->isPaletteTool())
        return;
    // The palette shows the arrow again, which lets go of the palette tool
    // of the current document's scene.
    if (Action* arrow = Registered<Action>::find(Symbol("Arrow tool")))
        arrow->setChecked(true);
}

void FormScene::removeFromToolStack(std::shared_ptr<Tool> tool)
{
    m_toolStack.remove(tool);
}

void FormScene::onActionStateChanged(Action*)
{
    // Hook: the palette's tools and toggles act on the current document's form scene.
}

} // namespace Kavoline
