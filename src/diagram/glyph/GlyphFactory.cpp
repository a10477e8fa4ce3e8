#include "diagram/glyph/GlyphFactory.h"

#include "diagram/FormScene.h"
#include "diagram/glyph/ForcePolygonGlyph.h"
#include "diagram/glyph/GridGlyph.h"
#include "diagram/glyph/LabelGlyph.h"
#include "diagram/glyph/LoadGlyph.h"
#include "diagram/glyph/MeasureGlyph.h"
#include "diagram/glyph/MemberGlyph.h"
#include "diagram/glyph/PointGlyph.h"
#include "diagram/glyph/ScaleGlyph.h"
#include "model/ModelObject.h"
#include "model/kavoline/Point.h"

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

void GlyphFactory::visit(Point* point)
{
    // The direction point of a parallel is not drawn: only its member shows.
    if (point->getConstructionKind() != PointConstruction::Parallel)
        m_glyph = new PointGlyph(point, m_scene);
}

void GlyphFactory::visit(Measure* measure)
{
    m_glyph = new MeasureGlyph(measure, m_scene);
}

void GlyphFactory::visit(Grid* grid)
{
    m_glyph = new GridGlyph(grid, m_scene);
}

void GlyphFactory::visit(Member* member)
{
    m_glyph = new MemberGlyph(member, m_scene);
}

void GlyphFactory::visit(Scale* scale)
{
    m_glyph = new ScaleGlyph(scale, m_scene);
}

void GlyphFactory::visit(Load* load)
{
    m_glyph = new LoadGlyph(load, m_scene);
}

void GlyphFactory::visit(Label* label)
{
    m_glyph = new LabelGlyph(label, m_scene);
}

void GlyphFactory::visit(ForcePolygon* forcePolygon)
{
    // The window floats over the form diagram; one inside the force
    // diagram (a file may say so) would hold a force diagram of its own.
    if (qobject_cast<FormScene*>(m_scene))
        m_glyph = new ForcePolygonGlyph(forcePolygon, m_scene);
}

void GlyphFactory::visit(Region*)
{
    // Regions are not drawn.
}

} // namespace Kavoline
