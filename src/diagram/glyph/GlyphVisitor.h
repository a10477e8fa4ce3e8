#pragma once

namespace Kavoline {

class ForcePolygonGlyph;
class Glyph;
class GridGlyph;
class LabelGlyph;
class LoadGlyph;
class MeasureGlyph;
class MemberGlyph;
class PointGlyph;
class RegionGlyph;
class ScaleGlyph;

// Chooses an operation by the class of a glyph, for tools that treat one kind
// of glyph specially. Each class's operation defaults to visit(Glyph*).
class GlyphVisitor
{
public:
    virtual ~GlyphVisitor();

    virtual void visit(Glyph* glyph);
    virtual void visit(ForcePolygonGlyph* glyph);
    virtual void visit(GridGlyph* glyph);
    virtual void visit(LabelGlyph* glyph);
    virtual void visit(LoadGlyph* glyph);
    virtual void visit(MeasureGlyph* glyph);
    virtual void visit(MemberGlyph* glyph);
    virtual void visit(PointGlyph* glyph);
    virtual void visit(ScaleGlyph* glyph);
    virtual void visit(RegionGlyph* glyph);
};

} // namespace Kavoline
