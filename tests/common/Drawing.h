/*
 * Drawing builds model objects through the document's factory. The make* methods return an object
 * that is set up but not added. Each plain-named method adds its object through add, as a step of
 * its own. step wraps a test's edit in one named command, and lastStepChildren lists what that
 * command holds. The free functions turn the document into text: drawingState, stepTexts and
 * historyTexts give texts to compare before and after undo and redo, and readEverything calls the
 * getters views call.
 */
#pragma once

#include "model/Document.h"
#include "model/kavoline/KavolineDocument.h"
#include "model/kavoline/Label.h"
#include "model/kavoline/Load.h"
#include "model/kavoline/Measure.h"
#include "model/kavoline/Member.h"
#include "model/kavoline/Point.h"
#include "model/kavoline/Region.h"
#include "model/kavoline/constructions/IntersectionPointConstruction.h"
#include "model/kavoline/constructions/ParallelPointConstruction.h"
#include "model/kavoline/constructions/PointOnLineConstruction.h"

#include <QMap>
#include <QMetaProperty>
#include <QString>
#include <QStringList>
#include <QUndoStack>

#include <algorithm>

namespace KavolineTest {

// Builds points, members, constructions, loads, labels and measures in a
// document the way the tools do: each addition in a step of its own, so the
// setup is not part of the steps a test undoes.
class Drawing
{
public:
    // Every helper below uses the document's factory and command steps, so the document is
    // initialized before any of them can run.
    Drawing() { document.initialize(); }

    // The document is public, so a test can reach its objects, factory and undo stack directly.
    Kavoline::KavolineDocument document;

    // The object is created but not added. A test can then add it inside a step it undoes, instead
    // of in a separate "Add" step.
    Kavoline::PointPtr makePoint(QPointF pos)
    {
        Kavoline::PointPtr point = document.getFactory().create<Kavoline::Point>();
        point->setPos(pos);
        return point;
    }

    Kavoline::PointPtr point(QPointF pos)
    {
        // Adding goes through add, so the new point lies in its own step below anything the test
        // does next.
        Kavoline::PointPtr point = makePoint(pos);
        add(point.get());
        return point;
    }

    Kavoline::MemberPtr makeMember(Kavoline::Point* start, Kavoline::Point* end)
    {
        // Start and end are set while the member is still detached, so adding it is a single
        // command.
        Kavoline::MemberPtr member = document.getFactory().create<Kavoline::Member>();
        member->setStart(start);
        member->setEnd(end);
        return member;
    }

    Kavoline::MemberPtr member(Kavoline::Point* start, Kavoline::Point* end)
    {
        Kavoline::MemberPtr member = makeMember(start, end);
        add(member.get());
        return member;
    }

    // A member between two new points.
    Kavoline::MemberPtr member(QPointF start, QPointF end) { return member(point(start).get(), point(end).get()); }

    Kavoline::LoadPtr load(Kavoline::Point* point, QPointF vector)
    {
        // The point and the vector are set before the load is added, so one "Add" step holds the
        // whole load.
        Kavoline::LoadPtr load = document.getFactory().create<Kavoline::Load>();
        load->setPoint(point);
        load->setVector(vector);
        add(load.get());
        return load;
    }

    Kavoline::LabelPtr makeLabel(Kavoline::Element* subject)
    {
        Kavoline::LabelPtr label = document.getFactory().create<Kavoline::Label>();
        label->setSubject(subject);
        return label;
    }

    Kavoline::LabelPtr label(Kavoline::Element* subject)
    {
        Kavoline::LabelPtr label = makeLabel(subject);
        add(label.get());
        return label;
    }

    Kavoline::MeasurePtr makeMeasure(Kavoline::LinearElement* subject)
    {
        Kavoline::MeasurePtr measure = document.getFactory().create<Kavoline::Measure>();
        measure->setSubject(subject);
        return measure;
    }

    Kavoline::MeasurePtr measure(Kavoline::LinearElement* subject)
    {
        Kavoline::MeasurePtr measure = makeMeasure(subject);
        add(measure.get());
        return measure;
    }

    Kavoline::PointPtr intersection(Kavoline::LinearElement* line1, Kavoline::LinearElement* line2)
    {
        // The construction is never added on its own: constructed adds it together with the point
        // it drives.
        const auto construction = document.getFactory().create<Kavoline::IntersectionPointConstruction>();
        construction->setLine1(line1);
        construction->setLine2(line2);
        return constructed(construction.get());
    }

    Kavoline::PointPtr onLine(Kavoline::LinearElement* line, double parameter)
    {
        const auto construction = document.getFactory().create<Kavoline::PointOnLineConstruction>();
        construction->setParameter(parameter);
        construction->setLine(line);
        return constructed(construction.get());
    }

    // The direction point of a parallel to `parent` through `pivot`.
    Kavoline::PointPtr parallel(Kavoline::LinearElement* parent, Kavoline::Point* pivot)
    {
        // The result is the direction point only; the parallel line through pivot is left for the
        // test to build.
        const auto construction = document.getFactory().create<Kavoline::ParallelPointConstruction>();
        construction->setParallelParent(parent);
        construction->setPivot(pivot);
        return constructed(construction.get());
    }

    Kavoline::RegionPtr region(const QList<Kavoline::Point*>& points)
    {
        // The points keep the order of the list passed in.
        Kavoline::RegionPtr region = document.getFactory().create<Kavoline::Region>();
        region->setPoints(points);
        add(region.get());
        return region;
    }

    Kavoline::PointPtr constructed(Kavoline::PointConstruction* construction)
    {
        // A new point takes the construction, and both are added in one "Add construction" step.
        // The construction enters before the point, so undoing the step removes both.
        Kavoline::PointPtr point = document.getFactory().create<Kavoline::Point>();
        point->setConstruction(construction);
        document.beginCommand(QStringLiteral("Add construction"));
        construction->addToDocument();
        point->addToDocument();
        document.endCommand();
        return point;
    }

    void add(Kavoline::ModelObject* object)
    {
        // Each call is a command of its own, so undo steps back one addition at a time.
        document.beginCommand(QStringLiteral("Add"));
        object->addToDocument();
        document.endCommand();
    }

    // Runs `edit` as one named step.
    template <typename Edit> void step(const QString& text, Edit edit)
    {
        // Every change edit makes falls inside this one command, which lastStepChildren can then
        // list.
        document.beginCommand(text);
        edit();
        document.endCommand();
    }

    // The texts of the child commands of the last step pushed.
    QStringList lastStepChildren()
    {
        const QUndoStack& stack = document.getUndoStack();
        // On an empty stack the index is -1 and QUndoStack::command gives null; the loop's check
        // then returns an empty list.
        const QUndoCommand* step = stack.command(stack.count() - 1);
        QStringList texts;
        for (int i = 0; step && i < step->childCount(); ++i)
            texts.append(step->child(i)->text());
        return texts;
    }
};

inline QString idOf(const Kavoline::ModelObject* object)
{
    // A null link prints as "-". For example, a member from point 1 to point 2 without bounds
    // reads "member 1-2 bounds ---".
    return object ? QString::number(object->getId()) : QStringLiteral("-");
}

inline QString idsOf(const QSet<Kavoline::Member*>& members)
{
    QStringList ids;
    for (const Kavoline::Member* member : members)
        ids.append(idOf(member));
    // The ids are sorted as text, so the set's order does not change the result. For example, ids
    // 9 and 10 give "10,9".
    std::sort(ids.begin(), ids.end());
    return ids.join(QLatin1Char(','));
}

// Reads every property of every attached object, and the positions and bound
// parameters that are no properties, the way views do.
inline void readEverything(const Kavoline::Document& document)
{
    for (const Kavoline::ModelObjectPtr& object : document.getObjects()) {
        const QMetaObject* metaObject = object->metaObject();
        // Each value is read and dropped; only the reading itself matters here, as it does for a
        // view.
        for (int i = 0; i < metaObject->propertyCount(); ++i)
            metaObject->property(i).read(object.get());
        if (auto* element = qobject_cast<Kavoline::Element*>(object.get()))
            element->getPos();
        if (auto* line = qobject_cast<Kavoline::LinearElement*>(object.get())) {
            line->getLowerBoundParameter();
            line->getUpperBoundParameter();
        }
    }
}

// What undo and redo must restore: every attached point with its position and
// the members listed at it, every attached member with its four points.
inline QMap<int, QString> drawingState(const Kavoline::Document& document)
{
    // The map is keyed by id, so two states compare with == in id order, whatever order the
    // objects came in.
    QMap<int, QString> state;
    for (Kavoline::Point* point : document.getObjectsOfType<Kavoline::Point>()) {
        QStringList lower;
        QStringList upper;
        for (Kavoline::Member* member : document.getObjectsOfType<Kavoline::Member>()) {
            if (point->isLowerBoundOf(member))
                lower.append(idOf(member));
            if (point->isUpperBoundOf(member))
                upper.append(idOf(member));
        }
        // Sorting keeps the text independent of the order getObjectsOfType returns members in.
        std::sort(lower.begin(), lower.end());
        std::sort(upper.begin(), upper.end());
        state.insert(point->getId(), QStringLiteral("point (%1, %2) members %3 lower of %4 upper of %5")
                                         .arg(point->getPos().x())
                                         .arg(point->getPos().y())
                                         .arg(idsOf(point->getMembers()), lower.join(','), upper.join(',')));
    }
    for (Kavoline::Member* member : document.getObjectsOfType<Kavoline::Member>()) {
        state.insert(member->getId(), QStringLiteral("member %1-%2 bounds %3-%4")
                                          .arg(idOf(member->getStart()), idOf(member->getEnd()),
                                               idOf(member->getLowerBound()), idOf(member->getUpperBound())));
    }
    // For a point on a line, the entry records its line and its parameter.
    for (auto* construction : document.getObjectsOfType<Kavoline::PointOnLineConstruction>()) {
        state.insert(construction->getId(), QStringLiteral("on line %1 at %2")
                                                .arg(idOf(construction->getLine()))
                                                .arg(construction->getParameter()));
    }
    for (auto* construction : document.getObjectsOfType<Kavoline::PointConstruction>()) {
        // This contains check keeps the richer point-on-line entry, which the generic
        // PointConstruction loop would otherwise overwrite with a bare type name.
        if (!state.contains(construction->getId()))
            state.insert(construction->getId(), construction->getTypeName().toString());
    }
    return state;
}

// The texts of the steps done (up to the undo stack's index), oldest first.
inline QStringList stepTexts(Kavoline::Document& document)
{
    QStringList texts;
    const QUndoStack& stack = document.getUndoStack();
    // index counts the steps done. For example, after three steps with one undone, index is 2 and
    // only the first two texts are listed.
    for (int i = 0; i < stack.index(); ++i)
        texts.append(stack.text(i));
    return texts;
}

// The texts of every step the stack holds, the undone ones too.
inline QStringList historyTexts(const QUndoStack& stack)
{
    QStringList texts;
    // count takes in undone steps too, so a redo that is still possible shows here but not in
    // stepTexts.
    for (int i = 0; i < stack.count(); ++i)
        texts.append(stack.text(i));
    return texts;
}

} // namespace KavolineTest
