#pragma once

#include "diagram/Tool.h"

#include <QPointF>
#include <QPointer>

namespace Kavoline {

class Element;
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

    // As the context menu and the glyphs do it (see Annotations): "Add
    // label" with the new label's text edited at once, and "Remove label".
    static void addLabel(Element* subject, Scene* scene);
    static void addLabel(Element* subject, Scene* scene, const QPointF& pos);
    static void removeLabel(Element* element, Scene* scene);

private:
    // The scene of the last move or press; its highlights are the tool's. It
    // may go before the tool does (a force diagram closes with its window).
    QPointer<Scene> m_scene;
};

} // namespace Kavoline
