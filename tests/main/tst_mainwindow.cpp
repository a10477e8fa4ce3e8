/*
 * Drives MainWindow alone with two titled KavolineDocuments, made fresh for each test function by
 * init and dropped by cleanup. It covers the status bar's message and cursor label, and the tab
 * widget holding a page per document. It also covers the signals sent as tabs are added, switched,
 * asked to close and removed, and the assertions that stop misuse. DocumentWidget, the page a tab
 * holds, is checked alone along with the form view it sets up. initTestCase prepares the diagram
 * code once, before any window is built.
 */
#include "common/DeathTest.h"
#include "common/DiagramTest.h"

#include "diagram/Diagram.h"
#include "diagram/FormScene.h"
#include "main/DocumentWidget.h"
#include "main/MainWindow.h"
#include "model/kavoline/KavolineDocument.h"
#include "util/Signals.h"

#include <QAbstractButton>
#include <QGridLayout>
#include <QLabel>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QWindow>

using namespace Kavoline;

// The window on its own, without the application deciding anything: what it
// shows and which signals it sends.
class TestMainWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void statusBarAtStart();
    void cursorLabelFollowsCursor_data();
    void cursorLabelFollowsCursor();
    void addingDocumentsMakesThemCurrent();
    void tabSignalsNameDocuments();
    void documentsWithoutTabAreIgnored();
    void tabTextFollowsTitleAndCleanState();
    void misuseStops();
    void closeButtonSendsClosing();
    void pageHoldsPlaceholderWithoutMargins();
    void formViewOfATab();

private:
    // The central widget is taken to be the tab widget; the static cast does not check it.
    QTabWidget* tabs() const { return static_cast<QTabWidget*>(m_window->centralWidget()); }
    QLabel* cursorLabel() const;

    // Rebuilt before each test function and reset after it, so no tab, signal connection or title
    // carries over.
    std::unique_ptr<MainWindow> m_window;
    std::unique_ptr<KavolineDocument> m_first;
    std::unique_ptr<KavolineDocument> m_second;
};

void TestMainWindow::initTestCase()
{
    KavolineTest::initDiagramTest();
}

void TestMainWindow::init()
{
    m_window = std::make_unique<MainWindow>();
    m_first = std::make_unique<KavolineDocument>();
    m_first->setTitle(QStringLiteral("first"));
    m_second = std::make_unique<KavolineDocument>();
    m_second->setTitle(QStringLiteral("second"));
}

void TestMainWindow::cleanup()
{
    // The window goes first, while the documents its tabs point to still exist.
    m_window.reset();
    m_first.reset();
    m_second.reset();
}

// Finds the cursor label by its "pos: " prefix, since the status bar gives no handle to it; null
// when no label matches.
QLabel* TestMainWindow::cursorLabel() const
{
    const QList<QLabel*> labels = m_window->statusBar()->findChildren<QLabel*>();
    for (QLabel* label : labels) {
        if (label->text().startsWith(QLatin1String("pos: ")))
            return label;
    }
    return nullptr;
}

void TestMainWindow::statusBarAtStart()
{
    QCOMPARE(m_window->statusBar()->currentMessage(), QStringLiteral("Ready"));
    QLabel* label = cursorLabel();
    QVERIFY(label);
    QCOMPARE(label->text(), QStringLiteral("pos: (0, 0)"));
    QCOMPARE(label->minimumWidth(), 120);
    QVERIFY(tabs()->tabsClosable());
    QCOMPARE(tabs()->count(), 0);

    m_window->showStatusMessage(QStringLiteral("File saved"), 0);
    QCOMPARE(m_window->statusBar()->currentMessage(), QStringLiteral("File saved"));
}

void TestMainWindow::cursorLabelFollowsCursor_data()
{
    // Each coordinate shows up to six significant digits and turns to exponent form for very large
    // or small values: 3.14159265 shows as 3.14159, 123456789 as 1.23457e+08 and 0.00001234 as
    // 1.234e-05.
    QTest::addColumn<QPointF>("scenePos");
    QTest::addColumn<QString>("text");
    QTest::newRow("integers") << QPointF(12, -3) << QStringLiteral("pos: (12, -3)");
    QTest::newRow("fractions") << QPointF(1.5, 0.25) << QStringLiteral("pos: (1.5, 0.25)");
    QTest::newRow("six significant digits") << QPointF(3.14159265, -2.718281828) << QStringLiteral("pos: (3.14159, -2.71828)");
    QTest::newRow("large and small") << QPointF(123456789, 0.00001234) << QStringLiteral("pos: (1.23457e+08, 1.234e-05)");
}

void TestMainWindow::cursorLabelFollowsCursor()
{
    QFETCH(QPointF, scenePos);
    QFETCH(QString, text);
    // The label listens to the program-wide signal object, so emitting cursorMoved there is
    // enough; no scene or view is involved.
    Signals::instance().cursorMoved(scenePos);
    QCOMPARE(cursorLabel()->text(), text);
}

void TestMainWindow::addingDocumentsMakesThemCurrent()
{
    QSignalSpy current(m_window.get(), &MainWindow::currentDocumentChanged);

    // The first tab is current as soon as it exists; the window already knows its page then.
    Document* seenDuringAdd = nullptr;
    // -2 is neither a real index nor the -1 that indexOf gives for an unknown document, so the
    // checks below fail if the lambda never ran.
    int indexDuringAdd = -2;
    const auto connection = connect(m_window.get(), &MainWindow::currentDocumentChanged, this,
                                    [&](Document* document) {
                                        seenDuringAdd = document;
                                        indexDuringAdd = m_window->indexOf(document);
                                    });
    m_window->addDocument(m_first.get());
    // Disconnected so the second addition cannot overwrite what the first one recorded.
    disconnect(connection);
    QCOMPARE(seenDuringAdd, m_first.get());
    QCOMPARE(indexDuringAdd, 0);
    QCOMPARE(current.count(), 1);

    m_window->addDocument(m_second.get());
    QCOMPARE(current.count(), 2);
    // The newest emission's first argument is the document made current.
    QCOMPARE(current.last().at(0).value<Document*>(), m_second.get());
    QCOMPARE(tabs()->currentIndex(), 1);
    QCOMPARE(m_window->documentAt(0), m_first.get());
    QCOMPARE(m_window->documentAt(1), m_second.get());
    QCOMPARE(m_window->indexOf(m_second.get()), 1);
    QCOMPARE(tabs()->tabText(0), QStringLiteral("first"));

    // Switching back to an existing tab emits once more, naming that document.
    m_window->setCurrentDocument(m_first.get());
    QCOMPARE(current.count(), 3);
    QCOMPARE(current.last().at(0).value<Document*>(), m_first.get());
}

void TestMainWindow::tabSignalsNameDocuments()
{
    m_window->addDocument(m_first.get());
    m_window->addDocument(m_second.get());
    QSignalSpy closeRequested(m_window.get(), &MainWindow::documentCloseRequested);
    QSignalSpy current(m_window.get(), &MainWindow::currentDocumentChanged);

    // The window only asks: the tab stays until it is removed.
    QAbstractButton* closeButton = qobject_cast<QAbstractButton*>(tabs()->tabBar()->tabButton(0, QTabBar::RightSide));
    QVERIFY(closeButton);
    QTest::mouseClick(closeButton, Qt::LeftButton);
    QCOMPARE(closeRequested.count(), 1);
    QCOMPARE(closeRequested.last().at(0).value<Document*>(), m_first.get());
    QCOMPARE(tabs()->count(), 2);

    // Removing the current second tab leaves the first current, and the window emits once for it.
    m_window->removeDocument(m_second.get());
    QCOMPARE(current.count(), 1);
    QCOMPARE(current.last().at(0).value<Document*>(), m_first.get());

    // With the last tab gone the window emits null, and the document is no longer found.
    m_window->removeDocument(m_first.get());
    QCOMPARE(current.count(), 2);
    QCOMPARE(current.last().at(0).value<Document*>(), nullptr);
    QCOMPARE(tabs()->count(), 0);
    QCOMPARE(m_window->indexOf(m_first.get()), -1);
}

void TestMainWindow::documentsWithoutTabAreIgnored()
{
    m_window->addDocument(m_first.get());
    QSignalSpy current(m_window.get(), &MainWindow::currentDocumentChanged);
    // m_second never got a tab, so neither call touches the first tab or emits.
    m_window->removeDocument(m_second.get());
    m_window->updateDocumentTab(m_second.get());
    QCOMPARE(tabs()->count(), 1);
    QCOMPARE(tabs()->tabText(0), QStringLiteral("first"));
    QCOMPARE(current.count(), 0);
    // Null and out-of-range lookups give -1 and null rather than stopping.
    QCOMPARE(m_window->indexOf(nullptr), -1);
    QCOMPARE(m_window->documentAt(-1), nullptr);
}

void TestMainWindow::tabTextFollowsTitleAndCleanState()
{
    m_window->addDocument(m_first.get());
    // A pushed command makes the stack no longer clean, which adds " *" to the tab text.
    m_first->getUndoStack().push(new QUndoCommand(QStringLiteral("edit")));
    m_first->setTitle(QStringLiteral("R&D.kvd"));
    m_window->updateDocumentTab(m_first.get());
    // "&&" is how a tab bar shows one "&" instead of underlining the next letter.
    QCOMPARE(tabs()->tabText(0), QStringLiteral("R&&D.kvd *"));
}

void TestMainWindow::misuseStops()
{
    m_window->addDocument(m_first.get());
    // Adding the same document twice and making a tabless document current both stop; each text is
    // the condition expected to fail.
    KAVOLINE_EXPECT_ASSERTION(m_window->addDocument(m_first.get()), "!m_doc2widget.contains(document)");
    KAVOLINE_EXPECT_ASSERTION(m_window->setCurrentDocument(m_second.get()), "m_doc2widget.contains(document)");
}

void TestMainWindow::closeButtonSendsClosing()
{
    m_window->show();
    // The window must be shown and exposed first, so its platform window exists to receive the
    // close.
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    QSignalSpy closing(m_window.get(), &MainWindow::closing);
    // What the title bar's close button does.
    m_window->windowHandle()->close();
    // The close goes through: closing is emitted once and the window hides.
    QCOMPARE(closing.count(), 1);
    QVERIFY(!m_window->isVisible());
}

void TestMainWindow::pageHoldsPlaceholderWithoutMargins()
{
    // A page built alone, outside any window, and left without a parent.
    DocumentWidget page(m_first.get());
    QCOMPARE(page.getDocument(), m_first.get());
    auto* layout = qobject_cast<QGridLayout*>(page.layout());
    QVERIFY(layout);
    QCOMPARE(layout->contentsMargins(), QMargins(0, 0, 0, 0));
    QCOMPARE(layout->count(), 1);
    QVERIFY(layout->itemAt(0)->widget());
    QVERIFY(!page.parent());
}

void TestMainWindow::formViewOfATab()
{
    KavolineDocument document;
    // Building the page sets up its form view and makes that view's scene the active scene.
    DocumentWidget page(&document);
    FormDiagram* view = page.getFormDiagram();
    QVERIFY(view);
    QCOMPARE(view->getFormScene()->getDocument(), &document);
    QCOMPARE(Scene::getActiveScene(), view->getFormScene());
    // Mouse tracking makes the viewport get moves with no button held.
    QVERIFY(view->viewport()->hasMouseTracking());
    QCOMPARE(view->alignment(), Qt::Alignment());
    QCOMPARE(view->transformationAnchor(), QGraphicsView::NoAnchor);
    QCOMPARE(view->renderHints(), QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
}

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
