#include "diagram/glyph/GlyphFactory.h"

#include "diagram/glyph/GridGlyph.h"
#include "diagram/glyph/MemberGlyph.h"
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

void GlyphFactory::visit(Member* member)
{
    m_glyph = new MemberGlyph(member, m_scene);
}

} // namespace Kavoline
