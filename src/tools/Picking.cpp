/*
 * Finds what lies under a scene position for the tools, hitting items by their shape, topmost
 * first, through the first view's transform. glyphAt walks those items, skips items without a
 * glyph and measure glyphs, and returns the first glyph the filter accepts, stopping early at a
 * rejected glyph that takes mouse buttons. elementAt, pointsAt and getLinearElementsAt work from
 * the same list of items.
 */
#include "tools/Picking.h"

#include "diagram/Scene.h"
#include "diagram/glyph/GlyphVisitor.h"
#include "model/kavoline/LinearElement.h"
#include "model/kavoline/Point.h"

#include <QGraphicsView>

namespace Kavoline {

namespace {

QList<QGraphicsItem*> itemsAt(Scene* scene, const QPointF& pos)
{
    // The device transform lets items that ignore transformations be hit where they are drawn.
    return scene->items(pos, Qt::IntersectsItemShape, Qt::DescendingOrder, deviceTransformOf(scene));
}

// Whether pointing at the glyph points at its element. A measure's value is
// read off its member: pointing at it points at what lies under it.
class Pickable : public GlyphVisitor
{
public:
    using GlyphVisitor::visit;
    // Only measure glyphs are made unpickable; every other kind keeps the default of true.
    void visit(MeasureGlyph*) override { m_pickable = false; }

    static bool is(Glyph* glyph)
    {
        Pickable pickable;
        glyph->accept(&pickable);
        return pickable.m_pickable;
    }

private:
    bool m_pickable = true;
};

} // namespace

QTransform deviceTransformOf(const Scene* scene)
{
    const QList<QGraphicsView*> views = scene->views();
    // A scene shown in no view gets the identity transform.
    return views.isEmpty() ? QTransform() : views.first()->viewportTransform();
}

Glyph* glyphAt(Scene* scene, const QPointF& pos, const GlyphFilter& canActOn)
{
    for (QGraphicsItem* item : itemsAt(scene, pos)) {
        Glyph* glyph = scene->findGlyph(item);
        if (!glyph || !Pickable::is(glyph))
            continue;
        if (!canActOn || canActOn(glyph))
            return glyph;
        // A rejected glyph that takes mouse buttons hides whatever lies beneath it, so the search
        // ends with null instead of looking further down.
        if (item->acceptedMouseButtons() != Qt::NoButton)
            return nullptr;
    }
    return nullptr;
}

Element* elementAt(Scene* scene, const QPointF& pos, const GlyphFilter& canActOn)
{
    Glyph* glyph = glyphAt(scene, pos, canActOn);
    return glyph ? glyph->getElement() : nullptr;
}

QList<Point*> pointsAt(Scene* scene, const QPointF& pos)
{
    QList<Point*> points;
    for (QGraphicsItem* item : itemsAt(scene, pos)) {
        // Items without an element give null, and qobject_cast of null is null, so they are
        // skipped.
        if (auto* point = qobject_cast<Point*>(scene->findElement(item)))
            points.append(point);
    }
    return points;
}

std::pair<LinearElement*, LinearElement*> getLinearElementsAt(Scene* scene, const QPointF& pos)
{
    std::pair<LinearElement*, LinearElement*> found(nullptr, nullptr);
    for (QGraphicsItem* item : itemsAt(scene, pos)) {
        auto* linear = qobject_cast<LinearElement*>(scene->findElement(item));
        // One element may have several items under the position; repeated ones are skipped so that
        // both places hold different elements.
        if (!linear || linear == found.first || linear == found.second)
            continue;
        if (!found.first) {
            found.first = linear;
        } else {
            found.second = linear;
            break;
        }
    }
    return found;
}

} // namespace Kavoline
