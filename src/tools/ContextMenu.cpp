#include "tools/ContextMenu.h"

#include <QAction>

namespace Kavoline {

ContextMenu::ContextMenu() = default;

ContextMenu::~ContextMenu()
{
    // Entries taken out of the menu belong to it all the same.
    qDeleteAll(m_behaviors.keys());
}

QAction* ContextMenu::addAction(Symbol name, const QString& text)
{
    auto* action = new QAction(text, nullptr);
    QWidget::addAction(action);
    m_behaviors.insert(action, name);
    return action;
}

Symbol ContextMenu::getBehavior(QAction* action) const
{
    return m_behaviors.value(action);
}

} // namespace Kavoline
