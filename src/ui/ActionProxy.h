#pragma once

#include "ui/Action.h"

#include <QPointer>

namespace Kavoline {

// An action that mirrors another action both ways: a change of either shows
// on the other, and hovering, toggling or triggering the proxy does so on
// the mirrored action too. Undo and Redo mirror the undo group's actions this
// way, so they carry their own id and configuration.
class ActionProxy : public Action
{
    Q_OBJECT

public:
    explicit ActionProxy(const Symbol& id);

    // Set once; the proxy takes the mirrored action's state at once.
    void setProxied(QAction* proxied);

private Q_SLOTS:
    void onProxiedChanged();
    void onSelfChanged();

private:
    void copyFromProxied();
    void copyToProxied();

    // True while a copy runs, so the changes it makes are not copied back.
    bool m_syncing = false;
    // Observed only: its owner may destroy it first.
    QPointer<QAction> m_proxied;
};

} // namespace Kavoline
