/*
 * Carries out the delete palette tool. A move highlights the deletable glyph under the cursor. A
 * press removes that glyph's element, with its dependents, in one step named "Remove" followed by
 * the type name, or ends the tool where there is no deletable element.
 */
#include "tools/DeleteTool.h"

#include "diagram/Scene.h"
#include "diagram/glyph/Glyph.h"
#include "model/EditStep.h"
#include "model/kavoline/Element.h"
#include "model/kavoline/ForcePolygon.h"
#include "tools/Picking.h"

#include <QGraphicsSceneMouseEvent>

namespace Kavoline {

namespace {

bool isDeletable(const Glyph* glyph)
{
    // Used as the filter for picking, so a force polygon is never highlighted or removed.
    return DeleteTool::canDelete(glyph->getElement());
}

} // namespace

DeleteTool::DeleteTool(Document* document)
    : Tool(document)
{
}

DeleteTool::~DeleteTool() = default;

bool DeleteTool::isPaletteTool() const
{
    return true;
}

bool DeleteTool::canDelete(const Element* element)
{
    // True for every element that is not a ForcePolygon, null included.
    return !qobject_cast<const ForcePolygon*>(element);
}

void DeleteTool::reset()
{
    clearHighlights(nullptr);
}

void DeleteTool::clearHighlights(Scene* scene)
{
    // Highlights left in another scene are cleared there. reset passes null, which clears the
    // remembered scene and nothing else.
    if (m_highlightScene && m_highlightScene != scene)
        m_highlightScene->clearHighlights();
    m_highlightScene = scene;
    if (scene)
        scene->clearHighlights();
}

void DeleteTool::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    // Moves are accepted so this tool alone shows the hover.
    event->accept();
    Scene* scene = Scene::sceneOfEvent(event);
    clearHighlights(scene);
    if (Glyph* glyph = glyphAt(scene, event->scenePos(), isDeletable))
        glyph->setState(Glyph::Highlighted, true);
}

void DeleteTool::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    // Not accepted: the tools below see the press too, so a click on empty
    // space also clears the selection.
    Scene* scene = Scene::sceneOfEvent(event);
    clearHighlights(scene);
    Element* element = elementAt(scene, event->scenePos(), isDeletable);
    if (!element) {
        // An empty-space press ends the tool rather than leaving it active.
        finish();
        return;
    }
    EditStep step(getDocument(), QStringLiteral("Remove ") + element->getTypeName().toString());
    element->removeWithDependents();
    step.commit();
}

} // namespace Kavoline
