#pragma once

#include "diagram/Tool.h"

#include <QPointer>

#include <boost/intrusive_ptr.hpp>

namespace Kavoline {

class LinearElement;
class Scene;

// The palette tool "Add measure": a left press on a member or a load adds a
// measure to it, or removes the one it has; a press on anything else ends
// the tool. A ray or a line, which has no length, gets no measure.
class AddMeasureTool : public Tool
{
public:
    explicit AddMeasureTool(Document* document);
    ~AddMeasureTool() override;

    bool isPaletteTool() const override;
    void reset() override;

    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;

    // Each one step of the element's document: a measure of the element in
    // the diagram of the scene, or away with the element's measure.
    static void addMeasure(LinearElement* linear, Scene* scene);
    static void removeMeasure(LinearElement* linear);

private:
    // Where the last move highlighted what it found.
    QPointer<Scene> m_scene;
    boost::intrusive_ptr<LinearElement> m_linear;
};

} // namespace Kavoline
