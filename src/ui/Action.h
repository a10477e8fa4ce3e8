#pragma once

#include "util/Registered.h"
#include "util/Symbol.h"

#include <QAction>
#include <QList>

namespace Kavoline {

class ActionSet;

// A user-interface command with an id, findable from anywhere through
// Registered<Action>::get. Its parent is UI, and the id is also its object
// name, under which its configuration bundle gives it texts, icon and state.
class Action : public QAction, public Registered<Action>
{
    Q_OBJECT

public:
    explicit Action(const Symbol& id);
    ~Action() override;

    QList<ActionSet*> getActionSets() const { return m_actionSets; }

private Q_SLOTS:
    void stateChanged(bool checked);

private:
    friend class ActionSet;

    // Kept by ActionSet.
    QList<ActionSet*> m_actionSets;
};

} // namespace Kavoline
