/*
 * Checks the state the application starts in and the services it offers: its single document, main
 * window, settings, error reporting and status bar. One Application is created in initTestCase and
 * destroyed in cleanupTestCase, and every slot in between shares it. Error reporting is checked on
 * both sides of its life, since the test's own handler receives messages before creation and again
 * after destruction. Test mode for standard paths keeps settings out of the user's real locations.
 */
#include "common/DeathTest.h"
#include "main/Application.h"
#include "main/MainWindow.h"
#include "model/Document.h"
#include "model/kavoline/ForcePolygon.h"
#include "model/kavoline/Grid.h"
#include "util/ErrorSink.h"

#include <QCoreApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTabWidget>
#include <QTest>
#include <QWindow>

using namespace Kavoline;

// The state the program starts in, and the services other parts ask the
// application for. One application per process: it is made once for all.
class TestStartup : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();

    void oneUntitledDocumentIsCurrent();
    void windowShowsReadyAndTitle();
    void settingsAreNamedForTheProgram();
    void errorsGoThroughTheSink();
    void errorBoxIsAWarningOverTheMainWindow();
    void statusMessages();
    void onlyOneApplication();

private:
    QStringList m_errors;
    std::unique_ptr<Application> m_application;
};

void TestStartup::initTestCase()
{
    // Enabled before the Application is built, so any settings it opens use the test locations.
    QStandardPaths::setTestModeEnabled(true);
    ErrorSink::setHandler([this](const QString& message) { m_errors.append(message); });

    QVERIFY(!Application::instance());
    // No application and no window yet: the message still reaches the user's sink.
    Application::showError(QStringLiteral("early"));
    QCOMPARE(m_errors, QStringList{QStringLiteral("early")});

    // Constructing the application installs its own error handler in place of the test's; cleanup
    // checks that the test's handler comes back.
    m_application = std::make_unique<Application>();
    QCOMPARE(Application::instance(), m_application.get());
}

void TestStartup::cleanupTestCase()
{
    m_application.reset();
    // Destroying the application clears the static instance.
    QVERIFY(!Application::instance());
    // The handler that was there before the application is back.
    m_errors.clear();
    Application::showError(QStringLiteral("late"));
    QCOMPARE(m_errors, QStringList{QStringLiteral("late")});
    ErrorSink::setHandler({});
}

void TestStartup::oneUntitledDocumentIsCurrent()
{
    const QList<Document*> documents = m_application->getDocuments();
    QCOMPARE(documents.size(), 1);
    Document* document = documents.first();
    QCOMPARE(m_application->getCurrentDocument(), document);
    QCOMPARE(document->getTitle(), QStringLiteral("Untitled"));
    QVERIFY(!document->hasFileName());
    // What a new drawing starts with is its clean state.
    QCOMPARE(document->getObjectsOfType<ForcePolygon>().size(), 1);
    // A new drawing holds one force polygon and two grids, and the total of three shows it holds
    // nothing else.
    QCOMPARE(document->getObjectsOfType<Grid>().size(), 2);
    QCOMPARE(document->getObjects().size(), 3);
    QCOMPARE(document->getUndoStack().count(), 0);
    QVERIFY(document->isClean());
    // The document's stack is the undo group's active one, so the group's undo acts on it.
    QCOMPARE(m_application->getUndoGroup().activeStack(), &document->getUndoStack());

    auto* tabs = qobject_cast<QTabWidget*>(m_application->getMainWindow()->centralWidget());
    QVERIFY(tabs);
    QCOMPARE(tabs->count(), 1);
    QCOMPARE(tabs->tabText(0), QStringLiteral("Untitled"));
    QCOMPARE(m_application->getMainWindow()->documentAt(0), document);
}

void TestStartup::windowShowsReadyAndTitle()
{
    MainWindow* window = m_application->getMainWindow();
    QVERIFY(window->isVisible());
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QCOMPARE(window->statusBar()->currentMessage(), QStringLiteral("Ready"));
    // The "[*]" in the widget title marks where Qt shows the modified marker. The native window
    // title drops it because the document is unmodified.
    QCOMPARE(window->windowTitle(), QStringLiteral("Untitled[*] - Kavoline"));
    QCOMPARE(window->windowHandle()->title(), QStringLiteral("Untitled - Kavoline"));
    QVERIFY(!window->isWindowModified());

    bool cursorLabelFound = false;
    for (const QLabel* label : window->statusBar()->findChildren<QLabel*>())
        cursorLabelFound = cursorLabelFound || label->text() == QLatin1String("pos: (0, 0)");
    QVERIFY(cursorLabelFound);
}

void TestStartup::settingsAreNamedForTheProgram()
{
    QCOMPARE(QCoreApplication::organizationName(), QStringLiteral("Morvath"));
    QCOMPARE(QCoreApplication::applicationName(), QStringLiteral("Kavoline"));
    QSettings* settings = m_application->getSettings();
    QVERIFY(settings);
    QCOMPARE(settings->organizationName(), QStringLiteral("Morvath"));
    QCOMPARE(settings->applicationName(), QStringLiteral("Kavoline"));
    QCOMPARE(settings->scope(), QSettings::UserScope);
}

void TestStartup::errorsGoThroughTheSink()
{
    // The application put its own handler in place, which would open a box.
    QStringList caught;
    // setHandler returns the handler it replaces, here the application's. That handler is put back
    // at the end so the later slots see it again.
    ErrorSink::Handler applicationHandler =
        ErrorSink::setHandler([&caught](const QString& message) { caught.append(message); });
    QVERIFY(applicationHandler);

    Application::showError(QStringLiteral("Cannot read file x:\nNo such file."));
    QCOMPARE(caught, QStringList{QStringLiteral("Cannot read file x:\nNo such file.")});

    ErrorSink::setHandler(std::move(applicationHandler));
}

void TestStartup::errorBoxIsAWarningOverTheMainWindow()
{
    const std::unique_ptr<QMessageBox> box = m_application->createErrorBox(QStringLiteral("Error reading file."));
    QCOMPARE(box->parent(), m_application->getMainWindow());
    QCOMPARE(box->icon(), QMessageBox::Warning);
    QCOMPARE(box->windowTitle(), QStringLiteral("Kavoline"));
    QCOMPARE(box->text(), QStringLiteral("Error reading file."));
    QCOMPARE(box->standardButtons(), QMessageBox::StandardButtons(QMessageBox::Ok));
    // No default button is set on the box, and it is not shown on creation.
    QCOMPARE(box->defaultButton(), nullptr);
    QVERIFY(!box->isVisible());
}

void TestStartup::statusMessages()
{
    QStatusBar* statusBar = m_application->getMainWindow()->statusBar();
    // The timeout is in milliseconds, so 60000 keeps the message for a minute; it shows at once
    // either way.
    m_application->showStatusMessage(QStringLiteral("File loaded"), 60000);
    QCOMPARE(statusBar->currentMessage(), QStringLiteral("File loaded"));
    m_application->showStatusMessage(QStringLiteral("Ready"), 0);
    QCOMPARE(statusBar->currentMessage(), QStringLiteral("Ready"));
}

void TestStartup::onlyOneApplication()
{
    // A second Application trips the assertion that counts live instances, and setting the
    // instance while one exists trips another. Each macro checks for its assertion's text.
    KAVOLINE_EXPECT_ASSERTION(Application second, "globalAppCount++ == 0");
    KAVOLINE_EXPECT_ASSERTION(Application::instance(m_application.get()), "!gApplication");
}

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
