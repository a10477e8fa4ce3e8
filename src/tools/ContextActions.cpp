/*
 * Defines the behaviours and enablers that context menu entries run, and registers them with
 * ContextMenuTool by name. Deleting, merging and splitting are each done inside one EditStep
 * opened by inStep, while measures and labels are handed to AddMeasureTool and AddLabelTool. Each
 * enabler decides from the element's current state whether its entry stays in the menu, and may
 * rewrite the entry's text. registerContextActions has to run before a menu offers these names,
 * since choosing an entry with no registered behaviour only shows an error.
 */
#include "tools/ContextActions.h"

#include "diagram/Scene.h"
#include "diagram/glyph/PointGlyph.h"
#include "model/DependencyGraph.h"
#include "model/Document.h"
#include "model/EditStep.h"
#include "model/Factory.h"
#include "model/kavoline/Label.h"
#include "model/kavoline/Load.h"
#include "model/kavoline/Measure.h"
#include "model/kavoline/Member.h"
#include "model/kavoline/Point.h"
#include "model/kavoline/Region.h"
#include "model/kavoline/constructions/ParallelPointConstruction.h"
#include "tools/AddLabelTool.h"
#include "tools/AddMeasureTool.h"
#include "tools/ContextMenuTool.h"
#include "tools/DeleteTool.h"
#include "util/Assert.h"

#include <QAction>
#include <QSet>

#include <algorithm>

namespace Kavoline {

namespace {

// Every behaviour is one step in the document of the scene the menu was opened in.
template <typename Edit> void inStep(Scene* scene, const QString& name, Edit edit)
{
    Document* document = scene->getDocument();
    // Everything edit changes goes into this step, which is committed under the given name once
    // edit returns.
    EditStep step(document, name);
    edit(document);
    step.commit();
}

void deleteElement(Element* element, Scene* scene, const QPointF&)
{
    // Only the element pointer is captured, and the document argument goes unused;
    // removeWithDependents also removes whatever is built on the element.
    inStep(scene, QStringLiteral("Delete %1").arg(element->getTypeName().toString()),
           [element](Document*) { element->removeWithDependents(); });
}

bool updateDeleteText(QAction* action, Element* element, Scene*, const QPointF&)
{
    // The entry text is expected to hold a %1, filled with the type name. Each menu makes fresh
    // actions, so the placeholder is still there each time. Returning false hides the entry for a
    // force polygon.
    action->setText(action->text().arg(element->getTypeName().toString()));
    return DeleteTool::canDelete(element);
}

void addMeasure(Element* element, Scene* scene, const QPointF&)
{
    auto* member = qobject_cast<Member*>(element);
    // The measure entries are expected only on members; qobject_cast gives null on any other
    // element.
    KAVOLINE_ASSERT(member);
    AddMeasureTool::addMeasure(member, scene);
}

bool canAddMeasure(QAction*, Element* element, Scene*, const QPointF&)
{
    auto* member = qobject_cast<Member*>(element);
    KAVOLINE_ASSERT(member);
    // Hidden when the member already has a measure, so the menu never gives a member a second one.
    return !member->hasMeasure() && Measure::canMeasure(member);
}

void removeMeasure(Element* element, Scene*, const QPointF&)
{
    auto* member = qobject_cast<Member*>(element);
    KAVOLINE_ASSERT(member);
    AddMeasureTool::removeMeasure(member);
}

bool canRemoveMeasure(QAction*, Element* element, Scene*, const QPointF&)
{
    auto* member = qobject_cast<Member*>(element);
    KAVOLINE_ASSERT(member);
    return member->hasMeasure();
}

void addLabel(Element* subject, Scene* scene, const QPointF&)
{
    KAVOLINE_ASSERT(subject);
    AddLabelTool::addLabel(subject, scene);
}

bool canAddLabel(QAction*, Element* subject, Scene*, const QPointF&)
{
    KAVOLINE_ASSERT(subject);
    // Add and remove exclude each other through hasLabel, so only one of the two label entries
    // shows for a labelable element.
    return subject->canBeLabeled() && !subject->hasLabel();
}

void removeLabel(Element* subject, Scene* scene, const QPointF&)
{
    KAVOLINE_ASSERT(subject);
    AddLabelTool::removeLabel(subject, scene);
}

bool canRemoveLabel(QAction*, Element* subject, Scene*, const QPointF&)
{
    KAVOLINE_ASSERT(subject);
    return subject->canBeLabeled() && subject->hasLabel();
}

// Hands to k what refers to p, leaving on p whatever k already has or would
// come to depend on itself through; p goes once nothing refers to it.
void mergeInto(Point* p, Point* k, const QSet<ModelObject*>& keptDependsOn)
{
    DependencyGraph& graph = p->getDocument()->getDependencyGraph();
    // An object that k is built from must not be moved onto k, or k would come to depend on
    // itself; such objects keep referring to p.
    const auto movable = [&keptDependsOn](ModelObject* object) { return !keptDependsOn.contains(object); };

    // Dependents are copied into owning pointers first. The rewiring below may change p's
    // dependents in the graph while they are walked, and the pointers keep each one alive
    // meanwhile.
    QList<ModelObjectPtr> dependents;
    for (ModelObject* dependent : graph.getDependents(p))
        dependents.append(ModelObjectPtr(dependent));
    for (const ModelObjectPtr& dependent : dependents) {
        if (!movable(dependent.get()))
            continue;
        // Only the reference a dependent holds to p itself is moved. A dependent of any other kind
        // keeps its reference, and so keeps p alive.
        if (auto* load = qobject_cast<Load*>(dependent.get())) {
            if (load->getPoint() == p)
                load->setPoint(k);
        } else if (auto* parallel = qobject_cast<ParallelPointConstruction*>(dependent.get())) {
            if (parallel->getPivot() == p)
                parallel->setPivot(k);
        } else if (auto* region = qobject_cast<Region*>(dependent.get())) {
            QList<Point*> points = region->getPoints();
            // A region that already holds k keeps p, so k never appears twice in its list. For
            // example, points [p, a, k] stay as they are rather than becoming [k, a, k].
            if (!points.contains(k)) {
                std::replace(points.begin(), points.end(), p, k);
                region->setPoints(points);
            }
        }
    }

    // Held as a copy while setStart and setEnd rewire the members it lists.
    const QSet<Member*> members = p->getMembers();
    for (Member* member : members) {
        if (!movable(member))
            continue;
        // An end moves only when the other end is not k, so no member ends with both ends at k;
        // such a member keeps p.
        if (member->getStart() == p && member->getEnd() != k)
            member->setStart(k);
        if (member->getEnd() == p && member->getStart() != k)
            member->setEnd(k);
    }

    // A member clipped at p, on a side k does not bound yet.
    const QList<Member*> bounded = p->getBoundedMembers();
    for (Member* member : bounded) {
        // A member that k already bounds on either side keeps p as its bound.
        if (!movable(member) || k->isBoundOf(member))
            continue;
        if (p->isLowerBoundOf(member))
            member->setLowerBound(k);
        else if (p->isUpperBoundOf(member))
            member->setUpperBound(k);
    }

    // The label moves only when k has none, so k never carries two labels; otherwise the label
    // stays on p.
    if (Label* label = p->getLabel(); label && !k->hasLabel())
        label->setSubject(k);

    // p is removed only once nothing depends on it and it bounds no member. Otherwise it stays,
    // carrying whatever could not be moved.
    if (graph.getDependents(p).isEmpty() && p->getBoundedMembers().isEmpty())
        p->removeWithDependents();
}

void mergePoints(Element* element, Scene* scene, const QPointF&)
{
    auto* pointToKeep = qobject_cast<Point*>(element);
    KAVOLINE_ASSERT(pointToKeep);
    // Without a point glyph in this scene there is no coincidence to read, and no step is begun.
    const auto* glyph = dynamic_cast<PointGlyph*>(scene->getGlyph(pointToKeep));
    if (!glyph)
        return;
    // Held by owning pointers because each merge may remove a point from the document.
    QList<PointPtr> others;
    for (Point* other : glyph->getCoincidentPoints())
        others.append(PointPtr(other));
    inStep(scene, QStringLiteral("Merge points"), [&](Document* document) {
        // What the kept point is built from cannot be built from it.
        const QList<ModelObject*> dependencies = document->getDependencyGraph().getAllDependencies(pointToKeep);
        // Built once, before any merge, from everything the kept point depends on.
        const QSet<ModelObject*> keptDependsOn(dependencies.cbegin(), dependencies.cend());
        for (const PointPtr& other : others) {
            // The kept point may itself be in the coincident list. A point is skipped unless it is
            // still attached.
            if (other.get() != pointToKeep && other->isAttached())
                mergeInto(other.get(), pointToKeep, keptDependsOn);
        }
    });
}

bool canMergePoints(QAction*, Element* element, Scene* scene, const QPointF&)
{
    auto* point = qobject_cast<Point*>(element);
    KAVOLINE_ASSERT(point);
    const auto* glyph = dynamic_cast<PointGlyph*>(scene->getGlyph(point));
    return glyph && glyph->isCoincident();
}

void splitPoint(Element* element, Scene* scene, const QPointF&)
{
    auto* point = qobject_cast<Point*>(element);
    KAVOLINE_ASSERT(point);
    QList<Member*> members = point->getMembers().values();
    // The member made first keeps the point.
    std::sort(members.begin(), members.end(),
              [](const Member* a, const Member* b) { return a->getId() < b->getId(); });
    inStep(scene, QStringLiteral("Split point"), [&](Document* document) {
        // Starting at 1 leaves the point with the first member in id order. Each other member gets
        // a new point with the same position and scene type. For example, with members of ids 4, 7
        // and 9, member 4 keeps the point and 7 and 9 each get a new one.
        for (qsizetype i = 1; i < members.size(); ++i) {
            const PointPtr newPoint = document->getFactory().create<Point>();
            newPoint->setSceneType(scene->getSceneType());
            newPoint->setPos(point->getPos());
            newPoint->addToDocument();
            Member* member = members.at(i);
            // A member whose start is the point has its start moved; any other member has its end
            // moved.
            if (member->getStart() == point)
                member->setStart(newPoint.get());
            else
                member->setEnd(newPoint.get());
        }
    });
}

bool canSplitPoint(QAction*, Element* element, Scene*, const QPointF&)
{
    auto* point = qobject_cast<Point*>(element);
    KAVOLINE_ASSERT(point);
    // A split needs at least two members at the point; with one, no member would get a new point.
    return point->getMembers().size() > 1;
}

} // namespace

void registerContextActions()
{
    // Later calls return at once. Enablers sit in a multi-hash, so registering them twice would
    // run each enabler twice.
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    ContextMenuTool::registerBehavior(Symbol("delete"), deleteElement);
    ContextMenuTool::registerBehavior(Symbol("addMeasure"), addMeasure);
    ContextMenuTool::registerEnabler(Symbol("addMeasure"), canAddMeasure);
    ContextMenuTool::registerBehavior(Symbol("removeMeasure"), removeMeasure);
    ContextMenuTool::registerEnabler(Symbol("removeMeasure"), canRemoveMeasure);
    ContextMenuTool::registerBehavior(Symbol("addLabel"), addLabel);
    ContextMenuTool::registerEnabler(Symbol("addLabel"), canAddLabel);
    ContextMenuTool::registerBehavior(Symbol("removeLabel"), removeLabel);
    ContextMenuTool::registerEnabler(Symbol("removeLabel"), canRemoveLabel);
    ContextMenuTool::registerEnabler(Symbol("delete"), updateDeleteText);
    ContextMenuTool::registerBehavior(Symbol("merge"), mergePoints);
    ContextMenuTool::registerEnabler(Symbol("merge"), canMergePoints);
    ContextMenuTool::registerBehavior(Symbol("split"), splitPoint);
    ContextMenuTool::registerEnabler(Symbol("split"), canSplitPoint);
}

} // namespace Kavoline
