#include "diagram/Scene.h"

#include "diagram/Decoration.h"
#include "diagram/Diagram.h"
#include "diagram/SelectionChangeBatch.h"
#include "diagram/SnapIndex.h"
#include "diagram/ToolCatalog.h"
#include "diagram/glyph/CoincidenceIndex.h"
#include "diagram/glyph/Glyph.h"
#include "diagram/glyph/GlyphFactory.h"
#include "diagram/glyph/LabelEditor.h"
#include "diagram/glyph/LabelGlyph.h"
#include "diagram/glyph/PointGlyph.h"
#include "diagram/glyph/MemberGlyph.h"
#include "model/Document.h"
#include "model/EditStep.h"
#include "model/Factory.h"
#include "model/Notification.h"
#include "model/kavoline/Element.h"
#include "model/kavoline/Grid.h"
#include "model/kavoline/Label.h"
#include "model/kavoline/Member.h"
#include "model/kavoline/Point.h"
#include "util/Assert.h"
#include "util/ScopedAssignment.h"
#include "util/Signals.h"

#include <QGraphicsSceneEvent>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsView>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <utility>

namespace Kavoline {

namespace {

Scene* g_activeScene = nullptr;

// Beyond this, adding a unit to a coordinate no longer changes it.
constexpr double kDrawableExtent = 1e15;

bool isDrawable(const QRectF& rect)
{
    return std::isfinite(rect.left()) && std::isfinite(rect.right()) && std::isfinite(rect.top())
           && std::isfinite(rect.bottom()) && std::abs(rect.left()) < kDrawableExtent
           && std::abs(rect.right()) < kDrawableExtent && std::abs(rect.top()) < kDrawableExtent
           && std::abs(rect.bottom()) < kDrawableExtent;
}

// The depth of the scene's index while every member is drawn across the view: 64 cells.
constexpr int kIndexDepthWhileExtended = 6;

} // namespace

namespace {

// The parent of the tools' passing marks; draws nothing itself.
class DecorationLayer : public QGraphicsItem
{
public:
    DecorationLayer() { setFlag(ItemHasNoContents); }
    QRectF boundingRect() const override { return {}; }
    void paint(QPainter*, const QStyleOptionGraphicsItem*, QWidget*) override {}
};

} // namespace

Scene::Scene(QObject* parent, Document* document)
    : EventDispatchingScene(parent)
    , m_document(document)
    , m_coincidence(std::make_unique<CoincidenceIndex>())
    , m_snapIndex(std::make_unique<SnapIndex>())
{
    m_decorations = new DecorationLayer;
    addItem(m_decorations);
    m_documentConnection = connect(m_document, &Document::documentChanged, this, &Scene::onModelChange);
    KAVOLINE_ASSERT(m_documentConnection);
    m_editingConnection = connect(m_document, &Document::editingInPlaceEnding, this, &Scene::endLabelEdit);
    KAVOLINE_ASSERT(m_editingConnection);
}

Scene::~Scene()
{
    disconnectFromModel();
    if (g_activeScene == this)
        g_activeScene = nullptr;
    destroyGlyphs();
    deleteQueuedItems();
}

void Scene::disconnectFromModel()
{
    disconnect(m_documentConnection);
    disconnect(m_editingConnection);
}

void Scene::destroyGlyphs()
{
    m_highlights.clear();
    m_highlightedGlyphs.clear();
    m_visibleAreaFollowers.clear();
    const QHash<ModelObject*, Glyph*> glyphs = std::exchange(m_glyphs, {});
    m_glyphSet.clear();
    for (Glyph* glyph : glyphs) {
        glyph->detach();
        if (!glyph->scene())
            delete glyph;
    }
    // Everything still in the scene goes at once: items deleted one by one
    // in no particular order each cost Qt a search of its list of items.
    QGraphicsScene::clear();
}

void Scene::activate()
{
    if (becomeActiveScene())
        Signals::instance().selectionChanged();
}

bool Scene::becomeActiveScene()
{
    return std::exchange(g_activeScene, this) != this;
}

Scene* Scene::getActiveScene()
{
    return g_activeScene;
}

QList<Element*> Scene::getActiveSelection()
{
    QList<Element*> elements;
    if (!g_activeScene)
        return elements;
    for (Glyph* glyph : g_activeScene->getSelectedGlyphs())
        elements.append(glyph->getElement());
    return elements;
}

void Scene::populate()
{
    {
        const ScopedAssignment populating(m_populating, true);
        // In the order the objects were made, as glyphs added one by one are
        // stacked: which of two overlapping glyphs lies on top, and so what
        // a click picks, is the same in every run.
        for (const ModelObjectPtr& object : m_document->getObjectsById())
            createGlyph(object.get());
    }
    if (!m_coveredRect.isNull())
        setSceneRect(m_coveredRect);
    refreshCoincidence();
}

bool Scene::acceptsElement(Element* element) const
{
    return element->getSceneType() == getSceneType();
}

Glyph* Scene::createGlyph(ModelObject* object)
{
    auto* element = qobject_cast<Element*>(object);
    if (!element || !acceptsElement(element))
        return nullptr;
    Glyph* glyph = makeGlyph(object);
    if (glyph) {
        m_glyphs.insert(object, glyph);
        m_glyphSet.insert(glyph);
        glyph->update();
        if (m_extensionLookHolds > 0 || !m_memberLookHolds.isEmpty())
            applyExtensionLook(glyph);
        glyphUpdated(glyph);
    }
    return glyph;
}

Glyph* Scene::makeGlyph(ModelObject* object)
{
    GlyphFactory factory(this);
    return factory.create(object);
}

void Scene::updateGlyph(ModelObject* object)
{
    // Each glyph once, however many paths lead to it; a cycle leads back to
    // the start, which is done.
    QSet<Glyph*> updated;
    const auto updateOnce = [&](ModelObject* changed) {
        Glyph* glyph = getGlyph(changed);
        if (glyph && !updated.contains(glyph)) {
            updated.insert(glyph);
            glyph->update();
            glyphUpdated(glyph);
        }
    };
    const auto updateWithBoundedMembers = [&](ModelObject* changed) {
        updateOnce(changed);
        // A member is drawn to its bound points, which are no dependencies of
        // it: a clip point that moves on its own takes the member's drawn end along.
        if (auto* point = qobject_cast<Point*>(changed)) {
            for (Member* member : point->getBoundedMembers())
                updateOnce(member);
        }
    };
    updateWithBoundedMembers(object);
    for (ModelObject* dependent : m_document->getDependencyGraph().getAllDependents(object))
        updateWithBoundedMembers(dependent);
}

void Scene::onModelChange(const Notification& notification)
{
    ModelObject* object = notification.getObject();
    switch (notification.getType()) {
    case Notification::Add:
        createGlyph(object);
        break;
    case Notification::Change:
        updateGlyph(object);
        break;
    case Notification::Remove:
        if (Glyph* glyph = getGlyph(object))
            forgetGlyph(object, glyph);
        break;
    }
    refreshCoincidence();
}

void Scene::glyphUpdated(Glyph* glyph)
{
    coverGlyph(glyph);
    m_snapIndex->update(glyph);
}

void Scene::forgetGlyph(ModelObject* object, Glyph* glyph)
{
    m_snapIndex->remove(glyph);
    const bool wasSelected = glyph->isSelected();
    glyph->detach();
    m_glyphSet.remove(glyph);
    m_highlightedGlyphs.remove(glyph);
    m_glyphs.remove(object);
    if (glyph->scene())
        glyph->removeFromScene();
    else
        delete glyph;
    // What shows the selection must not go on showing a removed element.
    if (wasSelected)
        SelectionChangeBatch::selectionChanged();
}

void Scene::refreshCoincidence()
{
    PointGlyph::updateCoincidence(this);
}

Scene* Scene::sceneOfEvent(QGraphicsSceneEvent* event)
{
    QGraphicsView* gv = nullptr;
    for (QWidget* widget = event->widget(); widget && !gv; widget = widget->parentWidget())
        gv = qobject_cast<QGraphicsView*>(widget);
    KAVOLINE_ASSERT(gv);
    return qobject_cast<Scene*>(gv->scene());
}

QList<Glyph*> Scene::getSelectedGlyphs() const
{
    // Qt keeps the selected items apart, so this costs what is selected.
    QList<Glyph*> glyphs;
    for (QGraphicsItem* item : selectedItems()) {
        auto* glyph = dynamic_cast<Glyph*>(item);
        if (glyph && m_glyphSet.contains(glyph))
            glyphs.append(glyph);
    }
    // Qt lists them in the order of their addresses. What is done to a
    // selection (removing it, say, and so where Undo puts each glyph back in
    // the stack of glyphs) is done in the same order in every run.
    std::sort(glyphs.begin(), glyphs.end(),
              [](const Glyph* a, const Glyph* b) { return a->getElement()->getId() < b->getElement()->getId(); });
    return glyphs;
}

Glyph* Scene::findGlyph(QGraphicsItem* item) const
{
    for (; item; item = item->parentItem()) {
        auto* glyph = dynamic_cast<Glyph*>(item);
        if (glyph && m_glyphSet.contains(glyph))
            return glyph;
    }
    return nullptr;
}

Glyph* Scene::getGlyph(ModelObject* object) const
{
    return m_glyphs.value(object);
}

Element* Scene::findElement(QGraphicsItem* item) const
{
    Glyph* glyph = findGlyph(item);
    return glyph ? glyph->getElement() : nullptr;
}

void Scene::clearSelection()
{
    const SelectionChangeBatch batch;
    for (QGraphicsItem* item : selectedItems()) {
        if (Glyph* glyph = findGlyph(item))
            glyph->setSelected(false);
        item->setSelected(false);
    }
}

void Scene::clearHighlights()
{
    const QSet<Glyph*> highlighted = m_highlightedGlyphs;
    for (Glyph* glyph : highlighted)
        glyph->setState(Glyph::Highlighted, false);
    m_highlightedGlyphs.clear();
    for (QGraphicsItem* highlight : std::exchange(m_highlights, {}))
        deleteDecoration(highlight);
}

void Scene::noteHighlight(Glyph* glyph, bool highlighted)
{
    if (highlighted && m_glyphSet.contains(glyph))
        m_highlightedGlyphs.insert(glyph);
    else
        m_highlightedGlyphs.remove(glyph);
}

void Scene::addHighlight(const QPolygonF& polygon, const QBrush& brush, const QPen& pen)
{
    auto* region = new HighlightRegion(polygon);
    region->setPen(pen);
    region->setBrush(brush);
    addDecoration(region);
    m_highlights.append(region);
}

void Scene::addDecoration(QGraphicsItem* item)
{
    item->setParentItem(m_decorations);
}

void Scene::coverItem(const QGraphicsItem* item)
{
    if (item->scene() == this)
        cover(item->mapRectToScene(item->boundingRect() | item->childrenBoundingRect()));
}

void Scene::coverGlyph(const Glyph* glyph)
{
    if (glyph->scene() == this)
        cover(glyph->getCoveredRect());
}

void Scene::cover(const QRectF& box)
{
    // A box that cannot be drawn would make the rectangle useless.
    if (box.isNull() || !isDrawable(box) || m_coveredRect.contains(box))
        return;
    const QRectF grown = m_coveredRect | box;
    if (grown == m_coveredRect)
        return;
    m_coveredRect = grown;
    if (!m_populating)
        setSceneRect(m_coveredRect);
}

QRectF Scene::getVisibleRect() const
{
    QRectF visible;
    for (QGraphicsView* view : views()) {
        // A diagram view shows its scene from its first paint on: before,
        // a layout may pass it through sizes it never shows.
        if (const auto* diagram = qobject_cast<const Diagram*>(view); diagram && !diagram->hasBeenShown())
            continue;
        visible |= view->mapToScene(view->viewport()->rect()).boundingRect();
    }
    return visible;
}

QString Scene::getSelectionDescription() const
{
    const QList<QGraphicsItem*> selected = selectedItems();
    if (selected.isEmpty())
        return QStringLiteral("nothing");
    if (selected.size() > 1)
        return QStringLiteral("objects");
    const Element* element = findElement(selected.first());
    return element ? element->getTypeName().toString() : QStringLiteral("nothing");
}

void Scene::editLabel(Label* label)
{
    auto* labelGlyph = dynamic_cast<LabelGlyph*>(getGlyph(label));
    KAVOLINE_ASSERT(labelGlyph);
    labelGlyph->getEditor()->start();
}

void Scene::endLabelEdit()
{
    // The text being edited holds the scene's focus.
    if (auto* labelGlyph = dynamic_cast<LabelGlyph*>(findGlyph(focusItem())))
        labelGlyph->getEditor()->end();
}

void Scene::startDrag(const Symbol& id, ModelObject* subject, const QPointF& scenePos)
{
    if (ToolPtr drag = ToolCatalog::startDrag(id, subject, scenePos))
        pushTool(std::move(drag));
}

Grid* Scene::findGrid() const
{
    for (Grid* grid : m_document->getObjectsOfType<Grid>()) {
        if (grid->getSceneType() == getSceneType())
            return grid;
    }
    return nullptr;
}

void Scene::setGrid(Grid* grid)
{
    m_background.setGrid(grid);
    gridChanged();
}

void Scene::clearGrid()
{
    m_background.setGrid(nullptr);
    gridChanged();
}

void Scene::gridChanged()
{
    update();
}

void Scene::setGridEnabled(bool on)
{
    Grid* grid = findGrid();
    if (grid ? grid->isVisible() == on : !on)
        return;
    // The toggle is a step of its own: work a tool has pending is dropped,
    // not taken into it.
    EditStep step(m_document, on ? QStringLiteral("Enable grid") : QStringLiteral("Disable grid"),
                  EditStep::Pending::Revert);
    if (grid) {
        grid->setVisible(on);
        grid->setSnaps(on);
    } else {
        const auto newGrid = m_document->getFactory().create<Grid>();
        newGrid->setSceneType(getSceneType());
        newGrid->setVisible(true);
        newGrid->setSnaps(true);
        newGrid->addToDocument();
    }
    step.commit();
}

void Scene::visibleAreaChanged()
{
    // Rays, lines and extended members are drawn to the edge of what the views show.
    const QSet<MemberGlyph*> followers = m_visibleAreaFollowers;
    for (MemberGlyph* glyph : followers)
        glyph->visibleAreaChanged();
}

void Scene::holdExtensionLook(Member* member, bool on)
{
    if (member) {
        int& holds = m_memberLookHolds[member];
        holds += on ? 1 : -1;
        KAVOLINE_ASSERT(holds >= 0);
        if (holds == 0)
            m_memberLookHolds.remove(member);
        if (Glyph* glyph = getGlyph(member))
            applyExtensionLook(glyph);
        return;
    }
    m_extensionLookHolds += on ? 1 : -1;
    KAVOLINE_ASSERT(m_extensionLookHolds >= 0);
    if (m_extensionLookHolds != (on ? 1 : 0))
        return;
    // The scene's index files an item under every cell its bounding
    // rectangle meets, and a member drawn across the view meets them all:
    // with a fine index, filing, moving and finding thousands of them would
    // take seconds. A coarse one serves while they are drawn so.
    if (on)
        setBspTreeDepth(kIndexDepthWhileExtended);
    for (Glyph* glyph : std::as_const(m_glyphSet))
        applyExtensionLook(glyph);
    if (!on)
        setBspTreeDepth(0);
}

bool Scene::hasExtensionLook(const Member* member) const
{
    return m_extensionLookHolds > 0 || m_memberLookHolds.contains(member);
}

void Scene::applyExtensionLook(Glyph* glyph) const
{
    if (auto* memberGlyph = dynamic_cast<MemberGlyph*>(glyph))
        memberGlyph->setExtended(hasExtensionLook(memberGlyph->getMember()));
}

void Scene::setFollowsVisibleArea(MemberGlyph* glyph, bool on)
{
    if (on && m_glyphSet.contains(glyph))
        m_visibleAreaFollowers.insert(glyph);
    else
        m_visibleAreaFollowers.remove(glyph);
}

void Scene::chainMouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    Signals::instance().cursorMoved(event->scenePos());
    EventDispatchingScene::chainMouseMoveEvent(event);
}

void Scene::drawBackground(QPainter* painter, const QRectF& rect)
{
    if (isDrawable(rect))
        m_background.paint(painter, rect);
}

} // namespace Kavoline
