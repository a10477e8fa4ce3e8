#pragma once

#include "diagram/EventHandler.h"
#include "diagram/Tool.h"

#include <QList>

namespace Kavoline {

// The tools of one document, newest first. Each event is offered to them in
// that order until one accepts it. Tools removed while an event is offered
// stay in line (skipped once finished) until the event is over.
class ToolStack : public ChokePointEventHandler
{
public:
    ToolStack();
    ~ToolStack() override;

    // Puts the tool in front, unless it is already in the stack.
    void push(const ToolPtr& tool);
    void remove(const ToolPtr& tool);
    void clear();

    QList<ToolPtr> getTools() const { return m_tools; }
    bool contains(const ToolPtr& tool) const { return m_tools.contains(tool); }

    void chokePoint(QEvent* event) override;

private:
    QList<ToolPtr> m_tools;
    QList<ToolPtr> m_pendingRemovals;
    bool m_dispatching = false;
};

} // namespace Kavoline
