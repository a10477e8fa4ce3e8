#pragma once

// The drawings the benchmarks work on: mostly the points, members and
// constructions of a structure, with its labels, loads, measures and regions
// and the objects of the document's frame, referring to one another as a
// drawing's objects do.
#include "model/Document.h"
#include "model/kavoline/ForcePolygon.h"
#include "model/kavoline/Grid.h"
#include "model/kavoline/Label.h"
#include "model/kavoline/Load.h"
#include "model/kavoline/Measure.h"
#include "model/kavoline/Member.h"
#include "model/kavoline/ModelData.h"
#include "model/kavoline/Point.h"
#include "model/kavoline/Region.h"
#include "model/kavoline/Scale.h"
#include "model/kavoline/SceneType.h"
#include "model/kavoline/constructions/IntersectionPointConstruction.h"
#include "model/kavoline/constructions/ParallelPointConstruction.h"
#include "model/kavoline/constructions/PointOnLineConstruction.h"

#include <cmath>
#include <functional>
#include <vector>

namespace KavolineBench {

using namespace Kavoline;


// What the makers pick their targets from. Constructions are built on
// members between free points only, so no chain of constructions grows with
// the document, as in a drawing where each crossing or parallel is made from
// the structure's own bars.
struct Picks
{
    std::vector<Point*> freePoints;
    std::vector<Member*> freeMembers;
    // The construction that the next constructed point is placed by, and the
    // last point so placed.
    PointConstruction* construction = nullptr;
    Point* constructedPoint = nullptr;
    Member* lastMember = nullptr;

    // An earlier one, spread over the whole drawing: references in a file
    // reach far back, not only to the object before.
    template <typename T> T* pick(const std::vector<T*>& from, int i) const
    {
        return from[(static_cast<size_t>(i) * 2654435761u) % from.size()];
    }
};

// Makes the i-th object of a kind; `picks` holds what the kinds made before
// it refer to.
using Maker = std::function<ModelObjectPtr(Document& document, int i, Picks& picks)>;

inline double fraction(int i)
{
    return i / 7.0 + 0.1;
}

inline QPointF spread(int i)
{
    return QPointF(std::fmod(i * 37.1, 1000.0) + fraction(i), std::fmod(i * 53.7, 700.0) - fraction(i));
}

inline ModelObjectPtr freePoint(Document& document, int i, Picks& picks)
{
    auto point = document.getFactory().create<Point>();
    point->writePos(spread(i));
    picks.freePoints.push_back(point.get());
    return point;
}

inline MemberPtr makeMember(Document& document, Point* start, Point* end, Picks& picks)
{
    auto member = document.getFactory().create<Member>();
    member->writeStart(start);
    member->writeEnd(end);
    picks.lastMember = member.get();
    return member;
}

inline ModelObjectPtr constructedPoint(Document& document, Picks& picks)
{
    auto point = document.getFactory().create<Point>();
    point->writeConstruction(picks.construction);
    picks.constructedPoint = point.get();
    return point;
}

// The kinds a benchmark document is made of, in turn: mostly the points,
// members and constructions of a structure, with its labels, loads, measures
// and regions, and the objects of the document's frame.
inline const std::vector<Maker>& makers()
{
    static const std::vector<Maker> kinds = {
        freePoint,
        freePoint,
        [](Document& document, int, Picks& picks) {
            const size_t count = picks.freePoints.size();
            auto member = makeMember(document, picks.freePoints[count - 2], picks.freePoints[count - 1], picks);
            picks.freeMembers.push_back(member.get());
            return ModelObjectPtr(member);
        },
        freePoint,
        [](Document& document, int i, Picks& picks) {
            Point* end = picks.pick(picks.freePoints, i);
            if (end == picks.freePoints.back())
                end = picks.freePoints.front();
            auto member = makeMember(document, picks.freePoints.back(), end, picks);
            picks.freeMembers.push_back(member.get());
            return ModelObjectPtr(member);
        },
        [](Document& document, int i, Picks& picks) {
            auto construction = document.getFactory().create<IntersectionPointConstruction>();
            construction->writeLine1(picks.freeMembers.back());
            construction->writeLine1AsSegment(i % 2 == 0);
            Member* line2 = picks.pick(picks.freeMembers, i);
            construction->writeLine2(line2 != picks.freeMembers.back() ? line2 : picks.freeMembers.front());
            picks.construction = construction.get();
            return ModelObjectPtr(construction);
        },
        [](Document& document, int, Picks& picks) { return constructedPoint(document, picks); },
        [](Document& document, int i, Picks& picks) {
            auto construction = document.getFactory().create<PointOnLineConstruction>();
            construction->writeLine(picks.pick(picks.freeMembers, i));
            construction->writeParameter(fraction(i) - std::floor(fraction(i)));
            picks.construction = construction.get();
            return ModelObjectPtr(construction);
        },
        [](Document& document, int, Picks& picks) { return constructedPoint(document, picks); },
        // A bar ending on another.
        [](Document& document, int i, Picks& picks) {
            return ModelObjectPtr(makeMember(document, picks.pick(picks.freePoints, i), picks.constructedPoint, picks));
        },
        [](Document& document, int i, Picks& picks) {
            auto construction = document.getFactory().create<ParallelPointConstruction>();
            construction->writeParallelParent(picks.pick(picks.freeMembers, i));
            construction->writePivot(picks.freePoints.back());
            picks.construction = construction.get();
            return ModelObjectPtr(construction);
        },
        [](Document& document, int, Picks& picks) { return constructedPoint(document, picks); },
        // The parallel, as a line without ends.
        [](Document& document, int, Picks& picks) {
            auto member = makeMember(document, picks.freePoints.back(), picks.constructedPoint, picks);
            member->writeLowerBound(nullptr);
            member->writeUpperBound(nullptr);
            return ModelObjectPtr(member);
        },
        [](Document& document, int i, Picks& picks) {
            auto label = document.getFactory().create<Label>();
            label->writeSubject(i % 2 ? static_cast<Element*>(picks.lastMember) : picks.freePoints.back());
            label->writeText(QStringLiteral("S%1").arg(i));
            label->writeAttachmentParameter(fraction(i) - std::floor(fraction(i)));
            label->writeAttachmentDistance(-fraction(i));
            return ModelObjectPtr(label);
        },
        [](Document& document, int i, Picks& picks) {
            auto load = document.getFactory().create<Load>();
            load->writePoint(picks.pick(picks.freePoints, i));
            load->writeVector(QPointF(fraction(i), -40 - fraction(i)));
            return ModelObjectPtr(load);
        },
        [](Document& document, int, Picks& picks) {
            auto measure = document.getFactory().create<Measure>();
            measure->writeSubject(picks.freeMembers.back());
            return ModelObjectPtr(measure);
        },
        [](Document& document, int i, Picks& picks) {
            auto region = document.getFactory().create<Region>();
            const size_t count = picks.freePoints.size();
            region->writePoints({picks.freePoints[count - 3], picks.freePoints[count - 2], picks.freePoints[count - 1],
                                 picks.pick(picks.freePoints, i)});
            return ModelObjectPtr(region);
        },
        [](Document& document, int i, Picks&) {
            auto grid = document.getFactory().create<Grid>();
            grid->writeSceneType(i % 2 ? SceneType::Force : SceneType::Form);
            grid->writeOffset(QPointF(fraction(i), -fraction(i)));
            grid->writeSpacing(fraction(i) + 10);
            return ModelObjectPtr(grid);
        },
        [](Document& document, int i, Picks&) {
            auto scale = document.getFactory().create<Scale>();
            scale->writePos(QPointF(fraction(i), i));
            scale->writeVisible(i % 3 == 0);
            return ModelObjectPtr(scale);
        },
        [](Document& document, int i, Picks&) {
            auto forcePolygon = document.getFactory().create<ForcePolygon>();
            forcePolygon->writePos(QPointF(i, fraction(i)));
            forcePolygon->writeSize(QSizeF(fraction(i) * 3, 400));
            return ModelObjectPtr(forcePolygon);
        },
        [](Document& document, int, Picks&) { return ModelObjectPtr(document.getFactory().create<ModelData>()); },
    };
    return kinds;
}

// Fills the document with `count` objects in one step, then empties the
// history, as a document read from a file is.
inline void fill(Document& document, int count)
{
    Picks picks;
    const std::vector<Maker>& kinds = makers();
    document.beginCommand(QStringLiteral("Fill"));
    for (int i = 0; i < count; ++i)
        kinds[i % kinds.size()](document, i, picks)->addToDocument();
    document.endCommand();
    document.clearUndoStack();
}

// Fills the document with a bare structure of `count` objects: as many
// members as points, each point the end of one member and the start of
// another, in one step, then empties the history.
inline void fillStructure(Document& document, int count)
{
    Picks picks;
    document.beginCommand(QStringLiteral("Fill"));
    for (int i = 0; i < count / 2; ++i)
        freePoint(document, i, picks)->addToDocument();
    const size_t points = picks.freePoints.size();
    for (size_t i = 0; i < points; ++i)
        makeMember(document, picks.freePoints[i], picks.freePoints[(i + 1) % points], picks)->addToDocument();
    document.endCommand();
    document.clearUndoStack();
}

} // namespace KavolineBench
