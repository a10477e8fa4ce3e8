/*
 * Runs the force diagram's scene as a follower of its document's form scene. Events go to the form
 * scene's handler as delegate. Tool requests are handed to the form scene, and activation is
 * reported to it. m_formScene is a QPointer, so every forward checks it and turns into a no-op
 * once the form scene is gone.
 */
#include "diagram/ForceScene.h"

#include "diagram/FormScene.h"
#include "util/Assert.h"

namespace Kavoline {

ForceScene::ForceScene(QObject* parent, FormScene* formScene, Document* document)
    : Scene(parent, document)
    , m_formScene(formScene)
{
    // Without a form scene the delegate stays as the base class left it, and every tool call below
    // does nothing.
    if (!formScene)
        return;
    setDelegate(formScene->getHandler());
    // Nothing is handed on once the form scene is gone.
    KAVOLINE_ASSERT(connect(formScene, &QObject::destroyed, this, [this] { setDelegate(nullptr); }));
}

ForceScene::~ForceScene()
{
    // Called here as well because the base class destructor no longer reaches this class's
    // overrides.
    disconnectFromModel();
}

void ForceScene::activate()
{
    Scene::activate();
    // The form scene remembers this scene, so the document brings it back when it becomes current
    // again.
    if (m_formScene)
        m_formScene->noteActiveScene(this);
}

SceneType::Enum ForceScene::getSceneType() const
{
    return SceneType::Force;
}

FormScene* ForceScene::getFormScene() const
{
    return m_formScene;
}

void ForceScene::pushTool(std::shared_ptr<Tool> tool)
{
    // A tool pushed after the form scene is destroyed is dropped.
    if (m_formScene)
        m_formScene->pushTool(std::move(tool));
}

void ForceScene::removeTool(std::shared_ptr<Tool> tool)
{
    if (m_formScene)
        m_formScene->removeTool(std::move(tool));
}

void ForceScene::removeFromToolStack(std::shared_ptr<Tool> tool)
{
    if (m_formScene)
        m_formScene->removeFromToolStack(std::move(tool));
}

} // namespace Kavoline
