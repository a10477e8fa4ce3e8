/*
 * Gives every glyph class a default operation that forwards to visit(Glyph*), which does nothing.
 * A visitor therefore overrides only the classes it treats specially, and every other class falls
 * through to the Glyph case. The static_cast in each overload picks the Glyph* overload, so the
 * call neither recurses nor depends on the concrete class.
 */
#include "diagram/glyph/GlyphVisitor.h"

#include "diagram/glyph/ForcePolygonGlyph.h"
#include "diagram/glyph/GridGlyph.h"
#include "diagram/glyph/LabelGlyph.h"
#include "diagram/glyph/LoadGlyph.h"
#include "diagram/glyph/MeasureGlyph.h"
#include "diagram/glyph/MemberGlyph.h"
#include "diagram/glyph/PointGlyph.h"
#include "diagram/glyph/RegionGlyph.h"
#include "diagram/glyph/ScaleGlyph.h"

namespace Kavoline {

GlyphVisitor::~GlyphVisitor() = default;

// The fallback for every glyph class: it ignores the glyph.
void GlyphVisitor::visit(Glyph*) {}

void GlyphVisitor::visit(GridGlyph* glyph)
{
    visit(static_cast<Glyph*>(glyph));
}

void GlyphVisitor::visit(LabelGlyph* glyph)
{
    visit(static_cast<Glyph*>(glyph));
}

void GlyphVisitor::visit(LoadGlyph* glyph)
{
    visit(static_cast<Glyph*>(glyph));
}

void GlyphVisitor::visit(MeasureGlyph* glyph)
{
    visit(static_cast<Glyph*>(glyph));
}

void GlyphVisitor::visit(MemberGlyph* glyph)
{
    visit(static_cast<Glyph*>(glyph));
}

void GlyphVisitor::visit(PointGlyph* glyph)
{
    visit(static_cast<Glyph*>(glyph));
}

void GlyphVisitor::visit(ScaleGlyph* glyph)
{
    visit(static_cast<Glyph*>(glyph));
}

void GlyphVisitor::visit(RegionGlyph* glyph)
{
    visit(static_cast<Glyph*>(glyph));
}

void GlyphVisitor::visit(ForcePolygonGlyph* glyph)
{
    visit(static_cast<Glyph*>(glyph));
}

} // namespace Kavoline
