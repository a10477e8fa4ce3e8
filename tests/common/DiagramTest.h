#pragma once

#include "config/DB.h"
#include "config/Resources.h"
#include "graph/Topology.h"
#include "model/kavoline/ModelTypes.h"

#include <QCoreApplication>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsView>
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

} // namespace KavolineTest
