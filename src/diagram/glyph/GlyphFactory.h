#pragma once

#include "model/Visitor.h"

namespace Kavoline {

class Glyph;
class Scene;

// Makes the glyph that shows an element in a scene; some elements get none.
class GlyphFactory : public Visitor
{
public:
    explicit GlyphFactory(Scene* scene);

    // The new glyph, in the scene and on its layer; null when the object's class gets none.
    Glyph* create(ModelObject* object);

    using Visitor::visit;
    void visit(Point* point) override;
    void visit(Measure* measure) override;
    void visit(Grid* grid) override;
    void visit(Scale* scale) override;
    void visit(Region* region) override;
    void visit(Load* load) override;
    void visit(Member* member) override;
    void visit(Label* label) override;
    void visit(ForcePolygon* forcePolygon) override;

private:
    Glyph* m_glyph = nullptr;
    Scene* m_scene;
};

} // namespace Kavoline
