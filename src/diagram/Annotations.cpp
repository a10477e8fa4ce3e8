/*
 * Each change opens an EditStep on the document, creates the annotation through the document's
 * factory or removes it with its dependents, and commits, so the whole change is one named step.
 * New labels and measures take the scene's type, tying them to that scene's diagram.
 */
#include "diagram/Annotations.h"

#include "diagram/Scene.h"
#include "model/Document.h"
#include "model/EditStep.h"
#include "model/Factory.h"
#include "model/kavoline/Label.h"
#include "model/kavoline/LinearElement.h"
#include "model/kavoline/Measure.h"
#include "util/Assert.h"

namespace Kavoline::Annotations {

namespace {

void addLabel(Element* subject, Scene* scene, const QPointF* pos)
{
    KAVOLINE_ASSERT(subject->canBeLabeled());
    Document* document = scene->getDocument();
    EditStep step(document, QStringLiteral("Add label"));
    const LabelPtr label = document->getFactory().create<Label>();
    label->setSubject(subject);
    label->setSceneType(scene->getSceneType());
    // A null pos leaves the label's position as the factory made it.
    if (pos)
        label->setPos(*pos);
    label->addToDocument();
    step.commit();
    // Text editing starts only after the commit, so it is not part of the "Add label" step.
    scene->editLabel(label.get());
}

} // namespace

void addLabel(Element* subject, Scene* scene)
{
    addLabel(subject, scene, nullptr);
}

void addLabel(Element* subject, Scene* scene, const QPointF& pos)
{
    addLabel(subject, scene, &pos);
}

void removeLabel(Element* element, Scene* scene)
{
    Label* label = element->getLabel();
    KAVOLINE_ASSERT(label);
    // The scene serves only this check; the removal itself goes through the label's document.
    KAVOLINE_ASSERT(label->getDocument() == scene->getDocument());
    removeLabel(label);
}

void removeLabel(Label* label)
{
    // Also what ends the editing of a text left empty, whatever tool is in
    // use: a step of its own, never a part of one a tool has pending.
    EditStep step(label->getDocument(), QStringLiteral("Remove label"), EditStep::Pending::Revert);
    // Dependents of the label go with it, within the same step.
    label->removeWithDependents();
    step.commit();
}

void addMeasure(LinearElement* linear, Scene* scene)
{
    // The document comes from the element, not from the scene as in addLabel; the scene only gives
    // the scene type.
    Document* document = linear->getDocument();
    EditStep step(document, QStringLiteral("Add measure"));
    const auto measure = document->getFactory().create<Measure>();
    measure->setSubject(linear);
    measure->setSceneType(scene->getSceneType());
    measure->addToDocument();
    step.commit();
}

void removeMeasure(LinearElement* linear)
{
    KAVOLINE_ASSERT(linear->hasMeasure());
    EditStep step(linear->getDocument(), QStringLiteral("Remove measure"));
    linear->getMeasure()->removeWithDependents();
    step.commit();
}

} // namespace Kavoline::Annotations
