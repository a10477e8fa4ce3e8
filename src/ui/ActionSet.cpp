/*
 * Keeps a list of actions and, in each action, a back list of its sets, updating both sides
 * together so that either one can be destroyed first.
 */
#include "ui/ActionSet.h"

#include "ui/Action.h"
#include "ui/UI.h"

namespace Kavoline {

ActionSet::ActionSet(const Symbol& id)
    : QObject(UI::instance())
    , Registered<ActionSet>(id)
{
    setObjectName(id.toString());
}

ActionSet::~ActionSet()
{
    // Only the back links are cleared; the actions themselves have UI as their parent and stay.
    for (Action* action : std::as_const(m_actions))
        action->m_actionSets.removeOne(this);
}

void ActionSet::addAction(Action* action)
{
    if (m_actions.contains(action))
        return;
    m_actions.append(action);
    action->m_actionSets.append(this);
}

void ActionSet::removeAction(Action* action)
{
    if (m_actions.removeOne(action))
        action->m_actionSets.removeOne(this);
}

void ActionSet::enable()
{
    setEnabled(true);
}

void ActionSet::disable()
{
    setEnabled(false);
}

void ActionSet::setEnabled(bool enabled)
{
    for (Action* action : std::as_const(m_actions))
        action->setEnabled(enabled);
}

} // namespace Kavoline
