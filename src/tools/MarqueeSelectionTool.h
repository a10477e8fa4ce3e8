#pragma once

#include "diagram/Tool.h"
#include "model/kavoline/Element.h"

#include <QPointF>
#include <QPointer>
#include <QSet>

#include <boost/intrusive_ptr.hpp>

class QGraphicsRectItem;

namespace Kavoline {

class Glyph;
class Scene;

// The rubber band, from a press on empty space to the release: what it
// touches is selected, in addition to what was selected at the press. While
// it is at work it takes every mouse press, move and release.
class MarqueeSelectionTool : public Tool
{
public:
    explicit MarqueeSelectionTool(Scene* scene);
    ~MarqueeSelectionTool() override;

    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;

    // Null before the first move and after the release.
    QGraphicsRectItem* getBand() const { return m_band; }

private:
    void select(const QRectF& rect);
    void deleteBand();

    QPointer<Scene> m_scene;
    bool m_active = false;
    QPointF m_origin;
    // By element rather than glyph: Undo may take a glyph away during the drag.
    QSet<boost::intrusive_ptr<Element>> m_initialSelection;
    QGraphicsRectItem* m_band = nullptr;
};

} // namespace Kavoline
