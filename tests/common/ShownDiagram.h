#pragma once

#include "common/DiagramTest.h"

#include "diagram/Diagram.h"
#include "diagram/FormScene.h"

#include <QPointF>
#include <QTest>

#include <cmath>

namespace KavolineTest {

// The form view of a document, shown on screen, driven the way a user drives
// it: mouse events on its viewport at the pixels where scene points appear.
class ShownDiagram
{
public:
    explicit ShownDiagram(Kavoline::Document* document, QWidget* parent = nullptr)
        : view(parent, document)
    {
        view.resize(400, 300);
        if (!parent)
            view.show();
    }

    // Call in the test function, after construction: QVERIFY returns from it.
    bool waitExposed() { return QTest::qWaitForWindowExposed(view.window()); }
    // Text takes the keys only in the active window. Call in the test
    // function: QVERIFY returns from it.
    bool activate()
    {
        view.activateWindow();
        view.setFocus();
        return QTest::qWaitForWindowActive(&view);
    }

    Kavoline::FormScene* scene() const { return view.getFormScene(); }
    QWidget* viewport() const { return view.viewport(); }
    QPoint at(QPointF scenePos) const { return view.mapFromScene(scenePos); }

    void press(QPointF scenePos, Qt::MouseButton button = Qt::LeftButton)
    {
        QTest::mousePress(viewport(), button, Qt::NoModifier, at(scenePos));
    }
    void move(QPointF scenePos) { QTest::mouseMove(viewport(), at(scenePos)); }
    void release(QPointF scenePos, Qt::MouseButton button = Qt::LeftButton)
    {
        QTest::mouseRelease(viewport(), button, Qt::NoModifier, at(scenePos));
    }

    // Moves from `from` to `to` in steps of at most `step` scene units, so
    // that every move is slow enough to snap.
    void moveSlowly(QPointF from, QPointF to, double step = 2.0)
    {
        const QPointF d = to - from;
        const int count = std::max(1, static_cast<int>(std::ceil(std::hypot(d.x(), d.y()) / step)));
        for (int i = 1; i <= count; ++i)
            move(from + d * (static_cast<double>(i) / count));
    }

    Kavoline::FormDiagram view;
};

} // namespace KavolineTest
