#pragma once

#include "diagram/DragStep.h"
#include "diagram/Tool.h"
#include "model/kavoline/Element.h"

#include <QPointF>
#include <QString>

#include <boost/intrusive_ptr.hpp>

#include <vector>

namespace Kavoline {

class Scene;

// Drags the selection of a scene, and whatever has to move with it, with
// snapping. Every move reverts the previous one and applies the whole
// offset from the press again, so the drag is one step from the first move
// to the release.
class MoveTool : public Tool
{
public:
    explicit MoveTool(Scene* scene);
    ~MoveTool() override;

    // Collects what moves and sets up snapping, from the scene position the drag starts at.
    void start(const QPointF& pos);

    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;

    Scene* getScene() const { return m_drag.getScene(); }
    // The elements that move, in the order they are moved.
    QList<Element*> getMovedElements() const;

private:
    void addMoved(Element* element);
    // Puts what depends on other moved elements after them.
    void orderMoved();
    // Where the element shows in the scene: a label's text, measured from its subject.
    static QPointF shownPlace(Element* element);
    // Moves the element to show at `target`, measured from where what it depends on is now.
    static void putAt(Element* element, const QPointF& target);
    // Ends the drag without a step: its scene has gone, or its step.
    void giveUp();

    std::vector<boost::intrusive_ptr<Element>> m_moved;
    QSet<Element*> m_movedSet;
    QPointF m_startPos;
    QString m_stepText;
    // Begun at the first move; something else may take it away (Undo, a save).
    DragStep m_drag;
};

} // namespace Kavoline
