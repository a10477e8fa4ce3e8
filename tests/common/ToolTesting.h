#pragma once

#include "common/DiagramTest.h"
#include "common/Drawing.h"

#include "diagram/Diagram.h"
#include "diagram/ForceScene.h"
#include "diagram/FormScene.h"
#include "diagram/glyph/Glyph.h"
#include "diagram/glyph/MemberGlyph.h"

#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QStringList>
#include <QStyleOptionGraphicsItem>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <memory>

namespace KavolineTest {

// A view of a document's diagram, shown and driven the way a user drives it:
// QTest events on its viewport at the pixels where scene points appear. The
// scene reaches far beyond what the view shows, and the view is centred on
// a chosen point, so that scene positions are known to lie in view.
template <typename View> class DrivenView
{
public:
    template <typename... Args>
    explicit DrivenView(Args&&... args)
        : view(std::forward<Args>(args)...)
    {
        view.resize(400, 300);
        view.setSceneRect(-2000, -2000, 4000, 4000);
    }

    // Call in the test function: QVERIFY returns from it.
    bool show(QPointF centre = QPointF(50, 0))
    {
        view.show();
        if (!QTest::qWaitForWindowExposed(&view))
            return false;
        view.centerOn(centre);
        return true;
    }

    QWidget* viewport() const { return view.viewport(); }
    QPoint at(QPointF scenePos) const { return view.mapFromScene(scenePos); }

    void press(QPointF pos, Qt::KeyboardModifiers modifiers = Qt::NoModifier, Qt::MouseButton button = Qt::LeftButton)
    {
        QTest::mousePress(viewport(), button, modifiers, at(pos));
    }
    void release(QPointF pos, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
                 Qt::MouseButton button = Qt::LeftButton)
    {
        QTest::mouseRelease(viewport(), button, modifiers, at(pos));
    }
    void click(QPointF pos, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        press(pos, modifiers);
        release(pos, modifiers);
    }
    // A hover, or a drag while a button is held.
    void move(QPointF pos)
    {
        if (QTestPrivate::qtestMouseButtons != Qt::NoButton) {
            QTest::mouseMove(viewport(), at(pos));
            return;
        }
        hoverAt(&view, at(pos));
    }
    // Moves from `from` to `to` in steps of at most 2 scene units, slow
    // enough to snap at every one.
    void moveSlowly(QPointF from, QPointF to)
    {
        const QPointF d = to - from;
        const int count = std::max(1, static_cast<int>(std::ceil(std::hypot(d.x(), d.y()) / 2.0)));
        for (int i = 1; i <= count; ++i)
            move(from + d * (static_cast<double>(i) / count));
    }
    void drag(QPointF from, QPointF to, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        press(from, modifiers);
        move(from + (to - from) / 2);
        move(to);
        release(to, modifiers);
    }
    void key(Qt::Key key) { QTest::keyClick(&view, key); }

    View view;
};

class ShownForm : public DrivenView<Kavoline::FormDiagram>
{
public:
    explicit ShownForm(Kavoline::Document* document)
        : DrivenView(nullptr, document)
    {
    }
    Kavoline::FormScene* scene() const { return view.getFormScene(); }
};

class ShownForce : public DrivenView<Kavoline::ForceDiagram>
{
public:
    ShownForce(Kavoline::FormScene* formScene, Kavoline::Document* document)
        : DrivenView(nullptr, formScene, document)
    {
    }
    Kavoline::ForceScene* scene() const { return view.getForceScene(); }
};

// A member of the force diagram between two new points.
inline Kavoline::MemberPtr forceMember(Drawing& drawing, QPointF start, QPointF end)
{
    const Kavoline::PointPtr a = drawing.makePoint(start);
    const Kavoline::PointPtr b = drawing.makePoint(end);
    const Kavoline::MemberPtr member = drawing.makeMember(a.get(), b.get());
    const QList<Kavoline::Element*> elements{a.get(), b.get(), member.get()};
    for (Kavoline::Element* element : elements) {
        element->setSceneType(Kavoline::SceneType::Force);
        drawing.add(element);
    }
    return member;
}

inline Kavoline::MemberGlyph* memberGlyph(Kavoline::Scene* scene, Kavoline::Member* member)
{
    return dynamic_cast<Kavoline::MemberGlyph*>(scene->getGlyph(member));
}

// The ids of the elements whose glyphs are highlighted, or selected, in a scene, sorted.
inline QStringList highlighted(Kavoline::Scene* scene)
{
    QStringList ids;
    for (Kavoline::Glyph* glyph : scene->getGlyphs()) {
        if (glyph->hasState(Kavoline::Glyph::Highlighted))
            ids.append(idOf(glyph->getElement()));
    }
    std::sort(ids.begin(), ids.end());
    return ids;
}

inline QStringList selected(Kavoline::Scene* scene)
{
    QStringList ids;
    for (Kavoline::Glyph* glyph : scene->getSelectedGlyphs())
        ids.append(idOf(glyph->getElement()));
    std::sort(ids.begin(), ids.end());
    return ids;
}

// The ids of the elements whose glyphs a view shows at a scene point, from
// the one on top down.
inline QStringList stackedAt(QGraphicsView* view, QPointF pos)
{
    auto* scene = static_cast<Kavoline::Scene*>(view->scene());
    QStringList ids;
    for (QGraphicsItem* item : view->items(view->mapFromScene(pos))) {
        Kavoline::Glyph* glyph = scene->findGlyph(item);
        if (glyph && static_cast<QGraphicsItem*>(glyph) == item)
            ids.append(idOf(glyph->getElement()));
    }
    return ids;
}

inline QStringList ids(std::initializer_list<const Kavoline::ModelObject*> objects)
{
    QStringList result;
    for (const Kavoline::ModelObject* object : objects)
        result.append(idOf(object));
    std::sort(result.begin(), result.end());
    return result;
}

// Where a horizontal member glows: for each x, 'G' when the glyph, painted
// alone on nothing, covers the point five units above its line at x (only
// the highlight's glow reaches that far), '-' when it does not.
inline QString glowAlong(Kavoline::MemberGlyph* glyph, const QList<double>& xs)
{
    const double y = glyph->getDrawnStart().y();
    QImage image(2000, 40, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.translate(1000, 20 - y);
        QStyleOptionGraphicsItem option;
        glyph->paint(&painter, &option, nullptr);
    }
    QString look;
    for (const double x : xs)
        look += qAlpha(image.pixel(static_cast<int>(x) + 1000, 15)) > 0 ? QLatin1Char('G') : QLatin1Char('-');
    return look;
}

} // namespace KavolineTest
