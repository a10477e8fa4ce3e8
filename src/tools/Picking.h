#pragma once

#include <QList>
#include <QPointF>
#include <QTransform>

#include <utility>

namespace Kavoline {

class Element;
class Glyph;
class LinearElement;
class Point;
class Scene;

// What lies under a position of a scene, as the tools see it. Items that
// belong to no glyph (crosshairs, snap hints, highlights) are looked through:
// they mark a place, they are not what the user points at.

// The transform of the first view that shows the scene, or none.
QTransform deviceTransformOf(const Scene* scene);

// The topmost glyph at the position, or null.
Glyph* glyphAt(Scene* scene, const QPointF& pos);
// The element of that glyph, or null.
Element* elementAt(Scene* scene, const QPointF& pos);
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
