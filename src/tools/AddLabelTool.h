#pragma once

#include "diagram/Tool.h"

#include <QPointF>
#include <QPointer>

namespace Kavoline {

class Element;
class Label;
class Scene;

// Attaches labels: to the element under the cursor, or, inside an area
// enclosed by members, to the region of that area, which it finds or makes.
// Each new label starts editing its text at once. While the cursor hovers,
// a labelable element is highlighted, or an enclosed area without a region
// is shown filled. A press where there is nothing to label, or on an area
// whose region is labelled already, ends the tool.
class AddLabelTool : public Tool
{
public:
    explicit AddLabelTool(Document* document);
    ~AddLabelTool() override;

    bool isPaletteTool() const override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void reset() override;

    // Adds a label to the subject in one step "Add label" and edits its text
    // in the scene; the subject must be labelable.
    static void addLabel(Element* subject, Scene* scene);
    // The same with the label placed at `pos`, relative to the subject.
    static void addLabel(Element* subject, Scene* scene, const QPointF& pos);
    // Removes the element's label in one step "Remove label"; the element
    // must have one.
    static void removeLabel(Element* element, Scene* scene);
    // Removes the label in one step "Remove label" of its own document.
    static void removeLabel(Label* label);

private:
    static void addLabel(Element* subject, Scene* scene, const QPointF* pos);

    // The scene of the last move or press; its highlights are the tool's. It
    // may go before the tool does (a force diagram closes with its window).
    QPointer<Scene> m_scene;
};

} // namespace Kavoline
