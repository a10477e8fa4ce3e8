#include "common/FakeDialogs.h"
#include "main/Application.h"
#include "main/MainWindow.h"
#include "model/Document.h"

#include <QApplication>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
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
    KavolineTest::FakeDialogs* m_dialogs = nullptr;
    QTemporaryDir m_folder;
};

void TestExit::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    m_application = std::make_unique<Application>();
    m_dialogs = KavolineTest::installFakeDialogs(*m_application);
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
    QVERIFY(m_folder.isValid());
    Document* first = m_application->getCurrentDocument();
    first->getUndoStack().push(new QUndoCommand(QStringLiteral("Add point")));
    m_application->newDocument();
    Document* second = m_application->getCurrentDocument();
    second->getUndoStack().push(new QUndoCommand(QStringLiteral("Add point")));
    QSignalSpy closing(window, &MainWindow::closing);
    const auto question = [](const QString& title) {
        return QStringLiteral("ask The document '%1' has been modified.\nDo you want to save your changes?")
            .arg(title);
    };

    // Kept: the run goes on, every document as it was.
    m_dialogs->saveAnswers = {QMessageBox::Cancel};
    QVERIFY(!m_application->close());
    QCOMPARE(m_dialogs->asked, QStringList{question(QStringLiteral("Untitled"))});
    QVERIFY(m_application->getSettings());
    QVERIFY(!first->isClean());

    // Each modified document is asked about once, in order.
    m_dialogs->asked.clear();
    m_dialogs->saveAnswers = {QMessageBox::Save, QMessageBox::Discard};
    const QString fileName = m_folder.filePath(QStringLiteral("exit.kvd"));
    m_dialogs->saveNames = {fileName};
    QTimer::singleShot(0, m_application.get(), [this] { m_application->close(); });
    QTimer::singleShot(10000, [] { QCoreApplication::exit(1); });
    const int exitCode = QApplication::exec();

    QCOMPARE(exitCode, 0);
    // The document without a file is saved through the save dialog.
    QCOMPARE(m_dialogs->asked.size(), 3);
    QCOMPARE(m_dialogs->asked.at(0), question(QStringLiteral("Untitled")));
    QVERIFY(m_dialogs->asked.at(1).startsWith(QStringLiteral("save ")));
    QCOMPARE(m_dialogs->asked.at(2), question(QStringLiteral("Untitled 2")));
    QVERIFY(QFile::exists(fileName));
    QVERIFY(first->isClean());
    QCOMPARE(m_application->getSettings(), nullptr);
    // The window was not closed on the way out, so close did not come round again.
    QCOMPARE(closing.count(), 0);
    QCOMPARE(m_application->getDocuments().size(), 2);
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
