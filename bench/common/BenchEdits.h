#pragma once

// Adding points, members and points on lines to a document one by one, the
// way a drawing tool does; the caller opens and ends the step.
#include "model/Document.h"
#include "model/Factory.h"
#include "model/kavoline/Member.h"
#include "model/kavoline/Point.h"
#include "model/kavoline/constructions/PointOnLineConstruction.h"

namespace KavolineBench {

inline Kavoline::PointPtr addPoint(Kavoline::Document& document, QPointF pos)
{
    Kavoline::PointPtr point = document.getFactory().create<Kavoline::Point>();
    point->setPos(pos);
    point->addToDocument();
    return point;
}

inline Kavoline::MemberPtr addMember(Kavoline::Document& document, Kavoline::Point* start, Kavoline::Point* end)
{
    Kavoline::MemberPtr member = document.getFactory().create<Kavoline::Member>();
    member->setStart(start);
    member->setEnd(end);
    member->addToDocument();
    return member;
}

inline Kavoline::PointPtr addOnLine(Kavoline::Document& document, Kavoline::LinearElement* line, double parameter)
{
    const auto construction = document.getFactory().create<Kavoline::PointOnLineConstruction>();
    construction->setParameter(parameter);
    construction->setLine(line);
    Kavoline::PointPtr point = document.getFactory().create<Kavoline::Point>();
    point->setConstruction(construction.get());
    construction->addToDocument();
    point->addToDocument();
    return point;
}

} // namespace KavolineBench
