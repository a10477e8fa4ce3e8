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

QTEST_MAIN(TestLabelEdit)
#include "tst_labeledit.moc"
