#pragma once

#include "diagram/glyph/Glyph.h"

#include <QColor>
#include <QMetaObject>
#include <QObject>
#include <QSizeF>

class QGraphicsProxyWidget;
class QToolBar;

namespace Kavoline {

class Action;
class ForceDiagram;
class ForcePolygon;

// The look of the force polygon window, read once from the style database.
struct ForcePolygonWindowStyle
{
    QColor bgColor;
    // Between the frame and the window's content.
    double margin = 0;
    // Width of the resize zones along the left, right and bottom edges.
    double hitMargin = 0;
    // Height of the band along the top in which a press moves the window.
    double titleBarHeight = 0;
    // The smallest size a resize leaves.
    double minWidth = 0;
    double minHeight = 0;

    static const ForcePolygonWindowStyle& get();
};

// The window that shows a document's force diagram, floating over the form
// diagram: a framed, rounded rectangle at the force polygon's place and size
// that holds a small main window with a tool bar ("Force grid", "Force
// close") and the force view. Dragging the frame moves the window, dragging
// its left, right or bottom edge or a lower corner resizes it, each in one
// step. Unlike other glyphs it takes the mouse itself.
class ForcePolygonGlyph : public QObject, public Glyph
{
    Q_OBJECT

public:
    ForcePolygonGlyph(ForcePolygon* forcePolygon, Scene* formScene);
    ~ForcePolygonGlyph() override;

    ForcePolygon* getForcePolygon() const;
    ForceDiagram* getForceDiagram() const { return m_view; }

    // The size the window is drawn at: the element's, but never below the
    // smallest size a resize leaves, so that its frame can always be grabbed.
    static QSizeF shownSize(const QSizeF& size);

    // Where the window's content lies, in item coordinates.
    QRectF getContentRect() const;

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

    void accept(GlyphVisitor* visitor) override;
    void update() override;

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;

private Q_SLOTS:
    void onHide();
    void onGridStateChanged(bool on);

private:
    QToolBar* createToolBar();
    // "Force grid" shows whether the force diagram's grid is visible.
    void showGridState();
    // While the window is hidden, nothing in the force diagram is selected
    // and the form scene is active in its place.
    void letGoOfForceDiagram();

    ForceDiagram* m_view = nullptr;
    QGraphicsProxyWidget* m_proxy = nullptr;
    QSizeF m_size;
    // Owned by the window's tool bar, so they go with the window.
    Action* m_gridAction = nullptr;
    QMetaObject::Connection m_gridConnection;
};

} // namespace Kavoline
