#include "diagram/glyph/GlyphVisitor.h"

#include "diagram/glyph/GridGlyph.h"
#include "diagram/glyph/LoadGlyph.h"

namespace Kavoline {

GlyphVisitor::~GlyphVisitor() = default;

void GlyphVisitor::visit(Glyph*) {}

void GlyphVisitor::visit(GridGlyph* glyph)
{
    visit(static_cast<Glyph*>(glyph));
}

void GlyphVisitor::visit(LoadGlyph* glyph)
{
    visit(static_cast<Glyph*>(glyph));
}

} // namespace Kavoline
