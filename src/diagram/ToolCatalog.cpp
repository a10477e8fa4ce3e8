/*
 * Keeps the makers of palette tools, permanent tools and drags in one function-local static
 * catalog that every ToolCatalog call reaches through catalog(), so registration and lookup share
 * one process-wide table. Registering asserts a non-empty maker and, for palette tools and drags,
 * an id not yet taken. Lookups of an unknown id return null without calling any maker.
 */
#include "diagram/ToolCatalog.h"

#include "util/Assert.h"

#include <QHash>

#include <utility>

namespace Kavoline {

namespace {

struct Catalog
{
    QHash<Symbol, ToolCatalog::ToolMaker> paletteTools;
    std::vector<ToolCatalog::ToolMaker> permanentTools;
    QHash<Symbol, ToolCatalog::DragMaker> drags;
};

Catalog& catalog()
{
    // Constructed on first use, so registrations made from any other static initialiser still find
    // it built.
    static Catalog g_catalog;
    return g_catalog;
}

} // namespace

void ToolCatalog::addPaletteTool(const Symbol& id, ToolMaker maker)
{
    KAVOLINE_ASSERT(maker && !catalog().paletteTools.contains(id));
    catalog().paletteTools.insert(id, std::move(maker));
}

void ToolCatalog::addPermanentTool(ToolMaker maker)
{
    KAVOLINE_ASSERT(maker);
    catalog().permanentTools.push_back(std::move(maker));
}

void ToolCatalog::addDrag(const Symbol& id, DragMaker maker)
{
    KAVOLINE_ASSERT(maker && !catalog().drags.contains(id));
    catalog().drags.insert(id, std::move(maker));
}

ToolPtr ToolCatalog::makePaletteTool(const Symbol& id, Document* document)
{
    const auto found = catalog().paletteTools.constFind(id);
    return found == catalog().paletteTools.constEnd() ? nullptr : (*found)(document);
}

std::vector<ToolPtr> ToolCatalog::makePermanentTools(Document* document)
{
    std::vector<ToolPtr> tools;
    tools.reserve(catalog().permanentTools.size());
    // One new tool per registered maker, in the order the makers were added, each made for the
    // same document.
    for (const ToolMaker& maker : catalog().permanentTools)
        tools.push_back(maker(document));
    return tools;
}

ToolPtr ToolCatalog::startDrag(const Symbol& id, ModelObject* subject, const QPointF& scenePos)
{
    const auto found = catalog().drags.constFind(id);
    return found == catalog().drags.constEnd() ? nullptr : (*found)(subject, scenePos);
}

} // namespace Kavoline
