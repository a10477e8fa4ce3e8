/*
 * Tests LabelGlyph in a shown FormDiagram. Text is placed and turned along a member or beside a
 * point, Occlusion cuts a gap in the member's line under a label that sits on it, and selection
 * shows a connector from the text box to the label's place. In-place editing records one undo step
 * per key, and labels left empty are removed. init gives each test a fresh Drawing and
 * ShownDiagram, and cleanup drops the diagram before the drawing whose document it shows. Some
 * tests grab the window's pixels instead of rendering, to see what the window actually paints
 * after undo or redo with no view event in between.
 */
#include "common/Drawing.h"
#include "common/ProbeTool.h"
#include "common/ShownDiagram.h"

#include "diagram/Annotations.h"
#include "diagram/FormScene.h"
#include "diagram/glyph/LabelGlyph.h"
#include "diagram/glyph/SpecialTextItem.h"
#include "geom/Occlusion.h"
#include "model/kavoline/Label.h"
#include "model/kavoline/Member.h"
#include "util/Geometry.h"

#include <QAction>
#include <QImage>
#include <QScreen>
#include <QGraphicsLineItem>
#include <QTest>
#include <QTextCursor>

#include <cmath>
#include <memory>

using namespace Kavoline;
using namespace KavolineTest;

namespace {

bool near(QPointF a, QPointF b)
{
    // Positions come out of transforms, so they are compared within 1e-6.
    return std::abs(a.x() - b.x()) < 1e-6 && std::abs(a.y() - b.y()) < 1e-6;
}

QString describe(QPointF p)
{
    // Text for failure messages.
    return QStringLiteral("(%1, %2)").arg(p.x()).arg(p.y());
}

// The length of the member's line that no label hides.
double visibleLength(Member* member)
{
    double visible = 0.0;
    // On a 300-long member with a 50-long gap, the pieces add up to 250.
    for (const QLineF& piece : Occlusion::getVisibleSegments(member))
        visible += piece.length();
    return visible;
}

// What the window shows now: the pixels painted so far, not a fresh rendering.
QImage onScreen(const QGraphicsView& view)
{
    // A few rounds of event handling let pending paints reach the window before it is grabbed.
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
    // Reads the window as the screen shows it, not as a fresh rendering would.
    return view.screen()->grabWindow(view.winId()).toImage();
}

// The window pixel that shows a scene position.
QPoint pixelAt(const QGraphicsView& view, QPointF scenePos)
{
    // For example, device (40.7, 12.2) floors to viewport pixel (40,12), which is then moved into
    // the coordinates of the view widget that the window grab uses.
    const QPointF device = view.viewportTransform().map(scenePos);
    const QPoint inViewport(static_cast<int>(std::floor(device.x())), static_cast<int>(std::floor(device.y())));
    return view.viewport()->mapTo(&view, inViewport);
}

} // namespace

// How a label is drawn along and beside its subject, hides its member's line
// and is edited in place, seen through a shown form view.
class TestLabelGlyph : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void readsUprightAlongItsLine_data();
    void readsUprightAlongItsLine();
    void sitsBesideAPoint();
    void hidesTheLineUnderIt_data();
    void hidesTheLineUnderIt();
    void widerTextWidensTheGap();
    void removedLabelStopsHidingTheLineAtOnce_data();
    void removedLabelStopsHidingTheLineAtOnce();
    void connectorJoinsTheBoxToItsPlace_data();
    void connectorJoinsTheBoxToItsPlace();

    void everyKeyIsAStepAndEscapeRestores();
    void escapeOnANewEmptyLabelRemovesIt();
    void undoWhileANewLabelIsEditedRemovesItWithoutAStep();
    void emptiedTextGoesWithTheLabel();
    void movesOverALabelReachTheTools();
    void labelOfNothingIsAPlainLabel();

private:
    LabelGlyph* glyphOf(Label* label) const;
    Label* labelOn(Element* subject, const QString& text);

    // Made in init and dropped in cleanup, so no state passes from one test to the next.
    std::unique_ptr<Drawing> m_drawing;
    std::unique_ptr<ShownDiagram> m_diagram;
};

void TestLabelGlyph::initTestCase()
{
    initDiagramTest();
}

void TestLabelGlyph::init()
{
    m_drawing = std::make_unique<Drawing>();
    m_diagram = std::make_unique<ShownDiagram>(&m_drawing->document);
    // Several tests grab pixels or send keys, which need the window exposed.
    QVERIFY(m_diagram->waitExposed());
}

void TestLabelGlyph::cleanup()
{
    // The diagram goes first, while the document it shows still exists.
    m_diagram.reset();
    m_drawing.reset();
}

LabelGlyph* TestLabelGlyph::glyphOf(Label* label) const
{
    return dynamic_cast<LabelGlyph*>(m_diagram->scene()->getGlyph(label));
}

Label* TestLabelGlyph::labelOn(Element* subject, const QString& text)
{
    // The text is set before the label joins the drawing; the returned raw pointer is valid only
    // while the document keeps the label.
    LabelPtr label = m_drawing->makeLabel(subject);
    label->setText(text);
    m_drawing->add(label.get());
    return label.get();
}

void TestLabelGlyph::readsUprightAlongItsLine_data()
{
    QTest::addColumn<QPointF>("start");
    QTest::addColumn<QPointF>("end");
    QTest::addColumn<QPointF>("reading");

    // reading is the scene direction of the text's x axis: rightwards on horizontal members and
    // downwards on vertical ones, whichever way the member runs.
    QTest::newRow("left to right: 180, turned over") << QPointF(0, 0) << QPointF(200, 0) << QPointF(1, 0);
    QTest::newRow("right to left: 0") << QPointF(200, 0) << QPointF(0, 0) << QPointF(1, 0);
    QTest::newRow("downwards: 270, turned over") << QPointF(0, 0) << QPointF(0, 200) << QPointF(0, 1);
    QTest::newRow("upwards: 90") << QPointF(0, 200) << QPointF(0, 0) << QPointF(0, 1);
}

void TestLabelGlyph::readsUprightAlongItsLine()
{
    QFETCH(QPointF, start);
    QFETCH(QPointF, end);
    QFETCH(QPointF, reading);

    Member* member = m_drawing->member(start, end).get();
    Label* label = labelOn(member, QStringLiteral("Ab"));
    LabelGlyph* glyph = glyphOf(label);
    QVERIFY(glyph);
    const SpecialTextItem* text = glyph->getTextItem();

    // The text runs along the line, never upside down.
    const QPointF along = text->mapToScene(QPointF(1, 0)) - text->mapToScene(QPointF(0, 0));
    QVERIFY2(near(along, reading), qPrintable(describe(along)));
    // The box stands centred on the label's place, away from the line: it
    // covers the distances 10 to 10 + h.
    const QPointF place = start + label->getPos();
    const QRectF box = text->boundingRect();
    const QPointF centre = text->mapToScene(box.center());
    const QPointF expected = place + unitNormal(end - start) * (box.height() / 2);
    QVERIFY2(near(centre, expected), qPrintable(describe(centre) + " " + describe(expected)));
    // With a box 16 high the centre lies 18 from the line, so the label's place, with no distance
    // set, lies 10 from it.
    QCOMPARE(signedDistance(start, end, centre), 10.0 + box.height() / 2);
}

void TestLabelGlyph::sitsBesideAPoint()
{
    Point* point = m_drawing->point(QPointF(50, 60)).get();
    Label* label = labelOn(point, QStringLiteral("P"));
    // The offset from the point is set as its own step, after the label exists.
    m_drawing->step(QStringLiteral("Place"), [label] { label->setPos(QPointF(3, 4)); });
    LabelGlyph* glyph = glyphOf(label);
    QVERIFY(glyph);

    QCOMPARE(glyph->pos(), QPointF(63, 74));
    const SpecialTextItem* text = glyph->getTextItem();
    // In glyph coordinates the middle of the text's top edge, (w/2, 0), lands on the glyph's
    // position.
    QVERIFY(near(glyph->mapToScene(QPointF(text->textWidth() / 2, 0)), QPointF(63, 74)));
    // Beside a point the text is not turned.
    QVERIFY(near(text->mapToScene(QPointF(1, 0)) - text->mapToScene(QPointF(0, 0)), QPointF(1, 0)));
}

void TestLabelGlyph::hidesTheLineUnderIt_data()
{
    QTest::addColumn<bool>("centred");
    // The attachment distance is where the box starts across the line; the box covers distance to
    // distance + h.
    QTest::addColumn<double>("distance");
    QTest::addColumn<bool>("hides");

    QTest::newRow("touching the band") << false << -4.0 << false;
    QTest::newRow("centred on the line") << true << 0.0 << true;
    QTest::newRow("beside the line") << false << 10.0 << false;
}

void TestLabelGlyph::hidesTheLineUnderIt()
{
    QFETCH(bool, centred);
    QFETCH(double, distance);
    QFETCH(bool, hides);

    Member* member = m_drawing->member(QPointF(0, 0), QPointF(300, 0)).get();
    Label* label = labelOn(member, QStringLiteral("Label"));
    LabelGlyph* glyph = glyphOf(label);
    QVERIFY(glyph);
    // -h/2 makes the box cover -h/2 to h/2, centred on the line.
    if (centred)
        distance = -glyph->getTextItem()->boundingRect().height() / 2;
    m_drawing->step(QStringLiteral("Move"), [&] { label->setAttachmentDistance(distance); });

    QCOMPARE(Occlusion::getOcclusions(member).contains(glyph), hides);
    // The gap is the text's width plus 10: text 40 wide leaves 250 of the 300 visible.
    const double gap = hides ? glyph->getTextItem()->textWidth() + 10 : 0.0;
    QCOMPARE(300.0 - visibleLength(member), gap);
}

void TestLabelGlyph::widerTextWidensTheGap()
{
    Member* member = m_drawing->member(QPointF(0, 0), QPointF(400, 0)).get();
    Label* label = labelOn(member, QStringLiteral("a"));
    LabelGlyph* glyph = glyphOf(label);
    const double h = glyph->getTextItem()->boundingRect().height();
    m_drawing->step(QStringLiteral("Move"), [&] { label->setAttachmentDistance(-h / 2); });
    const double narrow = 400.0 - visibleLength(member);

    m_drawing->step(QStringLiteral("Edit"), [&] { label->setText(QStringLiteral("a much longer text")); });
    const double wide = 400.0 - visibleLength(member);
    QVERIFY2(wide > narrow + 20, qPrintable(QStringLiteral("%1 %2").arg(narrow).arg(wide)));
    // The gap follows the new text at once, without the label being moved.
    QCOMPARE(wide, glyph->getTextItem()->textWidth() + 10);
}

void TestLabelGlyph::removedLabelStopsHidingTheLineAtOnce_data()
{
    QTest::addColumn<bool>("byRedo");
    QTest::newRow("undo of its addition") << false;
    QTest::newRow("redo of its removal") << true;
}

// Undo and redo reach the document from the tool bar, a shortcut or the
// History dock, and no event of the view follows them at once: the line
// under a removed label shows whole all the same, and nothing keeps a way to
// the label once it is freed.
void TestLabelGlyph::removedLabelStopsHidingTheLineAtOnce()
{
    QFETCH(bool, byRedo);

    FormDiagram& view = m_diagram->view;
    // A fixed scene rect stops the view from scrolling as items come and go, so a pixel keeps
    // showing the same scene point.
    view.setSceneRect(-1000, -1000, 2000, 2000);
    view.centerOn(0, 0);
    Member* member = m_drawing->member(QPointF(-150, 0), QPointF(150, 0)).get();
    // The whole line, before any label is added.
    const QImage whole = onScreen(view);

    LabelPtr label = m_drawing->makeLabel(member);
    label->setText(QStringLiteral("L"));
    // At -10 the box lies across the line, so it hides part of it.
    label->setAttachmentDistance(-10);
    m_drawing->add(label.get());
    QCOMPARE(Occlusion::getOcclusions(member).size(), 1);
    // Beside the text, inside the gap it leaves.
    const LabelGlyph* glyph = glyphOf(label.get());
    // The gap's centre is the point on the member at the label's parameter.
    const QPointF centre = member->pointAt(glyph->getParameter());
    // Half the text width plus 3 lies inside the half-gap of width/2 + 5, so this pixel shows
    // neither text nor line.
    const QPoint inGap = pixelAt(view, centre + QPointF(glyph->getTextItem()->textWidth() / 2 + 3, 0));
    // With the label there, the line is missing at this pixel.
    QVERIFY(onScreen(view).pixelColor(inGap) != whole.pixelColor(inGap));

    Document& document = m_drawing->document;
    if (byRedo) {
        // Records a removal step, which undo reverses and redo then repeats.
        Annotations::removeLabel(label.get());
        document.undo();
        QCOMPARE(Occlusion::getOcclusions(member).size(), 1);
        document.redo();
    } else {
        document.undo();
    }
    QVERIFY(!label->isAttached());
    QVERIFY(Occlusion::getOcclusions(member).isEmpty());
    // The line shows whole again with no view event after the undo or redo.
    QCOMPARE(onScreen(view).pixelColor(inGap), whole.pixelColor(inGap));

    // A new step drops what was undone: the label is freed while its glyph
    // still waits for the next event of the view to be deleted.
    label.reset();
    // A new step that drops the undone ones.
    m_drawing->point(QPointF(100, 100));
    // Repaints the member while the old glyph still exists; the line must still show whole.
    view.viewport()->update();
    QCOMPARE(onScreen(view).pixelColor(inGap), whole.pixelColor(inGap));
}

void TestLabelGlyph::connectorJoinsTheBoxToItsPlace_data()
{
    QTest::addColumn<bool>("centred");
    QTest::addColumn<bool>("shown");

    QTest::newRow("beside the line") << false << true;
    QTest::newRow("its place inside the box") << true << false;
}

void TestLabelGlyph::connectorJoinsTheBoxToItsPlace()
{
    QFETCH(bool, centred);
    QFETCH(bool, shown);

    Member* member = m_drawing->member(QPointF(0, 0), QPointF(200, 100)).get();
    Label* label = labelOn(member, QStringLiteral("Label"));
    LabelGlyph* glyph = glyphOf(label);
    if (centred) {
        const double h = glyph->getTextItem()->boundingRect().height();
        m_drawing->step(QStringLiteral("Move"), [&] { label->setAttachmentDistance(-h / 2); });
    }
    // Unselected, there is no connector or it is hidden; it may not exist until it is first
    // needed.
    QVERIFY(!glyph->getConnector() || !glyph->getConnector()->isVisible());

    glyph->setSelected(true);
    QVERIFY(glyph->isSelected());
    QCOMPARE(glyph->getConnector() && glyph->getConnector()->isVisible(), shown);
    if (shown) {
        const QLineF line = glyph->getConnector()->line();
        // The connector starts at (100,50), the midpoint of the member from (0,0) to (200,100).
        QVERIFY(near(glyph->mapToScene(line.p1()), QPointF(100, 50)));
        // It ends on the edge of the text box.
        const QRectF box = glyph->getTextItem()->boundingRect();
        const QPointF end = glyph->getTextItem()->mapFromScene(glyph->mapToScene(line.p2()));
        // Inside the box grown by 1e-6 but not inside the box shrunk by 1e-6: the end is on its
        // edge.
        QVERIFY(box.adjusted(-1e-6, -1e-6, 1e-6, 1e-6).contains(end));
        QVERIFY(!box.adjusted(1e-6, 1e-6, -1e-6, -1e-6).contains(end));
    }

    glyph->setSelected(false);
    QVERIFY(!glyph->getConnector() || !glyph->getConnector()->isVisible());
}

void TestLabelGlyph::everyKeyIsAStepAndEscapeRestores()
{
    QVERIFY(m_diagram->activate());
    Member* member = m_drawing->member(QPointF(0, 0), QPointF(200, 0)).get();
    Label* label = labelOn(member, QStringLiteral("x"));
    // The undo steps' texts before editing starts.
    const QStringList before = stepTexts(m_drawing->document);

    m_diagram->scene()->editLabel(label);
    QVERIFY(glyphOf(label)->isEditing());
    QTest::keyClicks(m_diagram->viewport(), QStringLiteral("ab"));
    QCOMPARE(label->getText(), QStringLiteral("ab"));
    // Each typed character is its own "Edit label" step.
    QCOMPARE(stepTexts(m_drawing->document), before + QStringList({"Edit label", "Edit label"}));

    QTest::keyClick(m_diagram->viewport(), Qt::Key_Escape);
    QCOMPARE(label->getText(), QStringLiteral("x"));
    // Escape restores "x" by recording a third step rather than by undoing, so the two typed steps
    // stay in the history.
    QCOMPARE(stepTexts(m_drawing->document), before + QStringList({"Edit label", "Edit label", "Edit label"}));
    QVERIFY(!glyphOf(label)->isEditing());
    QVERIFY(label->isAttached());

    m_drawing->document.undo();
    QCOMPARE(label->getText(), QStringLiteral("ab"));
    // Undo reverts the Escape step only, and the shown text follows the model.
    QCOMPARE(glyphOf(label)->getTextItem()->toPlainText(), QStringLiteral("ab"));
}

// Escape ends the editing, which makes the text inert, which takes its focus
// and so ends the editing again from inside: the label goes once.
void TestLabelGlyph::escapeOnANewEmptyLabelRemovesIt()
{
    QVERIFY(m_diagram->activate());
    Member* member = m_drawing->member(QPointF(0, 0), QPointF(200, 0)).get();
    const QStringList before = stepTexts(m_drawing->document);

    // addLabel makes a new empty label and opens it for editing.
    Annotations::addLabel(member, m_diagram->scene());
    const LabelPtr label = member->getLabel();
    QVERIFY(label);
    QVERIFY(glyphOf(label.get())->isEditing());
    QTest::keyClick(m_diagram->viewport(), Qt::Key_Escape);

    // "Remove label" appears once, although the editing ended twice.
    QCOMPARE(stepTexts(m_drawing->document), before + QStringList({"Add label", "Remove label"}));
    QVERIFY(!label->isAttached());
    QVERIFY(!member->hasLabel());
    // No command is left open once editing ends.
    QVERIFY(!m_drawing->document.isCommandOpen());

    // And the program runs on.
    m_diagram->press(QPointF(100, 100));
    m_diagram->release(QPointF(100, 100));
    Annotations::addLabel(member, m_diagram->scene());
    QVERIFY(member->hasLabel());
}

// Undo takes the glyph out of the scene while its text has the focus: the
// editing ends inside the undo, and must record nothing there.
void TestLabelGlyph::undoWhileANewLabelIsEditedRemovesItWithoutAStep()
{
    QVERIFY(m_diagram->activate());
    Member* member = m_drawing->member(QPointF(0, 0), QPointF(200, 0)).get();
    Annotations::addLabel(member, m_diagram->scene());
    const LabelPtr label = member->getLabel();
    QVERIFY(glyphOf(label.get())->getTextItem()->hasFocus());
    QUndoStack& stack = m_drawing->document.getUndoStack();
    const int count = stack.count();

    // The Undo of the tool bar.
    const std::unique_ptr<QAction> undo(stack.createUndoAction(nullptr));
    undo->trigger();
    QVERIFY(!label->isAttached());
    QCOMPARE(stack.count(), count);
    // The count is unchanged and the index one lower: the add was undone and nothing new was
    // pushed.
    QCOMPARE(stack.index(), count - 1);
    QVERIFY(!m_drawing->document.isCommandOpen());
    // Undo also took the glyph out of the scene.
    QVERIFY(!m_diagram->scene()->getGlyph(label.get()));

    // Redo restores both the label and a glyph for it.
    m_drawing->document.redo();
    QVERIFY(label->isAttached());
    QVERIFY(glyphOf(label.get()));
}

void TestLabelGlyph::emptiedTextGoesWithTheLabel()
{
    QVERIFY(m_diagram->activate());
    Member* member = m_drawing->member(QPointF(0, 0), QPointF(200, 0)).get();
    const LabelPtr label = labelOn(member, QStringLiteral("x"));
    const QStringList before = stepTexts(m_drawing->document);

    m_diagram->scene()->editLabel(label.get());
    // Backspace empties the text, which is recorded as one "Edit label" step.
    QTest::keyClick(m_diagram->viewport(), Qt::Key_Backspace);
    QCOMPARE(label->getText(), QString());
    // A click elsewhere ends the editing, and the empty label is removed as its own step.
    m_diagram->press(QPointF(150, 120));
    m_diagram->release(QPointF(150, 120));

    QCOMPARE(stepTexts(m_drawing->document), before + QStringList({"Edit label", "Remove label"}));
    QVERIFY(!label->isAttached());
    m_drawing->document.undo();
    QVERIFY(label->isAttached());
    // Undo reverts only the removal, so the label returns as the member's label.
    QCOMPARE(member->getLabel(), label.get());
}

// A text that is not edited lets the moves over it pass, so the tools see
// them (crosshairs, highlights, snapping follow the cursor over labels).
void TestLabelGlyph::movesOverALabelReachTheTools()
{
    Point* point = m_drawing->point(QPointF(40, 40)).get();
    Label* label = labelOn(point, QStringLiteral("A label"));
    const QPointF onText = glyphOf(label)->getTextItem()->sceneBoundingRect().center();
    QStringList log;
    // The probe adds "probe:move" to the log for each move it receives.
    m_diagram->scene()->pushTool(std::make_shared<ProbeTool>(&m_drawing->document, QStringLiteral("probe"), &log));

    // The cursor comes in from elsewhere first.
    m_diagram->move(QPointF(100, 100));
    // Only the moves over the text are counted.
    log.clear();
    m_diagram->move(onText + QPointF(-2, 0));
    m_diagram->move(onText);
    m_diagram->move(onText + QPointF(2, 0));
    // One entry for each of the three moves, so the text passed every one of them on.
    QCOMPARE(log, QStringList({"probe:move", "probe:move", "probe:move"}));
}

// A file may hold a label of nothing: it sits at its offset, draws no
// connector, and is edited and removed like any other.
void TestLabelGlyph::labelOfNothingIsAPlainLabel()
{
    QVERIFY(m_diagram->activate());
    // A label with no subject, as a file may hold.
    const LabelPtr label = labelOn(nullptr, QStringLiteral("free"));
    m_drawing->step(QStringLiteral("Place"), [&] { label->setPos(QPointF(30, 40)); });
    LabelGlyph* glyph = glyphOf(label.get());
    QVERIFY(glyph);
    // With no subject, the position set above is where the glyph sits.
    QCOMPARE(glyph->pos(), QPointF(30, 40));

    glyph->setSelected(true);
    // With no subject, selection shows no connector.
    QVERIFY(!glyph->getConnector() || !glyph->getConnector()->isVisible());
    glyph->setSelected(false);

    const QStringList before = stepTexts(m_drawing->document);
    m_diagram->scene()->editLabel(label.get());
    QTest::keyClick(m_diagram->viewport(), Qt::Key_Backspace);
    m_diagram->press(QPointF(150, 120));
    m_diagram->release(QPointF(150, 120));
    // Emptied and then clicked away, it goes the same way as a label on a member: an edit step,
    // then a removal.
    QCOMPARE(stepTexts(m_drawing->document), before + QStringList({"Edit label", "Remove label"}));
    QVERIFY(!label->isAttached());
}

QTEST_MAIN(TestLabelGlyph)
#include "tst_labelglyph.moc"
