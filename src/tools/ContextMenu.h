#pragma once

#include "util/Symbol.h"

#include <QMap>
#include <QMenu>

namespace Kavoline {

// The context menu of one element: each entry runs the behaviour of its name.
class ContextMenu : public QMenu
{
public:
    ContextMenu();
    ~ContextMenu() override;

    using QMenu::addAction;
    // A new entry with the text, for the behaviour of the name.
    QAction* addAction(Symbol name, const QString& text);
    // The behaviour name of an entry made here; null for any other action.
    Symbol getBehavior(QAction* action) const;

private:
    QMap<QAction*, Symbol> m_behaviors;
};

} // namespace Kavoline
