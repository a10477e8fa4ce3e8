/*
 * A palette tool that labels elements and enclosed areas of a diagram. On a move, it highlights
 * the labelable glyph under the cursor or, failing that, previews the face there when that face
 * has no region yet. On a left press, it labels the element, or it gets or makes the face's region
 * and labels that at the click's offset from the region. It remembers the scene it last drew on,
 * so highlights left there are cleared when the cursor reaches another scene, and again on reset.
 * A press on an already labelled region, or off any element and face, finishes the tool.
 */
#include "tools/AddLabelTool.h"

#include "diagram/Annotations.h"
#include "diagram/Scene.h"
#include "graph/Topology.h"
#include "model/Document.h"
#include "model/Factory.h"
#include "model/kavoline/KavolineDocument.h"
#include "model/kavoline/Label.h"
#include "model/kavoline/Region.h"
#include "tools/Picking.h"
#include "util/Assert.h"

#include <QBrush>
#include <QColor>
#include <QGraphicsSceneMouseEvent>

namespace Kavoline {

namespace {

// A yellow fill with alpha 100 of 255, so the diagram under the preview stays visible.
const QColor kFacePreviewColor(220, 240, 0, 100);

// The enclosed area of the scene's diagram under the position; an empty face
// where there is none, or for a document without a face graph.
Face faceAt(Scene* scene, const QPointF& pos)
{
    auto* document = qobject_cast<KavolineDocument*>(scene->getDocument());
    FaceFinder* topology = document ? document->getTopology() : nullptr;
    return topology ? topology->faceAt(pos, scene->getSceneType()) : Face();
}

Element* labelableAt(Scene* scene, const QPointF& pos, Glyph** glyph)
{
    *glyph = glyphAt(scene, pos, [](const Glyph* candidate) { return candidate->getElement()->canBeLabeled(); });
    return subjectCast<Element>(*glyph);
}

} // namespace

AddLabelTool::AddLabelTool(Document* document)
    : Tool(document)
{
    // Only a KavolineDocument has a face graph; for any other document faceAt always returns an
    // empty face.
    if (auto* kavolineDocument = qobject_cast<KavolineDocument*>(document))
        kavolineDocument->updateTopology();
}

AddLabelTool::~AddLabelTool() = default;

bool AddLabelTool::isPaletteTool() const
{
    return true;
}

void AddLabelTool::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    Scene* scene = Scene::sceneOfEvent(event);
    // Highlights drawn in the scene the cursor has left would otherwise stay there.
    if (m_scene && m_scene != scene)
        m_scene->clearHighlights();
    m_scene = scene;
    scene->clearHighlights();
    Glyph* glyph = nullptr;
    if (labelableAt(scene, event->scenePos(), &glyph)) {
        glyph->setState(Glyph::Highlighted, true);
    } else {
        const Face face = faceAt(scene, event->scenePos());
        // A face that already has a region is not previewed, since it can only be labelled through
        // that region.
        if (face.isValid() && !Region::findRegionForFace(scene->getDocument(), face))
            scene->addHighlight(Topology::getPolygon(face), QBrush(kFacePreviewColor));
    }
    event->accept();
}

void AddLabelTool::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    Scene* scene = Scene::sceneOfEvent(event);
    if (m_scene && m_scene != scene)
        m_scene->clearHighlights();
    m_scene = scene;
    scene->clearHighlights();
    // Highlights are cleared before the button check, so any button press removes the preview.
    if (event->button() != Qt::LeftButton)
        return;
    Glyph* glyph = nullptr;
    if (Element* element = labelableAt(scene, event->scenePos(), &glyph)) {
        // An element that already has a label is left alone, and the tool stays active.
        if (!element->hasLabel())
            addLabel(element, scene);
    } else {
        const Face face = faceAt(scene, event->scenePos());
        if (!face.isValid()) {
            finish();
            return;
        }
        // A new region is added while no step is open, so it becomes the
        // step that the label's step then names.
        bool created = false;
        const RegionPtr region = Region::getOrCreateRegionForFace(scene->getDocument(), face, &created);
        // An existing region with a label ends the tool without a second label.
        if (region->hasLabel()) {
            finish();
            return;
        }
        // The label position is relative to the region: a click at (50,40) on a region at (10,10)
        // gives (40,30).
        addLabel(region.get(), scene, event->scenePos() - region->getPos());
    }
    scene->clearHighlights();
}

void AddLabelTool::reset()
{
    // Only the last scene the tool drew on can hold its highlights.
    if (m_scene)
        m_scene->clearHighlights();
}

void AddLabelTool::addLabel(Element* subject, Scene* scene)
{
    // Both overloads forward to Annotations; this one passes no position.
    Annotations::addLabel(subject, scene);
}

void AddLabelTool::addLabel(Element* subject, Scene* scene, const QPointF& pos)
{
    Annotations::addLabel(subject, scene, pos);
}

void AddLabelTool::removeLabel(Element* element, Scene* scene)
{
    Annotations::removeLabel(element, scene);
}

} // namespace Kavoline
