#pragma once

#include <QObject>
#include <QPointF>
#include <QPointer>

class QMouseEvent;

namespace Kavoline {

class Diagram;

// The left button pressed in a diagram view, from the press until the view
// sees it released: while it is held, a drag may own the document's open
// step.
//
// The release may never reach the view. A dialog, a message box, a menu or
// another window can take the mouse while the button is held, and the
// release then goes there, or nowhere. The drag ends all the same, as a
// release where the view last saw the mouse, once: when the mouse is taken,
// or at the latest when the view next sees the mouse without the button. So
// what it drew or moved stays as a release would leave it, in its one step,
// and nothing follows the bare mouse afterwards.
class HeldButton : public QObject
{
public:
    // Whether a drag holds the left button in a view.
    static bool isHeld();

    // Sees every mouse event on the viewport of a view that the window
    // system delivers to (not one inside the force polygon window, whose
    // events come through the view around it), before the view handles it.
    // False when the event is to be dropped: the late release of a drag that
    // has ended already.
    static bool noteMouseEvent(Diagram* view, const QMouseEvent& event);

    // Ends the drag, if any, as a release where its view last saw the mouse.
    // For whatever takes the mouse from the view, or closes it.
    static void release();

    // A view that goes forgets its drag.
    static void forget(const Diagram* view);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    HeldButton() = default;

    static HeldButton& instance();
    void press(Diagram* view, const QMouseEvent& event);
    void stopWatching();
    // Whether the event shows that the mouse is taken from the held view.
    bool takesMouse(QObject* watched, const QEvent& event) const;

    QPointer<Diagram> m_view;
    // Where the view last saw the mouse, in viewport and screen coordinates.
    QPointF m_pos;
    QPointF m_globalPos;
    Qt::KeyboardModifiers m_modifiers;
    bool m_watching = false;
    // A view whose release was given before the real one came: the real one
    // is dropped when it comes, until the view's next press.
    QPointer<Diagram> m_releasedEarly;
    // Within release(): the release sent passes.
    bool m_releasing = false;
};

} // namespace Kavoline
