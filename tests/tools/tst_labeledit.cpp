#include "common/Drawing.h"
#include "common/ShownDiagram.h"

#include "diagram/FormScene.h"
#include "diagram/glyph/LabelGlyph.h"
#include "diagram/glyph/SpecialTextItem.h"
#include "model/kavoline/Label.h"
#include "tools/ToolSetup.h"

#include <QTest>

#include <memory>

using namespace Kavoline;
using namespace KavolineTest;

// A double click of the arrow on a label edits its text in place, through a
// shown form view.
class TestLabelEdit : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void doubleClickEditsTheText_data();
    void doubleClickEditsTheText();
    void emptiedLabelGoesInAStepOfItsOwn();

private:
    std::unique_ptr<Drawing> m_drawing;
    std::unique_ptr<ShownDiagram> m_diagram;
};

void TestLabelEdit::initTestCase()
{
    initDiagramTest();
    Kavoline::installTools();
}

void TestLabelEdit::init()
{
    m_drawing = std::make_unique<Drawing>();
    m_diagram = std::make_unique<ShownDiagram>(&m_drawing->document);
    QVERIFY(m_diagram->waitExposed());
}

void TestLabelEdit::cleanup()
{
    m_diagram.reset();
    m_drawing.reset();
}

void TestLabelEdit::doubleClickEditsTheText_data()
{
    QTest::addColumn<bool>("onTheMargin");

    QTest::newRow("on the text") << false;
    // Nothing under the click takes it back from the label: it must not
    // come round to the label again.
    QTest::newRow("on the margin around the text") << true;
}

void TestLabelEdit::doubleClickEditsTheText()
{
    QFETCH(bool, onTheMargin);

    QVERIFY(m_diagram->activate());
    Point* point = m_drawing->point(QPointF(40, 40)).get();
    const LabelPtr label = m_drawing->makeLabel(point);
    label->setText(QStringLiteral("word"));
    m_drawing->add(label.get());
    auto* glyph = dynamic_cast<LabelGlyph*>(m_diagram->scene()->getGlyph(label.get()));
    const QRectF box = glyph->getTextItem()->boundingRect();
    const QPointF at = glyph->mapToScene(onTheMargin ? QPointF(box.left() - 4, box.center().y()) : box.center());

    QTest::mouseDClick(m_diagram->viewport(), Qt::LeftButton, Qt::NoModifier, m_diagram->at(at));
    // The double click ends with a release, which the test has to send.
    QTest::mouseRelease(m_diagram->viewport(), Qt::LeftButton, Qt::NoModifier, m_diagram->at(at));
    QVERIFY(glyph->isEditing());
    QVERIFY(glyph->getTextItem()->hasFocus());
    // The whole word is selected: a key replaces it.
    QTest::keyClicks(m_diagram->viewport(), QStringLiteral("z"));
    QCOMPARE(label->getText(), QStringLiteral("z"));
}

// A label whose editing ends without text goes in a step of its own, also
// while a tool has work pending: that work is dropped, not taken in.
void TestLabelEdit::emptiedLabelGoesInAStepOfItsOwn()
{
    QVERIFY(m_diagram->activate());
    Document& document = m_drawing->document;
    const LabelPtr label = m_drawing->makeLabel(m_drawing->point(QPointF(40, 40)).get());
    m_drawing->add(label.get());
    const QStringList steps = stepTexts(document);
    // A point a tool made and still uses, its step open.
    document.beginCommand(QStringLiteral("Add point on line"));
    const PointPtr pending = m_drawing->makePoint(QPointF(-40, -40));
    pending->addToDocument();

    m_diagram->scene()->editLabel(label.get());
    QTest::keyClick(m_diagram->viewport(), Qt::Key_Escape);

    QVERIFY(!label->isAttached());
    QVERIFY(!pending->isAttached());
    QVERIFY(!document.isCommandOpen());
    QCOMPARE(stepTexts(document), steps + QStringList{"Remove label"});
}

QTEST_MAIN(TestLabelEdit)
#include "tst_labeledit.moc"
