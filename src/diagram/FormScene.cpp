#include "diagram/FormScene.h"

#include "diagram/SceneUI.h"
#include "diagram/Shell.h"
#include "diagram/ToolCatalog.h"
#include "diagram/glyph/ForcePolygonGlyph.h"
#include "diagram/glyph/ScaleGlyph.h"
#include "model/Document.h"
#include "model/EditStep.h"
#include "model/Factory.h"
#include "model/kavoline/ForcePolygon.h"
#include "model/kavoline/Scale.h"
#include "ui/Action.h"
#include "ui/UI.h"
#include "util/Assert.h"
#include "util/ScopedAssignment.h"

#include <QGraphicsSceneMouseEvent>

#include <cmath>
#include <functional>
#include <utility>

namespace Kavoline {

FormScene::FormScene(QObject* parent, Document* document)
    : Scene(parent, document)
{
    m_actionConnection = connect(UI::instance(), &UI::actionStateChanged, this, &FormScene::onActionStateChanged);
    KAVOLINE_ASSERT(m_actionConnection);
    setDelegate(&m_toolStack);
    if (Shell* shell = Shell::instance()) {
        m_activationConnection = connect(shell, &Shell::documentActivated, this, &FormScene::onDocumentActivated);
        KAVOLINE_ASSERT(m_activationConnection);
    }
    KAVOLINE_ASSERT(connect(document, &Document::documentActivationChanging, this, [this](bool active) {
        if (active)
            bringBackActiveScene();
    }));
    activate();
}

FormScene::~FormScene()
{
    disconnectFromModel();
    disconnect(m_actionConnection);
    disconnect(m_activationConnection);
    // The tools go while the glyphs and the force scene they may point at still exist.
    setDelegate(nullptr);
    m_currentTool.reset();
    m_toolStack.clear();
}

void FormScene::activate()
{
    Scene::activate();
    m_activeScene = this;
}

bool FormScene::pressChoosesScene(QGraphicsSceneMouseEvent* event) const
{
    // Within the window, the force diagram chooses itself when the press
    // reaches it; the window's title band hands it on to the frame.
    QGraphicsItem* taker = itemTakingPress(event);
    return !taker || !dynamic_cast<ForcePolygonGlyph*>(findGlyph(taker));
}

void FormScene::noteActiveScene(Scene* scene)
{
    m_activeScene = scene;
}

void FormScene::standInFor(const Scene* hidden)
{
    if (m_activeScene == hidden)
        m_activeScene = this;
    if (getActiveScene() == hidden)
        activate();
}

void FormScene::bringBackActiveScene()
{
    // The document's activation tells of the change of selection right
    // after. The force scene goes with the force polygon; this one stays.
    if (!m_activeScene)
        m_activeScene = this;
    m_activeScene->becomeActiveScene();
}

void FormScene::populate()
{
    Scene::populate();
    pushPermanentTools();
}

void FormScene::pushPermanentTools()
{
    // Each push goes in front: the first one is offered events last.
    for (ToolPtr& tool : ToolCatalog::makePermanentTools(getDocument()))
        pushTool(std::move(tool));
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

void FormScene::onActionStateChanged(Action* action)
{
    const Shell* shell = Shell::instance();
    if (!shell || shell->getCurrentDocument() != getDocument())
        return;
    using Handler = void (FormScene::*)();
    static const std::pair<const char*, Handler> toolHandlers[] = {
        {"Arrow tool", &FormScene::onArrowToolTriggered},
        {"Delete tool", &FormScene::onDeleteToolTriggered},
        {"Add point", &FormScene::onAddPointToolTriggered},
        {"Add member", &FormScene::onAddMemberToolTriggered},
        {"Add load", &FormScene::onAddLoadToolTriggered},
        {"Add measure", &FormScene::onAddMeasureToolTriggered},
        {"Add parallel", &FormScene::onAddParallelToolTriggered},
        {"Clip line", &FormScene::onClipLineToolTriggered},
        {"Extend line", &FormScene::onExtendLineToolTriggered},
        {"Add label", &FormScene::onAddLabelToolTriggered},
    };
    const Symbol id = action->getId();
    if (action->isChecked()) {
        for (const auto& [toolId, handler] : toolHandlers) {
            if (id == Symbol(toolId)) {
                (this->*handler)();
                return;
            }
        }
    }
    // The palette only shows the document's state here; nothing to record.
    if (SceneUI::isSynchronizing())
        return;
    if (id == Symbol("Scale"))
        onScaleTriggered(action);
    else if (id == Symbol("Grid"))
        onGridTriggered(action);
    else if (id == Symbol("Show force polygon"))
        onShowForcePolygonTriggered(action);
}

void FormScene::onDocumentActivated(Document* document)
{
    // The arrow may be checked already, so checking it again tells nothing:
    // the palette tool of a document that comes back must end all the same.
    if (document == getDocument())
        onArrowToolTriggered();
}

void FormScene::onArrowToolTriggered()
{
    if (ToolPtr tool = std::exchange(m_currentTool, nullptr))
        tool->finish();
}

void FormScene::pushPaletteTool(const Symbol& id)
{
    ToolPtr tool = ToolCatalog::makePaletteTool(id, getDocument());
    // Every palette button has its tool once the tools are installed; one
    // left out would be a button that does nothing.
    KAVOLINE_ASSERT_FOR(tool, id.toString().toUtf8().constData());
    pushTool(std::move(tool));
}

void FormScene::onAddPointToolTriggered()
{
    pushPaletteTool(Symbol("Add point"));
}

void FormScene::onDeleteToolTriggered()
{
    pushPaletteTool(Symbol("Delete tool"));
}

void FormScene::onAddMemberToolTriggered()
{
    pushPaletteTool(Symbol("Add member"));
}

void FormScene::onAddMeasureToolTriggered()
{
    pushPaletteTool(Symbol("Add measure"));
}

void FormScene::onAddParallelToolTriggered()
{
    pushPaletteTool(Symbol("Add parallel"));
}

void FormScene::onClipLineToolTriggered()
{
    pushPaletteTool(Symbol("Clip line"));
}

void FormScene::onExtendLineToolTriggered()
{
    pushPaletteTool(Symbol("Extend line"));
}

void FormScene::onAddLabelToolTriggered()
{
    pushPaletteTool(Symbol("Add label"));
}

void FormScene::onAddLoadToolTriggered()
{
    pushPaletteTool(Symbol("Add load"));
}

void FormScene::onGridTriggered(Action* action)
{
    setGridEnabled(action->isChecked());
}

void FormScene::onScaleTriggered(Action* action)
{
    Document* document = getDocument();
    // Pending work of a tool is dropped even when the scale shows as asked already.
    document->abortCommand();
    Scale* scale = findScale(document);
    const bool show = action->isChecked();
    if (scale ? scale->isVisible() == show : !show)
        return;
    EditStep step(document, show ? QStringLiteral("Show graphic scale") : QStringLiteral("Hide graphic scale"));
    if (scale) {
        scale->setVisible(show);
    } else {
        const auto newScale = document->getFactory().create<Scale>();
        newScale->setVisible(true);
        newScale->setSceneType(SceneType::Form);
        // Placed before it is added: its glyph never shows at the origin,
        // which would grow the scene to hold it there for good.
        newScale->setPos(getNewScalePos());
        newScale->addToDocument();
    }
    step.commit();
}

QPointF FormScene::getNewScalePos() const
{
    // Where the user looks, 60 units above the bottom of what the view
    // shows: at x = 0 when the whole bar shows there, else from the left
    // edge, on whole units as the frame is drawn.
    const QRectF visible = getVisibleRect();
    const QPointF atZero(0, visible.bottom() - 60);
    const QRectF area = ScaleGlyph::getAreaAt(atZero);
    if (visible.left() <= area.left() && area.right() <= visible.right())
        return atZero;
    return QPointF(std::ceil(visible.left()) - area.left(), atZero.y());
}

void FormScene::onShowForcePolygonTriggered(Action* action)
{
    showForcePolygon(action->isChecked());
}

void FormScene::showForcePolygon(bool show)
{
    ForcePolygon* forcePolygon = findForcePolygon(getDocument());
    if (!forcePolygon)
        return;
    // A step of its own, as the grid's: pending work of a tool is dropped.
    EditStep step(getDocument(), show ? QStringLiteral("Show force polygon") : QStringLiteral("Hide force polygon"),
                  EditStep::Pending::Revert);
    forcePolygon->setVisible(show);
    step.commit();
}

} // namespace Kavoline
