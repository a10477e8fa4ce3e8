#pragma once

#include "diagram/Scene.h"
#include "diagram/ToolStack.h"

#include <QMetaObject>
#include <QPointer>

namespace Kavoline {

class Action;
class Symbol;

// The scene of a document's form diagram. It owns the document's one tool
// stack, which serves the force diagram as well, and the palette tool in use.
class FormScene : public Scene
{
    Q_OBJECT
    Q_MOC_INCLUDE("ui/Action.h")

public:
    // Becomes the active scene.
    FormScene(QObject* parent, Document* document);
    ~FormScene() override;

    void populate() override;
    SceneType::Enum getSceneType() const override;

    void pushTool(std::shared_ptr<Tool> tool) override;
    void removeTool(std::shared_ptr<Tool> tool) override;
    void removeFromToolStack(std::shared_ptr<Tool> tool) override;

    // Makes this the active scene, and the one its document brings back.
    void activate() override;
    // The user pressed in `scene`, a diagram of this document: the one its
    // document brings back as the active scene when it becomes current.
    void noteActiveScene(Scene* scene);
    // `hidden`, a diagram of this document, can no longer be seen: where it
    // is the active scene, or the one the document brings back, this one
    // takes its place.
    void standInFor(const Scene* hidden);

    const ToolStack& getToolStack() const { return m_toolStack; }
    ToolPtr getCurrentTool() const { return m_currentTool; }

    // What the palette's "Show force polygon" does when switched to `show`:
    // a step of its own, "Show force polygon" or "Hide force polygon", after
    // any open step is reverted.
    void showForcePolygon(bool show);

private Q_SLOTS:
    void onScaleTriggered(Kavoline::Action* action);
    void onGridTriggered(Kavoline::Action* action);
    void onShowForcePolygonTriggered(Kavoline::Action* action);
    void onAddPointToolTriggered();
    void onDeleteToolTriggered();
    void onAddMemberToolTriggered();
    void onAddMeasureToolTriggered();
    void onAddParallelToolTriggered();
    void onClipLineToolTriggered();
    void onExtendLineToolTriggered();
    void onAddLabelToolTriggered();
    void onAddLoadToolTriggered();
    void onArrowToolTriggered();
    void onActionStateChanged(Kavoline::Action* action);
    void onDocumentActivated(Kavoline::Document* document);

protected:
    // A press on the force polygon window's frame or title band moves or
    // resizes the window: it chooses neither diagram, so "Properties", the
    // Delete key and the tools go on acting on what they acted on.
    bool pressChoosesScene(QGraphicsSceneMouseEvent* event) const override;

private:
    // When the document becomes current: what "Properties", the Delete key
    // and the tools follow is a scene of the document the user looks at.
    void bringBackActiveScene();
    void pushPermanentTools();
    // Where "Scale" puts a scale it makes: inside what the view shows.
    QPointF getNewScalePos() const;
    void pushPaletteTool(const Symbol& id);

    ToolPtr m_currentTool;
    ToolStack m_toolStack;
    bool m_changingTool = false;
    QPointer<Scene> m_activeScene;
    QMetaObject::Connection m_actionConnection;
    QMetaObject::Connection m_activationConnection;
};

} // namespace Kavoline
