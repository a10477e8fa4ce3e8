/*
 * Checks that closing the main window's platform window ends the application's event loop with
 * exit code 0, after the unsaved change is asked about once and answered Discard through the
 * FakeDialogs object installed on the application.
 */
#include "common/FakeDialogs.h"
#include "main/Application.h"
#include "main/MainWindow.h"
#include "model/Document.h"

#include <QApplication>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>
#include <QUndoCommand>
#include <QWindow>

using namespace Kavoline;

// Closing the main window with its close button ends the run like Exit.
class TestWindowClose : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void closeButtonEndsTheEventLoop();

private:
    std::unique_ptr<Application> m_application;
};

void TestWindowClose::initTestCase()
{
    // Test mode redirects standard paths to test locations before the Application is built.
    QStandardPaths::setTestModeEnabled(true);
    m_application = std::make_unique<Application>();
}

void TestWindowClose::cleanupTestCase()
{
    m_application.reset();
}

void TestWindowClose::closeButtonEndsTheEventLoop()
{
    MainWindow* window = m_application->getMainWindow();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QSignalSpy closing(window, &MainWindow::closing);
    // A modified document is asked about first; discarded, the window closes.
    auto dialogs = std::make_unique<KavolineTest::FakeDialogs>();
    KavolineTest::FakeDialogs* fake = dialogs.get();
    fake->saveAnswers = {QMessageBox::Discard};
    m_application->setDialogs(std::move(dialogs));
    // One pushed command leaves the document modified, so closing must ask exactly once.
    m_application->getCurrentDocument()->getUndoStack().push(new QUndoCommand(QStringLiteral("Add point")));

    // What the title bar's close button does.
    QTimer::singleShot(0, window, [window] { window->windowHandle()->close(); });
    // If the loop is still running after ten seconds, exit code 1 makes the comparison below fail.
    QTimer::singleShot(10000, [] { QCoreApplication::exit(1); });
    const int exitCode = QApplication::exec();

    QCOMPARE(exitCode, 0);
    QCOMPARE(closing.count(), 1);
    QCOMPARE(fake->asked.size(), 1);
    QVERIFY(!window->isVisible());
    // The test expects the settings object to be gone once the run has ended.
    QCOMPARE(m_application->getSettings(), nullptr);
}

QTEST_MAIN(TestWindowClose)
#include "tst_windowclose.moc"
