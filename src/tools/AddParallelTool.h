#pragma once

#include "diagram/Tool.h"

#include <QPointer>

#include <boost/intrusive_ptr.hpp>

namespace Kavoline {

class LinearElement;
class Scene;

// The palette tool "Add parallel": a first left press picks a member or a
// load, a second one draws the infinite line parallel to it through the
// point there (or a new one) and ends the tool.
class AddParallelTool : public Tool
{
public:
    explicit AddParallelTool(Document* document);
    ~AddParallelTool() override;

    bool isPaletteTool() const override;
    void reset() override;

    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;

    bool hasPickedParent() const { return m_picked != 0; }

private:
    void choose(Scene* scene, QGraphicsSceneMouseEvent* event);
    void addParallel(Scene* scene, QGraphicsSceneMouseEvent* event);

    boost::intrusive_ptr<LinearElement> m_parallelParent;
    qint32 m_picked = 0;
    // Where the parent was chosen (and stays highlighted).
    QPointer<Scene> m_scene;
    // Where the last move highlighted what it found.
    QPointer<Scene> m_hoverScene;
};

} // namespace Kavoline
