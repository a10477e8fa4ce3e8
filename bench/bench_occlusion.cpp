// Cost of cutting a member's line into the pieces that labels leave visible,
// with k labels lying on it: the hidden stretches are sorted once and swept,
// so it must grow as k log k.
//
// Beside it, the cost of scrolling a view over a drawing of N segments and a
// few rays: only the rays (drawn to the edge of the view) are told, so it must
// stay flat in N.
#include "config/DB.h"
#include "config/Resources.h"
#include "diagram/Diagram.h"
#include "diagram/FormScene.h"
#include "geom/Occlusion.h"
#include "model/Document.h"
#include "model/kavoline/Member.h"
#include "model/kavoline/ModelTypes.h"
#include "model/kavoline/Point.h"

#include <QApplication>
#include <QScrollBar>

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <memory>
#include <random>
#include <vector>

using namespace Kavoline;

namespace {

class FixedOcclusion : public Occlusion
{
public:
    FixedOcclusion(double parameter, double width)
        : m_parameter(parameter)
        , m_width(width)
    {
    }

    double getParameter() const override { return m_parameter; }
    double getWidth() const override { return m_width; }

private:
    double m_parameter;
    double m_width;
};

MemberPtr addMember(Document& document, QPointF from, QPointF to)
{
    PointPtr start = document.getFactory().create<Point>();
    start->setPos(from);
    start->addToDocument();
    PointPtr end = document.getFactory().create<Point>();
    end->setPos(to);
    end->addToDocument();
    MemberPtr member = document.getFactory().create<Member>();
    member->setStart(start.get());
    member->setEnd(end.get());
    member->addToDocument();
    return member;
}

// k labels of 20 to 60 units at random places along a member 1000 k units
// long: some overlap, most stand apart, so the sweep makes about k pieces.
void BM_VisibleSegments(benchmark::State& state)
{
    const auto k = static_cast<int>(state.range(0));
    Document document;
    document.beginCommand(QStringLiteral("Member"));
    const MemberPtr member = addMember(document, QPointF(0, 0), QPointF(1000.0 * k, 0));
    document.endCommand();
    std::mt19937 random(42);
    std::uniform_real_distribution<double> parameter(0.0, 1.0);
    std::uniform_real_distribution<double> width(20.0, 60.0);
    std::vector<std::unique_ptr<FixedOcclusion>> occlusions;
    for (int i = 0; i < k; ++i) {
        occlusions.push_back(std::make_unique<FixedOcclusion>(parameter(random), width(random)));
        Occlusion::attach(occlusions.back().get(), member.get());
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(Occlusion::getVisibleSegments(member.get()));
    state.SetComplexityN(k);
}

// N segments on a grid and ten rays in a view; one step of the scroll bar.
void BM_ScrollOverSegments(benchmark::State& state)
{
    const auto n = static_cast<int>(state.range(0));
    Document document;
    FormDiagram diagram(nullptr, &document);
    diagram.resize(1920, 1080);
    document.beginCommand(QStringLiteral("Drawing"));
    for (int i = 0; i < n; ++i) {
        const QPointF at(20.0 * (i % 100), 20.0 * (i / 100));
        addMember(document, at, at + QPointF(10, 5));
    }
    for (int i = 0; i < 10; ++i) {
        const MemberPtr ray = addMember(document, QPointF(0, 30.0 * i), QPointF(10, 30.0 * i + 3));
        ray->clearUpperBound();
    }
    document.endCommand();
    diagram.setSceneRect(-5000, -5000, 10000, 10000);
    diagram.show();
    QApplication::processEvents();
    QScrollBar* bar = diagram.horizontalScrollBar();
    const int from = bar->value();
    if (from == bar->maximum()) {
        state.SkipWithError("the view cannot scroll");
        return;
    }
    int step = 0;
    for (auto _ : state) {
        bar->setValue(from + (++step % 2));
        // The painting waits for the event loop; what is measured is the notice.
    }
    state.SetComplexityN(n);
}

} // namespace

BENCHMARK(BM_VisibleSegments)->RangeMultiplier(4)->Range(16, 65536)->Complexity(benchmark::oNLogN);
BENCHMARK(BM_ScrollOverSegments)->RangeMultiplier(10)->Range(100, 100000)->Complexity(benchmark::o1);

int main(int argc, char** argv)
{
    // The events and pieces of a large k outgrow malloc's mapping threshold:
    // keep freed memory in the process, so that the timings show the sweep
    // and not the kernel handing pages back and forth.
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    mallopt(M_MMAP_THRESHOLD, 1 << 25);
    QApplication application(argc, argv);
    initResources();
    DB::instance()->load(QStringLiteral(":/db"));
    registerModelTypes();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
