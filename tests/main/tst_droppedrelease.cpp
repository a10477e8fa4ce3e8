/*
 * A Qt Test suite for drags whose mouse release goes to another widget. It checks that each drag
 * ends where the view last saw the mouse, as one undo step, with no command left open, and that
 * later buttonless moves change nothing. Place turns scene positions in the form view, or in the
 * force view embedded in the form scene, into pixels of the form view's viewport, where every
 * press, move and hover is sent. init gives each test one fresh document, the arrow tool, and an
 * active 1200×800 window. FakeDialogs records what was asked and supplies answers;
 * closeQuestionWhileHeldSavesTheDrag answers the close question and so must run last.
 */
#include "common/DiagramTest.h"
#include "common/Drawing.h"
#include "common/FakeDialogs.h"

#include "diagram/Diagram.h"
#include "diagram/ForceScene.h"
#include "diagram/FormScene.h"
#include "diagram/glyph/ForcePolygonGlyph.h"
#include "diagram/glyph/Glyph.h"
#include "io/XMLReader.h"
#include "main/Application.h"
#include "main/DocumentWidget.h"
#include "main/MainWindow.h"
#include "model/Document.h"
#include "model/kavoline/ForcePolygon.h"
#include "model/kavoline/KavolineDocument.h"
#include "model/kavoline/Load.h"
#include "model/kavoline/Member.h"
#include "model/kavoline/Point.h"
#include "tools/ToolSetup.h"
#include "ui/Action.h"
#include "util/ErrorSink.h"

#include <QFile>
#include <QGraphicsProxyWidget>
#include <QGraphicsRectItem>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <functional>

using namespace Kavoline;
using namespace KavolineTest;

namespace {

// Where the gestures of a row take place: a view of the current document's
// tab, as the user sees it in the main window.
class Place
{
public:
    // The force view is taken only when inForceWindow is set. Only then is forceWindow
    // dereferenced, and otherwise it may be null.
    Place(FormDiagram* formView, ForcePolygonGlyph* forceWindow, bool inForceWindow)
        : m_formView(formView)
        , m_forceView(inForceWindow ? forceWindow->getForceDiagram() : nullptr)
    {
    }

    // A row acts in the force view when it has one, and otherwise in the form view.
    Diagram* view() const { return m_forceView ? static_cast<Diagram*>(m_forceView) : m_formView; }
    Scene* scene() const { return view()->getScene(); }
    SceneType::Enum sceneType() const { return m_forceView ? SceneType::Force : SceneType::Form; }

    // A scene point on the grid, well inside what the view shows, from which
    // the gestures are laid out.
    QPointF base() const
    {
        const QWidget* viewport = view()->viewport();
        // For the form view this is a fixed viewport pixel, (200, 250). For the force view it is
        // the viewport's centre.
        const QPointF middle = view()->mapToScene(m_forceView ? viewport->rect().center() : QPoint(200, 250));
        // Both coordinates are rounded to the 50 grid, then moved back one step. For example, a
        // middle of (237, 412) gives (250, 400) minus 50, so (200, 350).
        return QPointF(std::round(middle.x() / 50) * 50 - 50, std::round(middle.y() / 50) * 50 - 50);
    }

    // The pixel of the form view's viewport where a scene point of the place shows.
    QPoint pixel(QPointF scenePos) const
    {
        // The force view lives in a widget placed in the form scene through a graphics proxy. The
        // point is mapped from force scene to force viewport, to that widget, through the proxy
        // into the form scene, and finally to a form viewport pixel.
        if (!m_forceView)
            return m_formView->mapFromScene(scenePos);
        QWidget* inner = m_forceView->window();
        const QPoint inView = m_forceView->mapFromScene(scenePos);
        const QPointF inScene = inner->graphicsProxyWidget()->mapToScene(QPointF(m_forceView->viewport()->mapTo(inner, inView)));
        return m_formView->mapFromScene(inScene);
    }

    // The user's hand: events where the window system gives them, on the form view's viewport.
    void press(QPointF pos, Qt::KeyboardModifiers modifiers = Qt::NoModifier) const
    {
        // Events go to the form viewport even for the force view, because the force window is
        // drawn inside the form scene.
        QTest::mousePress(m_formView->viewport(), Qt::LeftButton, modifiers, pixel(pos));
    }
    void moveHeld(QPointF pos) const { QTest::mouseMove(m_formView->viewport(), pixel(pos)); }
    void hover(QPointF pos) const { hoverAt(m_formView, pixel(pos)); }
    // Hovering first lets the view see the pointer at the spot before the click arrives.
    void click(QPointF pos, Qt::KeyboardModifiers modifiers = Qt::NoModifier) const
    {
        hover(pos);
        QTest::mouseClick(m_formView->viewport(), Qt::LeftButton, modifiers, pixel(pos));
    }

private:
    FormDiagram* m_formView;
    // This is null for rows that act in the form diagram.
    ForceDiagram* m_forceView;
};

// What a row's elements show: the scene positions that the gesture changes.
using Shown = std::function<QList<QPointF>()>;

// Positions come back in the order the points are given.
QList<QPointF> positionsOf(const QList<Point*>& points)
{
    QList<QPointF> positions;
    for (const Point* point : points)
        positions.append(point->getPos());
    return positions;
}

} // namespace

// A drag whose release never reaches its view, because a dialog, a message
// box, a menu or another window took the mouse while the button was held:
// it ends as a release where the view last saw the mouse, in its one step,
// and nothing follows the mouse afterwards.
class TestDroppedRelease : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void dragEndsWhereTheViewLastSawTheMouse_data();
    void dragEndsWhereTheViewLastSawTheMouse();
    void dragEndsWhenTheMouseIsTaken_data();
    void dragEndsWhenTheMouseIsTaken();
    // Last: saving ends the run.
    void closeQuestionWhileHeldSavesTheDrag();

private:
    // Checking the registered action is how a tool is chosen in these tests.
    static void choose(const char* id) { Registered<Action>::get(Symbol(id))->setChecked(true); }
    MainWindow* window() const { return m_application->getMainWindow(); }
    Document* document() const { return m_application->getCurrentDocument(); }
    FormDiagram* formView() const;
    ForcePolygonGlyph* forceWindow() const;
    // Each point is added in its own command, so it shows up as one "Add point" step.
    PointPtr addPoint(SceneType::Enum type, QPointF pos);
    // The release goes elsewhere, as a box or window that took the mouse has it.
    void releaseElsewhere();
    // These are the current document's undo step texts, compared against the command names the
    // gestures record.
    QStringList steps() const;

    std::unique_ptr<Application> m_application;
    FakeDialogs* m_dialogs = nullptr;
    // The folder holds the saved files and is removed with the test object.
    QTemporaryDir m_folder;
    // This button exists only as somewhere to send the release.
    std::unique_ptr<QPushButton> m_elsewhere;
};

// Tools are installed before the Application is built, and the fake dialogs are installed into it
// before any test can trigger one.
void TestDroppedRelease::initTestCase()
{
    initDiagramTest();
    Kavoline::installTools();
    m_application = std::make_unique<Application>();
    m_dialogs = KavolineTest::installFakeDialogs(*m_application);
    QVERIFY(m_folder.isValid());
    ErrorSink::setHandler([](const QString& message) { QFAIL(qPrintable(message)); });
    m_elsewhere = std::make_unique<QPushButton>(QStringLiteral("Elsewhere"));
}

void TestDroppedRelease::cleanupTestCase()
{
    m_elsewhere.reset();
    m_application.reset();
    ErrorSink::setHandler({});
}

// Every test starts from the same state. Open documents are closed and one new document is made,
// so the counts in the rows hold. The window is sized and activated so that gestures laid out
// around base land on the shown viewport.
void TestDroppedRelease::init()
{
    m_dialogs->clear();
    choose("Arrow tool");
    while (!m_application->getDocuments().isEmpty())
        m_application->closeDocument(m_application->getDocuments().first());
    m_application->newDocument();
    window()->resize(1200, 800);
    window()->show();
    window()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window()));
    QCoreApplication::processEvents();
}

// The current tab is static-cast to DocumentWidget, so the central widget must hold only those.
FormDiagram* TestDroppedRelease::formView() const
{
    auto* tabs = static_cast<QTabWidget*>(window()->centralWidget());
    return static_cast<DocumentWidget*>(tabs->currentWidget())->getFormDiagram();
}

// This is the form-scene glyph of the document's first ForcePolygon. dynamic_cast gives null if
// that glyph is of another type, which dragEndsWhereTheViewLastSawTheMouse checks.
ForcePolygonGlyph* TestDroppedRelease::forceWindow() const
{
    auto* forcePolygon = document()->getFirstObjectOfType<ForcePolygon>();
    return dynamic_cast<ForcePolygonGlyph*>(formView()->getFormScene()->getGlyph(forcePolygon));
}

PointPtr TestDroppedRelease::addPoint(SceneType::Enum type, QPointF pos)
{
    document()->beginCommand(QStringLiteral("Add point"));
    PointPtr point = document()->getFactory().create<Point>();
    point->setSceneType(type);
    point->setPos(pos);
    point->addToDocument();
    document()->endCommand();
    return point;
}

void TestDroppedRelease::releaseElsewhere()
{
    QTest::mouseRelease(m_elsewhere.get(), Qt::LeftButton);
}

QStringList TestDroppedRelease::steps() const
{
    return stepTexts(*document());
}

// Every gesture runs once in the form view and once in the force window. Moving the force polygon
// window exists only in the form view.
void TestDroppedRelease::dragEndsWhereTheViewLastSawTheMouse_data()
{
    QTest::addColumn<QString>("gesture");
    QTest::addColumn<bool>("inForceWindow");
    for (const bool force : {false, true}) {
        const char* diagram = force ? "force" : "form";
        QTest::addRow("member drawn, %s", diagram) << "member" << force;
        QTest::addRow("point moved, %s", diagram) << "point" << force;
        QTest::addRow("selection moved, %s", diagram) << "selection" << force;
        QTest::addRow("rubber band, %s", diagram) << "band" << force;
        QTest::addRow("load's tail, %s", diagram) << "tail" << force;
        QTest::addRow("load drawn, %s", diagram) << "load" << force;
    }
    QTest::newRow("force polygon window moved") << "window" << false;
}

// The press and the moves reach the view; the release goes elsewhere; the
// next the view sees of the mouse is a move without a button.
void TestDroppedRelease::dragEndsWhereTheViewLastSawTheMouse()
{
    QFETCH(QString, gesture);
    QFETCH(bool, inForceWindow);
    QVERIFY(forceWindow());
    const Place place(formView(), forceWindow(), inForceWindow);
    const QPointF b = place.base();
    const QPointF offset(100, 50);
    const SceneType::Enum type = place.sceneType();

    Shown shown;
    QList<QPointF> expected;
    QString step;
    QPointF from = b;
    // A member is drawn from b to b + offset. The step this tool leaves is "Add point".
    if (gesture == "member") {
        choose("Add member");
        shown = [this] {
            QList<QPointF> ends;
            for (Member* member : document()->getObjectsOfType<Member>())
                ends << member->getStartPos() << member->getEndPos();
            return ends;
        };
        expected = {b, b + offset};
        step = QStringLiteral("Add point");
    } else if (gesture == "point" || gesture == "selection") {
        // Two points are placed 50 apart, and the first is selected. For "selection", the second
        // is shift-clicked as well, so both move. For example, with b = (200, 350), p ends at
        // (300, 400), and q stays at (250, 350) or goes to (350, 400).
        const PointPtr p = addPoint(type, b);
        const PointPtr q = addPoint(type, b + QPointF(50, 0));
        place.click(b);
        if (gesture == "selection")
            place.click(b + QPointF(50, 0), Qt::ShiftModifier);
        shown = [p, q] { return positionsOf({p.get(), q.get()}); };
        expected = {b + offset, gesture == "selection" ? b + QPointF(50, 0) + offset : b + QPointF(50, 0)};
        step = gesture == "selection" ? QStringLiteral("Move objects") : QStringLiteral("Move point");
    } else if (gesture == "band") {
        const PointPtr p = addPoint(type, b + QPointF(0, -20));
        from = b - QPointF(50, 50);
        shown = [place, p] {
            Glyph* glyph = place.scene()->getGlyph(p.get());
            const bool bandShown = std::any_of(place.scene()->items().cbegin(), place.scene()->items().cend(),
                                               [](QGraphicsItem* item) { return item->zValue() == 10000; });
            return QList<QPointF>{QPointF(glyph && glyph->isSelected(), bandShown)};
        };
        expected = {QPointF(1, 0)};
    } else if (gesture == "load") {
        // Dragging with the load tool from b gives a load at b + offset whose vector is offset.
        choose("Add load");
        shown = [this] {
            QList<QPointF> loads;
            for (Load* load : document()->getObjectsOfType<Load>())
                loads << load->getPoint()->getPos() << load->getVector();
            return loads;
        };
        expected = {b + offset, offset};
        step = QStringLiteral("Add load");
    } else if (gesture == "window") {
        ForcePolygon* forcePolygon = document()->getFirstObjectOfType<ForcePolygon>();
        // On its title band.
        from = forcePolygon->getPos() + QPointF(150, 3);
        shown = [forcePolygon] { return QList<QPointF>{forcePolygon->getPos()}; };
        expected = {forcePolygon->getPos() + offset};
        step = QStringLiteral("Move force polygon");
    } else {
        // This is the tail case: a load on a point 150 right of b, with vector (150, 0). Dragging
        // from b changes only the vector, which becomes (150, 0) - (100, 50) = (50, -50).
        const PointPtr acting = addPoint(type, b + QPointF(150, 0));
        document()->beginCommand(QStringLiteral("Add load"));
        const auto load = document()->getFactory().create<Load>();
        load->setSceneType(type);
        load->setPoint(acting.get());
        load->setVector(QPointF(150, 0));
        load->addToDocument();
        document()->endCommand();
        shown = [load] { return QList<QPointF>{load->getVector()}; };
        expected = {QPointF(150, 0) - offset};
        step = QStringLiteral("Move load tail");
    }
    const QStringList before = steps();

    place.hover(from);
    place.press(from);
    // Two held moves, halfway and then all the way, so the drag follows the mouse before the
    // release is lost.
    place.moveHeld(from + offset / 2);
    place.moveHeld(from + offset);
    QVERIFY(Diagram::isMouseButtonHeld());
    releaseElsewhere();
    // This buttonless move is the next event the view sees after the lost release. The drag must
    // end at from + offset, not here.
    place.hover(from + QPointF(-100, 100));

    QVERIFY(!Diagram::isMouseButtonHeld());
    QVERIFY(!document()->isCommandOpen());
    QCOMPARE(shown(), expected);
    // Exactly one new step must appear, or none for the band.
    QCOMPARE(steps(), step.isEmpty() ? before : before + QStringList{step});

    // The mouse moves on with no button held: nothing follows it.
    place.hover(from + QPointF(150, -100));
    place.hover(from + QPointF(-150, 50));
    QVERIFY(!document()->isCommandOpen());
    QCOMPARE(shown(), expected);
    QCOMPARE(steps(), step.isEmpty() ? before : before + QStringList{step});
}

void TestDroppedRelease::dragEndsWhenTheMouseIsTaken_data()
{
    QTest::addColumn<QString>("taker");
    QTest::newRow("a menu") << "menu";
    QTest::newRow("another window") << "window";
    QTest::newRow("the open dialog") << "open";
    QTest::newRow("the save dialog") << "save";
}

// Whatever takes the mouse ends the drag at once, before its own work: the
// drag's step is there while the menu or window is up.
void TestDroppedRelease::dragEndsWhenTheMouseIsTaken()
{
    QFETCH(QString, taker);
    const Place place(formView(), forceWindow(), false);
    const QPointF b = place.base();
    const PointPtr p = addPoint(SceneType::Form, b);
    place.click(b);
    place.press(b);
    place.moveHeld(b + QPointF(50, 25));
    place.moveHeld(b + QPointF(100, 50));

    QStringList stepsWhileTaken;
    if (taker == "menu") {
        // Alt+F: the File menu pops up.
        QTest::keyClick(window(), Qt::Key_F, Qt::AltModifier);
        // Alt+F must leave the File menu as the active popup. The release at (-5, -5) falls
        // outside the menu, and Escape closes it.
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QVERIFY(menu);
        stepsWhileTaken = steps();
        QTest::mouseRelease(menu, Qt::LeftButton, Qt::NoModifier, QPoint(-5, -5));
        QTest::keyClick(menu, Qt::Key_Escape);
        // QTRY_VERIFY retries until the popup has really closed.
        QTRY_VERIFY(!QApplication::activePopupWidget());
    } else if (taker == "window") {
        QPushButton other(QStringLiteral("Other"));
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        stepsWhileTaken = steps();
        QTest::mouseRelease(&other, Qt::LeftButton);
    } else if (taker == "open") {
        // File › Open: the dialog comes up, and is cancelled.
        Registered<Action>::get(Symbol("Open"))->trigger();
        // Triggering Open asks the fake dialogs once, and the drag's step must already be there by
        // then.
        QCOMPARE(m_dialogs->asked.size(), 1);
        stepsWhileTaken = steps();
        releaseElsewhere();
    } else {
        // File › Save As: the drawing is saved with the drag's step.
        m_dialogs->saveNames = {m_folder.filePath(QStringLiteral("taken.kvd"))};
        Registered<Action>::get(Symbol("SaveAs"))->trigger();
        QCOMPARE(m_dialogs->asked.size(), 1);
        QVERIFY(document()->isClean());
        stepsWhileTaken = steps();
        releaseElsewhere();
    }
    QCOMPARE(stepsWhileTaken, QStringList({QStringLiteral("Add point"), QStringLiteral("Move point")}));
    QCOMPARE(p->getPos(), b + QPointF(100, 50));

    // After the main window is active again, a hover must neither move p nor add a step.
    window()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window()));
    place.hover(b + QPointF(-100, 100));
    QCOMPARE(p->getPos(), b + QPointF(100, 50));
    QCOMPARE(steps(), stepsWhileTaken);
    QVERIFY(!document()->isCommandOpen());
}

// Ctrl+Q with the button held over a moved point: the question about the
// changes comes up and takes the release, as a real box does; "Save" saves
// the drawing with the point where it was dragged.
void TestDroppedRelease::closeQuestionWhileHeldSavesTheDrag()
{
    const Place place(formView(), forceWindow(), false);
    const QPointF b = place.base();
    const PointPtr p = addPoint(SceneType::Form, b);
    const QString fileName = m_folder.filePath(QStringLiteral("held.kvd"));
    m_dialogs->questionTakesTheMouse = true;
    m_dialogs->saveAnswer = QMessageBox::Save;
    m_dialogs->saveNames = {fileName};

    const QString title = document()->getTitle();

    place.click(b);
    place.press(b);
    place.moveHeld(b + QPointF(50, 25));
    place.moveHeld(b + QPointF(100, 50));
    // Ctrl+Q goes to the viewport while the button is still held.
    QTest::keyClick(formView()->viewport(), Qt::Key_Q, Qt::ControlModifier);

    // Two things are asked: the question about the modified document, then the save name.
    QCOMPARE(m_dialogs->asked.size(), 2);
    QVERIFY(m_dialogs->asked.at(0).startsWith(
        QStringLiteral("ask The document '%1' has been modified.").arg(title)));
    QVERIFY(m_dialogs->asked.at(1).startsWith(QStringLiteral("save ")));
    QCOMPARE(steps(), QStringList({QStringLiteral("Add point"), QStringLiteral("Move point")}));
    QVERIFY(document()->isClean());
    // By now the drag has ended, and the saved document is clean.
    QVERIFY(!Diagram::isMouseButtonHeld());
    place.hover(b + QPointF(-100, 100));
    QCOMPARE(p->getPos(), b + QPointF(100, 50));
    QVERIFY(!document()->isCommandOpen());

    QFile file(fileName);
    QVERIFY(file.open(QIODevice::ReadOnly | QIODevice::Text));
    // The file is read back into a separate document. It must hold exactly one point, at the
    // dragged position.
    KavolineDocument saved;
    QVERIFY(XMLReader().read(&file, &saved));
    QList<QPointF> positions;
    for (const Point* point : saved.getObjectsOfType<Point>())
        positions.append(point->getPos());
    QCOMPARE(positions, QList<QPointF>{b + QPointF(100, 50)});
}

QTEST_MAIN(TestDroppedRelease)
#include "tst_droppedrelease.moc"
