#include "tools/AddMeasureTool.h"

#include "diagram/Scene.h"
#include "model/Document.h"
#include "model/Factory.h"
#include "model/kavoline/LinearElement.h"
#include "model/kavoline/Measure.h"
#include "tools/Picking.h"

#include <QGraphicsSceneMouseEvent>

namespace Kavoline {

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
    Glyph* glyph = glyphAt(scene, event->scenePos());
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
    m_linear = subjectCast<LinearElement>(glyphAt(scene, event->scenePos()));
    if (!m_linear) {
        finish();
        return;
    }
    Document* document = getDocument();
    if (m_linear->hasMeasure()) {
        document->beginCommand(QStringLiteral("Remove measure"));
        m_linear->getMeasure()->removeWithDependents();
    } else {
        document->beginCommand(QStringLiteral("Add measure"));
        const auto measure = document->getFactory().create<Measure>();
        measure->setSubject(m_linear.get());
        measure->setSceneType(scene->getSceneType());
        measure->addToDocument();
    }
    document->endCommand();
    event->accept();
}

} // namespace Kavoline
