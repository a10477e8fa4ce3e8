#pragma once

#include <QPointF>

namespace Kavoline {

class Element;
class Label;
class LinearElement;
class Scene;

// Adding and removing labels and measures, each in one named step of the
// element's document. The label and measure tools, the context menu and a
// label's glyph (an emptied label goes) all edit them this way.
namespace Annotations {

// Adds a label to the subject in one step "Add label" and edits its text in
// the scene; the subject must be labelable.
void addLabel(Element* subject, Scene* scene);
// The same with the label placed at `pos`, relative to the subject.
void addLabel(Element* subject, Scene* scene, const QPointF& pos);
// Removes the element's label in one step "Remove label"; the element must
// have one.
void removeLabel(Element* element, Scene* scene);
// Removes the label in one step "Remove label" of its own document.
void removeLabel(Label* label);

// A measure of the element in the diagram of the scene, in one step "Add
// measure"; and away with the element's measure, in one step "Remove
// measure" (it must have one).
void addMeasure(LinearElement* linear, Scene* scene);
void removeMeasure(LinearElement* linear);

} // namespace Annotations

} // namespace Kavoline
