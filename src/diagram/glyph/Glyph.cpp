/*
 * Implements the behaviour all glyphs share. The constructor adds the item to its scene at once,
 * with no mouse button accepted. Style keys are built under the element's type name. Changes of
 * state and selection repaint the item and ask the scene to make room for the drawing again,
 * through coverGlyph; selection changes are also reported to SelectionChangeBatch.
 */
#include "diagram/glyph/Glyph.h"

#include "config/DB.h"
#include "diagram/Scene.h"
#include "diagram/SelectionChangeBatch.h"
#include "diagram/glyph/GlyphVisitor.h"
#include "model/kavoline/Element.h"

namespace Kavoline {

Glyph::Glyph(Element* element, Scene* scene)
    : m_element(element)
{
    setAcceptedMouseButtons(Qt::NoButton);
    scene->addItem(this);
}

Glyph::~Glyph() = default;

Scene* Glyph::getScene() const
{
    return static_cast<Scene*>(scene());
}

QString Glyph::getStyleRoot() const
{
    return QStringLiteral("kavoline/glyph/") + m_element->getTypeName().toString();
}

QString Glyph::getStyleKey(const QString& key) const
{
    // For a type name X, getStyleKey("layer") gives "kavoline/glyph/X/layer".
    return getStyleRoot() + QLatin1Char('/') + key;
}

QColor Glyph::getSelectionColor()
{
    // Read from the style database on the first call only; later calls return the same colour.
    static const QColor color = DB::instance()->getColor(QStringLiteral("kavoline/glyph/selectionColor"));
    return color;
}

QColor Glyph::getHighlightColor()
{
    static const QColor color = DB::instance()->getColor(QStringLiteral("kavoline/glyph/highlightColor"));
    return color;
}

void Glyph::removeFromScene()
{
    Scene* scene = getScene();
    if (!scene)
        return;
    // The scene is kept in a local first because getScene() returns null once the item has been
    // removed.
    scene->destroyLater(this);
    scene->removeItem(this);
}

void Glyph::accept(GlyphVisitor* visitor)
{
    visitor->visit(this);
}

void Glyph::detach() {}

void Glyph::refresh()
{
    update();
}

void Glyph::setState(int flag, bool on)
{
    // Returning early when nothing changes means the XOR below always turns a single-bit flag to
    // the value asked for.
    if (hasState(flag) == on)
        return;
    // Called before the flag flips because the bounding rectangle may depend on the state.
    prepareGeometryChange();
    m_state ^= flag;
    Scene* scene = getScene();
    if (scene && (flag & Highlighted))
        scene->noteHighlight(this, hasState(Highlighted));
    QGraphicsItem::update();
    // The highlighted drawing is larger.
    if (scene)
        scene->coverGlyph(this);
}

void Glyph::setSelected(bool on)
{
    if (QGraphicsItem::isSelected() == on)
        return;
    QGraphicsItem::setSelected(on);
    update();
    if (Scene* scene = getScene())
        scene->coverGlyph(this);
    SelectionChangeBatch::selectionChanged();
}

bool Glyph::isSelected() const
{
    return QGraphicsItem::isSelected();
}

QRectF Glyph::getCoveredRect() const
{
    // The item's own rectangle joined with its children's rectangles, mapped to scene coordinates.
    return mapRectToScene(boundingRect() | childrenBoundingRect());
}

void Glyph::applyLayer()
{
    // The glyph class's "layer" style value becomes its Z value, so each class stacks at one
    // height.
    setZValue(DB::instance()->getDouble(getStyleKey(QStringLiteral("layer"))));
}

QPointF Glyph::getScenePos() const
{
    return scenePos();
}

Scene* Glyph::getProviderScene() const
{
    return getScene();
}

QVariant Glyph::itemChange(GraphicsItemChange change, const QVariant& value)
{
    // The selected drawing is larger.
    if (change == ItemSelectedChange && scene())
        prepareGeometryChange();
    return QGraphicsItem::itemChange(change, value);
}

HighlightRegion::HighlightRegion(const QPolygonF& polygon)
    : QGraphicsPolygonItem(polygon)
{
}

} // namespace Kavoline
