#include "common/ToolTesting.h"

#include "tools/ControlHandlerTool.h"
#include "tools/KeyDeleteTool.h"
#include "tools/MarqueeSelectionTool.h"
#include "tools/MoveTool.h"
#include "tools/SelectionTool.h"
#include "tools/ToolSetup.h"
#include "util/Signals.h"

#include <QGraphicsRectItem>

#include <boost/signals2/connection.hpp>

using namespace Kavoline;
using namespace KavolineTest;

namespace {

// Three free points in a row above a member from (0, 0) to (100, 0).
const QPointF kP(0, -80);
const QPointF kQ(40, -80);
const QPointF kR(80, -80);
const QPointF kOnMember(50, 0);
const QPointF kEmpty(150, 60);
const QPointF kExtra(-100, 100);

} // namespace

// Selecting by click, Shift-click and rubber band, and dragging the
// selection, through a shown form view.
class TestSelectionTool : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void permanentToolsAreOfferedEventsInTheirOrder();
    void clicks_data();
    void clicks();
    void band_data();
    void band();
    void oneSelectionSignalPerAction_data();
    void oneSelectionSignalPerAction();
    void dragMovesTheSelectionAndSnaps();
    void draggingAMemberMovesItsEndPoints();
    void doubleClickOnTheSelectionArmsTheDrag();
    void pressAndReleaseWithoutMovingMovesNothing();
    void undoInMidBand();
    void dragWhoseStepIsTakenEnds_data();
    void dragWhoseStepIsTakenEnds();
    void nextDragSnapsToWhereAPointIsNow_data();
    void nextDragSnapsToWhereAPointIsNow();
    void selectedRayMakesRoomForItsOwnStretch_data();
    void selectedRayMakesRoomForItsOwnStretch();
    void labelMovesOnceWithTheDrag_data();
    void labelMovesOnceWithTheDrag();
    void labelDraggedWithItsSubjectKeepsItsValuesExactly_data();
    void labelDraggedWithItsSubjectKeepsItsValuesExactly();
    void pointOnALineMovesOnceWithIt();
    void smallDragsFollowTheMouse_data();
    void smallDragsFollowTheMouse();

private:
    // The element a letter names: p, q, r, the member m, its ends a and b.
    Element* named(QChar name) const;
    QPointF positionOf(QChar name) const;
    QStringList selectedNames() const;
    // "p" clicks p, "+q" Shift-clicks q, "^r" Ctrl-clicks r, "." clicks empty space.
    void clickAll(const QStringList& clicks);
    int steps() const { return m_drawing->document.getUndoStack().index(); }

    std::unique_ptr<Drawing> m_drawing;
    std::unique_ptr<ShownForm> m_view;
    PointPtr m_p;
    PointPtr m_q;
    PointPtr m_r;
    PointPtr m_a;
    PointPtr m_b;
    MemberPtr m_m;
    PointPtr m_extra;
};

void TestSelectionTool::initTestCase()
{
    initDiagramTest();
    Kavoline::installTools();
}

void TestSelectionTool::init()
{
    m_drawing = std::make_unique<Drawing>();
    m_p = m_drawing->point(kP);
    m_q = m_drawing->point(kQ);
    m_r = m_drawing->point(kR);
    m_a = m_drawing->point(QPointF(0, 0));
    m_b = m_drawing->point(QPointF(100, 0));
    m_m = m_drawing->member(m_a.get(), m_b.get());
    // Something to undo that leaves the drawing above alone.
    m_extra = m_drawing->point(kExtra);
    m_view = std::make_unique<ShownForm>(&m_drawing->document);
}

void TestSelectionTool::cleanup()
{
    m_view.reset();
    m_p.reset();
    m_q.reset();
    m_r.reset();
    m_a.reset();
    m_b.reset();
    m_m.reset();
    m_extra.reset();
    m_drawing.reset();
}

Element* TestSelectionTool::named(QChar name) const
{
    switch (name.toLatin1()) {
    case 'p':
        return m_p.get();
    case 'q':
        return m_q.get();
    case 'r':
        return m_r.get();
    case 'a':
        return m_a.get();
    case 'b':
        return m_b.get();
    case 'm':
        return m_m.get();
    default:
        return nullptr;
    }
}

QPointF TestSelectionTool::positionOf(QChar name) const
{
    if (name == QLatin1Char('m'))
        return kOnMember;
    if (name == QLatin1Char('.'))
        return kEmpty;
    return named(name)->getPos();
}

QStringList TestSelectionTool::selectedNames() const
{
    QStringList names;
    for (const QChar name : QStringLiteral("abmpqr")) {
        if (m_view->scene()->getGlyph(named(name))->isSelected())
            names.append(name);
    }
    return names;
}

void TestSelectionTool::clickAll(const QStringList& clicks)
{
    for (const QString& click : clicks) {
        Qt::KeyboardModifiers modifiers = Qt::NoModifier;
        if (click.startsWith(QLatin1Char('+')))
            modifiers = Qt::ShiftModifier;
        else if (click.startsWith(QLatin1Char('^')))
            modifiers = Qt::ControlModifier;
        m_view->click(positionOf(click.back()), modifiers);
    }
}

void TestSelectionTool::permanentToolsAreOfferedEventsInTheirOrder()
{
    const QList<ToolPtr> tools = m_view->scene()->getToolStack().getTools();
    const auto indexOf = [&tools](auto* kind) {
        using Kind = std::remove_pointer_t<decltype(kind)>;
        const auto isOfKind = [](const ToolPtr& tool) { return std::dynamic_pointer_cast<Kind>(tool) != nullptr; };
        return std::find_if(tools.begin(), tools.end(), isOfKind) - tools.begin();
    };
    const auto handles = indexOf(static_cast<ControlHandlerTool*>(nullptr));
    const auto selects = indexOf(static_cast<SelectionTool*>(nullptr));
    const auto deletes = indexOf(static_cast<KeyDeleteTool*>(nullptr));
    QVERIFY(deletes < tools.size());
    QVERIFY(handles < selects);
    QVERIFY(selects < deletes);
}

void TestSelectionTool::clicks_data()
{
    QTest::addColumn<QStringList>("clicks");
    QTest::addColumn<QStringList>("selection");

    QTest::newRow("a click selects alone") << QStringList{"p", "q"} << QStringList{"q"};
    QTest::newRow("Shift-click adds") << QStringList{"p", "+q"} << QStringList{"p", "q"};
    QTest::newRow("Shift-click on a selected one takes it away")
        << QStringList{"p", "+q", "+r", "+p"} << QStringList{"q", "r"};
    QTest::newRow("a click on one of several keeps them all") << QStringList{"p", "+q", "q"} << QStringList{"p", "q"};
    QTest::newRow("a click on empty space clears") << QStringList{"p", "+q", "."} << QStringList{};
    QTest::newRow("Shift-click on empty space keeps") << QStringList{"p", "+q", "+."} << QStringList{"p", "q"};
    QTest::newRow("Ctrl is a plain click") << QStringList{"p", "^q"} << QStringList{"q"};
    QTest::newRow("a member") << QStringList{"p", "m"} << QStringList{"m"};
    QTest::newRow("an end point above its member") << QStringList{"a"} << QStringList{"a"};
}

void TestSelectionTool::clicks()
{
    QFETCH(QStringList, clicks);
    QFETCH(QStringList, selection);

    QVERIFY(m_view->show());
    const int before = steps();
    clickAll(clicks);
    QCOMPARE(selectedNames(), selection);
    QCOMPARE(steps(), before);
    QVERIFY(!m_drawing->document.isCommandOpen());
}

void TestSelectionTool::band_data()
{
    QTest::addColumn<QStringList>("clicks");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<QList<QPointF>>("path");
    QTest::addColumn<QStringList>("selection");

    const QList<QPointF> overPQ{QPointF(-10, -90), QPointF(20, -85), QPointF(50, -70)};
    QTest::newRow("over two of three") << QStringList{} << Qt::KeyboardModifiers() << overPQ << QStringList{"p", "q"};
    QTest::newRow("dragged up and to the left")
        << QStringList{} << Qt::KeyboardModifiers() << QList<QPointF>{QPointF(50, -70), QPointF(-10, -90)}
        << QStringList{"p", "q"};
    QTest::newRow("shrunk again") << QStringList{} << Qt::KeyboardModifiers()
                                  << QList<QPointF>{QPointF(-10, -90), QPointF(50, -70), QPointF(20, -70)}
                                  << QStringList{"p"};
    QTest::newRow("over a member and its ends")
        << QStringList{} << Qt::KeyboardModifiers() << QList<QPointF>{QPointF(-10, -10), QPointF(110, 10)}
        << QStringList{"a", "b", "m"};
    QTest::newRow("touching the member only") << QStringList{} << Qt::KeyboardModifiers()
                                              << QList<QPointF>{QPointF(40, -10), QPointF(60, 10)} << QStringList{"m"};
    QTest::newRow("without Shift the selection goes")
        << QStringList{"r"} << Qt::KeyboardModifiers() << overPQ << QStringList{"p", "q"};
    QTest::newRow("with Shift the band adds to it")
        << QStringList{"r"} << Qt::KeyboardModifiers(Qt::ShiftModifier) << overPQ << QStringList{"p", "q", "r"};
    QTest::newRow("what was selected at the press stays")
        << QStringList{"q"} << Qt::KeyboardModifiers(Qt::ShiftModifier)
        << QList<QPointF>{QPointF(-10, -90), QPointF(50, -70), QPointF(20, -70)} << QStringList{"p", "q"};
}

void TestSelectionTool::band()
{
    QFETCH(QStringList, clicks);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(QList<QPointF>, path);
    QFETCH(QStringList, selection);

    QVERIFY(m_view->show());
    clickAll(clicks);
    const int before = steps();
    FormScene* scene = m_view->scene();
    m_view->press(path.first(), modifiers);
    const auto marquee = std::dynamic_pointer_cast<MarqueeSelectionTool>(scene->getToolStack().getTools().first());
    QVERIFY(marquee);
    for (const QPointF& pos : path.mid(1))
        m_view->move(pos);
    QGraphicsRectItem* band = marquee->getBand();
    QVERIFY(band);
    QCOMPARE(band->rect(), QRectF(path.first(), path.last()).normalized());
    QCOMPARE(band->pen().widthF(), 0.0);
    QVERIFY(band->zValue() > scene->getGlyph(m_a.get())->zValue());
    QCOMPARE(selectedNames(), selection);

    m_view->release(path.last(), modifiers);
    QVERIFY(marquee->isFinished());
    QVERIFY(!scene->getToolStack().contains(marquee));
    QVERIFY(!scene->items().contains(band));
    QCOMPARE(selectedNames(), selection);
    QCOMPARE(steps(), before);
}

void TestSelectionTool::oneSelectionSignalPerAction_data()
{
    QTest::addColumn<QStringList>("clicks");
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("signals");

    QTest::newRow("click replaces a selection") << QStringList{"p", "+q", "+r"} << "a" << 1;
    QTest::newRow("click on empty space clears") << QStringList{"p", "+q", "+r"} << "." << 1;
    QTest::newRow("Shift-click") << QStringList{"p", "+q"} << "+r" << 1;
    QTest::newRow("click on the selection") << QStringList{"p", "+q"} << "q" << 0;
    QTest::newRow("band move over everything") << QStringList{"p"} << "band" << 1;
}

void TestSelectionTool::oneSelectionSignalPerAction()
{
    QFETCH(QStringList, clicks);
    QFETCH(QString, action);
    QFETCH(int, signals);

    QVERIFY(m_view->show());
    clickAll(clicks);
    int count = 0;
    const boost::signals2::scoped_connection counting =
        Signals::instance().selectionChanged.connect([&count] { ++count; });
    if (action == "band") {
        m_view->press(QPointF(-50, -120), Qt::ShiftModifier);
        QCOMPARE(count, 0);
        m_view->move(QPointF(150, 20));
        QCOMPARE(selectedNames(), QStringList({"a", "b", "m", "p", "q", "r"}));
        QCOMPARE(count, signals);
        m_view->release(QPointF(150, 20));
    } else {
        clickAll({action});
    }
    QCOMPARE(count, signals);
}

void TestSelectionTool::dragMovesTheSelectionAndSnaps()
{
    QVERIFY(m_view->show());
    Document& document = m_drawing->document;
    const QMap<int, QString> state = drawingState(document);
    const int before = steps();
    clickAll({"p", "+q"});

    // q comes within reach of r: both land a whole 40 units on.
    m_view->press(kQ);
    m_view->moveSlowly(kQ, kQ + QPointF(37, 3));
    const auto mover = std::dynamic_pointer_cast<MoveTool>(m_view->scene()->getToolStack().getTools().first());
    QVERIFY(mover);
    m_view->release(kQ + QPointF(37, 3));
    QVERIFY(mover->isFinished());
    QCOMPARE(m_p->getPos(), QPointF(40, -80));
    QCOMPARE(m_q->getPos(), QPointF(80, -80));
    QCOMPARE(m_r->getPos(), kR);
    QCOMPARE(stepTexts(document).mid(before), QStringList{"Move objects"});
    QCOMPARE(selectedNames(), QStringList({"p", "q"}));

    document.undo();
    QCOMPARE(drawingState(document), state);
    document.redo();
    QCOMPARE(m_q->getPos(), QPointF(80, -80));
}

void TestSelectionTool::draggingAMemberMovesItsEndPoints()
{
    QVERIFY(m_view->show());
    const int before = steps();
    m_view->click(kOnMember);
    m_view->press(kOnMember);
    m_view->move(kOnMember + QPointF(0, 15));
    const auto mover = std::dynamic_pointer_cast<MoveTool>(m_view->scene()->getToolStack().getTools().first());
    QVERIFY(mover);
    const QList<Element*> moved = mover->getMovedElements();
    QCOMPARE(QSet<Element*>(moved.begin(), moved.end()), QSet<Element*>({m_a.get(), m_b.get()}));
    m_view->move(kOnMember + QPointF(0, 30));
    m_view->release(kOnMember + QPointF(0, 30));
    QCOMPARE(m_a->getPos(), QPointF(0, 30));
    QCOMPARE(m_b->getPos(), QPointF(100, 30));
    QCOMPARE(m_p->getPos(), kP);
    QCOMPARE(stepTexts(m_drawing->document).mid(before), QStringList{"Move member"});
}

void TestSelectionTool::doubleClickOnTheSelectionArmsTheDrag()
{
    QVERIFY(m_view->show());
    m_view->click(kP);
    const auto selection = std::dynamic_pointer_cast<SelectionTool>(m_view->scene()->getToolStack().getTools().at(1));
    QVERIFY(selection);
    QVERIFY(!selection->isDragArmed());
    QTest::mouseDClick(m_view->viewport(), Qt::LeftButton, Qt::NoModifier, m_view->at(kP));
    QVERIFY(selection->isDragArmed());
    QCOMPARE(selectedNames(), QStringList{"p"});
    // A double-click elsewhere does not.
    m_view->click(kEmpty);
    QTest::mouseDClick(m_view->viewport(), Qt::LeftButton, Qt::NoModifier, m_view->at(kQ));
    QVERIFY(!selection->isDragArmed());
}

void TestSelectionTool::pressAndReleaseWithoutMovingMovesNothing()
{
    QVERIFY(m_view->show());
    const int before = steps();
    clickAll({"p", "+q", "p", "q"});
    QCOMPARE(steps(), before);
    QCOMPARE(m_p->getPos(), kP);
}

void TestSelectionTool::undoInMidBand()
{
    QVERIFY(m_view->show());
    m_view->click(kExtra);
    m_view->press(QPointF(-20, -100), Qt::ShiftModifier);
    m_view->move(QPointF(10, -70));
    QCOMPARE(selected(m_view->scene()), ids({m_extra.get(), m_p.get()}));

    // Undo takes away a glyph that was selected at the press.
    m_drawing->document.undo();
    QVERIFY(!m_extra->isAttached());
    m_view->move(QPointF(30, -70));
    m_view->move(QPointF(50, -70));
    m_view->release(QPointF(50, -70), Qt::ShiftModifier);
    QCOMPARE(selectedNames(), QStringList({"p", "q"}));
}

void TestSelectionTool::dragWhoseStepIsTakenEnds_data()
{
    QTest::addColumn<bool>("undo");
    QTest::addColumn<QPointF>("left");
    QTest::addColumn<QStringList>("newSteps");

    // Undo reverts the drag and the step before it.
    QTest::newRow("undo") << true << kP << QStringList{};
    // Something else pushes the open step: what was dragged so far is kept, once.
    QTest::newRow("pushed") << false << kP + QPointF(20, 0) << QStringList{"Move point"};
}

void TestSelectionTool::dragWhoseStepIsTakenEnds()
{
    QFETCH(bool, undo);
    QFETCH(QPointF, left);
    QFETCH(QStringList, newSteps);

    QVERIFY(m_view->show());
    Document& document = m_drawing->document;
    m_view->click(kP);
    m_view->press(kP);
    m_view->move(kP + QPointF(10, 0));
    m_view->move(kP + QPointF(20, 0));
    QCOMPARE(m_p->getPos(), kP + QPointF(20, 0));

    if (undo)
        document.undo();
    else
        document.endCommand();
    const QStringList before = stepTexts(document);
    const QMap<int, QString> state = drawingState(document);
    m_view->move(kP + QPointF(30, 0));
    m_view->release(kP + QPointF(30, 0));
    QCOMPARE(m_p->getPos(), left);
    QCOMPARE(stepTexts(document), before);
    QCOMPARE(stepTexts(document).mid(before.size() - newSteps.size()), newSteps);
    QVERIFY(!document.isCommandOpen());
    QCOMPARE(drawingState(document), state);
}

void TestSelectionTool::nextDragSnapsToWhereAPointIsNow_data()
{
    QTest::addColumn<QString>("how");
    // r moves outside any drag.
    QTest::newRow("property edit") << "edit";
    QTest::newRow("undo") << "undo";
    QTest::newRow("redo") << "redo";
}

void TestSelectionTool::nextDragSnapsToWhereAPointIsNow()
{
    QFETCH(QString, how);
    QVERIFY(m_view->show());
    Document& document = m_drawing->document;
    // Both places in line with no other point, so that nothing else holds q there.
    const QPointF first(170, 50);
    const QPointF second(-60, 70);
    m_drawing->step("Place", [&] { m_r->setPos(first); });
    if (how == QLatin1String("edit")) {
        m_drawing->step("Move", [&] { m_r->setPos(second); });
    } else {
        m_view->click(first);
        m_view->press(first);
        m_view->moveSlowly(first, second);
        m_view->release(second);
        QCOMPARE(m_r->getPos(), second);
        document.undo();
        if (how == QLatin1String("redo"))
            document.redo();
    }
    const QPointF now = m_r->getPos();
    const QPointF was = now == first ? second : first;

    // q dragged to a few units beside where r is lands on it.
    const auto dragQ = [this](QPointF to) {
        m_view->click(kQ);
        m_view->press(kQ);
        m_view->moveSlowly(kQ, to);
        m_view->release(to);
    };
    dragQ(now + QPointF(3, 2));
    QCOMPARE(m_q->getPos(), now);
    document.undo();
    QCOMPARE(m_q->getPos(), kQ);
    // Where r was, nothing holds it.
    dragQ(was + QPointF(3, 2));
    QCOMPARE(m_q->getPos(), was + QPointF(3, 2));
}

void TestSelectionTool::selectedRayMakesRoomForItsOwnStretch_data()
{
    QTest::addColumn<bool>("boundAtStart");
    QTest::newRow("bound at its start") << true;
    QTest::newRow("bound at its end") << false;
}

// A ray is drawn only as far as the edge of the view, but the stretch from
// its bound to its other point, far outside the view, is its own: selected,
// it is drawn there with the wider selected outline once scrolled to, and
// the scene makes room for that outline at once.
void TestSelectionTool::selectedRayMakesRoomForItsOwnStretch()
{
    QFETCH(bool, boundAtStart);
    QVERIFY(m_view->show());
    // The bound lies in view; the other point beyond the view and beyond
    // the scene rectangle the view was given.
    const QPointF bound(120, 40);
    const QPointF far(2620, 1290);
    const QPointF onTheRay(180, 70);
    Drawing& drawing = *m_drawing;
    const MemberPtr ray = boundAtStart ? drawing.member(bound, far) : drawing.member(far, bound);
    drawing.step("Bounds", [&] {
        if (boundAtStart)
            ray->clearUpperBound();
        else
            ray->clearLowerBound();
    });
    Scene* scene = m_view->scene();
    QVERIFY(!scene->getVisibleRect().contains(far));
    // Selected, a member reaches 10 units to every side of its stretch.
    const QRectF outline = QRectF(bound, far).normalized().adjusted(-10, -10, 10, 10);
    QVERIFY(!scene->sceneRect().contains(outline));

    m_view->click(onTheRay);
    QCOMPARE(selected(scene), ids({ray.get()}));
    // Nothing of the outline lies outside the scene rectangle.
    QCOMPARE(scene->sceneRect() | outline, scene->sceneRect());
    // The view takes the room up at its next event: the user can scroll there.
    QEvent layout(QEvent::LayoutRequest);
    QCoreApplication::sendEvent(&m_view->view, &layout);
    QCOMPARE(m_view->view.sceneRect() | outline, m_view->view.sceneRect());
}

void TestSelectionTool::labelMovesOnceWithTheDrag_data()
{
    QTest::addColumn<QString>("subject");
    // Clicked, then Shift-clicked, before the label: m the member, l the
    // load, a letter a point. The first is where the drag starts.
    QTest::addColumn<QString>("clicks");
    // The points the drag moves.
    QTest::addColumn<QString>("moved");
    // Whether the subject moves as a whole, so that the label keeps its values.
    QTest::addColumn<bool>("keepsValues");
    QTest::addColumn<QString>("step");

    QTest::newRow("member") << "m" << "m" << "ab" << true << "Move objects";
    QTest::newRow("point") << "p" << "p" << "p" << true << "Move objects";
    QTest::newRow("load") << "l" << "l" << "q" << true << "Move objects";
    QTest::newRow("region") << "region" << "pqr" << "pqr" << true << "Move objects";
    QTest::newRow("one end of its member") << "m" << "a" << "a" << false << "Move objects";
    // The text is selected with its glyph: two items.
    QTest::newRow("alone") << "m" << "" << "" << false << "Move objects";
}

// Every selected thing moves on the screen by the drag, once: a label
// dragged together with its subject ends where it was plus the offset, not
// carried by its subject and then moved again.
void TestSelectionTool::labelMovesOnceWithTheDrag()
{
    QFETCH(QString, subject);
    QFETCH(QString, clicks);
    QFETCH(QString, moved);
    QFETCH(bool, keepsValues);
    QFETCH(QString, step);

    Drawing& drawing = *m_drawing;
    // Hangs from q, up and away from the other rows' labels.
    const LoadPtr load = drawing.load(m_q.get(), QPointF(0, 80));
    RegionPtr region;
    if (subject == QLatin1String("region"))
        region = drawing.region({m_p.get(), m_q.get(), m_r.get()});
    Element* labeled = region ? static_cast<Element*>(region.get())
                       : subject == QLatin1String("l") ? static_cast<Element*>(load.get())
                                                       : named(subject.front());
    const LabelPtr label = drawing.label(labeled);
    drawing.step("Name", [&] { label->setText(QStringLiteral("AB")); });
    QVERIFY(m_view->show(QPointF(50, -40)));
    Scene* scene = m_view->scene();
    Glyph* labelGlyph = scene->getGlyph(label.get());
    const QMap<int, QString> state = drawingState(drawing.document);
    const int before = steps();

    const auto grip = [&](QChar name) {
        if (name == QLatin1Char('l'))
            return load->getStartPos() + QPointF(0, -65);
        return name == QLatin1Char('m') ? QPointF(20, 0) : named(name)->getPos();
    };
    for (int i = 0; i < clicks.size(); ++i)
        m_view->click(grip(clicks.at(i)), i == 0 ? Qt::NoModifier : Qt::ShiftModifier);
    const QPointF labelAt = labelGlyph->sceneBoundingRect().center();
    m_view->click(labelAt, clicks.isEmpty() ? Qt::NoModifier : Qt::ShiftModifier);
    QCOMPARE(selected(scene).size(), clicks.size() + 1);

    const QString points = QStringLiteral("pqrab");
    QList<QPointF> pointsWere;
    for (const QChar name : points)
        pointsWere.append(named(name)->getPos());
    const QPointF glyphWas = labelGlyph->pos();
    const QRectF boxWas = labelGlyph->sceneBoundingRect();
    const double parameter = label->getAttachmentParameter();
    const double distance = label->getAttachmentDistance();

    const QPointF from = clicks.isEmpty() ? labelAt : grip(clicks.front());
    const QPointF to = from + QPointF(50, 100);
    m_view->drag(from, to);
    // What the view made of the two pixels; such a jump does not snap.
    const QPointF offset = m_view->view.mapToScene(m_view->at(to)) - m_view->view.mapToScene(m_view->at(from));
    QCOMPARE(stepTexts(drawing.document).mid(before), QStringList{step});

    const auto near = [](QPointF a, QPointF b) { return std::hypot(a.x() - b.x(), a.y() - b.y()) < 1e-6; };
    const QPointF glyphIs = labelGlyph->pos();
    QVERIFY2(near(glyphIs, glyphWas + offset), qPrintable(QStringLiteral("the label went from (%1, %2) to (%3, %4)")
                                                              .arg(glyphWas.x())
                                                              .arg(glyphWas.y())
                                                              .arg(glyphIs.x())
                                                              .arg(glyphIs.y())));
    for (int i = 0; i < points.size(); ++i) {
        const QPointF expected = pointsWere.at(i) + (moved.contains(points.at(i)) ? offset : QPointF());
        QCOMPARE(named(points.at(i))->getPos(), expected);
    }
    if (keepsValues) {
        // Its text box moved whole, and its place along its subject is what it was.
        QVERIFY(near(labelGlyph->sceneBoundingRect().topLeft(), boxWas.topLeft() + offset));
        QCOMPARE(label->getAttachmentParameter(), parameter);
        QCOMPARE(label->getAttachmentDistance(), distance);
    }

    drawing.document.undo();
    QCOMPARE(drawingState(drawing.document), state);
    QVERIFY(near(labelGlyph->pos(), glyphWas));
    drawing.document.redo();
    QVERIFY(near(labelGlyph->pos(), glyphIs));
}

void TestSelectionTool::labelDraggedWithItsSubjectKeepsItsValuesExactly_data()
{
    QTest::addColumn<bool>("onMember");
    QTest::newRow("on a member") << true;
    QTest::newRow("at a point") << false;
}

// Moved along by its subject, a label is where the drag puts it already: its
// values stay exactly what they were, drag after drag, where working them
// out again from places off the whole numbers would round them.
void TestSelectionTool::labelDraggedWithItsSubjectKeepsItsValuesExactly()
{
    QFETCH(bool, onMember);
    Drawing& drawing = *m_drawing;
    const PointPtr start = drawing.point(QPointF(-60.3, 40.7));
    const MemberPtr member = drawing.member(start.get(), drawing.point(QPointF(43.9, 57.1)).get());
    const LabelPtr label = drawing.label(onMember ? static_cast<Element*>(member.get()) : start.get());
    drawing.step("Name", [&] {
        label->setText(QStringLiteral("AB"));
        label->setAttachmentParameter(onMember ? 0.37 : 11.3);
        label->setAttachmentDistance(onMember ? 13.3 : -17.9);
    });
    const double parameter = label->getAttachmentParameter();
    const double distance = label->getAttachmentDistance();
    QVERIFY(m_view->show(QPointF(0, 60)));
    // On the member, off its label; or the point.
    const auto grip = [&] {
        return onMember ? start->getPos() + (member->getEndPos() - start->getPos()) * 0.8 : start->getPos();
    };
    m_view->click(grip());
    m_view->click(m_view->scene()->getGlyph(label.get())->sceneBoundingRect().center(), Qt::ShiftModifier);
    QCOMPARE(selected(m_view->scene()).size(), 2);

    for (const QPointF offset : {QPointF(37, 23), QPointF(-51, 12), QPointF(14, -29)}) {
        const QPointF startWas = start->getPos();
        m_view->drag(grip(), grip() + offset);
        QVERIFY(std::hypot(start->getPos().x() - startWas.x(), start->getPos().y() - startWas.y()) > 10);
        QVERIFY2(label->getAttachmentParameter() == parameter,
                 qPrintable(QString::number(label->getAttachmentParameter() - parameter)));
        QVERIFY2(label->getAttachmentDistance() == distance,
                 qPrintable(QString::number(label->getAttachmentDistance() - distance)));
    }
    QCOMPARE(stepTexts(drawing.document).mid(stepTexts(drawing.document).size() - 3),
             QStringList({"Move objects", "Move objects", "Move objects"}));
}

// A point placed on a member, dragged together with the member, moves with
// the member's ends and stays where it was along it; its label too.
void TestSelectionTool::pointOnALineMovesOnceWithIt()
{
    Drawing& drawing = *m_drawing;
    const PointPtr onLine = drawing.onLine(m_m.get(), 0.25);
    const LabelPtr label = drawing.label(onLine.get());
    drawing.step("Name", [&] { label->setText(QStringLiteral("C")); });
    QVERIFY(m_view->show());
    Glyph* labelGlyph = m_view->scene()->getGlyph(label.get());
    const QPointF labelWas = labelGlyph->pos();
    m_view->click(QPointF(60, 0));
    m_view->click(onLine->getPos(), Qt::ShiftModifier);
    m_view->click(labelGlyph->sceneBoundingRect().center(), Qt::ShiftModifier);
    QCOMPARE(selected(m_view->scene()).size(), 3);

    m_view->drag(QPointF(60, 0), QPointF(100, 30));
    const QPointF offset = m_b->getPos() - QPointF(100, 0);
    QVERIFY(!offset.isNull());
    QCOMPARE(m_a->getPos(), offset);
    QCOMPARE(onLine->getPos(), QPointF(25, 0) + offset);
    QCOMPARE(labelGlyph->pos(), labelWas + offset);
    m_drawing->document.undo();
    QCOMPARE(onLine->getPos(), QPointF(25, 0));
    QCOMPARE(labelGlyph->pos(), labelWas);
}

void TestSelectionTool::smallDragsFollowTheMouse_data()
{
    // What carries the label: "member", "point" or "load". The drag starts
    // on it and goes a pixel at a time in the direction given.
    QTest::addColumn<QString>("subject");
    QTest::addColumn<QPoint>("step");
    QTest::addColumn<int>("pixels");

    // Each drag comes within reach of where something that moves with it
    // was at the press. The member's own line, 10 below its label, as in
    // the recipe that showed the fault.
    QTest::newRow("member with its label") << "member" << QPoint(0, 1) << 6;
    // A point on a member of the point, 10 along from it.
    QTest::newRow("point with its label") << "point" << QPoint(1, 0) << 4;
    // The load's own tail, 12 above its point.
    QTest::newRow("load with its label") << "load" << QPoint(0, -1) << 5;
}

// A selection follows the mouse as one thing dragged alone does: what moves
// with the drag (a member whose ends move, a point on it, a load whose
// point moves) does not stay where it was, and nothing snaps to where it was.
void TestSelectionTool::smallDragsFollowTheMouse()
{
    QFETCH(QString, subject);
    QFETCH(QPoint, step);
    QFETCH(int, pixels);

    // Away from the fixture's points on both axes.
    const QPointF start(130, 40);
    const QPointF end(230, 40);
    Drawing& drawing = *m_drawing;
    const PointPtr s = drawing.point(start);
    MemberPtr member;
    PointPtr onMember;
    LoadPtr load;
    Element* labeled = s.get();
    QPointF grip = start;
    if (subject == QLatin1String("load")) {
        load = drawing.load(s.get(), QPointF(0, 12));
        labeled = load.get();
        // On the arrow head, clear of the tail's handle.
        grip = start + QPointF(5, -15);
    } else {
        member = drawing.member(s.get(), drawing.point(end).get());
        if (subject == QLatin1String("member")) {
            labeled = member.get();
            grip = start + QPointF(20, 0);
        } else {
            onMember = drawing.onLine(member.get(), 0.1);
        }
    }
    const LabelPtr label = drawing.label(labeled);
    drawing.step("Name", [&] { label->setText(QStringLiteral("MM")); });
    QVERIFY(m_view->show(QPointF(100, 0)));
    Scene* scene = m_view->scene();
    Glyph* labelGlyph = scene->getGlyph(label.get());
    const int before = steps();

    if (member && labeled == member.get()) {
        m_view->press(start + QPointF(-20, -60));
        m_view->move(end + QPointF(20, 60));
        m_view->release(end + QPointF(20, 60));
        QCOMPARE(selected(scene), ids({s.get(), member->getEnd(), member.get(), label.get()}));
    } else {
        m_view->click(grip);
        m_view->click(labelGlyph->sceneBoundingRect().center(), Qt::ShiftModifier);
        QCOMPARE(selected(scene), ids({labeled, label.get()}));
    }
    const QList<Point*> points = drawing.document.getObjectsOfType<Point>();
    QList<QPointF> pointsWere;
    for (const Point* point : points)
        pointsWere.append(point->getPos());
    const QPointF labelWas = labelGlyph->pos();

    const QPoint from = m_view->at(grip);
    QTest::mousePress(m_view->viewport(), Qt::LeftButton, Qt::NoModifier, from);
    for (int i = 1; i <= pixels; ++i)
        QTest::mouseMove(m_view->viewport(), from + i * step);
    const QPoint to = from + pixels * step;
    QTest::mouseRelease(m_view->viewport(), Qt::LeftButton, Qt::NoModifier, to);
    const QPointF offset = m_view->view.mapToScene(to) - m_view->view.mapToScene(from);
    QCOMPARE(stepTexts(drawing.document).mid(before), QStringList{"Move objects"});

    // The free points dragged moved by the drag, the others not at all.
    for (qsizetype i = 0; i < points.size(); ++i) {
        Point* point = points.at(i);
        if (point == onMember.get())
            continue;
        const bool dragged = point == s.get() || (member && labeled == member.get() && point == member->getEnd());
        QCOMPARE(point->getPos(), pointsWere.at(i) + (dragged ? offset : QPointF()));
    }
    QCOMPARE(labelGlyph->pos(), labelWas + offset);
}

QTEST_MAIN(TestSelectionTool)
#include "tst_selectiontool.moc"
