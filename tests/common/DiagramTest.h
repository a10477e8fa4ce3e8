#pragma once

#include "config/DB.h"
#include "config/Resources.h"
#include "graph/Topology.h"
#include "model/kavoline/ModelTypes.h"

#include <QCoreApplication>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsView>
#include <QMouseEvent>
#include <QStandardPaths>

namespace KavolineTest {

// What a test of the drawing layer needs before its first scene: the
// built-in resources and style database, the model types and the faces'
// finder, as the program sets them up at start. Once per process; a second
// call does nothing.
inline void initDiagramTest()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    QStandardPaths::setTestModeEnabled(true);
    Kavoline::initResources();
    Kavoline::DB::instance()->load(QStringLiteral(":/db"));
    Kavoline::registerModelTypes();
    Kavoline::Topology::install();
}

// Sends a scene mouse event to the view's scene as the view would, without
// the view's own handling: unaccepted, from the view's viewport.
inline bool sendSceneMouseEvent(QGraphicsView* view, QEvent::Type type, const QPointF& scenePos,
                                Qt::MouseButton button = Qt::LeftButton, Qt::MouseButtons buttons = Qt::NoButton,
                                Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QGraphicsSceneMouseEvent event(type);
    event.setWidget(view->viewport());
    event.setScenePos(scenePos);
    event.setScreenPos(view->viewport()->mapToGlobal(view->mapFromScene(scenePos)));
    event.setButton(button);
    if (buttons == Qt::NoButton && type == QEvent::GraphicsSceneMousePress)
        buttons = button;
    event.setButtons(buttons);
    event.setModifiers(modifiers);
    event.setAccepted(false);
    QCoreApplication::sendEvent(view->scene(), &event);
    return event.isAccepted();
}

// A hover over a view's viewport pixel, sent as the window system sends it:
// QTest moves the cursor instead, which sends nothing when the cursor is
// there already.
inline void hoverAt(QGraphicsView* view, QPoint pixel)
{
    QMouseEvent event(QEvent::MouseMove, pixel, view->viewport()->mapToGlobal(pixel), Qt::NoButton, Qt::NoButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(view->viewport(), &event);
}

// Scrolls the view so that the scene point shows in its middle, as the user
// does with the scroll bars. A view stays where it is as its drawing grows;
// it takes up the room the scene grew by at its next event, sent here first.
inline void scrollTo(QGraphicsView* view, QPointF scenePos)
{
    QEvent layout(QEvent::LayoutRequest);
    QCoreApplication::sendEvent(view, &layout);
    view->centerOn(scenePos);
}

} // namespace KavolineTest
