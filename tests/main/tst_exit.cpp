#include "main/Application.h"
#include "main/MainWindow.h"
#include "model/Document.h"

#include <QApplication>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>
#include <QUndoCommand>

using namespace Kavoline;

// Exit, as the action does it: through the running event loop, with the main
// window still open. Closing ends the run, so this process has one to test.
class TestExit : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void exitEndsTheEventLoopOnce();
    void closingTheWindowAfterExitDoesNothing();

private:
    std::unique_ptr<Application> m_application;
};

void TestExit::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    m_application = std::make_unique<Application>();
}

void TestExit::cleanupTestCase()
{
    // Documents still open go with the application, unsaved or not.
    m_application.reset();
}

void TestExit::exitEndsTheEventLoopOnce()
{
    MainWindow* window = m_application->getMainWindow();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    // Unsaved changes are not asked about.
    m_application->getCurrentDocument()->getUndoStack().push(new QUndoCommand(QStringLiteral("Add point")));
    QSignalSpy closing(window, &MainWindow::closing);

    QTimer::singleShot(0, m_application.get(), &Application::close);
    QTimer::singleShot(10000, [] { QCoreApplication::exit(1); });
    const int exitCode = QApplication::exec();

    QCOMPARE(exitCode, 0);
    QCOMPARE(m_application->getSettings(), nullptr);
    // The window was not closed on the way out, so close did not come round again.
    QCOMPARE(closing.count(), 0);
    QCOMPARE(m_application->getDocuments().size(), 1);
}

void TestExit::closingTheWindowAfterExitDoesNothing()
{
    MainWindow* window = m_application->getMainWindow();
    QSignalSpy closing(window, &MainWindow::closing);
    window->close();
    QCOMPARE(closing.count(), 1);
    m_application->close();
    QCOMPARE(m_application->getSettings(), nullptr);
}

QTEST_MAIN(TestExit)
#include "tst_exit.moc"
