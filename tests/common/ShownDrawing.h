#pragma once

#include "common/Drawing.h"

#include "diagram/Diagram.h"
#include "diagram/FormScene.h"
#include "diagram/glyph/MemberGlyph.h"

#include <QCoreApplication>
#include <QImage>
#include <QScreen>
#include <QTest>

#include <cmath>

namespace KavolineTest {

// A form view of a drawing, 400 × 300 and centred on the origin. Its scene
// is much larger than what it shows, so scrolling moves the view and nothing
// is centred anew when the drawing grows.
class ShownDrawing
{
public:
    ShownDrawing()
    {
        diagram.resize(400, 300);
        diagram.setSceneRect(-3000, -3000, 6000, 6000);
    }

    bool show()
    {
        diagram.show();
        if (!QTest::qWaitForWindowExposed(&diagram))
            return false;
        diagram.centerOn(0, 0);
        settle();
        return true;
    }

    Kavoline::Scene* scene() const { return diagram.getFormScene(); }

    Kavoline::MemberGlyph* glyphOf(Kavoline::Member* member) const
    {
        return dynamic_cast<Kavoline::MemberGlyph*>(scene()->getGlyph(member));
    }

    // Lets the view repaint what changed, as it would between two user actions.
    static void settle()
    {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }

    // What the window shows now: the pixels painted so far, not a fresh rendering.
    QImage onScreen() const
    {
        settle();
        return diagram.screen()->grabWindow(diagram.winId()).toImage();
    }

    // The window pixel that shows a scene position.
    QPoint pixelAt(QPointF scenePos) const
    {
        const QPointF device = diagram.viewportTransform().map(scenePos);
        const QPoint inViewport(static_cast<int>(std::floor(device.x())), static_cast<int>(std::floor(device.y())));
        return diagram.viewport()->mapTo(&diagram, inViewport);
    }

    Drawing drawing;
    Kavoline::FormDiagram diagram{nullptr, &drawing.document};
};

} // namespace KavolineTest
