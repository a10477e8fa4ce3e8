/*
 * Tracks a left button held down in one Diagram view, through one shared instance, so a drag
 * cannot be left half done. noteMouseEvent watches the view's mouse events. While a press is held,
 * an application-wide event filter looks for a modal dialog, window deactivation or a popup menu.
 * In those cases, and on inconsistent button states, release() sends the view a synthetic left
 * release at the last known position. The real release that follows is then swallowed once.
 */
#include "diagram/HeldButton.h"

#include "diagram/Diagram.h"
#include "util/ScopedAssignment.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QWidget>

#include <utility>

namespace Kavoline {

HeldButton& HeldButton::instance()
{
    static HeldButton held;
    return held;
}

bool HeldButton::isHeld()
{
    return instance().m_view != nullptr;
}

bool HeldButton::noteMouseEvent(Diagram* view, const QMouseEvent& event)
{
    HeldButton& held = instance();
    // The synthetic release that release() sends may come back through here; it passes without
    // changing any state.
    if (held.m_releasing)
        return true;
    // buttons() holds the state after the event: a left press includes LeftButton, while a left
    // release no longer does.
    const bool left = event.buttons().testFlag(Qt::LeftButton);
    switch (event.type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        if (held.m_releasedEarly == view)
            held.m_releasedEarly = nullptr;
        // A second press of the left button, or one anywhere else, comes
        // after a release that went elsewhere.
        if (held.m_view && (!left || event.button() == Qt::LeftButton || held.m_view != view))
            release();
        // Only the left button drags; a right press opens a menu, which takes its release.
        if (left && !held.m_view)
            held.press(view, event);
        break;
    case QEvent::MouseButtonRelease:
        // The real release ends the hold normally, with nothing synthesized.
        if (held.m_view == view && event.button() == Qt::LeftButton) {
            held.m_view = nullptr;
            held.stopWatching();
            return true;
        }
        // Another button released while left is already up means the left release went elsewhere.
        if (held.m_view && !left)
            release();
        // This view already got a synthetic release, so returning false marks its late real
        // release to be dropped.
        if (!held.m_view && held.m_releasedEarly == view && event.button() == Qt::LeftButton) {
            held.m_releasedEarly = nullptr;
            return false;
        }
        break;
    case QEvent::MouseMove:
        if (held.m_view && (!left || held.m_view != view))
            release();
        break;
    default:
        return true;
    }
    // Keeps the position and modifiers current, so a synthetic release lands where the mouse last
    // was.
    if (held.m_view == view) {
        held.m_pos = event.position();
        held.m_globalPos = event.globalPosition();
        held.m_modifiers = event.modifiers();
    }
    return true;
}

void HeldButton::press(Diagram* view, const QMouseEvent& event)
{
    m_view = view;
    if (!m_watching) {
        // The filter is installed only while a press is held, and only once.
        QCoreApplication::instance()->installEventFilter(this);
        m_watching = true;
    }
    m_pos = event.position();
    m_globalPos = event.globalPosition();
    m_modifiers = event.modifiers();
}

void HeldButton::release()
{
    HeldButton& held = instance();
    // The hold is cleared before sending, so any event this send sets off sees no held button.
    const QPointer<Diagram> view = std::exchange(held.m_view, nullptr);
    held.stopWatching();
    if (!view)
        return;
    QMouseEvent release(QEvent::MouseButtonRelease, held.m_pos, held.m_globalPos, Qt::LeftButton, Qt::NoButton,
                        held.m_modifiers);
    {
        const ScopedAssignment releasing(held.m_releasing, true);
        QCoreApplication::sendEvent(view->viewport(), &release);
    }
    // Marks the view so its own late left release is refused in noteMouseEvent.
    held.m_releasedEarly = view;
}

// Drops every reference to the view, whether it holds the press or is waiting for a late release.
void HeldButton::forget(const Diagram* view)
{
    HeldButton& held = instance();
    if (held.m_view == view) {
        held.m_view = nullptr;
        held.stopWatching();
    }
    if (held.m_releasedEarly == view)
        held.m_releasedEarly = nullptr;
}

void HeldButton::stopWatching()
{
    if (!m_watching)
        return;
    m_watching = false;
    // The application object may already be gone, for example at shutdown.
    if (QCoreApplication* application = QCoreApplication::instance())
        application->removeEventFilter(this);
}

bool HeldButton::eventFilter(QObject* watched, QEvent* event)
{
    if (takesMouse(watched, *event))
        release();
    // Only observes; events are never consumed.
    return false;
}

bool HeldButton::takesMouse(QObject* watched, const QEvent& event) const
{
    if (!m_view || !watched->isWidgetType())
        return false;
    // isWidgetType was checked above, which makes the cast valid.
    const auto* widget = static_cast<const QWidget*>(watched);
    switch (event.type()) {
    // A modal dialog or message box shows over the view's window, or
    // another window becomes the active one.
    case QEvent::WindowBlocked:
    case QEvent::WindowDeactivate:
        return widget == m_view->window();
    // A menu grabs the mouse while it is open.
    case QEvent::Show:
        // Any popup window shown while the button is held counts, wherever it belongs.
        return widget->isWindow() && widget->windowType() == Qt::Popup;
    default:
        return false;
    }
}

} // namespace Kavoline
