#include "tools/DeleteTool.h"

#include "diagram/Scene.h"
#include "diagram/glyph/Glyph.h"
#include "model/Document.h"
#include "model/kavoline/Element.h"
#include "tools/Picking.h"

#include <QGraphicsSceneMouseEvent>

namespace Kavoline {

DeleteTool::DeleteTool(Document* document)
    : Tool(document)
{
}

DeleteTool::~DeleteTool() = default;

bool DeleteTool::isPaletteTool() const
{
    return true;
}

void DeleteTool::reset()
{
    clearHighlights(nullptr);
}

void DeleteTool::clearHighlights(Scene* scene)
{
    if (m_highlightScene && m_highlightScene != scene)
        m_highlightScene->clearHighlights();
    m_highlightScene = scene;
    if (scene)
        scene->clearHighlights();
}

void DeleteTool::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    event->accept();
    Scene* scene = Scene::sceneOfEvent(event);
    clearHighlights(scene);
    if (Glyph* glyph = glyphAt(scene, event->scenePos()))
        glyph->setState(Glyph::Highlighted, true);
}

void DeleteTool::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    // Not accepted: the tools below see the press too, so a click on empty
    // space also clears the selection.
    Scene* scene = Scene::sceneOfEvent(event);
    clearHighlights(scene);
    Element* element = elementAt(scene, event->scenePos());
    if (!element) {
        finish();
        return;
    }
    Document* document = getDocument();
    document->beginCommand(QStringLiteral("Remove ") + element->getTypeName().toString());
    element->removeWithDependents();
    document->endCommand();
}

} // namespace Kavoline
