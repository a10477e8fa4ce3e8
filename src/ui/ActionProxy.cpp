/*
 * Keeps a proxy action and the action it mirrors in step by copying the whole state one way or the
 * other whenever either emits changed. A syncing flag, set for the length of each copy, stops the
 * changed signals that the copy itself fires from starting a copy back the other way, which would
 * otherwise bounce between the two. Hover, toggle and trigger signals travel only from the proxy
 * to the mirrored action.
 */
#include "ui/ActionProxy.h"

#include "util/Assert.h"
#include "util/ScopedAssignment.h"

#include <QFont>
#include <QIcon>
#include <QKeySequence>

namespace Kavoline {

namespace {

// Checkable goes before checked, so a target that was not yet checkable does
// not refuse the checked state. The derived texts (icon text, tool tip) are
// set explicitly on the target.
void copyActionState(const QAction& source, QAction& target)
{
    target.setAutoRepeat(source.autoRepeat());
    target.setCheckable(source.isCheckable());
    target.setChecked(source.isChecked());
    target.setEnabled(source.isEnabled());
    target.setFont(source.font());
    target.setIcon(source.icon());
    target.setIconText(source.iconText());
    target.setIconVisibleInMenu(source.isIconVisibleInMenu());
    target.setMenuRole(source.menuRole());
    target.setShortcut(source.shortcut());
    target.setShortcutContext(source.shortcutContext());
    target.setStatusTip(source.statusTip());
    target.setText(source.text());
    target.setToolTip(source.toolTip());
    target.setVisible(source.isVisible());
    target.setWhatsThis(source.whatsThis());
}

} // namespace

ActionProxy::ActionProxy(const Symbol& id)
    : Action(id)
{
}

void ActionProxy::setProxied(QAction* proxied)
{
    // Only one mirrored action per proxy; connecting a second time would deliver every forwarded
    // signal twice.
    KAVOLINE_ASSERT(!m_proxied);
    KAVOLINE_ASSERT(proxied);
    m_proxied = proxied;
    KAVOLINE_ASSERT(connect(proxied, &QAction::changed, this, &ActionProxy::onProxiedChanged));
    KAVOLINE_ASSERT(connect(this, &QAction::changed, this, &ActionProxy::onSelfChanged));
    KAVOLINE_ASSERT(connect(this, &QAction::hovered, proxied, &QAction::hovered));
    KAVOLINE_ASSERT(connect(this, &QAction::toggled, proxied, &QAction::toggled));
    KAVOLINE_ASSERT(connect(this, &QAction::triggered, proxied, &QAction::triggered));
    // The proxy starts from the mirrored action's state, which overwrites the texts and state it
    // had of its own.
    copyFromProxied();
}

void ActionProxy::onProxiedChanged()
{
    if (!m_syncing)
        copyFromProxied();
}

void ActionProxy::onSelfChanged()
{
    if (!m_syncing)
        copyToProxied();
}

void ActionProxy::copyFromProxied()
{
    if (!m_proxied)
        return;
    ScopedAssignment syncing(m_syncing, true);
    copyActionState(*m_proxied, *this);
}

void ActionProxy::copyToProxied()
{
    // Once the mirrored action is destroyed the guarded pointer reads null, and there is nothing
    // to copy to.
    if (!m_proxied)
        return;
    ScopedAssignment syncing(m_syncing, true);
    copyActionState(*this, *m_proxied);
}

} // namespace Kavoline
