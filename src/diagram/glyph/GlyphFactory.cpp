#include "diagram/glyph/GlyphFactory.h"

#include "diagram/glyph/GridGlyph.h"
#include "diagram/glyph/LoadGlyph.h"
#include "model/ModelObject.h"

namespace Kavoline {

GlyphFactory::GlyphFactory(Scene* scene)
    : m_scene(scene)
{
}

Glyph* GlyphFactory::create(ModelObject* object)
{
    m_glyph = nullptr;
    object->accept(*this);
    if (m_glyph)
        m_glyph->applyLayer();
    return m_glyph;
}

void GlyphFactory::visit(Grid* grid)
{
    m_glyph = new GridGlyph(grid, m_scene);
}

void GlyphFactory::visit(Load* load)
{
    m_glyph = new LoadGlyph(load, m_scene);
}

} // namespace Kavoline
