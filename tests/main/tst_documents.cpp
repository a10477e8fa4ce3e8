/*
 * A Qt Test suite that drives one Application through its main window's tab widget and checks how
 * documents are made, numbered, made current, retitled and closed. initTestCase builds the
 * Application, turns every ErrorSink message into a test failure, and appends each
 * documentActivated, editingEnabled and selectionChanged emission to m_events. record adds
 * per-document activation and destruction entries to the same log, so tests can compare one
 * ordered list against the exact sequence they expect. Most tests call resetTo first.
 * titleSequence runs before any reset, so its rows see the numbering from the start of the run,
 * and each row builds on what the row before left.
 */
#include "common/DeathTest.h"
#include "main/Application.h"
#include "main/MainWindow.h"
#include "model/kavoline/KavolineDocument.h"
#include "util/ErrorSink.h"
#include "util/Signals.h"

#include <QAbstractButton>
#include <QPointer>
#include <QStandardPaths>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QUndoCommand>
#include <QWindow>

using namespace Kavoline;

// Documents being made, made current, retitled and closed, seen through the
// tabs, the window title and the signals other parts listen to.
class TestDocuments : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();

    // Runs first: it expects the numbers handed out from the start of the run.
    void titleSequence_data();
    void titleSequence();

    void newDocumentIsCleanAndCurrent();
    void tabTextMarksUnsavedChanges();
    void tabBecomingCurrentSignalsInOrder();
    void closingNonCurrentTabKeepsCurrent();
    void closingCurrentTabFollowsTabWidget();
    void closingLastTabLeavesNoDocument();
    void titlesShowLiterally_data();
    void titlesShowLiterally();
    void titleWithAmpersandIsNoMnemonic();
    void closingDocumentNotOpenStops();

private:
    // tabs() static-casts the central widget without a check, so every helper here relies on it
    // being the QTabWidget that holds one tab per document.
    MainWindow* window() const { return m_application->getMainWindow(); }
    QTabWidget* tabs() const { return static_cast<QTabWidget*>(window()->centralWidget()); }
    QStringList tabTexts() const;
    Document* documentTitled(const QString& title) const;
    void clickCloseButton(Document* document);
    void resetTo(int documentCount);
    // Follows the signals that say which document is current, in the order they come.
    void record(Document* document, const QString& name);

    // This is created once in initTestCase and shared by every test, so the document counter and
    // any open documents carry over from one test to the next.
    std::unique_ptr<Application> m_application;
    // This is the shared, ordered log of announcements. resetTo and several tests clear it so that
    // a comparison sees only the steps the test itself took.
    QStringList m_events;
    // Connections made by record. Once the recorded document is destroyed, clearing the list is
    // enough, because Qt drops a sender's connections when the sender is deleted.
    QList<QMetaObject::Connection> m_recorded;
    // The scoped_connection disconnects itself when the test object goes. cleanupTestCase
    // disconnects it explicitly before the application is reset.
    boost::signals2::scoped_connection m_selectionRecorded;
};

void TestDocuments::initTestCase()
{
    // Test mode points QStandardPaths at test locations, so the Application's settings and files
    // stay apart from the user's own.
    QStandardPaths::setTestModeEnabled(true);
    m_application = std::make_unique<Application>();
    // Any error reported through ErrorSink fails the running test at once, rather than only being
    // logged.
    ErrorSink::setHandler([](const QString& message) { QFAIL(qPrintable(message)); });

    // Entries look like "documentActivated Untitled 2". A null document logs "none", which is what
    // closing the last tab produces.
    connect(m_application.get(), &Application::documentActivated, this, [this](Document* document) {
        m_events.append(QStringLiteral("documentActivated ") + (document ? document->getTitle() : QStringLiteral("none")));
    });
    connect(m_application.get(), &Application::editingEnabled, this, [this](bool enabled) {
        m_events.append(QStringLiteral("editingEnabled ") + (enabled ? QStringLiteral("true") : QStringLiteral("false")));
    });
    m_selectionRecorded = Signals::instance().selectionChanged.connect([this] { m_events.append(QStringLiteral("selectionChanged")); });
}

void TestDocuments::cleanupTestCase()
{
    // The selection listener goes first and the application second. The error handler is cleared
    // last, so messages raised during teardown still reach QFAIL.
    m_selectionRecorded.disconnect();
    m_application.reset();
    ErrorSink::setHandler({});
}

// This returns the tab texts in visual index order, which is the order the titleSequence rows
// list.
QStringList TestDocuments::tabTexts() const
{
    QStringList texts;
    for (int index = 0; index < tabs()->count(); ++index)
        texts.append(tabs()->tabText(index));
    return texts;
}

// This does an exact match in getDocuments order and returns the first document with that title,
// or nullptr if none has it.
Document* TestDocuments::documentTitled(const QString& title) const
{
    for (Document* document : m_application->getDocuments()) {
        if (document->getTitle() == title)
            return document;
    }
    return nullptr;
}

// The close goes through the real close button on the tab's right side, so the same path runs as
// when the user clicks it. A null button means the tab is not closable, and the check fails.
void TestDocuments::clickCloseButton(Document* document)
{
    const int index = window()->indexOf(document);
    QVERIFY(index >= 0);
    auto* button = qobject_cast<QAbstractButton*>(tabs()->tabBar()->tabButton(index, QTabBar::RightSide));
    QVERIFY(button);
    QTest::mouseClick(button, Qt::LeftButton);
}

// This always closes the front document until none is left, so it never asks to close one that is
// not open. Titles keep counting up across resets, so later tests read titles back instead of
// expecting particular numbers.
void TestDocuments::resetTo(int documentCount)
{
    while (!m_application->getDocuments().isEmpty())
        m_application->closeDocument(m_application->getDocuments().first());
    for (int made = 0; made < documentCount; ++made)
        m_application->newDocument();
    m_events.clear();
}

// The name labels each entry, for example "first activating" or "middle destroyed", so the log
// shows which document a signal came from.
void TestDocuments::record(Document* document, const QString& name)
{
    m_recorded.append(connect(document, &Document::documentActivationChanging, this, [this, name](bool active) {
        m_events.append(name + (active ? QStringLiteral(" activating") : QStringLiteral(" deactivating")));
    }));
    m_recorded.append(connect(document, &QObject::destroyed, this, [this, name] { m_events.append(name + QStringLiteral(" destroyed")); }));
}

// Traced numbers: after "Untitled 2" is closed, the next new document is "Untitled 4", so numbers
// are never handed out twice. Renaming 3 to "Untitled 7" lets the counter give 6, then skip the
// taken 7 and give 8.
void TestDocuments::titleSequence_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("newTitle");
    QTest::addColumn<QStringList>("tabs");

    // Each row starts from the tabs the row before left.
    QTest::newRow("start") << "none" << "" << "" << QStringList{"Untitled"};
    QTest::newRow("new") << "new" << "" << "" << QStringList{"Untitled", "Untitled 2"};
    QTest::newRow("new again") << "new" << "" << "" << QStringList{"Untitled", "Untitled 2", "Untitled 3"};
    QTest::newRow("close Untitled 2") << "close" << "Untitled 2" << "" << QStringList{"Untitled", "Untitled 3"};
    QTest::newRow("numbers are not reused") << "new" << "" << "" << QStringList{"Untitled", "Untitled 3", "Untitled 4"};
    QTest::newRow("close Untitled") << "close" << "Untitled" << "" << QStringList{"Untitled 3", "Untitled 4"};
    QTest::newRow("nor is the first name") << "new" << "" << "" << QStringList{"Untitled 3", "Untitled 4", "Untitled 5"};
    QTest::newRow("rename to a coming name") << "rename" << "Untitled 3" << "Untitled 7"
                                             << QStringList{"Untitled 7", "Untitled 4", "Untitled 5"};
    QTest::newRow("new") << "new" << "" << "" << QStringList{"Untitled 7", "Untitled 4", "Untitled 5", "Untitled 6"};
    QTest::newRow("a taken name is skipped")
        << "new" << "" << "" << QStringList{"Untitled 7", "Untitled 4", "Untitled 5", "Untitled 6", "Untitled 8"};
}

void TestDocuments::titleSequence()
{
    QFETCH(QString, action);
    QFETCH(QString, title);
    QFETCH(QString, newTitle);
    QFETCH(QStringList, tabs);

    if (action == QLatin1String("new")) {
        m_application->newDocument();
        // A new document becomes current and its tab is appended, so its title must equal the last
        // expected tab.
        QCOMPARE(m_application->getCurrentDocument()->getTitle(), tabs.last());
    } else if (action == QLatin1String("close")) {
        QVERIFY(documentTitled(title));
        clickCloseButton(documentTitled(title));
    } else if (action == QLatin1String("rename")) {
        QVERIFY(documentTitled(title));
        documentTitled(title)->setTitle(newTitle);
    }
    // The "none" row only checks the start state: the application begins with one "Untitled"
    // document.
    QCOMPARE(tabTexts(), tabs);
    QCOMPARE(m_application->getDocuments().size(), tabs.size());
}

// Starting from one document, the new one goes to index 1, starts clean with an empty stack and no
// open command, and gets a topology. The undo group then holds one stack per document, two in all,
// with the new one active.
void TestDocuments::newDocumentIsCleanAndCurrent()
{
    resetTo(1);
    m_application->newDocument();
    Document* document = m_application->getCurrentDocument();
    QCOMPARE(window()->indexOf(document), 1);
    QCOMPARE(tabs()->currentIndex(), 1);
    QVERIFY(document->isClean());
    QCOMPARE(document->getUndoStack().count(), 0);
    QVERIFY(!document->isCommandOpen());
    QVERIFY(qobject_cast<KavolineDocument*>(document));
    QVERIFY(static_cast<KavolineDocument*>(document)->getTopology());
    QCOMPARE(m_application->getUndoGroup().activeStack(), &document->getUndoStack());
    QCOMPARE(m_application->getUndoGroup().stacks().size(), 2);
    QCOMPARE(tabs()->tabText(1), document->getTitle());
    // "[*]" is Qt's placeholder for the modified mark, so the window title keeps it after the
    // document title.
    QCOMPARE(window()->windowTitle(), document->getTitle() + QStringLiteral("[*] - Kavoline"));
}

// Pushing onto the first document, which is not current, adds " *" to its tab text only. Undoing
// back to the clean index removes the mark.
void TestDocuments::tabTextMarksUnsavedChanges()
{
    resetTo(2);
    Document* first = window()->documentAt(0);
    const QString title = first->getTitle();

    // The mark follows each document's own stack, current or not.
    first->getUndoStack().push(new QUndoCommand(QStringLiteral("Add point")));
    QCOMPARE(tabs()->tabText(0), title + QStringLiteral(" *"));
    QCOMPARE(tabs()->tabText(1), window()->documentAt(1)->getTitle());

    first->getUndoStack().undo();
    QCOMPARE(tabs()->tabText(0), title);
    first->getUndoStack().redo();
    // The redo makes the document dirty again. setClean then moves the clean index to here, so the
    // mark stays off.
    first->setClean();
    QCOMPARE(tabs()->tabText(0), title);

    first->setTitle(QStringLiteral("plan.kvd"));
    QCOMPARE(tabs()->tabText(0), QStringLiteral("plan.kvd"));
}

// The expected order is: the old document deactivates, the new one activates, the selection is
// reset, the document is announced, and editing is enabled.
void TestDocuments::tabBecomingCurrentSignalsInOrder()
{
    resetTo(2);
    Document* first = window()->documentAt(0);
    Document* second = window()->documentAt(1);
    QCOMPARE(m_application->getCurrentDocument(), second);
    record(first, QStringLiteral("first"));
    record(second, QStringLiteral("second"));

    // What the rest of the program sees when the current document is announced.
    QString titleWhenAnnounced;
    QUndoStack* stackWhenAnnounced = nullptr;
    // The probe samples the window title and the active undo stack at the moment of the
    // announcement, to show both are already updated by then.
    const auto probe = connect(m_application.get(), &Application::documentActivated, this, [&] {
        titleWhenAnnounced = window()->windowTitle();
        stackWhenAnnounced = m_application->getUndoGroup().activeStack();
    });

    QTabBar* tabBar = tabs()->tabBar();
    QTest::mouseClick(tabBar, Qt::LeftButton, {}, tabBar->tabRect(0).center());
    // The probe captures locals by reference, so it must be gone before this function returns.
    disconnect(probe);

    const QString firstTitle = first->getTitle();
    QCOMPARE(m_events, (QStringList{QStringLiteral("second deactivating"), QStringLiteral("first activating"),
                                    QStringLiteral("selectionChanged"), QStringLiteral("documentActivated ") + firstTitle,
                                    QStringLiteral("editingEnabled true")}));
    QCOMPARE(m_application->getCurrentDocument(), first);
    QCOMPARE(titleWhenAnnounced, firstTitle + QStringLiteral("[*] - Kavoline"));
    QCOMPARE(stackWhenAnnounced, &first->getUndoStack());

    // Selecting the tab that is current already announces nothing.
    m_events.clear();
    // A click on the current tab and setCurrentDocument with the current document must both leave
    // the log untouched.
    QTest::mouseClick(tabBar, Qt::LeftButton, {}, tabBar->tabRect(0).center());
    m_application->setCurrentDocument(first);
    QVERIFY(m_events.isEmpty());

    // first and second stay open into the next test, so their connections are removed here. That
    // way they add nothing more to the shared log.
    for (const QMetaObject::Connection& connection : std::as_const(m_recorded))
        disconnect(connection);
    m_recorded.clear();
}

void TestDocuments::closingNonCurrentTabKeepsCurrent()
{
    resetTo(3);
    Document* current = window()->documentAt(2);
    // QPointer becomes null once the document is deleted, which shows the close destroyed it
    // before clickCloseButton returned.
    QPointer<Document> closing = window()->documentAt(0);
    QCOMPARE(m_application->getCurrentDocument(), current);

    clickCloseButton(closing);
    QVERIFY(closing.isNull());
    QCOMPARE(m_application->getCurrentDocument(), current);
    QCOMPARE(tabs()->currentIndex(), window()->indexOf(current));
    QCOMPARE(tabs()->count(), 2);
    QCOMPARE(m_application->getDocuments().size(), 2);
    QCOMPARE(m_application->getUndoGroup().stacks().size(), 2);
    QCOMPARE(m_application->getUndoGroup().activeStack(), &current->getUndoStack());
    // Closing a tab that is not current emits none of the logged signals.
    QVERIFY(m_events.isEmpty());
}

// Which neighbour becomes current is left to QTabWidget, so either is accepted. The application
// must follow whichever tab the widget selected.
void TestDocuments::closingCurrentTabFollowsTabWidget()
{
    resetTo(3);
    Document* first = window()->documentAt(0);
    QPointer<Document> middle = window()->documentAt(1);
    Document* last = window()->documentAt(2);
    m_application->setCurrentDocument(middle);
    // The clear drops the activation signals of the setup, so the log starts with the close
    // itself.
    m_events.clear();
    record(middle, QStringLiteral("middle"));

    clickCloseButton(middle);
    QVERIFY(middle.isNull());
    Document* selected = window()->documentAt(tabs()->currentIndex());
    QVERIFY(selected == first || selected == last);
    QCOMPARE(m_application->getCurrentDocument(), selected);
    QCOMPARE(m_application->getUndoGroup().activeStack(), &selected->getUndoStack());
    QCOMPARE(window()->windowTitle(), selected->getTitle() + QStringLiteral("[*] - Kavoline"));
    QCOMPARE(m_application->getUndoGroup().stacks().size(), 2);
    // The next document is current before the closed one goes.
    QCOMPARE(m_events, (QStringList{QStringLiteral("middle deactivating"), QStringLiteral("selectionChanged"),
                                    QStringLiteral("documentActivated ") + selected->getTitle(),
                                    QStringLiteral("editingEnabled true"), QStringLiteral("middle destroyed")}));
    m_recorded.clear();
}

// With the last document gone, the log announces a null document, editing is disabled, the undo
// group is empty, and the window title falls back to the bare "Kavoline".
void TestDocuments::closingLastTabLeavesNoDocument()
{
    resetTo(1);
    QPointer<Document> only = m_application->getCurrentDocument();
    record(only, QStringLiteral("only"));

    clickCloseButton(only);
    QVERIFY(only.isNull());
    QCOMPARE(m_events, (QStringList{QStringLiteral("only deactivating"), QStringLiteral("selectionChanged"),
                                    QStringLiteral("documentActivated none"), QStringLiteral("editingEnabled false"),
                                    QStringLiteral("only destroyed")}));
    m_recorded.clear();
    QCOMPARE(m_application->getCurrentDocument(), nullptr);
    QVERIFY(m_application->getDocuments().isEmpty());
    QCOMPARE(tabs()->count(), 0);
    QCOMPARE(m_application->getUndoGroup().activeStack(), nullptr);
    QVERIFY(m_application->getUndoGroup().stacks().isEmpty());
    QCOMPARE(window()->windowTitle(), QStringLiteral("Kavoline"));

    // New is always there, and editing comes back with it.
    m_events.clear();
    m_application->newDocument();
    QVERIFY(m_application->getCurrentDocument());
    // Making a document after that re-enables editing as the last announced step.
    QCOMPARE(m_events.last(), QStringLiteral("editingEnabled true"));
    QCOMPARE(tabs()->count(), 1);
}

// QTabBar reads "&" as a mnemonic marker, so the expected tab text doubles it. "[*]", "%1" and
// "%2" inside a title must come through unchanged in both the tab and the window title.
void TestDocuments::titlesShowLiterally_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("tabText");
    QTest::newRow("ampersand") << "R&D.kvd" << "R&&D.kvd";
    QTest::newRow("modified marker") << "draft[*].kvd" << "draft[*].kvd";
    QTest::newRow("doubled marker") << "a[*][*]b.kvd" << "a[*][*]b.kvd";
    QTest::newRow("marker at end") << "plan [*]" << "plan [*]";
    QTest::newRow("placeholder of the format") << "100%2 & %1.kvd" << "100%2 && %1.kvd";
}

void TestDocuments::titlesShowLiterally()
{
    QFETCH(QString, title);
    QFETCH(QString, tabText);
    resetTo(2);
    Document* first = window()->documentAt(0);
    first->setTitle(title);
    QCOMPARE(tabs()->tabText(0), tabText);

    m_application->setCurrentDocument(first);
    // windowHandle() holds the title that reaches the platform, which can be read only once the
    // window is exposed.
    QVERIFY(QTest::qWaitForWindowExposed(window()));
    QCOMPARE(window()->windowHandle()->title(), title + QStringLiteral(" - Kavoline"));

    // The window is never marked modified, but even then the title stays as it is.
    window()->setWindowModified(true);
    // Only the prefix is compared, because the marked-modified state may change what follows the
    // document title.
    QCOMPARE(window()->windowHandle()->title().left(title.size()), title);
    window()->setWindowModified(false);
}

// The window must be active for Alt+D to be handled as a shortcut. Tab 1 stays current only if
// "R&D.kvd" is shown with a literal ampersand.
void TestDocuments::titleWithAmpersandIsNoMnemonic()
{
    resetTo(2);
    window()->documentAt(0)->setTitle(QStringLiteral("R&D.kvd"));
    window()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window()));
    QCOMPARE(tabs()->currentIndex(), 1);
    // A tab text "R&D.kvd" taken as a mnemonic would select the tab on Alt+D.
    QTest::keyClick(window(), Qt::Key_D, Qt::AltModifier);
    QCOMPARE(tabs()->currentIndex(), 1);
}

void TestDocuments::closingDocumentNotOpenStops()
{
    // stray is a document the application never opened, so closeDocument must stop at its
    // assertion that the document is in m_documents.
    KavolineDocument stray;
    KAVOLINE_EXPECT_ASSERTION(m_application->closeDocument(&stray), "m_documents.contains(document)");
}

QTEST_MAIN(TestDocuments)
#include "tst_documents.moc"
