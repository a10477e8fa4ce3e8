#include "tools/AddMeasureTool.h"

#include "diagram/Annotations.h"
#include "diagram/Scene.h"
#include "model/Document.h"
#include "model/EditStep.h"
#include "model/Factory.h"
#include "model/kavoline/LinearElement.h"
#include "model/kavoline/Measure.h"
#include "tools/Picking.h"
#include "util/Assert.h"

#include <QGraphicsSceneMouseEvent>

namespace Kavoline {

namespace {

// What a press acts on: a segment gets a measure, and an element that has one
// loses it. A ray or a line has no length to measure; it is looked through,
// so it never shows offered.
bool isActedOn(const Glyph* glyph)
{
    const auto* linear = qobject_cast<const LinearElement*>(glyph->getElement());
    return !linear || linear->hasMeasure() || Measure::canMeasure(linear);
}

} // namespace

AddMeasureTool::AddMeasureTool(Document* document)
    : Tool(document)
{
}

AddMeasureTool::~AddMeasureTool() = default;

bool AddMeasureTool::isPaletteTool() const
{
    return true;
}

void AddMeasureTool::reset()
{
    if (m_scene)
        m_scene->clearHighlights();
}

void AddMeasureTool::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    event->accept();
    Scene* scene = Scene::sceneOfEvent(event);
    if (m_scene && m_scene != scene)
        m_scene->clearHighlights();
    m_scene = scene;
    scene->clearHighlights();
    Glyph* glyph = glyphAt(scene, event->scenePos(), isActedOn);
    m_linear = subjectCast<LinearElement>(glyph);
    if (glyph)
        glyph->setState(Glyph::Highlighted, true);
}

void AddMeasureTool::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    Scene* scene = Scene::sceneOfEvent(event);
    // What lies under the press, not what the last move found: Undo may
    // have taken that away since.
    m_linear = subjectCast<LinearElement>(glyphAt(scene, event->scenePos(), isActedOn));
    if (!m_linear) {
        finish();
        return;
    }
    if (m_linear->hasMeasure())
        removeMeasure(m_linear.get());
    else
        addMeasure(m_linear.get(), scene);
    event->accept();
}

void AddMeasureTool::addMeasure(LinearElement* linear, Scene* scene)
{
    Annotations::addMeasure(linear, scene);
}

void AddMeasureTool::removeMeasure(LinearElement* linear)
{
    Annotations::removeMeasure(linear);
}

} // namespace Kavoline
