#include "diagram/Diagram.h"

#include "diagram/ForceScene.h"
#include "diagram/FormScene.h"
#include "diagram/HeldButton.h"
#include "util/Assert.h"
#include "util/ScopedAssignment.h"

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QCursor>
#include <QGraphicsProxyWidget>
#include <QGraphicsRectItem>
#include <QMouseEvent>
#include <QScrollBar>

#include <cmath>

namespace Kavoline {

namespace {

// The menu key asks for the menu of what the mouse rests on, shown there, as
// a right click does, while Qt places the request at the view's focus or
// centre: the viewport position of the cursor, when it lies in the viewport.
// A view inside the force polygon window has the request from the view
// around it, at the cursor already.
bool menuKeyAtCursor(const QGraphicsView* view, const QContextMenuEvent& event, QPoint* at)
{
    if (event.reason() != QContextMenuEvent::Keyboard || view->window()->graphicsProxyWidget())
        return false;
    *at = view->viewport()->mapFromGlobal(QCursor::pos());
    return view->viewport()->rect().contains(*at);
}

} // namespace

Diagram::Diagram(QWidget* parent)
    : QGraphicsView(parent)
{
    setTransformationAnchor(QGraphicsView::NoAnchor);
    // No alignment flag: a scene smaller than the viewport is centred.
    setAlignment(Qt::Alignment());
    setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    // A selection picked all over the drawing, moved or banded, leaves
    // thousands of small dirty rectangles strewn over the view. Qt's default
    // unites them into one region at a cost that grows with the square of
    // their number, and then tests every item painted against it; their
    // bounding rectangle is gathered for nothing and painted whole, which
    // keeps such a change linear. A change in one place costs much the same
    // either way, since its rectangles lie together.
    setViewportUpdateMode(QGraphicsView::BoundingRectViewportUpdate);
    setUpViewport();
    // Scrolling, a new scroll range (a larger scene rectangle, another
    // transform) all move what is shown.
    for (QScrollBar* bar : {horizontalScrollBar(), verticalScrollBar()}) {
        connect(bar, &QScrollBar::valueChanged, this, &Diagram::checkVisibleArea);
        connect(bar, &QScrollBar::rangeChanged, this, &Diagram::checkVisibleArea);
    }
}

Diagram::~Diagram()
{
    HeldButton::forget(this);
}

bool Diagram::isMouseButtonHeld()
{
    return HeldButton::isHeld();
}

void Diagram::releaseHeldButton()
{
    HeldButton::release();
}

bool Diagram::getsWindowSystemEvents() const
{
    // A view inside the force polygon window gets its events through the view around it.
    return !window()->graphicsProxyWidget();
}

bool Diagram::viewportEvent(QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseMove:
        if (getsWindowSystemEvents() && !HeldButton::noteMouseEvent(this, *static_cast<QMouseEvent*>(event))) {
            event->accept();
            return true;
        }
        break;
    case QEvent::ContextMenu: {
        auto* request = static_cast<QContextMenuEvent*>(event);
        QPoint at;
        if (!menuKeyAtCursor(this, *request, &at))
            break;
        QContextMenuEvent atCursor(QContextMenuEvent::Keyboard, at, viewport()->mapToGlobal(at), request->modifiers());
        atCursor.setAccepted(request->isAccepted());
        const bool handled = QGraphicsView::viewportEvent(&atCursor);
        request->setAccepted(atCursor.isAccepted());
        return handled;
    }
    default:
        break;
    }
    return QGraphicsView::viewportEvent(event);
}

void Diagram::setUpViewport()
{
    viewport()->setMouseTracking(true);
}

Scene* Diagram::getScene() const
{
    return qobject_cast<Scene*>(scene());
}

bool Diagram::event(QEvent* event)
{
    // The menu key's request comes to the view, which has the focus.
    QPoint at;
    if (event->type() == QEvent::ContextMenu && menuKeyAtCursor(this, *static_cast<QContextMenuEvent*>(event), &at))
        return viewportEvent(event);
    const bool result = QGraphicsView::event(event);
    // The scene keeps its own rectangle, grown as its glyphs change, so
    // asking for it costs no pass over the items. What the view shows counts
    // once the user has seen it: a layout passes through sizes that are
    // never painted, and what they would show lies beyond what the view
    // shows in the end.
    if (QGraphicsScene* shown = scene())
        growSceneRect(m_holdsStill ? shown->sceneRect() | getShownArea() : shown->sceneRect());
    checkVisibleArea();
    return result;
}

QRectF Diagram::getShownArea() const
{
    return mapToScene(viewport()->rect()).boundingRect();
}

void Diagram::growSceneRect(const QRectF& area)
{
    // In whole units: the view scrolls by whole pixels, and a range of them
    // reaches exactly the edges of such a rectangle.
    const QRectF united = sceneRect() | area;
    const QRectF grown(QPointF(std::floor(united.left()), std::floor(united.top())),
                       QPointF(std::ceil(united.right()), std::ceil(united.bottom())));
    if (grown != sceneRect())
        holdStill([&] { setSceneRect(grown); });
}

void Diagram::holdStillFromNowOn()
{
    m_holdsStill = true;
    // From now on the scene rectangle holds the shown area, so it is never
    // smaller than the viewport. Where it is just as large, Qt's centring
    // would round by half a pixel toward zero and move it; aligned to the
    // top left, it stays where it is shown.
    const QRectF shown = getShownArea();
    holdStill([&] {
        setAlignment(Qt::AlignLeft | Qt::AlignTop);
        growSceneRect(shown);
    });
}

void Diagram::holdStill(const std::function<void()>& change)
{
    if (m_holding) {
        change();
        return;
    }
    {
        // Qt clamps the scroll bars into their new ranges on the way, and
        // places the scene anew until the view is first painted: what the
        // view shows meanwhile is nobody's business. Nor may the scene get
        // the last mouse event again for it, as Qt sends it after every
        // scroll: a change may come while a tool is at work on the event.
        const ScopedAssignment holding(m_holding, true);
        const bool interactive = isInteractive();
        setInteractive(false);
        const QPointF topLeft = mapToScene(QPoint(0, 0));
        change();
        if (m_holdsStill) {
            const QPointF movedBy = viewportTransform().map(topLeft);
            horizontalScrollBar()->setValue(horizontalScrollBar()->value() + qRound(movedBy.x()));
            verticalScrollBar()->setValue(verticalScrollBar()->value() + qRound(movedBy.y()));
        }
        setInteractive(interactive);
    }
    checkVisibleArea();
}

void Diagram::resizeEvent(QResizeEvent* event)
{
    const QPointF topLeft = mapToScene(QPoint(0, 0));
    holdStill([&] {
        QGraphicsView::resizeEvent(event);
        // A larger viewport shows more to the right and below, rather than a
        // scene centred anew.
        if (m_holdsStill)
            makeRoomFrom(topLeft);
    });
    checkVisibleArea();
}

void Diagram::makeRoomFrom(const QPointF& topLeft)
{
    // One round is enough. Growing only adds scroll range, so a bar it
    // brings only takes room away: the room left then is smaller, and a
    // rectangle of that size from the same corner lies inside this one.
    const QSize room = getSettledViewportSize();
    const QSizeF inScene = transform().inverted().mapRect(QRectF(QPointF(0, 0), QSizeF(room))).size();
    growSceneRect(QRectF(topLeft, inScene));
}

QSize Diagram::getSettledViewportSize() const
{
    // As a scroll area lays itself out: the room without bars, less what
    // each bar that has a range to scroll takes.
    QSize room = maximumViewportSize();
    if (horizontalScrollBar()->minimum() < horizontalScrollBar()->maximum())
        room.rheight() -= horizontalScrollBar()->sizeHint().height();
    if (verticalScrollBar()->minimum() < verticalScrollBar()->maximum())
        room.rwidth() -= verticalScrollBar()->sizeHint().width();
    return room;
}

void Diagram::scrollContentsBy(int dx, int dy)
{
    // In bounding-rectangle mode Qt leaves the rectangle still to repaint
    // where it was when the view scrolls, so that what moved would keep a
    // stale trail. The scene hands it to the viewport first, whose pending
    // repaints move with what it scrolls. While the view holds still, it
    // ends where it began, and the scene may be in the middle of a change.
    QGraphicsScene* shown = scene();
    if (shown && !m_holding)
        QCoreApplication::sendPostedEvents(shown, QEvent::MetaCall);
    QGraphicsView::scrollContentsBy(dx, dy);
    checkVisibleArea();
}

void Diagram::paintEvent(QPaintEvent* event)
{
    // The user sees the diagram where Qt placed it, a scene smaller than the
    // viewport centred; only the user's scrolling moves it from now on.
    if (!m_holdsStill && scene())
        holdStillFromNowOn();
    // Catches what no signal tells, such as a new transform; the glyphs
    // settle their geometry before anything is painted.
    checkVisibleArea();
    QGraphicsView::paintEvent(event);
}

void Diagram::checkVisibleArea()
{
    Scene* shown = getScene();
    if (!shown || m_holding)
        return;
    // The scene counts what a view shows from its first paint on (a layout
    // passes it through sizes it never shows), so the view shows nothing
    // until then, and the first paint shows the scene a new area like any
    // other change: what runs to the edges follows it.
    const QRectF visible = hasBeenShown() ? getShownArea() : QRectF();
    if (visible == m_shownArea)
        return;
    m_shownArea = visible;
    shown->visibleAreaChanged();
}

void Diagram::showScene(Scene* shown)
{
    setScene(shown);
    // The scene's rectangle grows with what is drawn and moved in it, also
    // while the mouse goes to the viewport alone and the view itself sees
    // no event: the room comes with the change.
    KAVOLINE_ASSERT(connect(shown, &QGraphicsScene::sceneRectChanged, this, &Diagram::growSceneRect));
}

FormDiagram::FormDiagram(QWidget* parent, Document* document)
    : Diagram(parent)
{
    auto* formScene = new FormScene(this, document);
    showScene(formScene);
    formScene->populate();
}

FormDiagram::~FormDiagram() = default;

FormScene* FormDiagram::getFormScene() const
{
    return static_cast<FormScene*>(scene());
}

ForceDiagram::ForceDiagram(QWidget* parent, FormScene* formScene, Document* document)
    : Diagram(parent)
    , m_scene(new ForceScene(this, formScene, document))
{
    showScene(m_scene);
    m_scene->populate();
    // Keeps the origin inside the scene, however little is drawn.
    m_scene->coverItem(m_scene->addRect(QRectF(-20, -20, 20, 20), QPen(QColor(0, 0, 0, 0)), Qt::NoBrush));
}

ForceDiagram::~ForceDiagram() = default;

void ForceDiagram::mousePressEvent(QMouseEvent* event)
{
    QGraphicsView::mousePressEvent(event);
    // The press stays here: the window and the item that hold the view must not see it.
    event->accept();
}

} // namespace Kavoline
