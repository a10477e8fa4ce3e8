#pragma once

#include "diagram/Tool.h"

#include <QPointer>

namespace Kavoline {

class Element;
class Scene;

// The palette tool "Delete tool": the glyph under the cursor is
// highlighted, and a click removes its element with everything that depends
// on it. A click where there is no element ends the tool.
class DeleteTool : public Tool
{
public:
    explicit DeleteTool(Document* document);
    ~DeleteTool() override;

    bool isPaletteTool() const override;
    // Takes the highlight away.
    void reset() override;

    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;

    // Whether a user's action may remove the element. Never a document's
    // force polygon: without it the force diagram could never be shown or
    // edited again.
    static bool canDelete(const Element* element);

private:
    // Clears the highlight where it was made, and in the scene of the event.
    void clearHighlights(Scene* scene);

    QPointer<Scene> m_highlightScene;
};

} // namespace Kavoline
