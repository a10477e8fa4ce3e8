/*
 * Tests of the glyph that shows a measure's value as text in a form view. Each test makes a member
 * with Drawing, attaches a measure, opens a FormDiagram on the document and fetches the
 * MeasureGlyph through glyphOf. It then checks that the glyph sits at the member's middle and
 * formats its length, and that it follows moves and undo. It also checks that the text goes blank
 * while a bound of the member is cleared, that a measure without a subject shows 0, and that
 * moving the mouse over the text reaches Signals' cursorMoved.
 */
#include "common/Drawing.h"
#include "common/GlyphTesting.h"

#include "diagram/Diagram.h"
#include "diagram/FormScene.h"
#include "diagram/glyph/MeasureGlyph.h"
#include "util/Signals.h"

#include <QGraphicsTextItem>
#include <QTest>

#include <boost/signals2/connection.hpp>

using namespace Kavoline;
using namespace KavolineTest;

namespace {

// dynamic_cast gives null when the scene's glyph is not a MeasureGlyph; most callers dereference
// the result without checking.
MeasureGlyph* glyphOf(const FormDiagram& view, Measure* measure)
{
    return dynamic_cast<MeasureGlyph*>(view.getFormScene()->getGlyph(measure));
}

} // namespace

class TestMeasureGlyph : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();

    void lengthIsWrittenAtTheMiddle_data();
    void lengthIsWrittenAtTheMiddle();
    void measureFollowsItsMember();
    void noNumberWhileTheMemberRunsWithoutEnd();
    void measureWithoutSubjectShowsZero();
    void cursorPositionIsReportedOverTheValue();
};

void TestMeasureGlyph::initTestCase()
{
    initDiagramTest();
}

// Worked rows: (0,0) to (3,4) is 5 long with its middle at (1.5,2). From -1 to 1.5 is 2.5 with its
// middle at 0.25. A length of 1234567 shows six significant digits in exponent form. Equal ends
// show "0".
void TestMeasureGlyph::lengthIsWrittenAtTheMiddle_data()
{
    QTest::addColumn<QPointF>("start");
    QTest::addColumn<QPointF>("end");
    QTest::addColumn<QPointF>("middle");
    QTest::addColumn<QString>("text");

    QTest::newRow("3, 4, 5") << QPointF(0, 0) << QPointF(3, 4) << QPointF(1.5, 2) << "5";
    QTest::newRow("a fraction") << QPointF(-1, 0) << QPointF(1.5, 0) << QPointF(0.25, 0) << "2.5";
    QTest::newRow("six digits at most") << QPointF(0, 0) << QPointF(0, 1234567) << QPointF(0, 617283.5)
                                        << "1.23457e+06";
    QTest::newRow("no length") << QPointF(8, 9) << QPointF(8, 9) << QPointF(8, 9) << "0";
}

void TestMeasureGlyph::lengthIsWrittenAtTheMiddle()
{
    QFETCH(QPointF, start);
    QFETCH(QPointF, end);
    QFETCH(QPointF, middle);
    QFETCH(QString, text);

    Drawing drawing;
    // Here the view is open before the member and measure are added, so the glyph is created while
    // the document changes.
    FormDiagram view(nullptr, &drawing.document);
    const MeasurePtr measure = drawing.measure(drawing.member(start, end).get());
    MeasureGlyph* glyph = glyphOf(view, measure.get());
    QVERIFY(glyph);

    QCOMPARE(glyph->pos(), middle);
    QCOMPARE(glyph->getTextItem()->toPlainText(), text);
    // The text item sits at the glyph's origin, so the glyph's position alone sets where the
    // number appears.
    QCOMPARE(glyph->getTextItem()->pos(), QPointF(0, 0));
    QCOMPARE(glyph->getValue(), measure->getValue());
}

void TestMeasureGlyph::measureFollowsItsMember()
{
    Drawing drawing;
    const MemberPtr member = drawing.member(QPointF(0, 0), QPointF(3, 4));
    const MeasurePtr measure = drawing.measure(member.get());
    FormDiagram view(nullptr, &drawing.document);
    MeasureGlyph* glyph = glyphOf(view, measure.get());
    QCOMPARE(glyph->getTextItem()->toPlainText(), QStringLiteral("5"));
    QVERIFY(glyph->flags().testFlag(QGraphicsItem::ItemIsSelectable));
    // The bounding rect is a fixed 8 by 8 square around the glyph's origin.
    QCOMPARE(glyph->boundingRect(), QRectF(-4, -4, 8, 8));

    // The end moving from (3,4) to (6,8) doubles the length to 10 and moves the middle to (3,4).
    drawing.step(QStringLiteral("Move point"), [&] { member->getEnd()->setPos({6, 8}); });
    QCOMPARE(glyph->pos(), QPointF(3, 4));
    QCOMPARE(glyph->getTextItem()->toPlainText(), QStringLiteral("10"));

    // Undo reverses the move, so both the position and the text return.
    drawing.document.undo();
    QCOMPARE(glyph->pos(), QPointF(1.5, 2));
    QCOMPARE(glyph->getTextItem()->toPlainText(), QStringLiteral("5"));
}

// A member without end on a side has no length: its measure shows no number
// until the end comes back.
void TestMeasureGlyph::noNumberWhileTheMemberRunsWithoutEnd()
{
    Drawing drawing;
    const MemberPtr member = drawing.member(QPointF(0, 0), QPointF(3, 4));
    const MeasurePtr measure = drawing.measure(member.get());
    FormDiagram view(nullptr, &drawing.document);
    QGraphicsTextItem* text = glyphOf(view, measure.get())->getTextItem();
    QCOMPARE(text->toPlainText(), QStringLiteral("5"));

    // Once the upper bound is cleared the member has no length, and the text must be empty rather
    // than a number.
    drawing.step(QStringLiteral("Extend line"), [&] { member->clearUpperBound(); });
    QCOMPARE(text->toPlainText(), QString());
    {
        // The same drawing opened afresh, as a file that measures a ray.
        FormDiagram opened(nullptr, &drawing.document);
        // The inner scope destroys this second view before the next step, so only the first view
        // sees the later edits.
        QCOMPARE(glyphOf(opened, measure.get())->getTextItem()->toPlainText(), QString());
    }
    drawing.step(QStringLiteral("Extend line"), [&] { member->clearLowerBound(); });
    QCOMPARE(text->toPlainText(), QString());

    // The first undo restores only the lower bound; the upper one is still cleared, so the text
    // stays empty until the second undo.
    drawing.document.undo();
    QCOMPARE(text->toPlainText(), QString());
    drawing.document.undo();
    QCOMPARE(text->toPlainText(), QStringLiteral("5"));
}

void TestMeasureGlyph::measureWithoutSubjectShowsZero()
{
    Drawing drawing;
    // The measure has no member, and add puts it into the document as it is.
    const MeasurePtr measure = drawing.makeMeasure(nullptr);
    drawing.add(measure.get());
    FormDiagram view(nullptr, &drawing.document);
    MeasureGlyph* glyph = glyphOf(view, measure.get());
    QCOMPARE(glyph->pos(), QPointF(0, 0));
    QCOMPARE(glyph->getTextItem()->toPlainText(), QStringLiteral("0"));
}

// The view is shown and exposed so that mouse moves on its viewport reach the scene.
void TestMeasureGlyph::cursorPositionIsReportedOverTheValue()
{
    Drawing drawing;
    const MeasurePtr measure = drawing.measure(drawing.member(QPointF(0, 0), QPointF(300, 0)).get());
    FormDiagram view(nullptr, &drawing.document);
    view.resize(400, 300);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QGraphicsTextItem* text = glyphOf(view, measure.get())->getTextItem();
    // The text takes no mouse buttons but is selectable; hover moves over it must still report the
    // cursor.
    QCOMPARE(text->acceptedMouseButtons(), Qt::NoButton);
    QVERIFY(text->flags().testFlag(QGraphicsItem::ItemIsSelectable));

    QList<QPointF> reported;
    // The scoped connection disconnects when the test returns, so the lambda never outlives the
    // list it appends to.
    const boost::signals2::scoped_connection connection =
        Signals::instance().cursorMoved.connect([&reported](const QPointF& pos) { reported.append(pos); });
    // From beside the value onto it and across it, without a button.
    const QPointF centre = text->sceneBoundingRect().center();
    // Starting 80 below the centre makes the next two moves real moves onto the text.
    QTest::mouseMove(view.viewport(), view.mapFromScene(centre + QPointF(0, 80)));
    for (const QPointF& at : {centre, centre + QPointF(4, 1)}) {
        const QPoint pixel = view.mapFromScene(at);
        // Rounding to a pixel could land just off the text, so the test first checks the mapped
        // point is still over it.
        QVERIFY(text->sceneBoundingRect().contains(view.mapToScene(pixel)));
        QTest::mouseMove(view.viewport(), pixel);
        QVERIFY(!reported.isEmpty());
        // The reported position is the scene point of the rounded pixel, not the exact point asked
        // for.
        QCOMPARE(reported.last(), view.mapToScene(pixel));
    }
}

QTEST_MAIN(TestMeasureGlyph)
#include "tst_measureglyph.moc"
