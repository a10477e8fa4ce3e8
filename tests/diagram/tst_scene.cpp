/*
 * Checks the form scene: how it mirrors a document's elements as glyphs and passes its events to a
 * stack of tools. ProbeScene gives every element a ProbeGlyph that counts its updates and
 * deletions. ProbeView joins that scene to a plain view and a Drawing's document, and sends mouse
 * events into it. The tests follow items queued with destroyLater through scene events, including
 * nested ones, and the destruction announcements that tools receive. They also cover selection and
 * active-scene signals, glyph order after loading, updates through the dependency graph, and how
 * the grid is enabled, drawn and handed over.
 */
#include "common/DiagramTest.h"
#include "common/Drawing.h"
#include "common/ProbeTool.h"
#include "common/ToolTesting.h"

#include "diagram/Diagram.h"
#include "diagram/FormScene.h"
#include "diagram/glyph/Glyph.h"
#include "diagram/glyph/GridGlyph.h"
#include "io/XMLReader.h"
#include "io/XMLWriter.h"
#include "model/kavoline/Grid.h"
#include "model/kavoline/KavolineDocument.h"
#include "util/Signals.h"

#include <QBuffer>
#include <QGraphicsRectItem>
#include <QImage>
#include <QPainter>
#include <QTest>

using namespace Kavoline;
using namespace KavolineTest;

namespace {

// A glyph that counts its updates and its end, and may carry children.
class ProbeGlyph : public Glyph
{
public:
    ProbeGlyph(Element* element, Scene* scene)
        : Glyph(element, scene)
    {
        // Selectable like real glyphs, so selection tests can select probe glyphs.
        setFlag(ItemIsSelectable);
    }
    // destroyed is shared by all probe glyphs; tests reset it to 0 before counting.
    ~ProbeGlyph() override { ++destroyed; }

    // 10 units square around the glyph's position, so a press within 5 of a point lands on its
    // glyph.
    QRectF boundingRect() const override { return QRectF(-5, -5, 10, 10); }
    void paint(QPainter*, const QStyleOptionGraphicsItem*, QWidget*) override {}
    void update() override
    {
        ++updates;
        // Each update copies the element's position, so the glyph's pos shows whether an update
        // reached it.
        setPos(getElement()->getPos());
    }

    int updates = 0;
    static inline int destroyed = 0;
};

// A form scene whose elements all get probe glyphs.
class ProbeScene : public FormScene
{
public:
    using FormScene::FormScene;

    // The static_cast assumes the glyph is a ProbeGlyph, which holds because makeGlyph builds
    // nothing else.
    ProbeGlyph* probe(ModelObject* object) const { return static_cast<ProbeGlyph*>(getGlyph(object)); }

    // Glyphs only: the tests push the tools they watch.
    void populate() override { Scene::populate(); }

protected:
    Glyph* makeGlyph(ModelObject* object) override
    {
        auto* element = qobject_cast<Element*>(object);
        // Non-elements get no glyph at all.
        return element ? new ProbeGlyph(element, this) : nullptr;
    }
};

// A document shown by a plain view of a probe scene.
struct ProbeView
{
    // The initializer uses view and drawing, so both must be declared before scene.
    ProbeView()
        : scene(new ProbeScene(&view, &drawing.document))
    {
        view.setScene(scene);
        // populate runs after setScene, so the glyphs are made in a scene that already has its
        // view.
        scene->populate();
    }

    // The result is what pressTakenByAnItemReachesNoTool checks: true where an item took the
    // press, false on empty space.
    bool send(QEvent::Type type, QPointF pos, Qt::MouseButton button = Qt::LeftButton)
    {
        return sendSceneMouseEvent(&view, type, pos, button);
    }

    Drawing drawing;
    QGraphicsView view;
    ProbeScene* scene;
};

// An item that tells when it goes.
class CountedItem : public QGraphicsRectItem
{
public:
    explicit CountedItem(int* destroyed)
        : QGraphicsRectItem(0, 0, 5, 5)
        , m_destroyed(destroyed)
    {
    }
    // The counter belongs to the caller and must outlive the item.
    ~CountedItem() override { ++*m_destroyed; }

private:
    int* m_destroyed;
};

// Records the items announced as destroyed.
class AnnouncementLog : public Tool
{
public:
    explicit AnnouncementLog(Document* document)
        : Tool(document)
    {
    }
    void customEvent(CustomEvent* event) override
    {
        // The symbol check is what identifies the event class before the static_cast.
        if (event->getType() == GraphicsItemDestroyedEvent::staticGetTypeName())
            items.append(static_cast<GraphicsItemDestroyedEvent*>(event)->getItem());
    }
    QList<QGraphicsItem*> items;
};

boost::intrusive_ptr<Grid> addGrid(Document& document, double spacing, QPointF offset, bool visible = true)
{
    boost::intrusive_ptr<Grid> grid = document.getFactory().create<Grid>();
    grid->setSpacing(spacing);
    grid->setOffset(offset);
    grid->setVisible(visible);
    // Adding the grid inside a command keeps it undoable and lets the scene see it as a document
    // change.
    document.beginCommand(QStringLiteral("Add grid"));
    grid->addToDocument();
    document.endCommand();
    return grid;
}

QImage render(QGraphicsScene& scene, const QRectF& source)
{
    QImage image(source.size().toSize(), QImage::Format_ARGB32);
    // The white fill gives pixels the scene leaves undrawn a fixed value, so two renders compare
    // exactly.
    image.fill(Qt::white);
    QPainter painter(&image);
    // The source rectangle is mapped onto the whole image, so column x of the image is scene x
    // minus source.left().
    scene.render(&painter, QRectF(QPointF(), source.size()), source);
    return image;
}

// The columns in which two pictures differ along a row that no horizontal
// grid line of the cases below crosses.
QList<int> differingColumns(const QImage& a, const QImage& b)
{
    const int row = 6;
    QList<int> columns;
    for (int x = 0; x < a.width(); ++x) {
        // Pixels are compared as exact values.
        if (a.pixel(x, row) != b.pixel(x, row))
            columns.append(x);
    }
    return columns;
}

} // namespace

class TestScene : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();

    void pressTakenByAnItemReachesNoTool();
    void clicksKeepTheSelection_data();
    void clicksKeepTheSelection();
    void itemsRemovedDuringAnEventGoAfterIt();
    void itemsQueuedInANestedEventWaitForTheOuterOne();
    void glyphsFollowTheDocument();
    void openedDrawingStacksGlyphsByIds();
    void elementsOfTheOtherDiagramGetNoGlyph();
    void removingASelectedElementTellsOfTheSelection();
    void updateReachesEachDependentOnce();
    void activeScene();
    void selectionDescription();
    void gridEnabling();
    void gridLines_data();
    void gridLines();
    void gridGlyphHandsItsGridToTheScene();
    void closingWithGlyphsQueuedOutsideEvents();
};

void TestScene::initTestCase()
{
    initDiagramTest();
}

void TestScene::pressTakenByAnItemReachesNoTool()
{
    ProbeView view;
    QStringList log;
    view.scene->pushTool(std::make_shared<ProbeTool>(&view.drawing.document, "tool", &log));
    // The rectangle covers the press point at (10, 10).
    auto* button = view.scene->addRect(QRectF(0, 0, 20, 20));
    // A selectable item takes the press.
    button->setFlag(QGraphicsItem::ItemIsSelectable);
    // Something removed before the press still goes after it.
    int destroyed = 0;
    auto* removed = new CountedItem(&destroyed);
    view.scene->addItem(removed);
    view.scene->removeItem(removed);
    // This item was removed before any event, and it is deleted at the next scene event, here the
    // press.
    view.scene->destroyLater(removed);

    // The item takes the press, so no tool is told of it.
    QVERIFY(view.send(QEvent::GraphicsSceneMousePress, QPointF(10, 10)));
    // The tools hear only of the item's end.
    QCOMPARE(log, QStringList({"tool:GraphicsItemDestroyedEvent"}));
    // The queued item is gone once the press returns.
    QCOMPARE(destroyed, 1);
    // The release ends the press on the item before the next case.
    QVERIFY(view.send(QEvent::GraphicsSceneMouseRelease, QPointF(10, 10)));

    log.clear();
    // On empty space the press is not taken, and the tool sees it.
    QVERIFY(!view.send(QEvent::GraphicsSceneMousePress, QPointF(200, 200)));
    QCOMPARE(log, QStringList({"tool:press"}));
}

void TestScene::clicksKeepTheSelection_data()
{
    QTest::addColumn<int>("type");
    QTest::newRow("press") << int(QEvent::GraphicsSceneMousePress);
    QTest::newRow("release") << int(QEvent::GraphicsSceneMouseRelease);
    QTest::newRow("double-click") << int(QEvent::GraphicsSceneMouseDoubleClick);
}

void TestScene::clicksKeepTheSelection()
{
    QFETCH(int, type);
    ProbeView view;
    const PointPtr a = view.drawing.point(QPointF(0, 0));
    const PointPtr b = view.drawing.point(QPointF(100, 0));
    view.scene->getGlyph(a.get())->setSelected(true);
    // On empty space and on another glyph alike.
    view.send(static_cast<QEvent::Type>(type), QPointF(300, 300));
    // (100, 0) lies on b's glyph, and the click still selects nothing new.
    view.send(static_cast<QEvent::Type>(type), QPointF(100, 0));
    QCOMPARE(view.scene->getSelectedGlyphs(), QList<Glyph*>({view.scene->getGlyph(a.get())}));
    QVERIFY(!view.scene->getGlyph(b.get())->isSelected());
}

void TestScene::itemsRemovedDuringAnEventGoAfterIt()
{
    ProbeView view;
    const PointPtr point = view.drawing.point(QPointF(0, 0));
    Glyph* glyph = view.scene->getGlyph(point.get());
    // The children are created before the tools are pushed, so they belong to the glyph when it
    // goes.
    auto* child = new QGraphicsRectItem(0, 0, 1, 1, glyph);
    auto* grandChild = new QGraphicsRectItem(0, 0, 1, 1, child);
    auto log = std::make_shared<AnnouncementLog>(&view.drawing.document);
    view.scene->pushTool(log);

    auto remover = std::make_shared<ProbeTool>(&view.drawing.document, "remover", nullptr);
    bool goneDuringPress = false;
    remover->onEvent = [&](QEvent* event) {
        if (event->type() != QEvent::GraphicsSceneMousePress)
            return;
        // Point removal inside the press takes the glyph out of the scene at once, but deletes and
        // announces nothing until the press ends.
        view.drawing.step("Remove", [&] { point->removeFromDocument(); });
        // The child is queued in its own right as well; it goes once.
        view.scene->destroyLater(child);
        goneDuringPress = !glyph->scene() && ProbeGlyph::destroyed == 0 && log->items.isEmpty();
    };
    view.scene->pushTool(remover);
    ProbeGlyph::destroyed = 0;

    // The pointers are only used as keys here; the logged pointers are looked up, never
    // dereferenced.
    const QHash<QGraphicsItem*, QString> names{{child, "child"}, {grandChild, "grandChild"}, {glyph, "glyph"}};
    // (50, 50) is away from the point's glyph, so the press reaches the tools.
    view.send(QEvent::GraphicsSceneMousePress, QPointF(50, 50));
    QVERIFY(goneDuringPress);
    QStringList announced;
    for (QGraphicsItem* item : log->items)
        announced.append(names.value(item));
    // Children are announced before their parent. The child, queued twice, is announced once.
    QCOMPARE(announced, QStringList({"child", "grandChild", "glyph"}));
    QCOMPARE(ProbeGlyph::destroyed, 1);
}

// An event of the scene inside another of its own (a focus change during a
// press, say) deletes nothing: the outer event may still hold what it queued.
void TestScene::itemsQueuedInANestedEventWaitForTheOuterOne()
{
    ProbeView view;
    int destroyed = 0;
    auto* item = new CountedItem(&destroyed);
    view.scene->addItem(item);

    auto remover = std::make_shared<ProbeTool>(&view.drawing.document, "remover", nullptr);
    int destroyedAfterNested = -1;
    remover->onEvent = [&](QEvent* event) {
        if (event->type() != QEvent::GraphicsSceneMousePress)
            return;
        view.scene->removeItem(item);
        view.scene->destroyLater(item);
        // The focus event is sent synchronously, so it is handled as a second scene event inside
        // the press.
        QFocusEvent focusIn(QEvent::FocusIn, Qt::OtherFocusReason);
        QCoreApplication::sendEvent(view.scene, &focusIn);
        destroyedAfterNested = destroyed;
    };
    view.scene->pushTool(remover);

    // The item is deleted only when the outer press ends.
    view.send(QEvent::GraphicsSceneMousePress, QPointF(50, 50));
    QCOMPARE(destroyedAfterNested, 0);
    QCOMPARE(destroyed, 1);
}

void TestScene::glyphsFollowTheDocument()
{
    ProbeView view;
    Document& document = view.drawing.document;
    const PointPtr point = view.drawing.point(QPointF(3, 4));
    ProbeGlyph* glyph = view.scene->probe(point.get());
    QVERIFY(glyph);
    QCOMPARE(glyph->pos(), QPointF(3, 4));

    // The step updates the glyph, whose update copies the new position.
    view.drawing.step("Move", [&] { point->setPos(QPointF(7, 8)); });
    QCOMPARE(glyph->pos(), QPointF(7, 8));

    // Removed outside any event: out of the scene at once, deleted at the next event.
    ProbeGlyph::destroyed = 0;
    view.drawing.step("Remove", [&] { point->removeFromDocument(); });
    QVERIFY(!view.scene->getGlyph(point.get()));
    QVERIFY(!view.scene->items().contains(glyph));
    QCOMPARE(ProbeGlyph::destroyed, 0);
    // Any scene event, here a move with no button, deletes what was queued.
    view.send(QEvent::GraphicsSceneMouseMove, QPointF(1, 1), Qt::NoButton);
    QCOMPARE(ProbeGlyph::destroyed, 1);

    document.undo();
    // Undo adds the point back, and the scene makes a fresh glyph for it.
    QVERIFY(view.scene->getGlyph(point.get()));
}

// Glyphs that overlap lie in the order their elements were made, the last
// on top, in a drawing just opened too: what a click there picks is the same
// in every run.
void TestScene::openedDrawingStacksGlyphsByIds()
{
    // So many points at one place that no order of a hash matches the ids by chance.
    const QPointF place(20, 30);
    Drawing drawing;
    for (int i = 0; i < 12; ++i)
        drawing.point(place);
    // The drawing is written to memory and read back, so the ids come from the file rather than
    // from creation order.
    QBuffer file;
    QVERIFY(file.open(QIODevice::WriteOnly));
    QVERIFY(XMLWriter().write(&file, &drawing.document));
    file.close();
    QVERIFY(file.open(QIODevice::ReadOnly));
    KavolineDocument opened;
    opened.initialize();
    QVERIFY(XMLReader().read(&file, &opened));

    QStringList lastMadeFirst;
    for (Point* point : opened.getObjectsOfType<Point>())
        lastMadeFirst.append(idOf(point));
    QCOMPARE(lastMadeFirst.size(), 12);
    // Highest id, the last made, comes first, matching the top-down order that stackedAt is
    // compared in.
    std::sort(lastMadeFirst.begin(), lastMadeFirst.end(),
              [](const QString& a, const QString& b) { return a.toInt() > b.toInt(); });
    ShownForm view(&opened);
    QVERIFY(view.show(place));
    QCOMPARE(stackedAt(&view.view, place), lastMadeFirst);
}

void TestScene::removingASelectedElementTellsOfTheSelection()
{
    ProbeView view;
    const PointPtr selected = view.drawing.point(QPointF(0, 0));
    const PointPtr other = view.drawing.point(QPointF(50, 0));
    view.scene->getGlyph(selected.get())->setSelected(true);
    int notices = 0;
    // The scoped connection disconnects when the test ends, so the lambda's reference to notices
    // is not used afterwards.
    const boost::signals2::scoped_connection counting =
        Signals::instance().selectionChanged.connect([&] { ++notices; });
    // Removing an unselected element leaves the selection alone, and nothing is signalled.
    view.drawing.step("Remove", [&] { other->removeFromDocument(); });
    QCOMPARE(notices, 0);
    // Removing the selected one sends exactly one notice and leaves no selected glyph.
    view.drawing.step("Remove", [&] { selected->removeFromDocument(); });
    QCOMPARE(notices, 1);
    QVERIFY(view.scene->getSelectedGlyphs().isEmpty());
}

void TestScene::elementsOfTheOtherDiagramGetNoGlyph()
{
    ProbeView view;
    // makePoint does not add the point, so the scene type can be set before the document sees it.
    const PointPtr point = view.drawing.makePoint(QPointF(0, 0));
    point->setSceneType(SceneType::Force);
    view.drawing.add(point.get());
    QVERIFY(!view.scene->getGlyph(point.get()));
    QVERIFY(view.scene->getGlyphs().isEmpty());
}

void TestScene::updateReachesEachDependentOnce()
{
    // Each level doubles the paths to the next: 2^20 paths, 100 objects.
    ProbeView view;
    Drawing& drawing = view.drawing;
    PointPtr a = drawing.point(QPointF(0, 0));
    PointPtr b = drawing.point(QPointF(100, 10));
    const PointPtr first = a;
    QList<ModelObject*> reached;
    for (int level = 0; level < 20; ++level) {
        // Each member runs between the two points made on the previous member, at 0.25 and 0.75.
        // Every point depends on a member, and every member depends on both points below it.
        const MemberPtr member = drawing.member(a.get(), b.get());
        a = drawing.onLine(member.get(), 0.25);
        b = drawing.onLine(member.get(), 0.75);
        reached << member.get() << a.get() << b.get();
    }
    // A cycle leads back to the start.
    drawing.document.getDependencyGraph().addDependency(b.get(), first.get());

    for (Glyph* glyph : view.scene->getGlyphs())
        static_cast<ProbeGlyph*>(glyph)->updates = 0;
    // An update that followed every path would reach the deepest objects 2^20 times, and the cycle
    // back to first would never end. One update each shows the walk visits every object once.
    view.scene->updateGlyph(first.get());
    QCOMPARE(view.scene->probe(first.get())->updates, 1);
    for (ModelObject* object : reached)
        QCOMPARE(view.scene->probe(object)->updates, 1);
    // The cycle is removed again before the drawing is torn down.
    drawing.document.getDependencyGraph().removeDependency(b.get(), first.get());
}

void TestScene::activeScene()
{
    // This is declared before the views, so the connection outlives them and still counts the
    // signals sent while they are destroyed.
    int selectionSignals = 0;
    const boost::signals2::scoped_connection counting =
        Signals::instance().selectionChanged.connect([&] { ++selectionSignals; });

    // Each new view's scene becomes the active one.
    auto first = std::make_unique<ProbeView>();
    QCOMPARE(Scene::getActiveScene(), first->scene);
    auto second = std::make_unique<ProbeView>();
    QCOMPARE(Scene::getActiveScene(), second->scene);

    const PointPtr point = first->drawing.point(QPointF(0, 0));
    first->scene->getGlyph(point.get())->setSelected(true);
    selectionSignals = 0;
    first->send(QEvent::GraphicsSceneMousePress, QPointF(50, 50));
    QCOMPARE(Scene::getActiveScene(), first->scene);
    // Moving the active scene from second to first changes the active selection to a's point, and
    // one signal is sent.
    QCOMPARE(selectionSignals, 1);
    QCOMPARE(Scene::getActiveSelection(), QList<Element*>({point.get()}));
    // A second press in the same scene changes nothing.
    first->send(QEvent::GraphicsSceneMousePress, QPointF(50, 50));
    QCOMPARE(selectionSignals, 1);

    // Destroying the active scene leaves no active scene and an empty active selection.
    first.reset();
    QVERIFY(!Scene::getActiveScene());
    QVERIFY(Scene::getActiveSelection().isEmpty());
    // A press makes a scene active again.
    second->send(QEvent::GraphicsSceneMousePress, QPointF(50, 50));
    QCOMPARE(Scene::getActiveScene(), second->scene);
}

void TestScene::selectionDescription()
{
    ProbeView view;
    QCOMPARE(view.scene->getSelectionDescription(), QStringLiteral("nothing"));
    const MemberPtr member = view.drawing.member(QPointF(0, 0), QPointF(10, 0));
    view.scene->getGlyph(member.get())->setSelected(true);
    QCOMPARE(view.scene->getSelectionDescription(), QStringLiteral("member"));
    view.scene->getGlyph(member->getStart())->setSelected(true);
    // The description counts kinds: one member reads "member", and a member together with its
    // start point reads "objects".
    QCOMPARE(view.scene->getSelectionDescription(), QStringLiteral("objects"));

    view.scene->clearSelection();
    QVERIFY(view.scene->getSelectedGlyphs().isEmpty());
    auto* stranger = view.scene->addRect(QRectF(0, 0, 1, 1));
    stranger->setFlag(QGraphicsItem::ItemIsSelectable);
    stranger->setSelected(true);
    // A selected item that is not a glyph does not count toward the description.
    QCOMPARE(view.scene->getSelectionDescription(), QStringLiteral("nothing"));
}

void TestScene::gridEnabling()
{
    KavolineDocument document;
    FormScene scene(nullptr, &document);
    scene.populate();
    QUndoStack& stack = document.getUndoStack();

    // Disabling when there is no grid records no command.
    scene.setGridEnabled(false);
    QCOMPARE(stack.count(), 0);

    // The first enabling creates a visible, snapping grid of the form diagram in one command.
    scene.setGridEnabled(true);
    QCOMPARE(stack.count(), 1);
    QCOMPARE(stack.text(0), QStringLiteral("Enable grid"));
    Grid* grid = scene.findGrid();
    QVERIFY(grid);
    QCOMPARE(grid->getSceneType(), SceneType::Form);
    QVERIFY(grid->isVisible() && grid->getSnaps());
    QCOMPARE(scene.getGrid(), grid);

    // Enabling again records nothing.
    scene.setGridEnabled(true);
    QCOMPARE(stack.count(), 1);

    scene.setGridEnabled(false);
    QCOMPARE(stack.text(1), QStringLiteral("Disable grid"));
    // Disabling hides the grid and stops its snapping; it does not remove it.
    QVERIFY(!grid->isVisible() && !grid->getSnaps());

    document.undo();
    QVERIFY(grid->isVisible());
    // The first undo shows the grid again, and the second removes it, leaving no open command.
    document.undo();
    QVERIFY(!scene.findGrid());
    QVERIFY(!scene.getGrid());
    QVERIFY(!document.isCommandOpen());
}

void TestScene::gridLines_data()
{
    QTest::addColumn<double>("spacing");
    QTest::addColumn<QPointF>("offset");
    QTest::addColumn<QRectF>("source");
    QTest::addColumn<QList<int>>("columns");

    const QRectF near(0, 0, 160, 20);
    QTest::newRow("50") << 50.0 << QPointF() << near << QList<int>({0, 50, 100, 150});
    QTest::newRow("offset 3") << 50.0 << QPointF(3, 7) << near << QList<int>({3, 53, 103, 153});
    // 1e12 is a multiple of 50, so this offset lines up like an offset of 3.
    QTest::newRow("far offset") << 50.0 << QPointF(1e12 + 3, 0) << near << QList<int>({3, 53, 103, 153});
    // The spacing is truncated to a whole 12, so the lines fall at 0, 12, 24, 36 and 48, not at 0,
    // 12.5, 25 and so on.
    QTest::newRow("12.5 truncates") << 12.5 << QPointF() << QRectF(0, 0, 50, 20) << QList<int>({0, 12, 24, 36, 48});
    QList<int> every;
    for (int x = 0; x < 20; ++x)
        every.append(x);
    QTest::newRow("1") << 1.0 << QPointF() << QRectF(0, 0, 20, 20) << every;
    // 0.5 truncates to 0. None of these spacings draws any line.
    QTest::newRow("0.5") << 0.5 << QPointF() << near << QList<int>();
    QTest::newRow("0") << 0.0 << QPointF() << near << QList<int>();
    QTest::newRow("-5") << -5.0 << QPointF() << near << QList<int>();
    QTest::newRow("nan") << qQNaN() << QPointF() << near << QList<int>();
    // 3e9 is beyond the range of int and a multiple of 50, so a line falls on the source's first
    // column.
    QTest::newRow("beyond int") << 50.0 << QPointF() << QRectF(3e9, 0, 160, 20) << QList<int>({0, 50, 100, 150});
}

void TestScene::gridLines()
{
    QFETCH(double, spacing);
    QFETCH(QPointF, offset);
    QFETCH(QRectF, source);
    QFETCH(QList<int>, columns);

    KavolineDocument document;
    FormScene scene(nullptr, &document);
    scene.populate();
    // The bare picture is taken before the grid exists; everything that differs from it is grid.
    const QImage bare = render(scene, source);
    const boost::intrusive_ptr<Grid> grid = addGrid(document, spacing, offset);
    QCOMPARE(scene.getGrid(), grid.get());
    QCOMPARE(differingColumns(render(scene, source), bare), columns);

    if (!columns.isEmpty()) {
        // Drawn in the grid's blue.
        const QColor drawn = render(scene, source).pixel(columns.first(), 6);
        const QColor under = bare.pixel(columns.first(), 6);
        // In the first line's column, blue exceeds red by more than in the bare picture there.
        QVERIFY(drawn.blue() - drawn.red() > under.blue() - under.red());
    }
}

void TestScene::gridGlyphHandsItsGridToTheScene()
{
    KavolineDocument document;
    FormScene scene(nullptr, &document);
    scene.populate();
    const boost::intrusive_ptr<Grid> first = addGrid(document, 50, QPointF());
    auto* glyph = dynamic_cast<GridGlyph*>(scene.getGlyph(first.get()));
    QVERIFY(glyph);
    QCOMPARE(glyph->zValue(), 0.0);
    // The grid glyph is hidden and not selectable, so clicks and rubber bands never pick it.
    QVERIFY(!glyph->isVisible());
    QVERIFY(!(glyph->flags() & QGraphicsItem::ItemIsSelectable));

    // A second grid of the same diagram takes over the background; removing
    // the other one leaves it there.
    const boost::intrusive_ptr<Grid> second = addGrid(document, 20, QPointF());
    // The newer grid becomes the scene's grid.
    QCOMPARE(scene.getGrid(), second.get());
    document.beginCommand(QStringLiteral("Remove"));
    first->removeFromDocument();
    document.endCommand();
    // Removing the older grid leaves the newer one in place.
    QCOMPARE(scene.getGrid(), second.get());
    document.beginCommand(QStringLiteral("Remove"));
    second->removeFromDocument();
    document.endCommand();
    // With neither grid left, the scene has no grid.
    QVERIFY(!scene.getGrid());
}

void TestScene::closingWithGlyphsQueuedOutsideEvents()
{
    // Undo from the menu removes glyphs outside any scene event; they must
    // not outlive the tab (LeakSanitizer watches).
    auto view = std::make_unique<ProbeView>();
    view->drawing.point(QPointF(1, 1));
    view->drawing.point(QPointF(2, 2));
    ProbeGlyph::destroyed = 0;
    // Undo from outside any scene event takes the glyphs out and queues them; there is no event to
    // delete them.
    view->drawing.document.undo();
    view->drawing.document.undo();
    QCOMPARE(view->scene->getGlyphs().size(), 0);
    // Both glyphs are out of the scene, yet neither has been deleted.
    QCOMPARE(ProbeGlyph::destroyed, 0);
    view.reset();
    // Destroying the view deletes both queued glyphs.
    QCOMPARE(ProbeGlyph::destroyed, 2);
}

QTEST_MAIN(TestScene)
#include "tst_scene.moc"
