#include "ui/Action.h"

#include "ui/ActionSet.h"
#include "ui/UI.h"
#include "util/Assert.h"

namespace Kavoline {

Action::Action(const Symbol& id)
    : QAction(UI::instance())
    , Registered<Action>(id)
{
    KAVOLINE_ASSERT(connect(this, &QAction::toggled, this, &Action::stateChanged));
    setObjectName(id.toString());
}

Action::~Action()
{
    // A set must not keep enabling an action that is gone.
    const QList<ActionSet*> sets = m_actionSets;
    for (ActionSet* set : sets)
        set->removeAction(this);
}

void Action::stateChanged(bool /*checked*/)
{
    UI::instance()->emitActionStateChanged(this);
}

} // namespace Kavoline
