#include "diagram/glyph/ForcePolygonGlyph.h"

#include "config/DB.h"
#include "config/MainFactory.h"
#include "diagram/Diagram.h"
#include "diagram/ForceScene.h"
#include "diagram/FormScene.h"
#include "diagram/Pens.h"
#include "diagram/glyph/GlyphVisitor.h"
#include "model/Document.h"
#include "model/Notification.h"
#include "model/kavoline/ForcePolygon.h"
#include "model/kavoline/Grid.h"
#include "ui/Action.h"
#include "util/Assert.h"

#include <QGraphicsProxyWidget>
#include <QGraphicsSceneMouseEvent>
#include <QLabel>
#include <QMainWindow>
#include <QPainter>
#include <QToolBar>

#include <cmath>

namespace Kavoline {

namespace {

// At least `least`; a size that is no number gives `least` as well.
double atLeast(double value, double least)
{
    return value >= least ? value : least;
}

} // namespace

const ForcePolygonWindowStyle& ForcePolygonWindowStyle::get()
{
    static const ForcePolygonWindowStyle style = [] {
        const DB* db = DB::instance();
        const QString root = QStringLiteral("kavoline/glyph/forcePolygon/");
        ForcePolygonWindowStyle read;
        read.bgColor = db->getColor(root + QStringLiteral("bgColor"));
        read.margin = db->getDouble(root + QStringLiteral("margin"));
        read.hitMargin = db->getDouble(root + QStringLiteral("hitMargin"));
        read.titleBarHeight = db->getDouble(root + QStringLiteral("titleBarHeight"));
        read.minWidth = db->getDouble(root + QStringLiteral("minWidth"));
        read.minHeight = db->getDouble(root + QStringLiteral("minHeight"));
        return read;
    }();
    return style;
}

ForcePolygonGlyph::ForcePolygonGlyph(ForcePolygon* forcePolygon, Scene* formScene)
    : Glyph(forcePolygon, formScene)
{
    setAcceptedMouseButtons(Qt::AllButtons);
    setFlag(ItemIsSelectable, false);
    m_proxy = new QGraphicsProxyWidget(this);
    m_view = new ForceDiagram(nullptr, qobject_cast<FormScene*>(formScene), formScene->getDocument());

    auto* window = new QMainWindow;
    // The proxy gives the window a hidden native window of its own, which
    // would otherwise carry the program's name like the main window.
    window->setWindowTitle(QStringLiteral("Force Polygon"));
    window->addToolBar(Qt::TopToolBarArea, createToolBar());
    window->setCentralWidget(m_view);
    // Placed and sized by update(), once the element is read.
    m_proxy->setWidget(window);

    // Undo and redo show or hide the force grid without passing through here.
    m_gridConnection = connect(formScene->getDocument(), &Document::documentChanged, this,
                               [this](const Notification& notification) {
                                   if (qobject_cast<Grid*>(notification.getObject()))
                                       showGridState();
                               });
    KAVOLINE_ASSERT(m_gridConnection);
}

ForcePolygonGlyph::~ForcePolygonGlyph()
{
    disconnect(m_gridConnection);
}

ForcePolygon* ForcePolygonGlyph::getForcePolygon() const
{
    return static_cast<ForcePolygon*>(getElement());
}

QSizeF ForcePolygonGlyph::shownSize(const QSizeF& size)
{
    const ForcePolygonWindowStyle& style = ForcePolygonWindowStyle::get();
    return QSizeF(atLeast(size.width(), style.minWidth), atLeast(size.height(), style.minHeight));
}

QToolBar* ForcePolygonGlyph::createToolBar()
{
    auto* toolBar = new QToolBar;
    toolBar->setIconSize(QSize(20, 20));
    toolBar->setFloatable(false);
    toolBar->setMovable(false);
    // The window's own menu on the band would offer to hide it, title and
    // buttons with it, for good; a right click there offers nothing.
    toolBar->setContextMenuPolicy(Qt::PreventContextMenu);
    toolBar->addWidget(new QLabel(QStringLiteral("  Force Polygon")));

    auto* spacer = new QWidget;
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    toolBar->addWidget(spacer);

    m_gridAction = MainFactory::construct<Action>(Symbol("Force grid"));
    m_gridAction->setParent(toolBar);
    toolBar->addAction(m_gridAction);
    showGridState();
    KAVOLINE_ASSERT(connect(m_gridAction, &QAction::toggled, this, &ForcePolygonGlyph::onGridStateChanged));

    Action* closeAction = MainFactory::construct<Action>(Symbol("Force close"));
    closeAction->setParent(toolBar);
    toolBar->addAction(closeAction);
    KAVOLINE_ASSERT(connect(closeAction, &QAction::triggered, this, &ForcePolygonGlyph::onHide));
    return toolBar;
}

void ForcePolygonGlyph::showGridState()
{
    const Grid* grid = m_view->getForceScene()->findGrid();
    // When this changes the check, the grid is in that state already and
    // onGridStateChanged records nothing.
    m_gridAction->setChecked(grid && grid->isVisible());
}

QRectF ForcePolygonGlyph::getContentRect() const
{
    const ForcePolygonWindowStyle& style = ForcePolygonWindowStyle::get();
    return QRectF(style.margin, style.titleBarHeight - style.margin + 2, m_size.width() - 2 * style.margin,
                  m_size.height() - 2 - style.titleBarHeight);
}

QRectF ForcePolygonGlyph::boundingRect() const
{
    return QRectF(QPointF(0, 0), m_size);
}

void ForcePolygonGlyph::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    painter->setPen(cosmeticPen(Qt::black));
    painter->setBrush(ForcePolygonWindowStyle::get().bgColor);
    painter->drawRoundedRect(QRectF(0, 0, std::trunc(m_size.width()), std::trunc(m_size.height())), 4, 4,
                             Qt::AbsoluteSize);
}

void ForcePolygonGlyph::accept(GlyphVisitor* visitor)
{
    visitor->visit(this);
}

void ForcePolygonGlyph::update()
{
    showGridState();
    prepareGeometryChange();
    const ForcePolygon* forcePolygon = getForcePolygon();
    setPos(forcePolygon->getPos());
    m_size = shownSize(forcePolygon->getSize());
    setVisible(forcePolygon->isVisible());
    m_proxy->setGeometry(getContentRect());
    if (!forcePolygon->isVisible())
        letGoOfForceDiagram();
}

void ForcePolygonGlyph::letGoOfForceDiagram()
{
    // What no one can see is not acted on: "Properties", the Delete key and
    // the tools follow the form diagram instead, and the window shows
    // nothing selected when it comes back, and no tool's offer of a moment
    // long gone.
    ForceScene* forceScene = m_view->getForceScene();
    forceScene->clearSelection();
    forceScene->clearHighlights();
    if (auto* formScene = qobject_cast<FormScene*>(getScene()))
        formScene->standInFor(forceScene);
}

void ForcePolygonGlyph::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    // Kept for every button, so no tool below the window sees a press on its
    // frame; only the left button moves or resizes it.
    event->accept();
    if (event->button() != Qt::LeftButton)
        return;
    Scene* scene = getScene();
    if (!scene)
        return;
    scene->startDrag(Symbol("Move force polygon"), getForcePolygon(), event->scenePos());
}

void ForcePolygonGlyph::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    // The glyph holds the mouse through the drag; the tools carry it out.
    if (Scene* scene = getScene())
        scene->handleEvent(event);
}

void ForcePolygonGlyph::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    if (Scene* scene = getScene())
        scene->handleEvent(event);
}

void ForcePolygonGlyph::onHide()
{
    // The palette's toggle hides the window and records the step. When it
    // does not show the window as shown, unchecking it would tell nobody:
    // the form scene records the step itself.
    Action* show = Registered<Action>::find(Symbol("Show force polygon"));
    if (show && show->isChecked()) {
        show->setChecked(false);
        return;
    }
    if (auto* formScene = qobject_cast<FormScene*>(getScene()))
        formScene->showForcePolygon(false);
}

void ForcePolygonGlyph::onGridStateChanged(bool on)
{
    m_view->getForceScene()->setGridEnabled(on);
}

} // namespace Kavoline
