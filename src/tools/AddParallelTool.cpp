/*
 * Adds an infinite line through a point, parallel to a chosen member or load, in two left presses.
 * m_picked tells the two presses apart. While it is 0, moves highlight the linear element under
 * the cursor and record it as the candidate parent, and a press accepts it through choose. While
 * it is 1, moves change nothing and the next press runs addParallel, which makes the line in one
 * step and ends the tool. Highlights are cleared in both the chosen scene and the last hovered
 * scene, which can differ.
 */
#include "tools/AddParallelTool.h"

#include "diagram/Scene.h"
#include "model/Document.h"
#include "model/EditStep.h"
#include "model/Factory.h"
#include "model/kavoline/LinearElement.h"
#include "model/kavoline/Member.h"
#include "model/kavoline/Point.h"
#include "model/kavoline/constructions/ParallelPointConstruction.h"
#include "tools/Picking.h"
#include "util/Assert.h"

#include <QGraphicsSceneMouseEvent>

namespace Kavoline {

AddParallelTool::AddParallelTool(Document* document)
    : Tool(document)
{
}

AddParallelTool::~AddParallelTool() = default;

bool AddParallelTool::isPaletteTool() const
{
    return true;
}

void AddParallelTool::reset()
{
    if (m_scene)
        m_scene->clearHighlights();
    if (m_hoverScene)
        m_hoverScene->clearHighlights();
}

void AddParallelTool::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    event->accept();
    // Once a parent is picked it stays highlighted in m_scene, so hovering must not clear or
    // replace it.
    if (m_picked != 0)
        return;
    Scene* scene = Scene::sceneOfEvent(event);
    if (m_hoverScene && m_hoverScene != scene)
        m_hoverScene->clearHighlights();
    m_hoverScene = scene;
    scene->clearHighlights();
    Glyph* glyph = glyphAt(scene, event->scenePos());
    m_parallelParent = subjectCast<LinearElement>(glyph);
    if (glyph)
        glyph->setState(Glyph::Highlighted, true);
}

void AddParallelTool::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    Scene* scene = Scene::sceneOfEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    // A parent that Undo took away since it was chosen is no parent: the
    // press chooses again.
    if (m_picked != 0 && (!m_parallelParent || !m_parallelParent->isAttached())) {
        if (m_scene)
            m_scene->clearHighlights();
        m_picked = 0;
        // Fall back to picking, taking whatever lies under this press as the new candidate so that
        // choose can judge it at once.
        m_parallelParent = subjectCast<LinearElement>(glyphAt(scene, event->scenePos()));
    }
    if (m_picked == 0)
        choose(scene, event);
    else
        addParallel(scene, event);
}

void AddParallelTool::choose(Scene* scene, QGraphicsSceneMouseEvent* event)
{
    // Pressing on nothing, or on an element no longer in the document, ends the tool instead of
    // picking.
    if (!m_parallelParent || !m_parallelParent->isAttached()) {
        m_parallelParent.reset();
        finish();
        return;
    }
    m_picked = 1;
    m_scene = scene;
    event->accept();
}

void AddParallelTool::addParallel(Scene* scene, QGraphicsSceneMouseEvent* event)
{
    KAVOLINE_ASSERT(m_parallelParent);
    Document* document = getDocument();
    EditStep step(document, QStringLiteral("Add parallel"));
    // The pivot is the first point under the press; with none there, a free point is made at the
    // raw press position, unsnapped.
    const QList<Point*> points = pointsAt(scene, event->scenePos());
    PointPtr pivot = points.isEmpty() ? nullptr : points.first();
    if (!pivot) {
        pivot = document->getFactory().create<Point>();
        pivot->setSceneType(scene->getSceneType());
        pivot->setPos(event->scenePos());
        pivot->addToDocument();
    }
    // The construction makes the second point, which lies in the parent's direction from the
    // pivot, so the member through the pivot and that point runs parallel to the parent.
    const PointPtr direction =
        ParallelPointConstruction::createPoint(scene->getSceneType(), m_parallelParent.get(), pivot.get());

    const auto member = document->getFactory().create<Member>();
    member->setSceneType(scene->getSceneType());
    member->setStart(pivot.get());
    member->setEnd(direction.get());
    // With both bounds cleared, the member is drawn as the whole infinite line rather than the
    // segment between its two points.
    member->clearUpperBound();
    member->clearLowerBound();
    member->addToDocument();
    // The pivot, the construction point and the member all land in this single step.
    step.commit();
    scene->clearHighlights();
    finish();
}

} // namespace Kavoline
