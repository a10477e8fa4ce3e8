/*
 * Drives one Application through its own entry points to open and save document files, read and
 * write the stored settings and show the About box. The fake dialogs record each question in
 * `asked` and answer from queued names and buttons, and an error sink handler collects messages in
 * m_errors. initTestCase writes settings into a private folder before the application exists, and
 * init clears the fake and the errors before every test; most tests then call resetDocuments so
 * they begin with one new document. Helpers build drawings in single undo steps, and two scoped
 * guards, a file size limit and a switch to another filesystem user, make saves fail or run
 * without root's rights until they are destroyed. closeWritesTheSettings is declared last because
 * it closes the application the other tests share.
 */
#include "common/DocumentDescription.h"
#include "common/FakeDialogs.h"
#include "common/DiagramTest.h"
#include "main/Application.h"
#include "main/Dialogs.h"
#include "main/MainWindow.h"
#include "model/Document.h"
#include "model/kavoline/Label.h"
#include "model/kavoline/Load.h"
#include "model/kavoline/Member.h"
#include "model/kavoline/Point.h"
#include "ui/Action.h"
#include "util/ErrorSink.h"
#include "util/TypeInfo.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMetaProperty>
#include <QPointer>
#include <QSettings>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <csignal>
#include <optional>

#include <sys/fsuid.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Kavoline;
using KavolineTest::FakeDialogs;
using KavolineTest::describe;

namespace {

// Gives an empty array both for a file that cannot be opened and for an empty one, so callers that
// must tell these apart check the saved contents are not empty, as failedSaveChangesNothing does.
QByteArray contentsOf(const QString& fileName)
{
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Files may grow to the given size only while it lives, as on a nearly full disk.
class FileSizeLimit
{
public:
    // Only the soft limit changes and the hard limit is kept from the previous values. With 1000,
    // any write that would take a file past 1000 bytes fails while this object lives.
    explicit FileSizeLimit(rlim_t bytes)
    {
        // The previous limits are read first so the destructor can put them back exactly.
        getrlimit(RLIMIT_FSIZE, &m_previous);
        rlimit limit = m_previous;
        limit.rlim_cur = bytes;
        // m_set holds whether the system accepted the new limit; a test must check isSet before it
        // relies on a write failing.
        m_set = setrlimit(RLIMIT_FSIZE, &limit) == 0;
        // Otherwise a write past the limit ends the process.
        m_previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    }
    // Restores the limit and the SIGXFSZ disposition, so later tests in the same process write
    // files of any size.
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_previous);
        std::signal(SIGXFSZ, m_previousHandler);
    }
    // Copies are deleted so only one object restores the saved limit and handler.
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

    bool isSet() const { return m_set; }

private:
    // The limits in force before construction, which the destructor reinstates.
    rlimit m_previous{};
    bool m_set = false;
    // The SIGXFSZ disposition that std::signal returned, put back by the destructor.
    void (*m_previousHandler)(int) = nullptr;
};

// Files are opened as another user while it lives; a test run as root is
// otherwise allowed everything.
class OtherUser
{
public:
    // The fixed id the guard switches to; saveWritesInPlaceWhereTheFolderIsLocked gives the file
    // to this same id with chown, so the two must agree.
    static constexpr uid_t id = 65534;

    // Changes only the ids used for filesystem checks, the group first and then the user; the real
    // and effective ids stay as they were.
    OtherUser()
    {
        setfsgid(id);
        // The return values are not used here: setfsuid reports the previous id rather than
        // success, so the result is checked separately below.
        setfsuid(id);
        // An invalid id changes nothing and tells the present one.
        m_acting = setfsuid(uid_t(-1)) == int(id);
    }
    // Sets both ids back to 0, which holds only because the guard is created when geteuid() is 0.
    ~OtherUser()
    {
        setfsuid(0);
        setfsgid(0);
    }
    OtherUser(const OtherUser&) = delete;
    OtherUser& operator=(const OtherUser&) = delete;

    // False when the switch did not take; the caller then skips instead of testing with root's
    // rights.
    bool isActing() const { return m_acting; }

private:
    bool m_acting = false;
};

} // namespace

// Opening and saving document files, the user settings and the About box,
// through the application as the user reaches them. The dialogs are a fake
// that answers for the user.
class TestFiles : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanupTestCase();

    // QtTest runs these slots in declaration order, so this one runs first, before any open or
    // save moves the window or changes the folder the dialogs start in.
    void settingsAreReadAtStart();
    void roundTripThroughTheShell();
    void savingAskedOnlyWhereNoFile();
    // Each _data slot fills rows that QtTest runs the slot of the same name once for, with init
    // called before every row.
    void failedSaveChangesNothing_data();
    void failedSaveChangesNothing();
    void previewIsKeptOutOfTheFile_data();
    void previewIsKeptOutOfTheFile();
    void saveLeavesTheOpenStepOutAndOpen();
    void cancelledDialogsDoNothing();
    void unreadableFileIsReported();
    void readErrorIsShownUnderTheArrow();
    void maybeSaveSavesTheDocumentGiven_data();
    void maybeSaveSavesTheDocumentGiven();
    void incompleteSaveKeepsTheOldFile_data();
    void incompleteSaveKeepsTheOldFile();
    void saveWritesInPlaceWhereTheFolderIsLocked();
    void closingATabAsksAboutChanges_data();
    void closingATabAsksAboutChanges();
    void keepingADocumentKeepsTheProgramRunning_data();
    void keepingADocumentKeepsTheProgramRunning();
    void saveAsRefusesAFileAnotherTabHolds();
    void saveAsGivesTheNameTheDocumentSuffix_data();
    void saveAsGivesTheNameTheDocumentSuffix();
    void saveDialogGivesTheNameTheDocumentSuffix();
    void saveAsStartsInTheFolderSavedInto();
    void openKeepsAModifiedEmptyDocument();
    void openedFileIsListedInItsOwnOrder();
    void aboutNamesTheProgram();
    void startFolderFollowsTheLastFileChosen();
    // Last: it closes the application.
    void closeWritesTheSettings();

private:
    MainWindow* window() const { return m_application->getMainWindow(); }
    // Assumes the main window's central widget is the tab widget holding one tab per document.
    QTabWidget* tabs() const { return static_cast<QTabWidget*>(window()->centralWidget()); }
    Document* current() const { return m_application->getCurrentDocument(); }
    // Every file a test writes lies in the temporary folder, which goes when the test object does.
    QString path(const QString& name) const { return m_folder.filePath(name); }
    // A triangle with a load and a label, in the current document.
    void drawTriangle(const QString& labelText = QStringLiteral("A"));
    Label* labelOf(Document* document) const;
    // Gives the document's label another text, in a step of its own.
    void relabel(Document* document, const QString& text);
    // Points in a row, in one step: they make the file as large as needed.
    void addPoints(int count);
    // Closes through the tab's own close button, the path a user takes, instead of calling
    // closeDocument.
    void clickCloseButton(Document* document);
    void resetDocuments();

    // The folder written as defaultFileDir in initTestCase, so a save dialog with no other start
    // folder reports this path.
    QTemporaryDir m_folder;
    // Holds this run's settings file, kept apart through QSettings::setPath.
    QTemporaryDir m_settingsFolder;
    std::unique_ptr<Application> m_application;
    FakeDialogs* m_dialogs = nullptr;
    // Messages passed to the error sink; cleared by init before every test and row.
    QStringList m_errors;
    // The handler the application installed, returned by setHandler; readErrorIsShownUnderTheArrow
    // and cleanupTestCase put it back.
    ErrorSink::Handler m_applicationHandler;
};

// The order matters: the settings path and names are set before the values are written, and they
// are written before the Application is created, since it reads them at start as
// settingsAreReadAtStart checks.
void TestFiles::initTestCase()
{
    KavolineTest::initDiagramTest();
    QVERIFY(m_folder.isValid());
    QVERIFY(m_settingsFolder.isValid());
    // This run's settings are its own, whatever other tests write at the same time.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_settingsFolder.path());
    // These names choose the settings file a default-constructed QSettings opens, the one the
    // application reads.
    QCoreApplication::setOrganizationName(QStringLiteral("Morvath"));
    QCoreApplication::setApplicationName(QStringLiteral("Kavoline"));
    {
        // The block ends the QSettings object, which writes its values out before the application
        // is created.
        QSettings settings;
        settings.setValue(QStringLiteral("MainWindow/pos"), QPoint(123, 77));
        settings.setValue(QStringLiteral("MainWindow/size"), QSize(640, 480));
        settings.setValue(QStringLiteral("defaultFileDir"), m_folder.path());
    }

    m_application = std::make_unique<Application>();
    m_dialogs = KavolineTest::installFakeDialogs(*m_application);
    // Replacing the handler returns the application's own one, and QVERIFY checks there was one;
    // errors now land in m_errors where tests count and read them.
    m_applicationHandler = ErrorSink::setHandler([this](const QString& message) { m_errors.append(message); });
    QVERIFY(m_applicationHandler);
}

void TestFiles::init()
{
    // Answers left queued by one test would otherwise be used by the next.
    m_dialogs->clear();
    m_errors.clear();
}

// The application's handler goes back before the application is destroyed and an empty one after,
// so no handler outlives what it refers to, neither this test's m_errors nor the application.
void TestFiles::cleanupTestCase()
{
    ErrorSink::setHandler(std::move(m_applicationHandler));
    m_application.reset();
    ErrorSink::setHandler({});
}

// Everything goes in one command, so the triangle is a single undo step named "Add member".
void TestFiles::drawTriangle(const QString& labelText)
{
    Document* document = current();
    document->beginCommand(QStringLiteral("Add member"));
    QList<PointPtr> points;
    // Three points: two on the baseline and an apex at (60, -80.25).
    for (const QPointF pos : {QPointF(0, 0), QPointF(120.5, 0), QPointF(60, -80.25)}) {
        PointPtr point = document->getFactory().create<Point>();
        point->setPos(pos);
        point->addToDocument();
        points.append(point);
    }
    for (int i = 0; i < 3; ++i) {
        MemberPtr member = document->getFactory().create<Member>();
        member->setStart(points.at(i).get());
        // (i + 1) % 3 closes the loop: for i = 2 the member runs from the apex back to point 0.
        member->setEnd(points.at((i + 1) % 3).get());
        member->addToDocument();
    }
    LoadPtr load = document->getFactory().create<Load>();
    // The load sits on the apex, point 2, and the label on point 0.
    load->setPoint(points.at(2).get());
    load->setVector(QPointF(0, 40));
    load->addToDocument();
    LabelPtr label = document->getFactory().create<Label>();
    label->setSubject(points.at(0).get());
    label->setText(labelText);
    label->addToDocument();
    document->endCommand();
}

// Gives the first label; documents built with drawTriangle hold exactly one.
Label* TestFiles::labelOf(Document* document) const
{
    return document->getFirstObjectOfType<Label>();
}

// A command of its own makes the change one undo step after the saved state, so the document is no
// longer clean.
void TestFiles::relabel(Document* document, const QString& text)
{
    document->beginCommand(QStringLiteral("Edit label"));
    labelOf(document)->setText(text);
    document->endCommand();
}

// Point i lies at (i, 2i); with 1000 points they run from (0,0) to (999,1998), enough to take the
// file past the 1000-byte limit used in incompleteSaveKeepsTheOldFile.
void TestFiles::addPoints(int count)
{
    Document* document = current();
    document->beginCommand(QStringLiteral("Add point"));
    for (int i = 0; i < count; ++i) {
        PointPtr point = document->getFactory().create<Point>();
        point->setPos(QPointF(i, 2 * i));
        point->addToDocument();
    }
    document->endCommand();
}

void TestFiles::clickCloseButton(Document* document)
{
    const int index = window()->indexOf(document);
    QVERIFY(index >= 0);
    // The close button is the widget on the tab's right side; qobject_cast gives null if no button
    // is there.
    auto* button = qobject_cast<QAbstractButton*>(tabs()->tabBar()->tabButton(index, QTabBar::RightSide));
    QVERIFY(button);
    QTest::mouseClick(button, Qt::LeftButton);
}

// The list is read again each round because closing shrinks it; a new document at the end leaves
// exactly one, so current() is never null afterwards.
void TestFiles::resetDocuments()
{
    while (!m_application->getDocuments().isEmpty())
        m_application->closeDocument(m_application->getDocuments().first());
    m_application->newDocument();
}

// The size and position come from the values written in initTestCase.
void TestFiles::settingsAreReadAtStart()
{
    QCOMPARE(window()->size(), QSize(640, 480));
    QCOMPARE(window()->pos(), QPoint(123, 77));
    // No save name is queued, so the fake cancels and saveAs fails, yet it records the folder the
    // dialog started in, which is the stored defaultFileDir.
    QVERIFY(!m_application->saveAs());
    QCOMPARE(m_dialogs->asked, QStringList{QStringLiteral("save ") + m_folder.path()});
    QCOMPARE(m_dialogs->lastFilter, QStringLiteral("Kavoline (*.kvd)"));
}

void TestFiles::roundTripThroughTheShell()
{
    resetDocuments();
    drawTriangle();
    // describe lists the document's objects, so the loaded file can be compared with what was
    // drawn.
    const QStringList drawn = describe(*current());
    const QString fileName = path(QStringLiteral("triangle.kvd"));

    m_dialogs->saveNames = {fileName};
    QVERIFY(m_application->saveAs());
    QCOMPARE(tabs()->tabText(tabs()->currentIndex()), QStringLiteral("triangle.kvd"));
    QCOMPARE(window()->windowTitle(), QStringLiteral("triangle.kvd[*] - Kavoline"));
    QVERIFY(current()->isClean());
    // A clean document leaves nothing to save, so the Save action is disabled.
    QVERIFY(!Registered<Action>::get(Symbol("Save"))->isEnabled());
    QCOMPARE(window()->statusBar()->currentMessage(), QStringLiteral("File saved"));

    // The document is clean here, so closing it needs no answer from the dialogs.
    m_application->closeDocument(current());
    const int open = m_application->getDocuments().size();
    m_dialogs->openNames = {fileName};
    m_application->open();
    QCOMPARE(m_application->getDocuments().size(), open + 1);
    Document* loaded = current();
    QCOMPARE(loaded->getTitle(), QStringLiteral("triangle.kvd"));
    QCOMPARE(tabs()->tabText(tabs()->currentIndex()), QStringLiteral("triangle.kvd"));
    QCOMPARE(describe(*loaded), drawn);
    // Loading is not an undoable step: the new document starts with nothing to undo.
    QVERIFY(!Registered<Action>::get(Symbol("Undo"))->isEnabled());
    QVERIFY(loaded->isClean());
    QCOMPARE(window()->statusBar()->currentMessage(), QStringLiteral("File loaded"));
    QVERIFY(m_errors.isEmpty());

    // Opened again, the file is not read: its unsaved change stays.
    relabel(loaded, QStringLiteral("changed"));
    // A new document becomes current, so the following open has to switch back to the existing
    // tab; the count rises only by this new document.
    m_application->newDocument();
    m_dialogs->openNames = {fileName};
    m_application->open();
    QCOMPARE(current(), loaded);
    QCOMPARE(m_application->getDocuments().size(), open + 2);
    QCOMPARE(labelOf(loaded)->getText(), QStringLiteral("changed"));
    QVERIFY(!loaded->isClean());
}

// Only the first save, of a document without a file, shows the save dialog; the second goes to the
// stored name without asking.
void TestFiles::savingAskedOnlyWhereNoFile()
{
    resetDocuments();
    drawTriangle();
    const QString fileName = path(QStringLiteral("asked.kvd"));
    m_dialogs->saveNames = {fileName};
    QVERIFY(m_application->save());
    QCOMPARE(m_dialogs->asked.size(), 1);

    relabel(current(), QStringLiteral("second"));
    QVERIFY(!current()->isClean());
    QVERIFY(m_application->save());
    QCOMPARE(m_dialogs->asked.size(), 1);
    QVERIFY(current()->isClean());
    QVERIFY(contentsOf(fileName).contains("second"));
}

// One row saves under a new name in a folder that does not exist; the other saves in place a label
// holding the control character \x01.
void TestFiles::failedSaveChangesNothing_data()
{
    QTest::addColumn<QString>("saveAsName");
    QTest::addColumn<QString>("labelText");
    QTest::addColumn<QString>("reason");
    // Empty: the device's own words, which depend on the system.
    QTest::newRow("missing folder") << QStringLiteral("missing/drawing.kvd") << QStringLiteral("fine") << QString();
    QTest::newRow("control character") << QString() << QStringLiteral("bell \x01")
                                       << QStringLiteral("the drawing holds a character that a file cannot carry");
}

// Every row first saves a good file, so a failed save can be checked against bytes already on
// disk.
void TestFiles::failedSaveChangesNothing()
{
    QFETCH(QString, saveAsName);
    QFETCH(QString, labelText);
    QFETCH(QString, reason);
    resetDocuments();
    drawTriangle();
    const QString fileName = path(QStringLiteral("kept.kvd"));
    m_dialogs->saveNames = {fileName};
    QVERIFY(m_application->saveAs());
    const QByteArray saved = contentsOf(fileName);
    QVERIFY(!saved.isEmpty());

    // An unsaved change, and a step still open.
    Document* document = current();
    relabel(document, labelText);
    // The step is opened and left open across the save, to check that a failed save neither ends
    // nor drops it.
    document->beginCommand(QStringLiteral("Move point"));
    document->getFirstObjectOfType<Point>()->setPos(QPointF(7, 7));
    const int stackCount = document->getUndoStack().count();
    const QStringList files = QDir(m_folder.path()).entryList(QDir::Files);
    const QString title = window()->windowTitle();
    const QString tabText = tabs()->tabText(tabs()->currentIndex());
    m_errors.clear();

    // An empty saveAsName means a save in place to kept.kvd; otherwise saveAs writes to a new path
    // and reports that path.
    const QString target = saveAsName.isEmpty() ? fileName : path(saveAsName);
    if (saveAsName.isEmpty()) {
        QVERIFY(!m_application->save());
    } else {
        m_dialogs->saveNames = {target};
        QVERIFY(!m_application->saveAs());
    }

    QCOMPARE(m_errors.size(), 1);
    // The message has the form "Cannot write file <path>:\n<reason>."; the reason is what lies
    // between the prefix and the final dot, so for the second row it is exactly "the drawing holds
    // a character that a file cannot carry".
    const QString prefix = QStringLiteral("Cannot write file %1:\n").arg(target);
    QVERIFY2(m_errors.first().startsWith(prefix), qPrintable(m_errors.first()));
    QVERIFY(m_errors.first().endsWith(QLatin1Char('.')));
    const QString given = m_errors.first().mid(prefix.size()).chopped(1);
    if (reason.isEmpty())
        QVERIFY(!given.isEmpty());
    else
        QCOMPARE(given, reason);

    // The failure left nothing behind: same bytes, no extra file in the folder, same file name,
    // title and tab text, the step still open and the undo stack unchanged.
    QCOMPARE(contentsOf(fileName), saved);
    QCOMPARE(QDir(m_folder.path()).entryList(QDir::Files), files);
    QCOMPARE(document->getFileName(), QFileInfo(fileName));
    QCOMPARE(window()->windowTitle(), title);
    QCOMPARE(tabs()->tabText(tabs()->currentIndex()), tabText);
    QVERIFY(document->isCommandOpen());
    QCOMPARE(document->getUndoStack().count(), stackCount);
    QVERIFY(!document->isClean());
    QVERIFY(Registered<Action>::get(Symbol("Save"))->isEnabled());
    // The open step is aborted before the next row starts.
    document->abortCommand();
    QFile::remove(fileName);
}

void TestFiles::previewIsKeptOutOfTheFile_data()
{
    QTest::addColumn<QString>("labelText");
    QTest::addColumn<bool>("written");
    QTest::newRow("saved") << QStringLiteral("fine") << true;
    // The failed row saves a label that cannot be written, so no preview.kvd is created at all.
    QTest::newRow("failed") << QStringLiteral("bell \x01") << false;
}

// What a tool shows under the cursor is no part of the drawing: the file
// holds the drawing without it, and the user goes on seeing it, as an offer
// that the next click can still carry out.
void TestFiles::previewIsKeptOutOfTheFile()
{
    QFETCH(QString, labelText);
    QFETCH(bool, written);
    resetDocuments();
    drawTriangle(labelText);
    Document* document = current();
    const QStringList drawn = describe(*document);
    document->beginCommand(QStringLiteral("Extend line"));
    document->getFirstObjectOfType<Point>()->setPos(QPointF(-500, -500));
    // Marks the open step as a preview, what a tool shows under the cursor.
    document->markPreview();
    const QStringList previewed = describe(*document);

    m_dialogs->saveNames = {path(QStringLiteral("preview.kvd"))};
    QCOMPARE(m_application->save(), written);
    // False in both rows: the saved row leaves the preview out, and the failed row has no file,
    // which reads as empty.
    QCOMPARE(contentsOf(path(QStringLiteral("preview.kvd"))).contains("-500"), false);
    // Clean only when the save went through; the preview itself does not count as a change.
    QCOMPARE(document->isClean(), written);
    QVERIFY(document->isPreviewOpen());
    QCOMPARE(describe(*document), previewed);
    // Aborting the preview returns the document to the triangle as drawn.
    document->abortCommand();
    QCOMPARE(describe(*document), drawn);
    QFile::remove(path(QStringLiteral("preview.kvd")));
}

// A step still open is a tool's work in progress, no part of the drawing
// yet: the file holds the drawing without it, and it stays open, the same
// step, which ends later as one step after the saved state.
void TestFiles::saveLeavesTheOpenStepOutAndOpen()
{
    resetDocuments();
    drawTriangle();
    Document* document = current();
    const int count = document->getUndoStack().count();
    document->beginCommand(QStringLiteral("Move point"));
    // The open step's id is kept to show the save neither ends nor replaces it.
    const quint64 step = document->getOpenStepId();
    Point* point = document->getFirstObjectOfType<Point>();
    const QPointF drawn = point->getPos();
    point->setPos(QPointF(33, 44));
    m_dialogs->saveNames = {path(QStringLiteral("open step.kvd"))};
    QVERIFY(m_application->save());
    QVERIFY(document->isClean());
    // The file's positions are written as "x,y", so the moved point would show as "33,44".
    QVERIFY(!contentsOf(path(QStringLiteral("open step.kvd"))).contains("33,44"));
    QCOMPARE(document->getOpenStepId(), step);
    QCOMPARE(point->getPos(), QPointF(33, 44));

    // Ending the step now adds one undo step after the saved state; undoing it brings the document
    // back to clean with the point where it was drawn.
    document->endCommand();
    QCOMPARE(document->getUndoStack().count(), count + 1);
    QCOMPARE(document->getUndoStack().text(count), QStringLiteral("Move point"));
    QVERIFY(!document->isClean());
    document->getUndoStack().undo();
    QVERIFY(document->isClean());
    QCOMPARE(point->getPos(), drawn);
    QFile::remove(path(QStringLiteral("open step.kvd")));
}

// No answers are queued, so every dialog is cancelled: the save dialog for the untitled save, the
// one for saveAs and the open dialog, three questions in all.
void TestFiles::cancelledDialogsDoNothing()
{
    resetDocuments();
    drawTriangle();
    const QString title = window()->windowTitle();
    const int documents = m_application->getDocuments().size();
    QVERIFY(!m_application->save());
    QVERIFY(!m_application->saveAs());
    m_application->open();
    QCOMPARE(m_dialogs->asked.size(), 3);
    QVERIFY(m_errors.isEmpty());
    QVERIFY(!current()->hasFileName());
    QVERIFY(!current()->isClean());
    QCOMPARE(window()->windowTitle(), title);
    QCOMPARE(m_application->getDocuments().size(), documents);
}

// The file does not exist; one error names it, and no document is added or made current.
void TestFiles::unreadableFileIsReported()
{
    resetDocuments();
    const QString fileName = path(QStringLiteral("absent.kvd"));
    m_dialogs->openNames = {fileName};
    Document* before = current();
    m_application->open();
    QCOMPARE(m_errors.size(), 1);
    QVERIFY2(m_errors.first().startsWith(QStringLiteral("Cannot read file %1:\n").arg(fileName)),
             qPrintable(m_errors.first()));
    QCOMPARE(current(), before);
    QCOMPARE(m_application->getDocuments().size(), 1);
}

// The file ends inside an unclosed element, so reading it fails.
void TestFiles::readErrorIsShownUnderTheArrow()
{
    resetDocuments();
    const QString fileName = path(QStringLiteral("broken.kvd"));
    {
        QFile file(fileName);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.write("<Kavoline version=\"1.0\"><point><id>1</id>") > 0);
    }
    Document* before = current();
    // The application's own handler shows the box, through the dialogs.
    ErrorSink::Handler testHandler = ErrorSink::setHandler(m_applicationHandler);
    m_dialogs->openNames = {fileName};
    m_application->open();
    ErrorSink::setHandler(std::move(testHandler));

    QCOMPARE(m_dialogs->messages.size(), 1);
    // The fake records the cursor shape each time it shows a message: the box appears under a
    // plain arrow, and no override cursor remains once loading ends.
    QCOMPARE(m_dialogs->messageCursors, QList<int>{Qt::ArrowCursor});
    QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
    QCOMPARE(m_application->getDocuments().size(), 1);
    QCOMPARE(current(), before);
    QFile::remove(fileName);
}

void TestFiles::maybeSaveSavesTheDocumentGiven_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("result");
    QTest::addColumn<bool>("written");
    QTest::newRow("save") << int(QMessageBox::Save) << true << true;
    QTest::newRow("discard") << int(QMessageBox::Discard) << true << false;
    QTest::newRow("cancel") << int(QMessageBox::Cancel) << false << false;
}

// Two saved documents, both changed again; maybeSave is given the first while the second is
// current.
void TestFiles::maybeSaveSavesTheDocumentGiven()
{
    QFETCH(int, answer);
    QFETCH(bool, result);
    QFETCH(bool, written);
    resetDocuments();
    drawTriangle(QStringLiteral("first"));
    Document* first = current();
    const QString firstName = path(QStringLiteral("first.kvd"));
    m_dialogs->saveNames = {firstName};
    QVERIFY(m_application->save());
    relabel(first, QStringLiteral("first changed"));

    m_application->newDocument();
    drawTriangle(QStringLiteral("second"));
    Document* second = current();
    const QString secondName = path(QStringLiteral("second.kvd"));
    m_dialogs->saveNames = {secondName};
    QVERIFY(m_application->save());
    relabel(second, QStringLiteral("second changed"));
    const QByteArray secondSaved = contentsOf(secondName);
    m_dialogs->asked.clear();

    // The answer from the row: Save writes the first file, Discard and Cancel do not, and only
    // Cancel makes maybeSave return false.
    m_dialogs->saveAnswer = QMessageBox::StandardButton(answer);
    QCOMPARE(m_application->maybeSave(first), result);
    const QString question =
        QStringLiteral("ask The document 'first.kvd' has been modified.\nDo you want to save your changes?");
    QCOMPARE(m_dialogs->asked, QStringList{question});
    QCOMPARE(contentsOf(firstName).contains("first changed"), written);
    QCOMPARE(first->isClean(), written);
    // The second document is neither saved nor made clean, and it stays current.
    QCOMPARE(contentsOf(secondName), secondSaved);
    QVERIFY(!second->isClean());
    QCOMPARE(current(), second);

    // A clean document needs no question.
    m_dialogs->asked.clear();
    // Once the document is clean, maybeSave returns true without a question.
    first->setClean();
    QVERIFY(m_application->maybeSave(first));
    QVERIFY(m_dialogs->asked.isEmpty());
    QFile::remove(firstName);
    QFile::remove(secondName);
}

void TestFiles::incompleteSaveKeepsTheOldFile_data()
{
    QTest::addColumn<int>("points");
    // Kept in the file's buffer, the drawing fails only when it is flushed;
    // a large one goes to the file at once, where the system cuts it short.
    QTest::newRow("failed flush") << 0;
    QTest::newRow("short write") << 1000;
}

// Each row saves a good file first, then tries to save a change while file sizes are limited.
void TestFiles::incompleteSaveKeepsTheOldFile()
{
    QFETCH(int, points);
    resetDocuments();
    drawTriangle();
    addPoints(points);
    const QString fileName = path(QStringLiteral("full disk.kvd"));
    m_dialogs->saveNames = {fileName};
    QVERIFY(m_application->save());
    const QByteArray saved = contentsOf(fileName);
    const QStringList files = QDir(m_folder.path()).entryList(QDir::Files);
    relabel(current(), QStringLiteral("not saved"));
    const QString tabText = tabs()->tabText(tabs()->currentIndex());
    QVERIFY(tabText.endsWith(QStringLiteral(" *")));

    bool written = true;
    {
        // 1000 bytes, in a scope of its own, so the limit is lifted before the checks and before
        // the retry below.
        const FileSizeLimit limit(1000);
        QVERIFY(limit.isSet());
        written = m_application->save();
    }

    QVERIFY(!written);
    QCOMPARE(m_errors.size(), 1);
    QVERIFY2(m_errors.first().startsWith(QStringLiteral("Cannot write file %1:\n").arg(fileName)),
             qPrintable(m_errors.first()));
    // The old file keeps its bytes and no other file is left in the folder.
    QCOMPARE(contentsOf(fileName), saved);
    QCOMPARE(QDir(m_folder.path()).entryList(QDir::Files), files);
    QVERIFY(!current()->isClean());
    QCOMPARE(tabs()->tabText(tabs()->currentIndex()), tabText);
    QVERIFY(Registered<Action>::get(Symbol("Save"))->isEnabled());

    // With room again, the same save goes through.
    QVERIFY(m_application->save());
    QVERIFY(contentsOf(fileName).contains("not saved"));
    QFile::remove(fileName);
}

// The file is writable but its folder is not, so the save must go into the file itself; only
// shared.kvd may be in the folder afterwards.
void TestFiles::saveWritesInPlaceWhereTheFolderIsLocked()
{
    resetDocuments();
    drawTriangle();
    const QString folder = path(QStringLiteral("locked"));
    QVERIFY(QDir().mkpath(folder));
    const QString fileName = folder + QStringLiteral("/shared.kvd");
    m_dialogs->saveNames = {fileName};
    QVERIFY(m_application->save());
    relabel(current(), QStringLiteral("written in place"));

    // The user may write the file but not the folder, so nothing new can be
    // put beside the file. Root may do anything: it acts as another user.
    const bool root = geteuid() == 0;
    const QByteArray folderPath = QFile::encodeName(folder);
    const QByteArray filePath = QFile::encodeName(fileName);
    if (root) {
        // As root, the file is given to the other id and the temporary folder is opened to others,
        // so that user can reach the file and write it.
        QCOMPARE(chown(filePath.constData(), OtherUser::id, OtherUser::id), 0);
        QCOMPARE(chmod(QFile::encodeName(m_folder.path()).constData(), 0755), 0);
    }
    // 0555 lets everyone read and enter the folder but not create or remove files in it.
    QCOMPARE(chmod(folderPath.constData(), 0555), 0);
    bool written = false;
    {
        // The guard exists only for root, and only inside this scope, so the checks below run with
        // the usual rights.
        std::optional<OtherUser> other;
        if (root) {
            other.emplace();
            if (!other->isActing()) {
                other.reset();
                chmod(folderPath.constData(), 0755);
                QSKIP("This system does not let the test open files as another user.");
            }
        }
        written = m_application->save();
    }
    // The folder is unlocked before any check, so a failing check does not stop it from being
    // removed.
    chmod(folderPath.constData(), 0755);

    // On failure the collected errors are shown as the message.
    QVERIFY2(written, qPrintable(m_errors.join(QLatin1Char('\n'))));
    QVERIFY(m_errors.isEmpty());
    QVERIFY(contentsOf(fileName).contains("written in place"));
    QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList{QStringLiteral("shared.kvd")});
    QVERIFY(current()->isClean());
    QVERIFY(QDir(folder).removeRecursively());
}

// An answer of -1 queues no answer; the clean row is asked nothing.
void TestFiles::closingATabAsksAboutChanges_data()
{
    QTest::addColumn<bool>("modified");
    QTest::addColumn<bool>("hasFile");
    QTest::addColumn<int>("answer");
    // For a document without a file: the name the save dialog gives, empty for a cancel.
    QTest::addColumn<QString>("saveName");
    QTest::addColumn<bool>("closed");

    QTest::newRow("clean") << false << true << -1 << QString() << true;
    QTest::newRow("save") << true << true << int(QMessageBox::Save) << QString() << true;
    QTest::newRow("save untitled") << true << false << int(QMessageBox::Save) << QStringLiteral("named.kvd") << true;
    QTest::newRow("save dialog cancelled") << true << false << int(QMessageBox::Save) << QString() << false;
    QTest::newRow("save fails") << true << false << int(QMessageBox::Save) << QStringLiteral("missing/named.kvd")
                                << false;
    QTest::newRow("discard") << true << true << int(QMessageBox::Discard) << QString() << true;
    QTest::newRow("cancel") << true << true << int(QMessageBox::Cancel) << QString() << false;
}

// The QPointer becomes null when the document is deleted, which is how the test tells the tab
// closed.
void TestFiles::closingATabAsksAboutChanges()
{
    QFETCH(bool, modified);
    QFETCH(bool, hasFile);
    QFETCH(int, answer);
    QFETCH(QString, saveName);
    QFETCH(bool, closed);
    resetDocuments();
    drawTriangle();
    const QString fileName = path(QStringLiteral("tab.kvd"));
    if (hasFile) {
        m_dialogs->saveNames = {fileName};
        QVERIFY(m_application->save());
    }
    QPointer<Document> document = current();
    const QString title = document->getTitle();
    if (modified)
        relabel(document, QStringLiteral("changed"));
    const QByteArray before = contentsOf(fileName);
    const int undoCount = document->getUndoStack().count();
    m_dialogs->asked.clear();
    if (answer >= 0)
        m_dialogs->saveAnswers = {QMessageBox::StandardButton(answer)};
    if (!saveName.isEmpty())
        m_dialogs->saveNames = {path(saveName)};

    clickCloseButton(document);

    QCOMPARE(document.isNull(), closed);
    QStringList asked;
    if (modified) {
        asked.append(QStringLiteral("ask The document '%1' has been modified.\nDo you want to save your changes?")
                         .arg(title));
    }
    // The expected questions: one about the changes if the document is modified, then the save
    // dialog, starting in the test folder, when Save is chosen for a document without a file.
    if (answer == QMessageBox::Save && !hasFile)
        asked.append(QStringLiteral("save ") + m_folder.path());
    QCOMPARE(m_dialogs->asked, asked);
    // A file holds the change only when Save was chosen and the tab closed; for "save fails" the
    // path lies in a missing folder and reads as empty.
    const bool savedToFile = answer == QMessageBox::Save && closed;
    const QString written = hasFile ? fileName : path(saveName);
    QCOMPARE(contentsOf(written).contains("changed"), savedToFile);
    if (hasFile && !savedToFile)
        QCOMPARE(contentsOf(fileName), before);
    // A tab that stays keeps everything: still current, still modified, the same label, undo stack
    // and " *" on its tab.
    if (!closed) {
        QCOMPARE(current(), document.data());
        QVERIFY(!document->isClean());
        QCOMPARE(labelOf(document)->getText(), QStringLiteral("changed"));
        QCOMPARE(document->getUndoStack().count(), undoCount);
        QVERIFY(tabs()->tabText(tabs()->currentIndex()).endsWith(QStringLiteral(" *")));
    }
    QFile::remove(fileName);
    QFile::remove(path(QStringLiteral("named.kvd")));
}

// byWindow closes the main window; otherwise the Exit action is triggered. The answers are queued
// in the order the documents are asked about.
void TestFiles::keepingADocumentKeepsTheProgramRunning_data()
{
    QTest::addColumn<bool>("byWindow");
    QTest::addColumn<QList<int>>("answers");
    QTest::newRow("window, cancel on the second") << true << QList<int>{QMessageBox::Discard, QMessageBox::Cancel};
    QTest::newRow("window, cancel on the first") << true << QList<int>{QMessageBox::Cancel};
    QTest::newRow("exit, cancel on the second") << false << QList<int>{QMessageBox::Discard, QMessageBox::Cancel};
    // Save of a document without a file whose save dialog is cancelled.
    QTest::newRow("exit, save not done") << false << QList<int>{QMessageBox::Save};
}

void TestFiles::keepingADocumentKeepsTheProgramRunning()
{
    QFETCH(bool, byWindow);
    QFETCH(QList<int>, answers);
    resetDocuments();
    drawTriangle(QStringLiteral("first"));
    Document* first = current();
    m_application->newDocument();
    drawTriangle(QStringLiteral("second"));
    Document* second = current();
    // A clean document between them is not asked about.
    m_application->newDocument();
    const QList<Document*> documents = m_application->getDocuments();
    for (int answer : answers)
        m_dialogs->saveAnswers.append(QMessageBox::StandardButton(answer));

    if (byWindow)
        QVERIFY(!window()->close());
    else
        Registered<Action>::get(Symbol("Exit"))->trigger();

    QStringList asked;
    // Asking stops at the first answer that keeps a document, so one question is expected per
    // answer: with {Cancel} only the first is asked, and with {Save} the first is asked, its save
    // dialog is cancelled and the second is never reached.
    for (Document* document : {first, second}) {
        if (asked.size() < answers.size()) {
            asked.append(QStringLiteral("ask The document '%1' has been modified.\nDo you want to save your changes?")
                             .arg(document->getTitle()));
        }
    }
    if (answers.last() == QMessageBox::Save)
        asked.append(QStringLiteral("save ") + m_folder.path());
    QCOMPARE(m_dialogs->asked, asked);
    // The program keeps running: the window stays visible and the settings object, which close
    // takes down, is still there.
    QVERIFY(window()->isVisible());
    QVERIFY(m_application->getSettings());
    QCOMPARE(m_application->getDocuments(), documents);
    QCOMPARE(labelOf(first)->getText(), QStringLiteral("first"));
    QCOMPARE(labelOf(second)->getText(), QStringLiteral("second"));
    // Even where Discard was given for the first document its changes stay, since the run did not
    // end.
    QVERIFY(!first->isClean());
    QVERIFY(!second->isClean());
}

// A second document may not take the file another tab holds; the refusal changes neither the file
// nor the refused document.
void TestFiles::saveAsRefusesAFileAnotherTabHolds()
{
    resetDocuments();
    drawTriangle(QStringLiteral("held"));
    Document* holder = current();
    const QString fileName = path(QStringLiteral("held.kvd"));
    m_dialogs->saveNames = {fileName};
    QVERIFY(m_application->saveAs());
    const QByteArray saved = contentsOf(fileName);

    m_application->newDocument();
    drawTriangle(QStringLiteral("other"));
    Document* other = current();
    const QString title = other->getTitle();
    m_dialogs->saveNames = {fileName};
    QVERIFY(!m_application->saveAs());
    QCOMPARE(m_errors, QStringList{QStringLiteral("Cannot write file %1:\nanother open document holds this file.")
                                       .arg(fileName)});
    QCOMPARE(contentsOf(fileName), saved);
    QVERIFY(!other->hasFileName());
    QCOMPARE(other->getTitle(), title);
    QCOMPARE(tabs()->tabText(tabs()->currentIndex()), title + QStringLiteral(" *"));
    QVERIFY(!other->isClean());

    // Its own file is the holder's to save under again.
    m_errors.clear();
    // The holder saving under its own file name again is allowed.
    m_application->setCurrentDocument(holder);
    relabel(holder, QStringLiteral("held again"));
    m_dialogs->saveNames = {fileName};
    QVERIFY(m_application->saveAs());
    QVERIFY(m_errors.isEmpty());
    QVERIFY(contentsOf(fileName).contains("held again"));
    QFile::remove(fileName);
}

void TestFiles::saveAsGivesTheNameTheDocumentSuffix_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("written");
    QTest::newRow("plain name") << "warren" << "warren.kvd";
    // A name with a suffix of its own keeps it.
    QTest::newRow("own suffix") << "warren.v2" << "warren.v2";
    // Only the file's own name can have a suffix, not its folder's.
    QTest::newRow("folder with a dot") << "v1.0/warren" << "v1.0/warren.kvd";
}

// Every row makes the v1.0 folder, which the third row saves into, and removes it at the end.
void TestFiles::saveAsGivesTheNameTheDocumentSuffix()
{
    QFETCH(QString, chosen);
    QFETCH(QString, written);
    resetDocuments();
    drawTriangle();
    QVERIFY(QDir(m_folder.path()).mkpath(QStringLiteral("v1.0")));
    m_dialogs->saveNames = {path(chosen)};
    QVERIFY(m_application->saveAs());
    // The dialog is asked to add the suffix "kvd" to a name chosen without one.
    QCOMPARE(m_dialogs->lastDefaultSuffix, QStringLiteral("kvd"));
    QVERIFY(QFile::exists(path(written)));
    // Where a suffix was added, no file is left under the name as chosen.
    if (chosen != written)
        QVERIFY(!QFile::exists(path(chosen)));
    QCOMPARE(current()->getTitle(), QFileInfo(written).fileName());
    QVERIFY(QFile::remove(path(written)));
    QVERIFY(QDir(path(QStringLiteral("v1.0"))).removeRecursively());
}

// The toolkit's dialog gives a typed name the suffix as well.
void TestFiles::saveDialogGivesTheNameTheDocumentSuffix()
{
    // No parent and an empty caption; the filter and default suffix are the ones the application
    // passes.
    const std::unique_ptr<QFileDialog> dialog =
        Dialogs::createSaveDialog(nullptr, QString(), m_folder.path(), QStringLiteral("Kavoline (*.kvd)"),
                                  QStringLiteral("kvd"));
    QCOMPARE(dialog->acceptMode(), QFileDialog::AcceptSave);
    dialog->selectFile(path(QStringLiteral("truss")));
    // QFileDialog adds its default suffix to a selected name that has none: "truss" becomes
    // "truss.kvd".
    QCOMPARE(dialog->selectedFiles(), QStringList{path(QStringLiteral("truss.kvd"))});
}

// The second saveAs has no name queued and is cancelled, but its dialog starts in the folder of
// the first save.
void TestFiles::saveAsStartsInTheFolderSavedInto()
{
    resetDocuments();
    drawTriangle();
    QVERIFY(QDir(m_folder.path()).mkpath(QStringLiteral("saved here")));
    const QString folder = path(QStringLiteral("saved here"));
    m_dialogs->saveNames = {folder + QStringLiteral("/a.kvd")};
    QVERIFY(m_application->saveAs());
    QVERIFY(!m_application->saveAs());
    QCOMPARE(m_dialogs->asked.last(), QStringLiteral("save ") + folder);
    QVERIFY(QDir(folder).removeRecursively());
}

// The new document is emptied in one undoable step, so it is empty but modified.
void TestFiles::openKeepsAModifiedEmptyDocument()
{
    resetDocuments();
    drawTriangle();
    const QString fileName = path(QStringLiteral("to open.kvd"));
    m_dialogs->saveNames = {fileName};
    QVERIFY(m_application->saveAs());
    resetDocuments();
    Document* emptied = current();
    emptied->beginCommand(QStringLiteral("Delete"));
    for (const ModelObjectPtr& object : emptied->getObjects().values())
        object->removeFromDocument();
    emptied->endCommand();
    QVERIFY(emptied->isEmpty());
    QVERIFY(!emptied->isClean());

    m_dialogs->openNames = {fileName};
    m_application->open();
    // Opening adds a tab beside the emptied document instead of taking its place; its "Delete"
    // step is still its only undo step.
    QCOMPARE(m_application->getDocuments().size(), 2);
    QVERIFY(current() != emptied);
    QCOMPARE(current()->getTitle(), QStringLiteral("to open.kvd"));
    QCOMPARE(tabs()->count(), 2);
    QVERIFY(emptied->isEmpty());
    QCOMPARE(emptied->getUndoStack().count(), 1);
    QCOMPARE(emptied->getUndoStack().text(0), QStringLiteral("Delete"));
    QVERIFY(!emptied->isClean());
    QFile::remove(fileName);
}

// "Items" lists the objects of an opened file in the order the file gives
// them, whatever their ids: the same file shows the same list every time.
void TestFiles::openedFileIsListedInItsOwnOrder()
{
    resetDocuments();
    const QString fileName = path(QStringLiteral("in order.kvd"));
    {
        QFile file(fileName);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE Kavoline>
<Kavoline version="1.0">
    <ModelData>
        <id>40</id>
    </ModelData>
    <point>
        <id>7</id>
        <sceneType type="Kavoline::SceneType::Enum">Form</sceneType>
        <pos type="pointF">10,20</pos>
        <construction type="Kavoline::PointConstruction*">0</construction>
    </point>
    <grid>
        <id>3</id>
        <sceneType type="Kavoline::SceneType::Enum">Form</sceneType>
        <offset type="pointF">0,0</offset>
        <spacing type="double">50</spacing>
        <visible type="bool">true</visible>
        <snaps type="bool">true</snaps>
    </grid>
    <point>
        <id>12</id>
        <sceneType type="Kavoline::SceneType::Enum">Form</sceneType>
        <pos type="pointF">110,20</pos>
        <construction type="Kavoline::PointConstruction*">0</construction>
    </point>
    <label>
        <id>1</id>
        <sceneType type="Kavoline::SceneType::Enum">Form</sceneType>
        <subject type="Kavoline::Element*">7</subject>
        <text type="string">A</text>
        <attachmentParameter type="double">0</attachmentParameter>
        <attachmentDistance type="double">12</attachmentDistance>
    </label>
    <member>
        <id>5</id>
        <sceneType type="Kavoline::SceneType::Enum">Form</sceneType>
        <start type="Kavoline::Point*">7</start>
        <end type="Kavoline::Point*">12</end>
        <lowerBound type="Kavoline::Point*">7</lowerBound>
        <upperBound type="Kavoline::Point*">12</upperBound>
    </member>
    <point>
        <id>30</id>
        <sceneType type="Kavoline::SceneType::Enum">Form</sceneType>
        <pos type="pointF">60,-60</pos>
        <construction type="Kavoline::PointConstruction*">0</construction>
    </point>
    <load>
        <id>22</id>
        <sceneType type="Kavoline::SceneType::Enum">Form</sceneType>
        <point type="Kavoline::Point*">30</point>
        <vector type="pointF">0,40</vector>
    </load>
    <measure>
        <id>15</id>
        <sceneType type="Kavoline::SceneType::Enum">Form</sceneType>
        <subject type="Kavoline::LinearElement*">5</subject>
    </measure>
    <forcePolygon>
        <id>2</id>
        <sceneType type="Kavoline::SceneType::Enum">Form</sceneType>
        <pos type="pointF">500,50</pos>
        <size type="sizeF">300,400</size>
        <visible type="bool">true</visible>
    </forcePolygon>
    <scale>
        <id>9</id>
        <sceneType type="Kavoline::SceneType::Enum">Form</sceneType>
        <pos type="pointF">0,100</pos>
        <visible type="bool">true</visible>
    </scale>
</Kavoline>
)");
    }

    m_dialogs->openNames = {fileName};
    m_application->open();
    QVERIFY(m_errors.isEmpty());
    QCOMPARE(current()->getTitle(), QStringLiteral("in order.kvd"));
    const QAbstractItemModel* items = nullptr;
    // The Items dock is found by its window title; its widget is a table view whose model gives
    // the rows.
    for (const QDockWidget* dock : window()->findChildren<QDockWidget*>()) {
        if (dock->windowTitle() == QStringLiteral("Items"))
            items = qobject_cast<const QTableView*>(dock->widget())->model();
    }
    QVERIFY(items);
    QStringList rows;
    // Each row joins the first two columns; trimmed drops the trailing space where the second
    // column is empty.
    for (int row = 0; row < items->rowCount(); ++row)
        rows.append(QStringLiteral("%1 %2")
                        .arg(items->index(row, 0).data().toString(), items->index(row, 1).data().toString())
                        .trimmed());
    // The values follow from the file: the member runs from (10,20) to (110,20), length 100, and
    // the load's vector (0,40) has length 40.
    QCOMPARE(rows, QStringList({"ModelData", "point (10,20)", "grid", "point (110,20)", "label", "member 100",
                                "point (60,-60)", "load 40", "measure", "forcePolygon", "scale"}));
    QFile::remove(fileName);
}

void TestFiles::aboutNamesTheProgram()
{
    // The fake records the title with an "about " prefix and keeps the box's text apart.
    m_application->about();
    QCOMPARE(m_dialogs->asked, QStringList{QStringLiteral("about About Kavoline")});
    QCOMPARE(m_dialogs->aboutText, QStringLiteral("<b>Kavoline</b> is a drawing program for graphic statics."));
}

void TestFiles::startFolderFollowsTheLastFileChosen()
{
    resetDocuments();
    QVERIFY(QDir(m_folder.path()).mkpath(QStringLiteral("elsewhere")));
    const QString elsewhere = path(QStringLiteral("elsewhere"));
    // The file does not exist and opening it fails, but its folder still becomes the start folder
    // for the next save dialog.
    m_dialogs->openNames = {elsewhere + QStringLiteral("/none.kvd")};
    m_application->open();
    QVERIFY(!m_application->saveAs());
    QCOMPARE(m_dialogs->asked.last(), QStringLiteral("save ") + elsewhere);
}

void TestFiles::closeWritesTheSettings()
{
    window()->resize(700, 500);
    window()->move(40, 30);
    // Position and size are read back from the window, since the window system may place it other
    // than asked.
    const QPoint pos = window()->pos();
    const QSize size = window()->size();
    // The "last" folder is never created, yet the chosen file's folder is what gets stored.
    m_dialogs->openNames = {path(QStringLiteral("last/none.kvd"))};
    m_application->open();
    // Closing succeeds because the documents left open are clean; it writes the settings and takes
    // down the settings object.
    QVERIFY(m_application->close());
    QCOMPARE(m_application->getSettings(), nullptr);

    // A new QSettings reads the values back from the file the application wrote.
    QSettings settings;
    QCOMPARE(settings.value(QStringLiteral("MainWindow/pos")).toPoint(), pos);
    QCOMPARE(settings.value(QStringLiteral("MainWindow/size")).toSize(), size);
    QCOMPARE(settings.value(QStringLiteral("defaultFileDir")).toString(), path(QStringLiteral("last")));
}

// QTEST_MAIN creates the QApplication and runs the private slots in the order they are declared.
QTEST_MAIN(TestFiles)
#include "tst_files.moc"
