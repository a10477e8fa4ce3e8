#include "diagram/glyph/GlyphVisitor.h"

#include "diagram/glyph/GridGlyph.h"
#include "diagram/glyph/MemberGlyph.h"

namespace Kavoline {

GlyphVisitor::~GlyphVisitor() = default;

void GlyphVisitor::visit(Glyph*) {}

void GlyphVisitor::visit(GridGlyph* glyph)
{
    visit(static_cast<Glyph*>(glyph));
}

void GlyphVisitor::visit(MemberGlyph* glyph)
{
    visit(static_cast<Glyph*>(glyph));
}

} // namespace Kavoline
