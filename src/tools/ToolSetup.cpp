/*
 * Registers factories with the tool catalog: palette tools keyed by action id, permanent tools in
 * a fixed order, the force polygon drag and the context actions. A static flag lets the
 * registration run only on the first call. Each factory makes a new tool for the document passed
 * in, so no tool object is shared between documents.
 */
#include "tools/ToolSetup.h"

#include "diagram/ToolCatalog.h"
#include "model/kavoline/ForcePolygon.h"
#include "tools/AddLabelTool.h"
#include "tools/AddLoadTool.h"
#include "tools/AddMeasureTool.h"
#include "tools/AddMemberTool.h"
#include "tools/AddParallelTool.h"
#include "tools/AddPointTool.h"
#include "tools/ClipTool.h"
#include "tools/ContextActions.h"
#include "tools/ContextMenuTool.h"
#include "tools/ControlHandlerTool.h"
#include "tools/DeleteTool.h"
#include "tools/ExtendTool.h"
#include "tools/KeyDeleteTool.h"
#include "tools/MoveForcePolygonTool.h"
#include "tools/SelectionTool.h"
#include "util/Assert.h"

#include <memory>
#include <utility>

namespace Kavoline {

namespace {

// Wraps a tool class whose constructor takes only a document into a catalog factory under the
// given id.
template <typename T> void addPaletteTool(const char* id)
{
    ToolCatalog::addPaletteTool(Symbol(id), [](Document* document) { return std::make_shared<T>(document); });
}

template <typename T> void addPermanentTool()
{
    ToolCatalog::addPermanentTool([](Document* document) { return std::make_shared<T>(document); });
}

} // namespace

void installTools()
{
    // std::exchange sets the flag and returns its old value, so a second call returns before
    // anything is added twice.
    static bool g_installed = false;
    if (std::exchange(g_installed, true))
        return;

    // The ids are those of the palette's actions.
    addPaletteTool<DeleteTool>("Delete tool");
    addPaletteTool<AddPointTool>("Add point");
    addPaletteTool<AddMemberTool>("Add member");
    addPaletteTool<AddLoadTool>("Add load");
    addPaletteTool<AddMeasureTool>("Add measure");
    addPaletteTool<AddParallelTool>("Add parallel");
    addPaletteTool<ClipTool>("Clip line");
    // Extend line needs a mode argument, so it cannot use the one-argument helper.
    ToolCatalog::addPaletteTool(Symbol("Extend line"), [](Document* document) {
        return std::make_shared<ExtendTool>(document, ExtendTool::PaletteMode);
    });
    addPaletteTool<AddLabelTool>("Add label");

    // Each is pushed in front of the one before: the context menu tool is
    // offered events last, the control handler tool first.
    addPermanentTool<ContextMenuTool>();
    addPermanentTool<KeyDeleteTool>();
    addPermanentTool<SelectionTool>();
    addPermanentTool<ControlHandlerTool>();

    // The factory makes the tool and starts it at the press position before handing it over; the
    // subject must be a force polygon.
    ToolCatalog::addDrag(Symbol("Move force polygon"), [](ModelObject* subject, const QPointF& scenePos) {
        auto* forcePolygon = qobject_cast<ForcePolygon*>(subject);
        KAVOLINE_ASSERT(forcePolygon);
        auto tool = std::make_shared<MoveForcePolygonTool>(forcePolygon->getDocument());
        tool->start(forcePolygon, scenePos);
        return tool;
    });

    registerContextActions();
}

} // namespace Kavoline
