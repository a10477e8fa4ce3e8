#include "common/ToolTesting.h"

#include "config/Config.h"
#include "diagram/glyph/PointGlyph.h"
#include "tools/AddPointTool.h"
#include "tools/DeleteTool.h"
#include "tools/KeyDeleteTool.h"
#include "tools/ToolSetup.h"

#include <QKeyEvent>
#include <QWindow>

#include <cstddef>
#include <new>

using namespace Kavoline;
using namespace KavolineTest;

namespace {

const QPointF kOnMember(50, 0);
const QPointF kLoose(50, -80);
const QPointF kEmpty(150, 60);

// Objects of Base that take their memory from the top of a block down: each
// one made lies at a lower address than every one made before it, so that
// the order of their addresses runs against the order of their ids.
template <typename Base> class MadeDownwards : public Base
{
public:
    using Base::Base;

    static void* operator new(std::size_t size)
    {
        if (size > slotSize() || s_made == kSlots)
            throw std::bad_alloc();
        ++s_made;
        return block() + (kSlots - s_made) * slotSize();
    }
    // The block is never given back: its slots are not used twice.
    static void operator delete(void*) {}

private:
    static constexpr std::size_t kSlots = 64;
    static constexpr std::size_t slotSize()
    {
        constexpr std::size_t align = alignof(std::max_align_t);
        return (sizeof(MadeDownwards) + align - 1) / align * align;
    }
    static std::byte* block()
    {
        alignas(std::max_align_t) static std::byte storage[kSlots * slotSize()];
        return storage;
    }
    static inline std::size_t s_made = 0;
};

// A form scene whose point glyphs are made downwards.
class DownwardsScene : public FormScene
{
public:
    using FormScene::FormScene;

protected:
    Glyph* makeGlyph(ModelObject* object) override
    {
        auto* point = qobject_cast<Point*>(object);
        if (!point)
            return FormScene::makeGlyph(object);
        Glyph* glyph = new MadeDownwards<PointGlyph>(point, this);
        glyph->applyLayer();
        return glyph;
    }
};

} // namespace

// Removing elements with the Delete and Backspace keys and with the Delete
// tool, through a shown form view: a member from a to b and a loose point.
class TestDeleteTool : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void deleteKey_data();
    void deleteKey();
    void keysOtherThanDeleteAreLeftAlone();
    void undoStacksCoincidentPointsAsTheyWere();
    void deleteKeyDoesNothingWhileAButtonIsHeld();
    void deleteToolRemovesWhatItClicks();
    void deleteToolHighlightsOneGlyphAtATime();
    void endingTheDeleteToolTakesTheHighlightAway();
    void undoWhileTheDeleteToolHovers();
    void highlightBeyondTheViewGrowsTheScene_data();
    void highlightBeyondTheViewGrowsTheScene();

private:
    std::shared_ptr<DeleteTool> choose()
    {
        auto tool = std::make_shared<DeleteTool>(&m_drawing->document);
        m_view->scene()->pushTool(tool);
        return tool;
    }
    bool sendKey(Qt::Key key)
    {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
        QCoreApplication::sendEvent(m_view->scene(), &event);
        return event.isAccepted();
    }
    int steps() const { return m_drawing->document.getUndoStack().index(); }

    std::unique_ptr<Drawing> m_drawing;
    std::unique_ptr<ShownForm> m_view;
    PointPtr m_a;
    PointPtr m_b;
    MemberPtr m_member;
    PointPtr m_loose;
};

void TestDeleteTool::initTestCase()
{
    initDiagramTest();
    Kavoline::installTools();
}

void TestDeleteTool::init()
{
    m_drawing = std::make_unique<Drawing>();
    m_a = m_drawing->point(QPointF(0, 0));
    m_b = m_drawing->point(QPointF(100, 0));
    m_member = m_drawing->member(m_a.get(), m_b.get());
    m_loose = m_drawing->point(kLoose);
    m_view = std::make_unique<ShownForm>(&m_drawing->document);
}

void TestDeleteTool::cleanup()
{
    m_view.reset();
    m_a.reset();
    m_b.reset();
    m_member.reset();
    m_loose.reset();
    m_drawing.reset();
}

void TestDeleteTool::deleteKey_data()
{
    QTest::addColumn<QList<QPointF>>("selection");
    QTest::addColumn<int>("key");
    QTest::addColumn<QStringList>("newSteps");
    QTest::addColumn<QString>("left");

    QTest::newRow("two points take their member along")
        << QList<QPointF>{QPointF(0, 0), QPointF(100, 0)} << int(Qt::Key_Delete) << QStringList{"Remove items"}
        << "loose";
    QTest::newRow("one point") << QList<QPointF>{kLoose} << int(Qt::Key_Delete) << QStringList{"Remove item"}
                               << "a b member";
    QTest::newRow("a member leaves its points")
        << QList<QPointF>{kOnMember} << int(Qt::Key_Backspace) << QStringList{"Remove item"} << "a b loose";
    QTest::newRow("a point and the member on it")
        << QList<QPointF>{QPointF(0, 0), kOnMember} << int(Qt::Key_Delete) << QStringList{"Remove items"}
        << "b loose";
    QTest::newRow("nothing selected") << QList<QPointF>{} << int(Qt::Key_Delete) << QStringList{}
                                      << "a b member loose";
}

void TestDeleteTool::deleteKey()
{
    QFETCH(QList<QPointF>, selection);
    QFETCH(int, key);
    QFETCH(QStringList, newSteps);
    QFETCH(QString, left);

    QVERIFY(m_view->show());
    Document& document = m_drawing->document;
    const QMap<int, QString> state = drawingState(document);
    const QStringList before = stepTexts(document);
    for (const QPointF& pos : selection)
        m_view->click(pos, Qt::ShiftModifier);
    QCOMPARE(m_view->scene()->getSelectedGlyphs().size(), selection.size());

    m_view->key(Qt::Key(key));
    QStringList remaining;
    for (const auto& [name, object] : {std::pair<QString, ModelObject*>{"a", m_a.get()},
                                       {"b", m_b.get()},
                                       {"member", m_member.get()},
                                       {"loose", m_loose.get()}}) {
        if (object->isAttached())
            remaining.append(name);
    }
    QCOMPARE(remaining.join(' '), left);
    QCOMPARE(stepTexts(document), before + newSteps);
    QVERIFY(!document.isCommandOpen());

    // Also when nothing is there to remove, the key is taken.
    QVERIFY(sendKey(Qt::Key(key)));
    QCOMPARE(stepTexts(document), before + newSteps);

    if (!newSteps.isEmpty()) {
        document.undo();
        QCOMPARE(drawingState(document), state);
    }
}

void TestDeleteTool::keysOtherThanDeleteAreLeftAlone()
{
    QVERIFY(m_view->show());
    m_view->click(kLoose);
    QVERIFY(!sendKey(Qt::Key_X));
    QVERIFY(m_loose->isAttached());
}

void TestDeleteTool::deleteKeyDoesNothingWhileAButtonIsHeld()
{
    QVERIFY(m_view->show());
    Document& document = m_drawing->document;
    const QStringList before = stepTexts(document);
    m_view->click(kLoose);
    // Through the window system, which then knows the button is held.
    QWindow* window = m_view->view.window()->windowHandle();
    const auto inWindow = [this](QPointF pos) {
        return m_view->viewport()->mapTo(m_view->view.window(), m_view->at(pos));
    };
    QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, inWindow(kLoose));
    QTest::mouseMove(window, inWindow(kLoose + QPointF(10, 0)));
    QTest::mouseMove(window, inWindow(kLoose + QPointF(20, 0)));
    QCOMPARE(m_loose->getPos(), kLoose + QPointF(20, 0));

    m_view->key(Qt::Key_Delete);
    QVERIFY(m_loose->isAttached());
    QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, inWindow(kLoose + QPointF(20, 0)));
    QVERIFY(m_loose->isAttached());
    QCOMPARE(m_loose->getPos(), kLoose + QPointF(20, 0));
    QCOMPARE(stepTexts(document), before + QStringList{"Move point"});
}

// Points that lie on one another, deleted together and brought back by
// Undo, lie in the same stack in every run: they are removed in the order of
// their ids, whatever the order of their addresses, and Undo adds them back
// in reverse, the first made last, on top.
void TestDeleteTool::undoStacksCoincidentPointsAsTheyWere()
{
    const QPointF place(50, 60);
    Drawing drawing;
    QStringList firstMadeFirst;
    for (int i = 0; i < 8; ++i) {
        const PointPtr point(new MadeDownwards<Point>(&drawing.document));
        Config::configure(point.get());
        point->setPos(place);
        drawing.add(point.get());
        firstMadeFirst.append(idOf(point.get()));
    }
    const QStringList lastMadeFirst(firstMadeFirst.crbegin(), firstMadeFirst.crend());
    DrivenView<QGraphicsView> view;
    auto* scene = new DownwardsScene(&view.view, &drawing.document);
    view.view.setScene(scene);
    scene->populate();
    QVERIFY(view.show(place));
    QCOMPARE(stackedAt(&view.view, place), lastMadeFirst);

    view.press(place - QPointF(20, 20));
    view.move(place);
    view.move(place + QPointF(20, 20));
    view.release(place + QPointF(20, 20));
    QCOMPARE(scene->getSelectedGlyphs().size(), 8);
    view.key(Qt::Key_Delete);
    QCOMPARE(stepTexts(drawing.document).last(), QStringLiteral("Remove items"));
    QVERIFY(stackedAt(&view.view, place).isEmpty());
    // Back as they were: the last made on top.
    drawing.document.undo();
    QCOMPARE(stackedAt(&view.view, place), lastMadeFirst);
}

void TestDeleteTool::deleteToolRemovesWhatItClicks()
{
    QVERIFY(m_view->show());
    Document& document = m_drawing->document;
    const QMap<int, QString> state = drawingState(document);
    const QStringList before = stepTexts(document);
    const auto tool = choose();

    m_view->move(kOnMember);
    m_view->click(kOnMember);
    QVERIFY(!m_member->isAttached());
    QVERIFY(m_a->isAttached());
    m_view->move(QPointF(0, 0));
    m_view->click(QPointF(0, 0));
    QVERIFY(!m_a->isAttached());
    QCOMPARE(stepTexts(document), before + QStringList({"Remove member", "Remove point"}));
    QVERIFY(!tool->isFinished());

    // A click on empty space ends the tool and records nothing.
    m_view->move(kEmpty);
    m_view->click(kEmpty);
    QVERIFY(tool->isFinished());
    QVERIFY(m_view->scene()->getCurrentTool() == nullptr);
    QCOMPARE(stepTexts(document), before + QStringList({"Remove member", "Remove point"}));

    document.undo();
    document.undo();
    QCOMPARE(drawingState(document), state);
}

void TestDeleteTool::deleteToolHighlightsOneGlyphAtATime()
{
    QVERIFY(m_view->show());
    choose();
    m_view->move(kOnMember);
    QCOMPARE(highlighted(m_view->scene()), ids({m_member.get()}));
    // The point lies above the member at its end.
    m_view->move(QPointF(100, 0));
    QCOMPARE(highlighted(m_view->scene()), ids({m_b.get()}));
    m_view->move(kEmpty);
    QVERIFY(highlighted(m_view->scene()).isEmpty());
}

void TestDeleteTool::endingTheDeleteToolTakesTheHighlightAway()
{
    QVERIFY(m_view->show());
    const auto tool = choose();
    m_view->move(kLoose);
    QCOMPARE(highlighted(m_view->scene()), ids({m_loose.get()}));
    m_view->scene()->pushTool(std::make_shared<AddPointTool>(&m_drawing->document));
    QVERIFY(tool->isFinished());
    QVERIFY(highlighted(m_view->scene()).isEmpty());
}

void TestDeleteTool::undoWhileTheDeleteToolHovers()
{
    QVERIFY(m_view->show());
    Document& document = m_drawing->document;
    choose();
    m_view->move(kLoose);
    QCOMPARE(highlighted(m_view->scene()), ids({m_loose.get()}));
    // The loose point was added last: its glyph goes.
    document.undo();
    QVERIFY(!m_loose->isAttached());
    m_view->move(kLoose + QPointF(1, 0));
    QVERIFY(highlighted(m_view->scene()).isEmpty());
    m_view->click(kOnMember);
    QVERIFY(!m_member->isAttached());
    QCOMPARE(stepTexts(document).last(), QStringLiteral("Remove member"));
}

void TestDeleteTool::highlightBeyondTheViewGrowsTheScene_data()
{
    QTest::addColumn<QString>("glyph");
    QTest::newRow("member running out of the view") << "member";
    QTest::newRow("point at the edge of the view") << "point";
}

// The highlight under the mouse is drawn larger than the glyph; where it
// reaches past what the view shows, the scene makes room for all of it.
void TestDeleteTool::highlightBeyondTheViewGrowsTheScene()
{
    QFETCH(QString, glyph);
    QVERIFY(m_view->show());
    Scene* scene = m_view->scene();
    const QRectF visible = scene->getVisibleRect();
    Element* element = nullptr;
    QPointF hoverAt;
    if (glyph == QLatin1String("member")) {
        // Its far end lies beyond the view and beyond the scene rectangle the view was given.
        element = m_drawing->member(QPointF(120, 40), QPointF(2620, 1290)).get();
        hoverAt = QPointF(180, 70);
    } else {
        hoverAt = QPointF(visible.right() - 3, 60);
        element = m_drawing->point(hoverAt).get();
    }
    Glyph* shown = scene->getGlyph(element);
    const QRectF plain = shown->sceneBoundingRect();
    const QRectF before = scene->sceneRect();
    choose();

    m_view->move(hoverAt);
    QCOMPARE(highlighted(scene), ids({element}));
    const QRectF outline = shown->sceneBoundingRect();
    QVERIFY(outline.right() > plain.right() && !visible.contains(outline) && !before.contains(outline));
    // Nothing of the outline lies outside the scene rectangle.
    QCOMPARE(scene->sceneRect() | outline, scene->sceneRect());
    // The view takes the room up at its next event.
    QEvent layout(QEvent::LayoutRequest);
    QCoreApplication::sendEvent(&m_view->view, &layout);
    QCOMPARE(m_view->view.sceneRect() | outline, m_view->view.sceneRect());
}

QTEST_MAIN(TestDeleteTool)
#include "tst_deletetool.moc"
