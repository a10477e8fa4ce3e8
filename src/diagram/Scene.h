#pragma once

#include "diagram/EventDispatchingScene.h"
#include "diagram/GridBackground.h"
#include "model/kavoline/SceneType.h"

#include <QBrush>
#include <QHash>
#include <QList>
#include <QMetaObject>
#include <QPen>
#include <QSet>

#include <memory>

class QGraphicsSceneEvent;

namespace Kavoline {

class CoincidenceIndex;
class SnapIndex;
class Element;
class Glyph;
class Grid;
class Label;
class Member;
class MemberGlyph;
class ModelObject;
class Symbol;
class Notification;

// Mirrors one diagram of a document as glyphs and receives the user's input
// for it. The glyphs follow the document's change notifications; the scene
// offers the lookups the tools and glyphs need and draws the background and
// the grid. The scene that received the last mouse press (or the form scene
// made last, if newer) is the active scene; a document that becomes current
// brings back the one of its scenes that was.
class Scene : public EventDispatchingScene
{
    Q_OBJECT

public:
    Scene(QObject* parent, Document* document);
    ~Scene() override;

    Document* getDocument() const override { return m_document; }
    void activate() override;
    // Makes this the active scene without a word: for a caller that tells
    // of the change of selection itself. Whether it was not the active one.
    bool becomeActiveScene();
    // Null when there is none: after the active scene was destroyed and
    // until the next press in a scene or the next new form scene.
    static Scene* getActiveScene();
    // The selected elements of the active scene; empty without one.
    static QList<Element*> getActiveSelection();

    // Makes the glyphs of the document's objects.
    virtual void populate();
    virtual SceneType::Enum getSceneType() const = 0;
    virtual bool acceptsElement(Element* element) const;

    Glyph* createGlyph(ModelObject* object);
    // Updates the object's glyph and those of everything that depends on it.
    void updateGlyph(ModelObject* object);

    // The scene of the view an event came from.
    static Scene* sceneOfEvent(QGraphicsSceneEvent* event);

    // In the order of their elements' ids.
    QList<Glyph*> getSelectedGlyphs() const;
    // The item's glyph: the item itself or its nearest ancestor that is one.
    Glyph* findGlyph(QGraphicsItem* item) const;
    Glyph* getGlyph(ModelObject* object) const;
    Element* findElement(QGraphicsItem* item) const;
    QSet<Glyph*> getGlyphs() const { return m_glyphSet; }

    void clearSelection();
    void clearHighlights();
    void addHighlight(const QPolygonF& polygon, const QBrush& brush, const QPen& pen = QPen(Qt::NoPen));
    // Puts a passing mark of the tools (crosshairs, snap hints, highlights,
    // a rubber band) into the scene. Marks come and go on every mouse move;
    // they live below one item of their own, since every top-level item
    // that leaves the scene costs Qt a pass over all the others.
    void addDecoration(QGraphicsItem* item);
    // Grows the scene rectangle to hold the item and its children. The scene
    // keeps its rectangle itself, so that it never asks Qt for it: after any
    // change of an item Qt would pass over every item to find it.
    void coverItem(const QGraphicsItem* item);
    // Grows the scene rectangle to hold what the glyph needs room for.
    void coverGlyph(const Glyph* glyph);

    // What the views of this scene show, in scene coordinates; empty without a view.
    QRectF getVisibleRect() const;
    // "nothing", the type name of the one selected element, or "objects".
    QString getSelectionDescription() const;
    void editLabel(Label* label);
    // Ends the editing of a label's text in this scene, as a click
    // elsewhere does; nothing when no label is edited here.
    void endLabelEdit();
    // Starts the drag named `id` (a tool the tools registered in the
    // ToolCatalog) of `subject` from `scenePos`, for a glyph that takes a
    // press of its own; nothing happens when no such drag is known.
    void startDrag(const Symbol& id, ModelObject* subject, const QPointF& scenePos);

    Grid* findGrid() const;
    Grid* getGrid() const { return m_background.getGrid(); }
    void setGrid(Grid* grid);
    void clearGrid();
    void gridChanged();
    // Shows or hides this diagram's grid in a step of its own, reverting any
    // open step first; nothing when it already is so.
    void setGridEnabled(bool on);

    // Kept by Glyph::setState, so that clearing the highlights costs what is highlighted.
    void noteHighlight(Glyph* glyph, bool highlighted);
    // A view of this scene shows another area now.
    void visibleAreaChanged();
    // Kept by the member glyphs whose drawing runs to the edge of the visible
    // area, so that a change of it costs what depends on it.
    void setFollowsVisibleArea(MemberGlyph* glyph, bool on);

    // The extension look of member glyphs (the whole line drawn across the
    // view, the parts beyond the bounds as a lighter trace) is held by the
    // tools that offer extensions: for every member of the scene (`member`
    // null) or for one. A member is drawn so while anything holds it, a glyph
    // made meanwhile included, so that a tool that lets go never takes away
    // what another one still shows. Each hold is let go once.
    void holdExtensionLook(Member* member, bool on);
    bool hasExtensionLook(const Member* member) const;

    // The point glyphs by place, so that finding overlapping points costs
    // what lies near them.
    CoincidenceIndex& getCoincidenceIndex() { return *m_coincidence; }
    // The snap targets of the glyphs, so that a drag that starts need not ask every glyph.
    SnapIndex& getSnapIndex() { return *m_snapIndex; }

protected:
    // The glyph factory's choice; a scene made for a test may choose otherwise.
    virtual Glyph* makeGlyph(ModelObject* object);

    void drawBackground(QPainter* painter, const QRectF& rect) override;
    void chainMouseMoveEvent(QGraphicsSceneMouseEvent* event) override;

    // Stops listening to the document and the palette; the first thing a
    // scene does when it goes.
    void disconnectFromModel();

private Q_SLOTS:
    void onModelChange(const Kavoline::Notification& notification);

private:
    void forgetGlyph(ModelObject* object, Glyph* glyph);
    // After the glyph re-read its element: the rectangle and the snap targets follow it.
    void glyphUpdated(Glyph* glyph);
    void refreshCoincidence();
    void destroyGlyphs();
    void cover(const QRectF& box);
    void applyExtensionLook(Glyph* glyph) const;

    GridBackground m_background;
    Document* m_document;
    QHash<ModelObject*, Glyph*> m_glyphs;
    QSet<Glyph*> m_glyphSet;
    QSet<Glyph*> m_highlightedGlyphs;
    QSet<MemberGlyph*> m_visibleAreaFollowers;
    int m_extensionLookHolds = 0;
    QHash<const Member*, int> m_memberLookHolds;
    QList<QGraphicsItem*> m_highlights;
    QGraphicsItem* m_decorations = nullptr;
    QMetaObject::Connection m_documentConnection;
    QMetaObject::Connection m_editingConnection;
    std::unique_ptr<CoincidenceIndex> m_coincidence;
    std::unique_ptr<SnapIndex> m_snapIndex;
    // What every glyph ever shown here covered; never shrinks.
    QRectF m_coveredRect;
    // While the scene fills itself, its rectangle is set once at the end.
    bool m_populating = false;
};

} // namespace Kavoline
