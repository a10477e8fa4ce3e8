#pragma once

#include "diagram/Tool.h"
#include "util/Symbol.h"

#include <QPointF>

#include <functional>
#include <memory>
#include <vector>

namespace Kavoline {

class ModelObject;

// The tools that scenes and glyphs make without knowing their classes: the
// palette's tools by their action's id, the permanent tools of every form
// scene, and the drags a glyph starts on a press of its own. The tools fill
// it once at start-up; until then a scene makes no tools.
class ToolCatalog
{
public:
    using ToolMaker = std::function<ToolPtr(Document* document)>;
    // Makes a tool that already holds the drag of `subject` from `scenePos`.
    using DragMaker = std::function<ToolPtr(ModelObject* subject, const QPointF& scenePos)>;

    static void addPaletteTool(const Symbol& id, ToolMaker maker);
    // In the order they are pushed: the last one added is offered events first.
    static void addPermanentTool(ToolMaker maker);
    static void addDrag(const Symbol& id, DragMaker maker);

    // Null for an id that names no palette tool.
    static ToolPtr makePaletteTool(const Symbol& id, Document* document);
    static std::vector<ToolPtr> makePermanentTools(Document* document);
    // Null for an id that names no drag.
    static ToolPtr startDrag(const Symbol& id, ModelObject* subject, const QPointF& scenePos);
};

} // namespace Kavoline
