#pragma once

#include "diagram/Scene.h"

#include <QPointer>

namespace Kavoline {

class FormScene;

// The scene of a document's force diagram, shown in the force polygon
// window. Its events and tools go to the form scene of the same document, so
// one set of tools serves both diagrams.
class ForceScene : public Scene
{
    Q_OBJECT

public:
    ForceScene(QObject* parent, FormScene* formScene, Document* document);
    ~ForceScene() override;

    // Makes this the active scene, and the one its document brings back.
    void activate() override;
    SceneType::Enum getSceneType() const override;
    FormScene* getFormScene() const;

    void pushTool(std::shared_ptr<Tool> tool) override;
    void removeTool(std::shared_ptr<Tool> tool) override;
    void removeFromToolStack(std::shared_ptr<Tool> tool) override;

private:
    QPointer<FormScene> m_formScene;
};

} // namespace Kavoline
