#include "diagram/ToolStack.h"

#include "util/ScopedAssignment.h"

#include <QEvent>

namespace Kavoline {

ToolStack::ToolStack() = default;

ToolStack::~ToolStack() = default;

void ToolStack::push(const ToolPtr& tool)
{
    if (!m_tools.contains(tool))
        m_tools.prepend(tool);
}

void ToolStack::remove(const ToolPtr& tool)
{
    if (m_dispatching)
        m_pendingRemovals.append(tool);
    else
        m_tools.removeAll(tool);
}

void ToolStack::clear()
{
    // Released after the lists are empty: a tool's destructor may reach back here.
    const QList<ToolPtr> tools = std::exchange(m_tools, {});
    const QList<ToolPtr> pending = std::exchange(m_pendingRemovals, {});
}

void ToolStack::chokePoint(QEvent* event)
{
    // A tool may start a nested dispatch (a menu it opens moves the focus);
    // the removals belong to the outermost one.
    const bool outermost = !m_dispatching;
    {
        ScopedAssignment dispatching(m_dispatching, true);
        if (outermost)
            m_pendingRemovals.clear();
        const QList<ToolPtr> tools = m_tools;
        for (const ToolPtr& tool : tools) {
            if (event->isAccepted())
                break;
            if (!tool->isFinished())
                tool->handleEvent(event);
        }
    }
    if (!outermost)
        return;
    const QList<ToolPtr> removals = std::exchange(m_pendingRemovals, {});
    for (const ToolPtr& tool : removals)
        m_tools.removeAll(tool);
}

} // namespace Kavoline
