#pragma once

#include "util/Registered.h"
#include "util/Symbol.h"

#include <QList>
#include <QObject>

namespace Kavoline {

class Action;

// A named group of actions that are enabled and disabled together, such as
// the actions that only make sense while a document can be edited.
class ActionSet : public QObject, public Registered<ActionSet>
{
    Q_OBJECT

public:
    explicit ActionSet(const Symbol& id);
    ~ActionSet() override;

    // An action already in the set is not added again.
    void addAction(Action* action);
    void removeAction(Action* action);

    QList<Action*> getActions() const { return m_actions; }

public Q_SLOTS:
    void enable();
    void disable();
    // Members are switched in the order they were added.
    void setEnabled(bool enabled);

private:
    QList<Action*> m_actions;
};

} // namespace Kavoline
