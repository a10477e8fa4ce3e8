#pragma once

#include <QPointF>

#include <boost/signals2/signal.hpp>

namespace Kavoline {

// The application-wide signals. Receivers hold their connections as
// boost::signals2::scoped_connection members, so a connection ends with its
// receiver.
class Signals
{
public:
    static Signals& instance();

    // The scene position of the cursor, sent on every mouse move over a scene.
    boost::signals2::signal<void(const QPointF& scenePos)> cursorMoved;
    // What the property view shows has to be refilled.
    boost::signals2::signal<void()> selectionChanged;

    Signals(const Signals&) = delete;
    Signals& operator=(const Signals&) = delete;

private:
    Signals() = default;
};

} // namespace Kavoline
