#pragma once

#include <QList>
#include <QPointF>
#include <QTransform>

#include <functional>
#include <utility>

namespace Kavoline {

class Element;
class Glyph;
class LinearElement;
class Point;
class Scene;

// What lies under a position of a scene, as the tools see it. Items that
// belong to no glyph (crosshairs, snap hints, highlights) are looked through:
// they mark a place, they are not what the user points at. So are glyphs
// that are not pickable (a measure's value, read off its member), and glyphs
// that the tool asking cannot act on, unless they take the mouse themselves
// (the force polygon window): what a press cannot reach is not offered.

// The transform of the first view that shows the scene, or none.
QTransform deviceTransformOf(const Scene* scene);

// Which glyphs a tool can act on; none given, every glyph.
using GlyphFilter = std::function<bool(const Glyph*)>;

// The topmost glyph at the position that the tool can act on, or null.
Glyph* glyphAt(Scene* scene, const QPointF& pos, const GlyphFilter& canActOn = {});
// The element of that glyph, or null.
Element* elementAt(Scene* scene, const QPointF& pos, const GlyphFilter& canActOn = {});
// The points whose glyphs lie at the position, topmost first.
QList<Point*> pointsAt(Scene* scene, const QPointF& pos);
// The first two distinct linear elements whose glyphs lie at the position,
// topmost first; places not filled are null.
std::pair<LinearElement*, LinearElement*> getLinearElementsAt(Scene* scene, const QPointF& pos);

// The glyph's element as a T, or null (also for no glyph).
template <typename T> T* subjectCast(Glyph* glyph);

} // namespace Kavoline

#include "diagram/glyph/Glyph.h"

namespace Kavoline {

template <typename T> T* subjectCast(Glyph* glyph)
{
    return glyph ? qobject_cast<T*>(glyph->getElement()) : nullptr;
}

} // namespace Kavoline
