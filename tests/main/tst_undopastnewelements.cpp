#include "common/DiagramTest.h"
#include "common/Drawing.h"

#include "diagram/Diagram.h"
#include "diagram/FormScene.h"
#include "diagram/SceneUI.h"
#include "diagram/glyph/ForcePolygonGlyph.h"
#include "main/Application.h"
#include "main/MainWindow.h"
#include "model/kavoline/ForcePolygon.h"
#include "tools/ToolSetup.h"
#include "ui/Action.h"
#include "util/ErrorSink.h"

#include <QTest>

using namespace Kavoline;
using namespace KavolineTest;

// Undo and Redo walked back and forth past elements a user has just drawn
// and annotated, in the program's window with the force polygon window shown
// over the form view: every step is followed by the mouse resting over the
// drawing and a paint of both views, as between a user's actions. Glyphs
// whose box changed while the scene had them filed are the faults this
// catches: the scene finds them again after they are gone.
class TestUndoPastNewElements : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void undoPastALabelledElement_data();
    void undoPastALabelledElement();

private:
    static void choose(const char* id) { Registered<Action>::get(Symbol(id))->setChecked(true); }
    FormDiagram* showCurrent();
    // What a user does between two actions: the mouse rests over the
    // drawing, which asks the scene what lies under it, and both views paint.
    void rest(QPointF pos);
    void hover(QPointF pos);
    void drag(QPointF from, QPointF to);
    void click(QPointF pos);
    void key(const char* sequence);

    std::unique_ptr<Application> m_application;
    FormDiagram* m_form = nullptr;
    // The view a row draws in: the form view or the force polygon window's.
    Diagram* m_view = nullptr;
};

void TestUndoPastNewElements::initTestCase()
{
    initDiagramTest();
    Kavoline::installTools();
    m_application = std::make_unique<Application>();
    ErrorSink::setHandler([](const QString& message) { QFAIL(qPrintable(message)); });
}

void TestUndoPastNewElements::cleanupTestCase()
{
    m_application.reset();
    ErrorSink::setHandler({});
}

void TestUndoPastNewElements::init()
{
    choose("Arrow tool");
    while (!m_application->getDocuments().isEmpty())
        m_application->closeDocument(m_application->getDocuments().first());
    m_application->newDocument();
    m_form = showCurrent();
    QVERIFY(m_form);
}

FormDiagram* TestUndoPastNewElements::showCurrent()
{
    MainWindow* window = m_application->getMainWindow();
    window->resize(1200, 800);
    window->show();
    window->activateWindow();
    if (!QTest::qWaitForWindowActive(window))
        return nullptr;
    QCoreApplication::processEvents();
    for (FormDiagram* view : window->findChildren<FormDiagram*>()) {
        if (view->getFormScene()->getDocument() == m_application->getCurrentDocument()) {
            view->setFocus();
            return view;
        }
    }
    return nullptr;
}

void TestUndoPastNewElements::hover(QPointF pos)
{
    hoverAt(m_view, m_view->mapFromScene(pos));
}

void TestUndoPastNewElements::rest(QPointF pos)
{
    hover(pos);
    // A real paint of the window: the form view and, through its proxy, the
    // force polygon window's view.
    m_application->getMainWindow()->grab();
    QCoreApplication::processEvents();
    hover(pos + QPointF(3, 2));
}

void TestUndoPastNewElements::drag(QPointF from, QPointF to)
{
    hover(from);
    QTest::mousePress(m_view->viewport(), Qt::LeftButton, Qt::NoModifier, m_view->mapFromScene(from));
    for (int i = 1; i <= 8; ++i)
        QTest::mouseMove(m_view->viewport(), m_view->mapFromScene(from + (to - from) * i / 8.0));
    QTest::mouseRelease(m_view->viewport(), Qt::LeftButton, Qt::NoModifier, m_view->mapFromScene(to));
}

void TestUndoPastNewElements::click(QPointF pos)
{
    hover(pos);
    QTest::mouseClick(m_view->viewport(), Qt::LeftButton, Qt::NoModifier, m_view->mapFromScene(pos));
}

void TestUndoPastNewElements::key(const char* sequence)
{
    // Undo and Redo are the main window's shortcuts.
    QTest::keySequence(m_form->viewport(), QKeySequence(QString::fromLatin1(sequence)));
}

void TestUndoPastNewElements::undoPastALabelledElement_data()
{
    QTest::addColumn<bool>("force");
    QTest::addColumn<QString>("tool");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("text");

    // The tab stretches the text far; the backspace shrinks it while it is
    // edited, before any Undo.
    QTest::newRow("member, a letter and a tab") << false << "Add member" << "M\t" << "M\t";
    QTest::newRow("member, a long text shortened") << false << "Add member" << "MMMMMMMMMMMM\b\b\b\b\b\b\b\b\b\b"
                                                  << "MM";
    QTest::newRow("load, a letter and a tab") << false << "Add load" << "F\t" << "F\t";
    QTest::newRow("force diagram, member") << true << "Add member" << "M\t" << "M\t";
    QTest::newRow("force diagram, load") << true << "Add load" << "F\t" << "F\t";
}

void TestUndoPastNewElements::undoPastALabelledElement()
{
    QFETCH(bool, force);
    QFETCH(QString, tool);
    QFETCH(QString, typed);
    QFETCH(QString, text);
    Document* document = m_application->getCurrentDocument();
    ForcePolygon* forcePolygon = findForcePolygon(document);
    QVERIFY(forcePolygon->isVisible());
    m_view = m_form;
    if (force) {
        auto* window = dynamic_cast<ForcePolygonGlyph*>(m_form->getFormScene()->getGlyph(forcePolygon));
        QVERIFY(window);
        m_view = window->getForceDiagram();
    }
    // Left of the force polygon window in the form view.
    const QSize size = m_view->viewport()->size();
    const auto at = [this, size](double x, double y) {
        return m_view->mapToScene(QPoint(int(size.width() * x), int(size.height() * y)));
    };
    const QPointF start = at(0.1, 0.3);
    const QPointF end = force ? at(0.6, 0.5) : at(0.25, 0.45);
    const QPointF middle = (start + end) / 2;
    const QPointF empty = at(0.15, 0.75);

    choose(qPrintable(tool));
    drag(start, end);
    rest(end + QPointF(30, 20));
    rest(empty);
    choose("Add label");
    rest(middle);
    click(middle);
    const Label* label = document->getFirstObjectOfType<Label>();
    QVERIFY(label);
    QCOMPARE(label->getSceneType(), force ? SceneType::Force : SceneType::Form);
    for (const QChar c : typed) {
        if (c == u'\t')
            QTest::keyClick(m_view, Qt::Key_Tab);
        else if (c == u'\b')
            QTest::keyClick(m_view, Qt::Key_Backspace);
        else
            QTest::keyClick(m_view, c.toLatin1());
        rest(middle);
    }
    click(empty);
    rest(empty);
    QCOMPARE(document->getFirstObjectOfType<Label>()->getText(), text);

    const int steps = document->getUndoStack().index();
    QVERIFY(steps >= 3);
    const QMap<int, QString> drawn = drawingState(*document);
    for (int i = 0; i < steps; ++i) {
        key("Ctrl+Z");
        rest(middle);
        rest(empty);
    }
    QCOMPARE(document->getUndoStack().index(), 0);
    QVERIFY(!document->getFirstObjectOfType<Label>());
    for (int i = 0; i < steps; ++i) {
        key("Ctrl+Y");
        rest(middle);
    }
    QCOMPARE(drawingState(*document), drawn);
    for (int i = 0; i < steps; ++i) {
        key("Ctrl+Z");
        rest(middle);
    }
    QVERIFY(!document->getFirstObjectOfType<Label>());
}

QTEST_MAIN(TestUndoPastNewElements)
#include "tst_undopastnewelements.moc"
