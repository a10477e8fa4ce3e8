#include "common/ContextMenus.h"
#include "common/ToolTesting.h"

#include "tools/ToolSetup.h"
#include "tools/AddLabelTool.h"
#include "tools/DeleteTool.h"

using namespace Kavoline;
using namespace KavolineTest;

namespace {

// A member from (0, 0) to (200, 0) showing its length at its middle, and a
// loose point above it.
const QPointF kMiddle(100, 0);
const QPointF kLoose(100, -80);

} // namespace

// What the tools take to be under the cursor, through a shown form view:
// they look through what they cannot act on to what lies under it.
class TestPicking : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void middleOfAMeasuredMemberIsTheMember_data();
    void middleOfAMeasuredMemberIsTheMember();

private:
    std::unique_ptr<Drawing> m_drawing;
    std::unique_ptr<ShownForm> m_view;
    MemberPtr m_member;
    MeasurePtr m_measure;
    PointPtr m_loose;
};

void TestPicking::initTestCase()
{
    initDiagramTest();
    installTools();
}

void TestPicking::init()
{
    m_drawing = std::make_unique<Drawing>();
    m_member = m_drawing->member(QPointF(0, 0), QPointF(200, 0));
    m_measure = m_drawing->measure(m_member.get());
    m_loose = m_drawing->point(kLoose);
    m_view = std::make_unique<ShownForm>(&m_drawing->document);
    QVERIFY(m_view->show(QPointF(100, 0)));
    m_view->view.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&m_view->view));
}

void TestPicking::cleanup()
{
    m_view.reset();
    m_member.reset();
    m_measure.reset();
    m_loose.reset();
    m_drawing.reset();
}

void TestPicking::middleOfAMeasuredMemberIsTheMember_data()
{
    QTest::addColumn<QString>("tool");

    QTest::newRow("arrow click") << "click";
    QTest::newRow("arrow Shift-click") << "shift-click";
    QTest::newRow("delete tool") << "delete";
    QTest::newRow("context menu") << "menu";
    QTest::newRow("label tool") << "label";
}

// The measure's value is read off the member; a click on it, where the
// member's middle is, reaches the member with every tool.
void TestPicking::middleOfAMeasuredMemberIsTheMember()
{
    QFETCH(QString, tool);

    Document& document = m_drawing->document;
    const QStringList before = stepTexts(document);
    const QString member = idOf(m_member.get());
    if (tool == "click") {
        m_view->click(kMiddle);
        QCOMPARE(selected(m_view->scene()), QStringList{member});
    } else if (tool == "shift-click") {
        m_view->click(kLoose);
        m_view->click(kMiddle, Qt::ShiftModifier);
        QCOMPARE(selected(m_view->scene()), ids({m_member.get(), m_loose.get()}));
    } else if (tool == "delete") {
        m_view->scene()->pushTool(std::make_shared<DeleteTool>(&document));
        m_view->move(kMiddle);
        QCOMPARE(highlighted(m_view->scene()), QStringList{member});
        m_view->click(kMiddle);
        QVERIFY(!m_member->isAttached());
        QCOMPARE(stepTexts(document), before + QStringList{"Remove member"});
    } else if (tool == "menu") {
        const ContextMenuChoice menu = chooseFromContextMenu(&m_view->view, kMiddle, QString());
        QCOMPARE(menu.entries, QStringList({"Add label", "Delete member", "Remove measurement"}));
    } else if (tool == "label") {
        m_view->scene()->pushTool(std::make_shared<AddLabelTool>(&document));
        m_view->move(kMiddle);
        QCOMPARE(highlighted(m_view->scene()), QStringList{member});
        m_view->click(kMiddle);
        QVERIFY(m_member->hasLabel());
        QVERIFY(!m_measure->hasLabel());
        QCOMPARE(stepTexts(document), before + QStringList{"Add label"});
    }
}

QTEST_MAIN(TestPicking)
#include "tst_picking.moc"
