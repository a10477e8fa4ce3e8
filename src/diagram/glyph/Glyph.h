#pragma once

#include "diagram/glyph/Feature.h"

#include <QColor>
#include <QGraphicsItem>
#include <QString>

namespace Kavoline {

class Element;
class GlyphVisitor;
class Scene;

// The graphics item that shows one element in one scene. Glyphs accept no
// mouse button, so a press passes through them to the scene's handler chain
// and the tools; the tools highlight and select them.
//
// Note that update() here re-reads the element; a plain repaint of the item
// is QGraphicsItem::update().
class Glyph : public QGraphicsItem, public FeatureProvider
{
public:
    enum State { Highlighted = 4 };

    // The item is in the scene from here on.
    Glyph(Element* element, Scene* scene);
    ~Glyph() override;

    Element* getElement() const { return m_element; }
    // Null while the item is in no scene.
    Scene* getScene() const;

    bool hasState(int flag) const { return (m_state & flag) == flag; }

    // "kavoline/glyph/" and the element's type name; the style keys of the glyph's class lie below it.
    QString getStyleRoot() const;
    QString getStyleKey(const QString& key) const;
    static QColor getSelectionColor();
    static QColor getHighlightColor();

    // Queues the glyph for deletion after the current event and takes it out of its scene.
    void removeFromScene();

    virtual void accept(GlyphVisitor* visitor);
    // Re-reads the element and rebuilds the drawing.
    virtual void update() = 0;
    // Called by the scene just before the glyph is removed.
    virtual void detach();
    virtual void refresh();
    virtual void setState(int flag, bool on);
    // Selects through here, so the rest of the program hears of it.
    virtual void setSelected(bool on);
    virtual bool isSelected() const;
    virtual void applyLayer();
    // The part of the scene, in scene coordinates, that the scene rectangle
    // must make room for: all the glyph draws, unless it says otherwise.
    virtual QRectF getCoveredRect() const;

    QPointF getScenePos() const override;
    Scene* getProviderScene() const override;

protected:
    QVariant itemChange(GraphicsItemChange change, const QVariant& value) override;

private:
    Element* m_element;
    int m_state = 0;
};

// A plain polygon that a scene shows as a temporary highlight of an area.
class HighlightRegion : public QGraphicsPolygonItem
{
public:
    explicit HighlightRegion(const QPolygonF& polygon);
};

} // namespace Kavoline
