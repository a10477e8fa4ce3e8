#include "common/DocumentDescription.h"
#include "common/FakeDialogs.h"
#include "common/DiagramTest.h"
#include "main/Application.h"
#include "main/MainWindow.h"
#include "model/Document.h"
#include "model/kavoline/Label.h"
#include "model/kavoline/Load.h"
#include "model/kavoline/Member.h"
#include "model/kavoline/Point.h"
#include "ui/Action.h"
#include "util/ErrorSink.h"
#include "util/TypeInfo.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMetaProperty>
#include <QSettings>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

using namespace Kavoline;
using KavolineTest::FakeDialogs;
using KavolineTest::describe;

namespace {

QByteArray contentsOf(const QString& fileName)
{
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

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

    void settingsAreReadAtStart();
    void roundTripThroughTheShell();
    void savingAskedOnlyWhereNoFile();
    void failedSaveChangesNothing_data();
    void failedSaveChangesNothing();
    void previewIsRevertedBeforeWriting_data();
    void previewIsRevertedBeforeWriting();
    void saveKeepsAndPushesTheOpenStep();
    void cancelledDialogsDoNothing();
    void unreadableFileIsReported();
    void readErrorIsShownUnderTheArrow();
    void maybeSaveSavesTheDocumentGiven_data();
    void maybeSaveSavesTheDocumentGiven();
    void aboutNamesTheProgram();
    void startFolderFollowsTheLastFileChosen();
    // Last: it closes the application.
    void closeWritesTheSettings();

private:
    MainWindow* window() const { return m_application->getMainWindow(); }
    QTabWidget* tabs() const { return static_cast<QTabWidget*>(window()->centralWidget()); }
    Document* current() const { return m_application->getCurrentDocument(); }
    QString path(const QString& name) const { return m_folder.filePath(name); }
    // A triangle with a load and a label, in the current document.
    void drawTriangle(const QString& labelText = QStringLiteral("A"));
    Label* labelOf(Document* document) const;
    // Gives the document's label another text, in a step of its own.
    void relabel(Document* document, const QString& text);
    void resetDocuments();

    QTemporaryDir m_folder;
    QTemporaryDir m_settingsFolder;
    std::unique_ptr<Application> m_application;
    FakeDialogs* m_dialogs = nullptr;
    QStringList m_errors;
    ErrorSink::Handler m_applicationHandler;
};

void TestFiles::initTestCase()
{
    KavolineTest::initDiagramTest();
    QVERIFY(m_folder.isValid());
    QVERIFY(m_settingsFolder.isValid());
    // This run's settings are its own, whatever other tests write at the same time.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_settingsFolder.path());
    QCoreApplication::setOrganizationName(QStringLiteral("Morvath"));
    QCoreApplication::setApplicationName(QStringLiteral("Kavoline"));
    {
        QSettings settings;
        settings.setValue(QStringLiteral("MainWindow/pos"), QPoint(123, 77));
        settings.setValue(QStringLiteral("MainWindow/size"), QSize(640, 480));
        settings.setValue(QStringLiteral("defaultFileDir"), m_folder.path());
    }

    m_application = std::make_unique<Application>();
    auto dialogs = std::make_unique<FakeDialogs>();
    m_dialogs = dialogs.get();
    m_application->setDialogs(std::move(dialogs));
    m_applicationHandler = ErrorSink::setHandler([this](const QString& message) { m_errors.append(message); });
    QVERIFY(m_applicationHandler);
}

void TestFiles::init()
{
    m_dialogs->clear();
    m_errors.clear();
}

void TestFiles::cleanupTestCase()
{
    ErrorSink::setHandler(std::move(m_applicationHandler));
    m_application.reset();
    ErrorSink::setHandler({});
}

void TestFiles::drawTriangle(const QString& labelText)
{
    Document* document = current();
    document->beginCommand(QStringLiteral("Add member"));
    QList<PointPtr> points;
    for (const QPointF pos : {QPointF(0, 0), QPointF(120.5, 0), QPointF(60, -80.25)}) {
        PointPtr point = document->getFactory().create<Point>();
        point->setPos(pos);
        point->addToDocument();
        points.append(point);
    }
    for (int i = 0; i < 3; ++i) {
        MemberPtr member = document->getFactory().create<Member>();
        member->setStart(points.at(i).get());
        member->setEnd(points.at((i + 1) % 3).get());
        member->addToDocument();
    }
    LoadPtr load = document->getFactory().create<Load>();
    load->setPoint(points.at(2).get());
    load->setVector(QPointF(0, 40));
    load->addToDocument();
    LabelPtr label = document->getFactory().create<Label>();
    label->setSubject(points.at(0).get());
    label->setText(labelText);
    label->addToDocument();
    document->endCommand();
}

Label* TestFiles::labelOf(Document* document) const
{
    return document->getFirstObjectOfType<Label>();
}

void TestFiles::relabel(Document* document, const QString& text)
{
    document->beginCommand(QStringLiteral("Edit label"));
    labelOf(document)->setText(text);
    document->endCommand();
}

void TestFiles::resetDocuments()
{
    while (!m_application->getDocuments().isEmpty())
        m_application->closeDocument(m_application->getDocuments().first());
    m_application->newDocument();
}

void TestFiles::settingsAreReadAtStart()
{
    QCOMPARE(window()->size(), QSize(640, 480));
    QCOMPARE(window()->pos(), QPoint(123, 77));
    QVERIFY(!m_application->saveAs());
    QCOMPARE(m_dialogs->asked, QStringList{QStringLiteral("save ") + m_folder.path()});
    QCOMPARE(m_dialogs->lastFilter, QStringLiteral("Kavoline (*.kvd)"));
}

void TestFiles::roundTripThroughTheShell()
{
    resetDocuments();
    drawTriangle();
    const QStringList drawn = describe(*current());
    const QString fileName = path(QStringLiteral("triangle.kvd"));

    m_dialogs->saveNames = {fileName};
    QVERIFY(m_application->saveAs());
    QCOMPARE(tabs()->tabText(tabs()->currentIndex()), QStringLiteral("triangle.kvd"));
    QCOMPARE(window()->windowTitle(), QStringLiteral("triangle.kvd[*] - Kavoline"));
    QVERIFY(current()->isClean());
    QVERIFY(!Registered<Action>::get(Symbol("Save"))->isEnabled());
    QCOMPARE(window()->statusBar()->currentMessage(), QStringLiteral("File saved"));

    m_application->closeDocument(current());
    const int open = m_application->getDocuments().size();
    m_dialogs->openNames = {fileName};
    m_application->open();
    QCOMPARE(m_application->getDocuments().size(), open + 1);
    Document* loaded = current();
    QCOMPARE(loaded->getTitle(), QStringLiteral("triangle.kvd"));
    QCOMPARE(tabs()->tabText(tabs()->currentIndex()), QStringLiteral("triangle.kvd"));
    QCOMPARE(describe(*loaded), drawn);
    QVERIFY(!Registered<Action>::get(Symbol("Undo"))->isEnabled());
    QVERIFY(loaded->isClean());
    QCOMPARE(window()->statusBar()->currentMessage(), QStringLiteral("File loaded"));
    QVERIFY(m_errors.isEmpty());

    // Opened again, the file is not read: its unsaved change stays.
    relabel(loaded, QStringLiteral("changed"));
    m_application->newDocument();
    m_dialogs->openNames = {fileName};
    m_application->open();
    QCOMPARE(current(), loaded);
    QCOMPARE(m_application->getDocuments().size(), open + 2);
    QCOMPARE(labelOf(loaded)->getText(), QStringLiteral("changed"));
    QVERIFY(!loaded->isClean());
}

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
    document->beginCommand(QStringLiteral("Move point"));
    document->getFirstObjectOfType<Point>()->setPos(QPointF(7, 7));
    const int stackCount = document->getUndoStack().count();
    const QStringList files = QDir(m_folder.path()).entryList(QDir::Files);
    const QString title = window()->windowTitle();
    const QString tabText = tabs()->tabText(tabs()->currentIndex());
    m_errors.clear();

    const QString target = saveAsName.isEmpty() ? fileName : path(saveAsName);
    if (saveAsName.isEmpty()) {
        QVERIFY(!m_application->save());
    } else {
        m_dialogs->saveNames = {target};
        QVERIFY(!m_application->saveAs());
    }

    QCOMPARE(m_errors.size(), 1);
    const QString prefix = QStringLiteral("Cannot write file %1:\n").arg(target);
    QVERIFY2(m_errors.first().startsWith(prefix), qPrintable(m_errors.first()));
    QVERIFY(m_errors.first().endsWith(QLatin1Char('.')));
    const QString given = m_errors.first().mid(prefix.size()).chopped(1);
    if (reason.isEmpty())
        QVERIFY(!given.isEmpty());
    else
        QCOMPARE(given, reason);

    QCOMPARE(contentsOf(fileName), saved);
    QCOMPARE(QDir(m_folder.path()).entryList(QDir::Files), files);
    QCOMPARE(document->getFileName(), QFileInfo(fileName));
    QCOMPARE(window()->windowTitle(), title);
    QCOMPARE(tabs()->tabText(tabs()->currentIndex()), tabText);
    QVERIFY(document->isCommandOpen());
    QCOMPARE(document->getUndoStack().count(), stackCount);
    QVERIFY(!document->isClean());
    QVERIFY(Registered<Action>::get(Symbol("Save"))->isEnabled());
    document->abortCommand();
    QFile::remove(fileName);
}

void TestFiles::previewIsRevertedBeforeWriting_data()
{
    QTest::addColumn<QString>("labelText");
    QTest::addColumn<bool>("written");
    QTest::newRow("saved") << QStringLiteral("fine") << true;
    QTest::newRow("failed") << QStringLiteral("bell \x01") << false;
}

void TestFiles::previewIsRevertedBeforeWriting()
{
    QFETCH(QString, labelText);
    QFETCH(bool, written);
    resetDocuments();
    drawTriangle(labelText);
    Document* document = current();
    const QStringList drawn = describe(*document);
    // What a tool shows under the cursor is no part of the drawing.
    document->beginCommand(QStringLiteral("Extend line"));
    document->getFirstObjectOfType<Point>()->setPos(QPointF(-500, -500));
    document->markPreview();

    m_dialogs->saveNames = {path(QStringLiteral("preview.kvd"))};
    QCOMPARE(m_application->save(), written);
    QVERIFY(!document->isCommandOpen());
    QCOMPARE(describe(*document), drawn);
    QCOMPARE(contentsOf(path(QStringLiteral("preview.kvd"))).contains("-500"), false);
    QFile::remove(path(QStringLiteral("preview.kvd")));
}

void TestFiles::saveKeepsAndPushesTheOpenStep()
{
    resetDocuments();
    drawTriangle();
    Document* document = current();
    const int count = document->getUndoStack().count();
    document->beginCommand(QStringLiteral("Move point"));
    document->getFirstObjectOfType<Point>()->setPos(QPointF(33, 44));
    m_dialogs->saveNames = {path(QStringLiteral("open step.kvd"))};
    QVERIFY(m_application->save());
    QVERIFY(!document->isCommandOpen());
    QCOMPARE(document->getUndoStack().count(), count + 1);
    QCOMPARE(document->getUndoStack().text(count), QStringLiteral("Move point"));
    QVERIFY(document->isClean());
    QVERIFY(contentsOf(path(QStringLiteral("open step.kvd"))).contains("33,44"));
    QFile::remove(path(QStringLiteral("open step.kvd")));
}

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

    m_dialogs->saveAnswer = QMessageBox::StandardButton(answer);
    QCOMPARE(m_application->maybeSave(first), result);
    const QString question =
        QStringLiteral("ask The document 'first.kvd' has been modified.\nDo you want to save your changes?");
    QCOMPARE(m_dialogs->asked, QStringList{question});
    QCOMPARE(contentsOf(firstName).contains("first changed"), written);
    QCOMPARE(first->isClean(), written);
    QCOMPARE(contentsOf(secondName), secondSaved);
    QVERIFY(!second->isClean());
    QCOMPARE(current(), second);

    // A clean document needs no question.
    m_dialogs->asked.clear();
    first->setClean();
    QVERIFY(m_application->maybeSave(first));
    QVERIFY(m_dialogs->asked.isEmpty());
    QFile::remove(firstName);
    QFile::remove(secondName);
}

void TestFiles::aboutNamesTheProgram()
{
    m_application->about();
    QCOMPARE(m_dialogs->asked, QStringList{QStringLiteral("about About Kavoline")});
    QCOMPARE(m_dialogs->aboutText, QStringLiteral("<b>Kavoline</b> is a drawing program for graphic statics."));
}

void TestFiles::startFolderFollowsTheLastFileChosen()
{
    resetDocuments();
    QVERIFY(QDir(m_folder.path()).mkpath(QStringLiteral("elsewhere")));
    const QString elsewhere = path(QStringLiteral("elsewhere"));
    m_dialogs->openNames = {elsewhere + QStringLiteral("/none.kvd")};
    m_application->open();
    QVERIFY(!m_application->saveAs());
    QCOMPARE(m_dialogs->asked.last(), QStringLiteral("save ") + elsewhere);
}

void TestFiles::closeWritesTheSettings()
{
    window()->resize(700, 500);
    window()->move(40, 30);
    const QPoint pos = window()->pos();
    const QSize size = window()->size();
    m_dialogs->openNames = {path(QStringLiteral("last/none.kvd"))};
    m_application->open();
    m_application->close();
    QCOMPARE(m_application->getSettings(), nullptr);

    QSettings settings;
    QCOMPARE(settings.value(QStringLiteral("MainWindow/pos")).toPoint(), pos);
    QCOMPARE(settings.value(QStringLiteral("MainWindow/size")).toSize(), size);
    QCOMPARE(settings.value(QStringLiteral("defaultFileDir")).toString(), path(QStringLiteral("last")));
}

QTEST_MAIN(TestFiles)
#include "tst_files.moc"
