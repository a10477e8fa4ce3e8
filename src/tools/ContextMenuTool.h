#pragma once

#include "diagram/Tool.h"
#include "util/Symbol.h"

#include <QMap>
#include <QPointF>
#include <QString>

#include <boost/intrusive_ptr.hpp>

#include <functional>

class QAction;

namespace Kavoline {

class Element;
class Scene;

// Opens the context menu of the element under a right click (or the menu
// key): the style database's entries for every element and for the
// element's kind, each kept when the enablers of its behaviour agree. The
// chosen entry runs its behaviour. Behaviours and enablers are registered by
// name, once for the whole program. A permanent tool of every form scene.
class ContextMenuTool : public Tool
{
public:
    // Acts on the element in the scene the menu was opened in, at a scene position.
    using Behavior = std::function<void(Element* element, Scene* scene, const QPointF& pos)>;
    // Whether the entry applies; it may change the entry's text.
    using Enabler = std::function<bool(QAction* action, Element* element, Scene* scene, const QPointF& pos)>;

    explicit ContextMenuTool(Document* document);
    ~ContextMenuTool() override;

    // Registering a name again replaces its behaviour.
    static void registerBehavior(Symbol name, Behavior behavior);
    // A name may have any number of enablers; all must agree.
    static void registerEnabler(Symbol name, Enabler enabler);
    // The menu texts of the element's entries by style key, in key order.
    static QMap<QString, QString> getMenuEntries(Element* element);

    void contextMenuEvent(QGraphicsSceneContextMenuEvent* event) override;

    // The scene is the one the menu was opened in, which need not be the
    // active scene (the menu key over the form view after a press in the
    // force view).
    bool isEnabled(Symbol name, QAction* action, Scene* scene, const QPointF& pos);
    // Shows an error for a name without a behaviour.
    void runBehavior(Symbol name, Scene* scene, const QPointF& pos);

    // The element of the menu being shown; null between menus.
    Element* getElement() const { return m_element.get(); }

private:
    // Held while the menu is open: the menu runs an event loop of its own.
    boost::intrusive_ptr<Element> m_element;
};

} // namespace Kavoline
