// The application's file and document handling on drawings of N elements:
// opening a file until its tab shows it (reading, the tab, the glyphs) and
// saving it must grow linearly; switching between two open documents and
// changing the selection must not pass over all their objects. What Qt
// itself takes in a tab switch is measured apart: the scenes of the views
// shown and hidden are activated and deactivated, and Qt tells every
// top-level item of them. BM_SwitchTabs also switches a bare tab widget
// between two bare views of as many ellipses and lines in the same run and
// reports the program's time as a multiple of it ("x_bare_qt").
#include "common/BenchDrawing.h"
#include "config/DB.h"
#include "config/Resources.h"
#include "diagram/Diagram.h"
#include "diagram/FormScene.h"
#include "diagram/glyph/Glyph.h"
#include "io/XMLWriter.h"
#include "main/Application.h"
#include "main/DocumentWidget.h"
#include "main/MainWindow.h"
#include "model/kavoline/ForcePolygon.h"
#include "model/kavoline/Grid.h"
#include "model/kavoline/KavolineDocument.h"
#include "model/kavoline/Label.h"
#include "model/kavoline/Load.h"
#include "model/kavoline/Member.h"
#include "model/kavoline/ModelTypes.h"
#include "model/kavoline/Point.h"
#include "util/ErrorSink.h"

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QGraphicsEllipseItem>
#include <QGraphicsLineItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <vector>

using namespace Kavoline;

namespace {

Application* g_application = nullptr;

QTemporaryDir& folder()
{
    static QTemporaryDir dir;
    return dir;
}

// The file of a drawing that `draw` makes in a new document, written once per name.
QString fileOf(const QString& name, const std::function<void(KavolineDocument&)>& draw)
{
    static std::map<QString, QString> files;
    const auto known = files.find(name);
    if (known != files.end())
        return known->second;
    KavolineDocument document;
    document.initialize();
    draw(document);
    const QString fileName = folder().filePath(name);
    QFile file(fileName);
    file.open(QIODevice::WriteOnly | QIODevice::Text);
    XMLWriter writer;
    writer.write(&file, &document);
    files.emplace(name, fileName);
    return fileName;
}

// A structure of N elements: points in rows, members between them, loads on
// some points and labels on some members, and the window and grids of a new
// document.
QString drawingFile(int elements)
{
    return fileOf(QStringLiteral("drawing%1.kvd").arg(elements), [elements](KavolineDocument& document) {
        Factory& factory = document.getFactory();
        document.beginCommand(QStringLiteral("Draw"));
        const auto forcePolygon = factory.create<ForcePolygon>();
        forcePolygon->addToDocument();
        for (SceneType::Enum type : {SceneType::Form, SceneType::Force}) {
            const auto grid = factory.create<Grid>();
            grid->writeSceneType(type);
            grid->addToDocument();
        }
        PointPtr previous;
        MemberPtr lastMember;
        for (int i = 0; i < elements; ++i) {
            switch (i % 5) {
            case 0:
            case 1: {
                const PointPtr point = factory.create<Point>();
                point->writePos(QPointF(std::fmod(i * 7.3, 3000.0), std::floor(i / 400.0) * 15.0));
                point->addToDocument();
                if (i % 5 == 1 && previous) {
                    lastMember = factory.create<Member>();
                    lastMember->writeStart(previous.get());
                    lastMember->writeEnd(point.get());
                }
                previous = point;
                break;
            }
            case 2:
                lastMember->addToDocument();
                break;
            case 3: {
                const LoadPtr load = factory.create<Load>();
                load->writePoint(previous.get());
                load->writeVector(QPointF(0, 30));
                load->addToDocument();
                break;
            }
            case 4: {
                const LabelPtr label = factory.create<Label>();
                label->writeSubject(lastMember.get());
                label->writeText(QStringLiteral("S%1").arg(i));
                label->addToDocument();
                break;
            }
            }
        }
        document.endCommand();
    });
}

// A structure of N points and N members, each point the end of one member
// and the start of the next.
QString structureFile(int points)
{
    return fileOf(QStringLiteral("structure%1.kvd").arg(points), [points](KavolineDocument& document) {
        KavolineBench::fillStructure(document, 2 * points);
    });
}

void closeAll()
{
    while (!g_application->getDocuments().isEmpty())
        g_application->closeDocument(g_application->getDocuments().first());
}

FormScene* currentScene()
{
    auto* tabs = static_cast<QTabWidget*>(g_application->getMainWindow()->centralWidget());
    return static_cast<DocumentWidget*>(tabs->currentWidget())->getFormDiagram()->getFormScene();
}

// Two open documents read from the file, the second current, their views
// settled as the user would see them.
QList<Document*> openTwoDrawings(const QString& first)
{
    closeAll();
    const QString second = folder().filePath(QStringLiteral("second-") + QFileInfo(first).fileName());
    QFile::remove(second);
    QFile::copy(first, second);
    g_application->openFile(first);
    g_application->openFile(second);
    QCoreApplication::processEvents();
    return g_application->getDocuments();
}

void BM_OpenDocument(benchmark::State& state)
{
    const int elements = static_cast<int>(state.range(0));
    const QString fileName = drawingFile(elements);
    closeAll();
    for (auto _ : state) {
        g_application->openFile(fileName);
        // The view is shown once the posted work (polishing the new items) is done.
        QCoreApplication::processEvents();
        state.PauseTiming();
        if (!g_application->getCurrentDocument() || g_application->getCurrentDocument()->isEmpty())
            state.SkipWithError("the file was not opened");
        closeAll();
        state.ResumeTiming();
    }
    state.SetComplexityN(elements);
}

void BM_SaveDocument(benchmark::State& state)
{
    const int elements = static_cast<int>(state.range(0));
    closeAll();
    g_application->openFile(drawingFile(elements));
    QCoreApplication::processEvents();
    for (auto _ : state) {
        if (!g_application->save())
            state.SkipWithError("the file was not saved");
    }
    state.SetComplexityN(elements);
    closeAll();
}

double median(std::vector<double> values)
{
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    return values[values.size() / 2];
}

// The bare twin of a document's tab: a view of a scene holding an ellipse
// for each point and a line for each member, where the document has them.
QGraphicsView* bareView(Document* document)
{
    auto* scene = new QGraphicsScene;
    for (Point* point : document->getObjectsOfType<Point>())
        scene->addEllipse(QRectF(point->getPos() - QPointF(3, 3), QSizeF(6, 6)));
    for (Member* member : document->getObjectsOfType<Member>())
        scene->addLine(QLineF(member->getStartPos(), member->getEndPos()));
    auto* view = new QGraphicsView(scene);
    scene->setParent(view);
    return view;
}

// Seconds per switch, the median of some rounds, of a bare tab widget of the
// main window's size switching between the bare twins of the documents. It
// is made the active window while it is measured, as the main window is
// while the program's switches are.
double bareSwitchSeconds(const QList<Document*>& documents, int rounds)
{
    MainWindow* mainWindow = g_application->getMainWindow();
    QTabWidget tabs;
    tabs.setTabsClosable(true);
    for (Document* document : documents)
        tabs.addTab(bareView(document), document->getTitle());
    tabs.resize(mainWindow->centralWidget()->size());
    tabs.show();
    QApplication::setActiveWindow(&tabs);
    QCoreApplication::processEvents();
    std::vector<double> seconds;
    for (int round = 0; round < rounds; ++round) {
        QElapsedTimer timer;
        timer.start();
        tabs.setCurrentIndex(0);
        tabs.setCurrentIndex(1);
        seconds.push_back(timer.nsecsElapsed() / 2e9);
    }
    tabs.hide();
    QApplication::setActiveWindow(mainWindow);
    QCoreApplication::processEvents();
    return median(seconds);
}

// Between two documents of N points and N members.
void BM_SwitchTabs(benchmark::State& state)
{
    const int points = static_cast<int>(state.range(0));
    const QList<Document*> documents = openTwoDrawings(structureFile(points));
    QApplication::setActiveWindow(g_application->getMainWindow());
    QCoreApplication::processEvents();
    std::vector<double> seconds;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        g_application->setCurrentDocument(documents.at(0));
        g_application->setCurrentDocument(documents.at(1));
        seconds.push_back(timer.nsecsElapsed() / 2e9);
    }
    state.SetComplexityN(points);
    state.counters["x_bare_qt"] = median(seconds) / bareSwitchSeconds(documents, std::max<int>(3, seconds.size()));
    closeAll();
}

// What Qt alone takes for the diagrams in a tab switch: a view shown or
// hidden in the active window activates or deactivates its scene, and the
// scene tells every top-level item.
void BM_SwitchSceneActivationAlone(benchmark::State& state)
{
    const int elements = static_cast<int>(state.range(0));
    const QList<Document*> documents = openTwoDrawings(drawingFile(elements));
    FormScene* secondScene = currentScene();
    g_application->setCurrentDocument(documents.at(0));
    FormScene* firstScene = currentScene();
    g_application->setCurrentDocument(documents.at(1));
    QEvent deactivate(QEvent::WindowDeactivate);
    QEvent activate(QEvent::WindowActivate);
    for (auto _ : state) {
        QCoreApplication::sendEvent(secondScene, &deactivate);
        QCoreApplication::sendEvent(firstScene, &activate);
        QCoreApplication::sendEvent(firstScene, &deactivate);
        QCoreApplication::sendEvent(secondScene, &activate);
    }
    state.SetComplexityN(elements);
    closeAll();
}

void BM_ChangeSelection(benchmark::State& state)
{
    const int elements = static_cast<int>(state.range(0));
    closeAll();
    g_application->openFile(drawingFile(elements));
    QCoreApplication::processEvents();
    FormScene* scene = currentScene();
    Glyph* glyph = scene->getGlyph(g_application->getCurrentDocument()->getFirstObjectOfType<Member>());
    for (auto _ : state) {
        glyph->setSelected(true);
        glyph->setSelected(false);
    }
    state.SetComplexityN(elements);
    closeAll();
}

} // namespace

BENCHMARK(BM_OpenDocument)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
BENCHMARK(BM_SaveDocument)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
BENCHMARK(BM_SwitchTabs)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMicrosecond)->Complexity();
BENCHMARK(BM_SwitchSceneActivationAlone)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMicrosecond)->Complexity();
BENCHMARK(BM_ChangeSelection)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMicrosecond)->Complexity();

// Its own main: the application object must go while the toolkit still exists.
int main(int argc, char** argv)
{
    QApplication toolkit(argc, argv);
    QStandardPaths::setTestModeEnabled(true);
    initResources();
    DB::instance()->load(QStringLiteral(":/db"));
    registerModelTypes();
    auto application = std::make_unique<Application>();
    // Nothing here is to wait for a person.
    ErrorSink::setHandler([](const QString& message) { qWarning("%s", qPrintable(message)); });
    g_application = application.get();

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    closeAll();
    application.reset();
    return 0;
}
