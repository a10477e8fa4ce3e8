/*
 * Stands in for a tool in tests: each event handler it overrides appends "<name>:<event>" to a log
 * that several tools can share, then runs the optional onEvent hook and accepts the event if
 * accepts is set. The log's order shows which tools an event reached, and in what order.
 */
#pragma once

#include "diagram/CustomEvent.h"
#include "diagram/Tool.h"

#include <QEvent>
#include <QFocusEvent>
#include <QGraphicsSceneMouseEvent>
#include <QString>
#include <QStringList>

#include <functional>

namespace KavolineTest {

// A tool that records what reaches it, as "<name>:<event>", into a shared
// log, and accepts or acts on request.
class ProbeTool : public Kavoline::Tool
{
public:
    // The log may be null; the tool then records nothing but still runs onEvent and accepts.
    ProbeTool(Kavoline::Document* document, QString name, QStringList* log, bool palette = false)
        : Tool(document)
        , m_name(std::move(name))
        , m_log(log)
        , m_palette(palette)
    {
    }

    bool isPaletteTool() const override { return m_palette; }
    // Logged only: with no event, onEvent does not run and nothing is accepted.
    void reset() override { record(QStringLiteral("reset")); }

    void customEvent(Kavoline::CustomEvent* event) override
    {
        record(event->getType().toString());
        handled(event);
    }
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override
    {
        record(QStringLiteral("press"));
        handled(event);
    }
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override
    {
        record(QStringLiteral("move"));
        handled(event);
    }
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override
    {
        record(QStringLiteral("release"));
        handled(event);
    }
    void focusOutEvent(QFocusEvent* event) override
    {
        record(QStringLiteral("focusOut"));
        handled(event);
    }

    // Accept every event that reaches the tool.
    bool accepts = false;
    // Runs inside the tool's handler, before accepting.
    std::function<void(QEvent*)> onEvent;

private:
    void record(const QString& what)
    {
        if (m_log)
            m_log->append(m_name + QLatin1Char(':') + what);
    }

    void handled(QEvent* event)
    {
        // The hook runs before accepting, so it can accept the event itself even while accepts is
        // false.
        if (onEvent)
            onEvent(event);
        if (accepts)
            event->accept();
    }

    QString m_name;
    QStringList* m_log;
    bool m_palette;
};

} // namespace KavolineTest
