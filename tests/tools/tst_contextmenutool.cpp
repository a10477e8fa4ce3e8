#include "common/ContextMenus.h"
#include "common/Drawing.h"
#include "common/ErrorCatcher.h"
#include "common/ShownDiagram.h"

#include "config/DB.h"
#include "tools/ToolSetup.h"
#include "diagram/FormScene.h"
#include "diagram/glyph/Glyph.h"
#include "io/XMLWriter.h"
#include "model/kavoline/Label.h"
#include "model/kavoline/Load.h"
#include "model/kavoline/Measure.h"
#include "model/kavoline/Member.h"
#include "model/kavoline/Point.h"
#include "model/kavoline/Region.h"
#include "model/kavoline/constructions/ParallelPointConstruction.h"
#include "tools/ContextMenuTool.h"

#include <QBuffer>
#include <QCursor>
#include <QMenu>
#include <QTest>

#include <memory>

using namespace Kavoline;
using namespace KavolineTest;

namespace {

// The document as its file: what undo must give back exactly.
QByteArray fileOf(Document& document)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    XMLWriter writer;
    writer.write(&buffer, &document);
    return buffer.data();
}

QString lastStep(Document& document)
{
    const QUndoStack& stack = document.getUndoStack();
    return stack.index() > 0 ? stack.text(stack.index() - 1) : QString();
}

// A drawing with its form view, shown.
struct View
{
    View()
        : diagram(&drawing.document)
    {
    }

    Drawing drawing;
    ShownDiagram diagram;
};

} // namespace

Q_DECLARE_METATYPE(KavolineTest::MenuRequestTo)

// The context menus of the elements and what their entries do, driven the
// way a user drives them: a right click or the menu key on the view, an
// entry chosen in the menu.
class TestContextMenuTool : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void menusListTheEntriesThatApply_data();
    void menusListTheEntriesThatApply();
    void everyEntryIsOneUndoableStep_data();
    void everyEntryIsOneUndoableStep();
    void emptySpaceHasNoMenu();
    void splitGivesEachFurtherMemberAPointOfItsOwn();
    void mergeKeepsWhatReferredToTheMergedPoint();
    void mergeKeepsAPointThatStillJoinsTheKeptOne();
    void mergeNeverBuildsTheKeptPointFromItself();
    void mergeLeavesTheParallelThatPlacesTheKeptPoint();
    void keyboardMenuActsInTheDocumentOfItsView_data();
    void keyboardMenuActsInTheDocumentOfItsView();
    void menuKeyOpensTheMenuOfWhatTheMouseRestsOn_data();
    void menuKeyOpensTheMenuOfWhatTheMouseRestsOn();
    void chooserAnswersWhateverTheMenuHolds_data();
    void chooserAnswersWhateverTheMenuHolds();
    // Adds an entry to the style database: last.
    void entryWithoutBehaviourReportsIt();

private:
    // Builds the named case in the drawing; returns where to ask for the menu.
    QPointF build(const QString& subject, Drawing& drawing);

    std::unique_ptr<View> m_view;
};

void TestContextMenuTool::initTestCase()
{
    initDiagramTest();
    installTools();
}

void TestContextMenuTool::init()
{
    m_view = std::make_unique<View>();
    QVERIFY(m_view->diagram.waitExposed());
    m_view->diagram.view.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&m_view->diagram.view));
}

void TestContextMenuTool::cleanup()
{
    m_view.reset();
}

QPointF TestContextMenuTool::build(const QString& subject, Drawing& drawing)
{
    if (subject.startsWith("member")) {
        Member* member = drawing.member(QPointF(0, 0), QPointF(200, 0)).get();
        if (subject.contains("ray") || subject.contains("line"))
            drawing.step(QStringLiteral("Extend line"), [member] { member->clearUpperBound(); });
        if (subject.contains("line"))
            drawing.step(QStringLiteral("Extend line"), [member] { member->clearLowerBound(); });
        if (subject.contains("label"))
            drawing.label(member);
        if (subject.contains("measure"))
            drawing.measure(member);
        return QPointF(60, 0);
    }
    if (subject == "label") {
        Point* point = drawing.point(QPointF(0, 0)).get();
        LabelPtr label = drawing.makeLabel(point);
        label->setText(QStringLiteral("A label"));
        drawing.add(label.get());
        return m_view->diagram.scene()->getGlyph(label.get())->sceneBoundingRect().center();
    }
    if (subject == "point with two members") {
        Point* point = drawing.point(QPointF(100, 100)).get();
        drawing.member(point, drawing.point(QPointF(0, 100)).get());
        drawing.member(point, drawing.point(QPointF(100, 0)).get());
        return QPointF(100, 100);
    }
    if (subject == "point with a coincident point") {
        // The point under the cursor is the one added last, with a load
        // and two members at the other.
        Point* other = drawing.point(QPointF(100, 100)).get();
        drawing.load(other, QPointF(-30, -30));
        drawing.member(other, drawing.point(QPointF(0, 100)).get());
        drawing.member(other, drawing.point(QPointF(100, 0)).get());
        drawing.point(QPointF(101, 100));
        return QPointF(101, 100);
    }
    qFatal("no such case");
}

void TestContextMenuTool::menusListTheEntriesThatApply_data()
{
    QTest::addColumn<QString>("subject");
    QTest::addColumn<QStringList>("entries");

    QTest::newRow("member") << "member" << QStringList{"Add label", "Delete member", "Add measurement"};
    QTest::newRow("member with label and measure")
        << "member with label and measure" << QStringList{"Delete member", "Remove label", "Remove measurement"};
    // A member without end on a side has no length to measure.
    QTest::newRow("member as a ray") << "member as a ray" << QStringList{"Add label", "Delete member"};
    QTest::newRow("member as a line") << "member as a line" << QStringList{"Add label", "Delete member"};
    QTest::newRow("member as a ray with measure")
        << "member as a ray with measure" << QStringList{"Add label", "Delete member", "Remove measurement"};
    QTest::newRow("label") << "label" << QStringList{"Delete label"};
    QTest::newRow("point with two members")
        << "point with two members" << QStringList{"Add label", "Delete point", "Split point"};
    QTest::newRow("point with a coincident point")
        << "point with a coincident point" << QStringList{"Add label", "Delete point", "Merge points"};
}

void TestContextMenuTool::menusListTheEntriesThatApply()
{
    QFETCH(QString, subject);
    QFETCH(QStringList, entries);

    const QPointF at = build(subject, m_view->drawing);
    const ContextMenuChoice menu = chooseFromContextMenu(&m_view->diagram.view, at, QString());
    QVERIFY(menu.shown);
    QVERIFY(menu.accepted);
    QCOMPARE(menu.entries, entries);
    // Closing the menu changes nothing and leaves nothing highlighted.
    QCOMPARE(m_view->drawing.document.getUndoStack().index(), m_view->drawing.document.getUndoStack().count());
    for (Glyph* glyph : m_view->diagram.scene()->getGlyphs())
        QVERIFY(!glyph->hasState(Glyph::Highlighted));
}

void TestContextMenuTool::everyEntryIsOneUndoableStep_data()
{
    QTest::addColumn<QString>("subject");
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("step");

    QTest::newRow("delete") << "member" << "Delete member" << "Delete member";
    QTest::newRow("add measure") << "member" << "Add measurement" << "Add measure";
    QTest::newRow("remove measure") << "member with measure" << "Remove measurement" << "Remove measure";
    QTest::newRow("add label") << "member" << "Add label" << "Add label";
    QTest::newRow("remove label") << "member with label" << "Remove label" << "Remove label";
    QTest::newRow("split") << "point with two members" << "Split point" << "Split point";
    QTest::newRow("merge") << "point with a coincident point" << "Merge points" << "Merge points";
}

void TestContextMenuTool::everyEntryIsOneUndoableStep()
{
    QFETCH(QString, subject);
    QFETCH(QString, entry);
    QFETCH(QString, step);

    Document& document = m_view->drawing.document;
    const QPointF at = build(subject, m_view->drawing);
    const QByteArray before = fileOf(document);
    const int index = document.getUndoStack().index();

    QVERIFY(chooseFromContextMenu(&m_view->diagram.view, at, entry).shown);
    QCOMPARE(document.getUndoStack().index(), index + 1);
    QCOMPARE(lastStep(document), step);
    QVERIFY(!document.isCommandOpen());
    QVERIFY(fileOf(document) != before);

    document.undo();
    QCOMPARE(document.getUndoStack().index(), index);
    QCOMPARE(fileOf(document), before);
}

void TestContextMenuTool::emptySpaceHasNoMenu()
{
    build("member", m_view->drawing);
    const ContextMenuChoice menu = chooseFromContextMenu(&m_view->diagram.view, QPointF(100, 100), QString());
    QVERIFY(!menu.shown);
    QVERIFY(!menu.accepted);
}

void TestContextMenuTool::splitGivesEachFurtherMemberAPointOfItsOwn()
{
    Drawing& drawing = m_view->drawing;
    Point* point = drawing.point(QPointF(100, 100)).get();
    Member* first = drawing.member(point, drawing.point(QPointF(0, 100)).get()).get();
    Member* second = drawing.member(drawing.point(QPointF(100, 0)).get(), point).get();

    QVERIFY(chooseFromContextMenu(&m_view->diagram.view, QPointF(100, 100), "Split point").shown);
    QCOMPARE(point->getMembers(), QSet<Member*>{first});
    QCOMPARE(first->getStart(), point);
    Point* split = second->getEnd();
    QVERIFY(split != point);
    QVERIFY(split->isAttached());
    QCOMPARE(split->getPos(), QPointF(100, 100));
    QCOMPARE(second->getUpperBound(), split);
}

// The merged point hands on everything that referred to it: loads, member
// ends and the bounds of members clipped at it, the pivot of a parallel,
// its label and its place in a region; then it goes.
void TestContextMenuTool::mergeKeepsWhatReferredToTheMergedPoint()
{
    Drawing& drawing = m_view->drawing;
    const PointPtr merged = drawing.point(QPointF(100, 100));
    Point* a = drawing.point(QPointF(100, 20)).get();
    Point* b = drawing.point(QPointF(180, 100)).get();
    Member* toA = drawing.member(merged.get(), a).get();
    Member* toB = drawing.member(b, merged.get()).get();
    Load* load = drawing.load(merged.get(), QPointF(-30, 0)).get();
    // A member that runs through the point, clipped there.
    Member* clipped = drawing.member(QPointF(20, 60), QPointF(180, 140)).get();
    drawing.step("Clip", [&] { clipped->setUpperBound(merged.get()); });
    // A parallel to the member to a, through the point.
    Point* direction = drawing.parallel(toA, merged.get()).get();
    Member* parallel = drawing.member(merged.get(), direction).get();
    auto* construction = static_cast<ParallelPointConstruction*>(direction->getConstruction());
    Label* label = drawing.label(merged.get()).get();
    Region* region = drawing.region({merged.get(), a, b}).get();
    Point* kept = drawing.point(QPointF(100, 100)).get();
    Document& document = drawing.document;
    const QByteArray before = fileOf(document);
    const int objects = document.getObjects().size();

    QVERIFY(chooseFromContextMenu(&m_view->diagram.view, QPointF(100, 100), "Merge points").shown);
    QCOMPARE(lastStep(document), QString("Merge points"));
    QVERIFY(!merged->isAttached());
    QCOMPARE(document.getObjects().size(), objects - 1);
    QCOMPARE(toA->getStart(), kept);
    QCOMPARE(toB->getEnd(), kept);
    QCOMPARE(load->getPoint(), kept);
    QCOMPARE(clipped->getUpperBound(), kept);
    QCOMPARE(construction->getPivot(), kept);
    QCOMPARE(parallel->getStart(), kept);
    QCOMPARE(label->getSubject(), kept);
    QCOMPARE(kept->getLabel(), label);
    QCOMPARE(region->getPoints(), QList<Point*>({kept, a, b}));

    document.undo();
    QCOMPARE(fileOf(document), before);
    QVERIFY(merged->isAttached());
    QCOMPARE(clipped->getUpperBound(), merged.get());
    QCOMPARE(merged->getLabel(), label);
    QVERIFY(!kept->hasLabel());
}

// A member from the merged point to the kept one stays as it is, and so does
// the merged point; so does a label when the kept point has one already.
void TestContextMenuTool::mergeKeepsAPointThatStillJoinsTheKeptOne()
{
    Drawing& drawing = m_view->drawing;
    const PointPtr merged = drawing.point(QPointF(100, 100));
    Member* other = drawing.member(merged.get(), drawing.point(QPointF(0, 100)).get()).get();
    Label* mergedLabel = drawing.label(merged.get()).get();
    Point* kept = drawing.point(QPointF(101, 100)).get();
    Label* keptLabel = drawing.label(kept).get();
    Member* joining = drawing.member(merged.get(), kept).get();

    QVERIFY(chooseFromContextMenu(&m_view->diagram.view, QPointF(101, 100), "Merge points").shown);
    QVERIFY(merged->isAttached());
    QCOMPARE(joining->getStart(), merged.get());
    QCOMPARE(joining->getEnd(), kept);
    QCOMPARE(other->getStart(), kept);
    QCOMPARE(mergedLabel->getSubject(), merged.get());
    QCOMPARE(kept->getLabel(), keptLabel);
}

// A point held on a member cannot take over that member's end: it would be
// placed by a line through itself.
void TestContextMenuTool::mergeNeverBuildsTheKeptPointFromItself()
{
    Drawing& drawing = m_view->drawing;
    const PointPtr merged = drawing.point(QPointF(100, 100));
    Member* carrier = drawing.member(merged.get(), drawing.point(QPointF(0, 100)).get()).get();
    Member* other = drawing.member(merged.get(), drawing.point(QPointF(100, 0)).get()).get();
    Point* kept = drawing.onLine(carrier, 0.0).get();
    QCOMPARE(kept->getPos(), QPointF(100, 100));

    QVERIFY(chooseFromContextMenu(&m_view->diagram.view, QPointF(100, 100), "Merge points").shown);
    QCOMPARE(lastStep(drawing.document), QString("Merge points"));
    QCOMPARE(carrier->getStart(), merged.get());
    QCOMPARE(other->getStart(), kept);
    QVERIFY(merged->isAttached());
    QVERIFY(drawing.document.getDependencyGraph().getAllDependencies(kept).contains(merged.get()));
    QVERIFY(!drawing.document.getDependencyGraph().getAllDependencies(kept).contains(other));
}

// The kept point lies on a parallel through the merged point. The parallel's
// pivot and the member drawn through it stay on the merged point: on the
// kept one they would place it by a line through itself.
void TestContextMenuTool::mergeLeavesTheParallelThatPlacesTheKeptPoint()
{
    Drawing& drawing = m_view->drawing;
    const PointPtr merged = drawing.point(QPointF(100, 100));
    Member* other = drawing.member(merged.get(), drawing.point(QPointF(100, 0)).get()).get();
    Member* parent = drawing.member(QPointF(0, 200), QPointF(80, 240)).get();
    Point* direction = drawing.parallel(parent, merged.get()).get();
    auto* construction = static_cast<ParallelPointConstruction*>(direction->getConstruction());
    Member* parallel = drawing.member(merged.get(), direction).get();
    Point* kept = drawing.onLine(parallel, 0.0).get();
    QCOMPARE(kept->getPos(), QPointF(100, 100));
    Document& document = drawing.document;
    const QByteArray before = fileOf(document);

    QVERIFY(chooseFromContextMenu(&m_view->diagram.view, QPointF(100, 100), "Merge points").shown);
    QCOMPARE(lastStep(document), QString("Merge points"));
    QCOMPARE(construction->getPivot(), merged.get());
    QCOMPARE(parallel->getStart(), merged.get());
    QCOMPARE(other->getStart(), kept);
    QVERIFY(merged->isAttached());
    const DependencyGraph& graph = document.getDependencyGraph();
    QVERIFY(!graph.getAllDependencies(kept).contains(kept));
    QVERIFY(graph.getAllDependencies(kept).contains(merged.get()));
    QCOMPARE(kept->getPos(), QPointF(100, 100));

    document.undo();
    QCOMPARE(fileOf(document), before);
}

void TestContextMenuTool::keyboardMenuActsInTheDocumentOfItsView_data()
{
    QTest::addColumn<QString>("subject");
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("step");

    QTest::newRow("delete") << "member" << "Delete member" << "Delete member";
    QTest::newRow("merge") << "point with a coincident point" << "Merge points" << "Merge points";
}

// The menu key in a view whose scene is not the active one (the user
// switched tabs without clicking): the entries and what they do belong to
// the document of that view.
void TestContextMenuTool::keyboardMenuActsInTheDocumentOfItsView()
{
    QFETCH(QString, subject);
    QFETCH(QString, entry);
    QFETCH(QString, step);

    const QPointF at = build(subject, m_view->drawing);
    View first;
    QVERIFY(first.diagram.waitExposed());
    build(subject, first.drawing);
    first.diagram.press(QPointF(100, 80));
    first.diagram.release(QPointF(100, 80));
    QCOMPARE(Scene::getActiveScene(), first.diagram.scene());
    const int firstSteps = first.drawing.document.getUndoStack().count();
    // The mouse rests on the element in the view.
    QTest::mouseMove(m_view->diagram.viewport(), m_view->diagram.at(at));

    const ContextMenuChoice menu =
        chooseFromContextMenu(&m_view->diagram.view, at, entry, QContextMenuEvent::Keyboard);
    QVERIFY(menu.entries.contains(entry));
    QCOMPARE(lastStep(m_view->drawing.document), step);
    QVERIFY(!m_view->drawing.document.isCommandOpen());
    QCOMPARE(first.drawing.document.getUndoStack().count(), firstSteps);
    QVERIFY(!first.drawing.document.isCommandOpen());
}

void TestContextMenuTool::menuKeyOpensTheMenuOfWhatTheMouseRestsOn_data()
{
    QTest::addColumn<bool>("mouseInView");
    QTest::addColumn<MenuRequestTo>("to");
    QTest::addColumn<QStringList>("entries");

    const QStringList pointMenu{"Add label", "Delete point"};
    // Then the menu is the one of what lies where Qt asks for it, and is shown there.
    const QStringList memberMenu{"Add label", "Delete member", "Add measurement"};
    QTest::newRow("mouse on a point") << true << MenuRequestTo::Viewport << pointMenu;
    QTest::newRow("mouse on a point, asked of the view") << true << MenuRequestTo::View << pointMenu;
    QTest::newRow("mouse outside the viewport") << false << MenuRequestTo::Viewport << memberMenu;
    QTest::newRow("mouse outside the viewport, asked of the view") << false << MenuRequestTo::View << memberMenu;
}

// Qt asks for the keyboard's menu at the view's focus or centre; the menu
// is the one of what the mouse rests on, and is shown there, as for a right
// click.
void TestContextMenuTool::menuKeyOpensTheMenuOfWhatTheMouseRestsOn()
{
    QFETCH(bool, mouseInView);
    QFETCH(MenuRequestTo, to);
    QFETCH(QStringList, entries);
    Drawing& drawing = m_view->drawing;
    drawing.member(QPointF(0, 0), QPointF(200, 0));
    drawing.point(QPointF(100, 100));
    QWidget* viewport = m_view->diagram.viewport();
    const QPointF asked(100, 0);
    QPoint shownAt;
    if (mouseInView) {
        const QPoint overPoint = m_view->diagram.at(QPointF(100, 100));
        QTest::mouseMove(viewport, overPoint);
        shownAt = viewport->mapToGlobal(overPoint);
    } else {
        // Beside the viewport, level with the point.
        const QPoint beside(viewport->width() + 40, m_view->diagram.at(QPointF(100, 100)).y());
        QCursor::setPos(viewport->mapToGlobal(beside));
        QCOMPARE(QCursor::pos(), viewport->mapToGlobal(beside));
        shownAt = viewport->mapToGlobal(m_view->diagram.at(asked));
    }

    const ContextMenuChoice menu =
        chooseFromContextMenu(&m_view->diagram.view, asked, QString(), QContextMenuEvent::Keyboard, to);
    QVERIFY(menu.shown);
    QVERIFY(menu.accepted);
    QCOMPARE(menu.entries, entries);
    QCOMPARE(menu.shownAt, shownAt);
}

void TestContextMenuTool::chooserAnswersWhateverTheMenuHolds_data()
{
    // The menu's entries: "-" a separator, "!" before the text a disabled
    // entry, "~" a hidden one, ">" a submenu (with one entry of its own).
    QTest::addColumn<QStringList>("menu");
    // What the chooser draws among the entries it is offered, as a random
    // user does.
    QTest::addColumn<int>("drawn");
    QTest::addColumn<QStringList>("offered");
    QTest::addColumn<QString>("triggered");

    QTest::newRow("separators") << QStringList{"Scroll here", "-", "Top", "Bottom", "-", "Page up"} << 1
                                << QStringList{"Scroll here", "Top", "Bottom", "Page up"} << "Top";
    QTest::newRow("disabled entry") << QStringList{"Cut", "!Copy", "Paste"} << 1 << QStringList{"Cut", "Paste"}
                                    << "Paste";
    QTest::newRow("hidden entry") << QStringList{"Cut", "~Copy", "Paste"} << 1 << QStringList{"Cut", "Paste"}
                                  << "Paste";
    QTest::newRow("nothing to choose") << QStringList{"-", "!Copy", "~Paste"} << 0 << QStringList() << QString();
    // The entry opens a submenu and leaves both open: they are closed.
    QTest::newRow("submenu") << QStringList{">More", "Cut"} << 0 << QStringList{"More", "Cut"} << QString();
}

// Whatever a menu holds and whatever is drawn, the chooser picks an entry a
// user can pick or closes the menu, and the request returns.
void TestContextMenuTool::chooserAnswersWhateverTheMenuHolds()
{
    QFETCH(QStringList, menu);
    QFETCH(int, drawn);
    QFETCH(QStringList, offered);
    QFETCH(QString, triggered);

    QMenu popup;
    for (const QString& entry : menu) {
        if (entry == QLatin1String("-")) {
            popup.addSeparator();
        } else if (entry.startsWith(QLatin1Char('>'))) {
            QMenu* submenu = popup.addMenu(entry.mid(1));
            submenu->addAction(QStringLiteral("Inside"));
        } else {
            const bool disabled = entry.startsWith(QLatin1Char('!'));
            const bool hidden = entry.startsWith(QLatin1Char('~'));
            QAction* action = popup.addAction(disabled || hidden ? entry.mid(1) : entry);
            action->setEnabled(!disabled);
            action->setVisible(!hidden);
        }
    }
    ContextMenuChoice choice;
    MenuChooser chooser(choice, [drawn](const QStringList&) { return drawn; });
    // A menu the chooser leaves open is closed here, so that the test fails
    // instead of waiting for ever.
    bool leftOpen = false;
    QTimer giveUp;
    giveUp.setSingleShot(true);
    connect(&giveUp, &QTimer::timeout, [&leftOpen] {
        leftOpen = true;
        while (QWidget* open = QApplication::activePopupWidget())
            open->close();
    });
    giveUp.start(5000);
    chooser.arm();
    const QAction* chosen = popup.exec(m_view->diagram.viewport()->mapToGlobal(QPoint(20, 20)));
    giveUp.stop();

    QVERIFY2(!leftOpen, "the chooser left the menu open");
    QVERIFY(choice.shown);
    QCOMPARE(choice.entries, offered);
    QCOMPARE(chosen ? chosen->text() : QString(), triggered);
    QVERIFY(!QApplication::activePopupWidget());
}

void TestContextMenuTool::entryWithoutBehaviourReportsIt()
{
    DB::instance()->setValue(QStringLiteral("kavoline/contextMenu/member/zzUnknown"), QStringLiteral("Unknown"));
    const QPointF at = build("member", m_view->drawing);
    const int steps = m_view->drawing.document.getUndoStack().count();
    ErrorCatcher errors;

    const ContextMenuChoice menu = chooseFromContextMenu(&m_view->diagram.view, at, "Unknown");
    QCOMPARE(menu.entries.last(), QString("Unknown"));
    QCOMPARE(errors.messages(), QStringList{"Unregistered behavior: zzUnknown"});
    QCOMPARE(m_view->drawing.document.getUndoStack().count(), steps);
}

QTEST_MAIN(TestContextMenuTool)
#include "tst_contextmenutool.moc"
