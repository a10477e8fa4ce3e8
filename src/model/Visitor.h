#pragma once

namespace Kavoline {

class Element;
class ForcePolygon;
class Grid;
class IntersectionPointConstruction;
class Label;
class LinearElement;
class Load;
class Measure;
class Member;
class ModelData;
class ModelObject;
class ParallelPointConstruction;
class Point;
class PointConstruction;
class PointOnLineConstruction;
class Region;
class Scale;

// Chooses an operation by the concrete class of a model object. There is one
// visit operation per model class; each one that a subclass does not override
// forwards to the operation of the class's base class, so a visitor overrides
// only the levels it cares about. Model classes add their operation here as
// they are introduced, defaulting to their base class's.
class Visitor
{
public:
    Visitor();
    virtual ~Visitor();

    // Starts a visit: the object calls the operation of its own class.
    void dispatch(ModelObject* object);

    virtual void visit(ModelObject* object);
    virtual void visit(Element* element);
    virtual void visit(LinearElement* linearElement);
    virtual void visit(Point* point);
    virtual void visit(PointConstruction* construction);
    virtual void visit(ParallelPointConstruction* construction);
    virtual void visit(PointOnLineConstruction* construction);
    virtual void visit(IntersectionPointConstruction* construction);
    virtual void visit(Measure* measure);
    virtual void visit(Label* label);
    virtual void visit(Member* member);
    virtual void visit(Grid* grid);
    virtual void visit(Scale* scale);
    virtual void visit(Load* load);
    virtual void visit(ForcePolygon* forcePolygon);
    virtual void visit(ModelData* modelData);
    virtual void visit(Region* region);
};

} // namespace Kavoline
