#pragma once

namespace Kavoline {

class Glyph;
class GridGlyph;
class MemberGlyph;

// Chooses an operation by the class of a glyph, for tools that treat one kind
// of glyph specially. Each class's operation defaults to visit(Glyph*).
class GlyphVisitor
{
public:
    virtual ~GlyphVisitor();

    virtual void visit(Glyph* glyph);
    virtual void visit(GridGlyph* glyph);
    virtual void visit(MemberGlyph* glyph);
};

} // namespace Kavoline
