// Cost of snapping. A slow mouse move over a drawing of 10k points, 10k
// members and a grid must stay well under a millisecond; collecting the
// targets of N glyphs at the press must grow as N log N.
//
// The providers behave like the glyphs: a point offers one static target; a
// member is asked again on every slow move and answers with one label target
// on its segment; the grid is asked again on every slow move and answers
// with the nearest grid lines.
#include "diagram/glyph/Feature.h"
#include "diagram/Snapper.h"
#include "util/Geometry.h"

#include <QList>
#include <QPointF>

#include <cmath>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

using namespace Kavoline;

namespace {

class PointProbe : public FeatureProvider
{
public:
    explicit PointProbe(QPointF pos)
        : m_pos(pos)
    {
    }
    QPointF getScenePos() const override { return m_pos; }
    QList<Feature> getTargetFeatures(const QList<Feature>&, const QPointF&) override { return getFeatures(); }
    QList<Feature> getFeatures() override { return {Feature(this, QPointF())}; }

private:
    QPointF m_pos;
};

class MemberProbe : public FeatureProvider
{
public:
    MemberProbe(QPointF start, QPointF end)
        : m_start(start)
        , m_end(end)
    {
    }
    QPointF getScenePos() const override { return QPointF(); }
    bool hasDynamicFeatures() const override { return true; }
    QList<Feature> getTargetFeatures(const QList<Feature>& moving, const QPointF& offset) override
    {
        if (moving.isEmpty())
            return {};
        const QPointF moved = moving.first().getScenePos() + offset;
        return {Feature(this, closestPoint(m_start, m_end, moved, true), Feature::Point, Feature::labelSnapTag())};
    }

private:
    QPointF m_start;
    QPointF m_end;
};

class GridProbe : public FeatureProvider
{
public:
    QPointF getScenePos() const override { return QPointF(); }
    bool hasDynamicFeatures() const override { return true; }
    QList<Feature> getTargetFeatures(const QList<Feature>& moving, const QPointF& offset) override
    {
        QList<Feature> lines;
        for (const Feature& feature : moving) {
            const QPointF p = feature.getScenePos() + offset;
            const QPointF line(std::round(p.x() / kSpacing) * kSpacing, std::round(p.y() / kSpacing) * kSpacing);
            lines.append(Feature(this, QPointF(line.x(), p.y()), Feature::VerticalLine));
            lines.append(Feature(this, QPointF(p.x(), line.y()), Feature::HorizontalLine));
        }
        return lines;
    }

private:
    static constexpr double kSpacing = 20.0;
};

// `count` points on a square lattice 10 units apart, and as many members,
// each from a point to its right-hand neighbour (wrapping to the next row).
struct Drawing
{
    explicit Drawing(int count)
    {
        const int side = static_cast<int>(std::ceil(std::sqrt(count)));
        auto at = [side](int i) { return QPointF(10.0 * (i % side), 10.0 * (i / side)); };
        for (int i = 0; i < count; ++i) {
            points.push_back(std::make_unique<PointProbe>(at(i)));
            members.push_back(std::make_unique<MemberProbe>(at(i), at(i + 1)));
        }
    }

    void addTargetsTo(Snapper& snapper)
    {
        for (const auto& point : points)
            snapper.addTarget(point.get());
        for (const auto& member : members)
            snapper.addTarget(member.get());
        snapper.addTarget(&grid);
    }

    std::vector<std::unique_ptr<PointProbe>> points;
    std::vector<std::unique_ptr<MemberProbe>> members;
    GridProbe grid;
};

void BM_SnapSlowMove(benchmark::State& state)
{
    Drawing drawing(10000);
    // A dragged load tail in the middle of the drawing.
    PointProbe handle(QPointF(503, 497));
    Snapper snapper;
    drawing.addTargetsTo(snapper);
    snapper.addMoving(&handle);
    snapper.start(QPointF(503, 497));

    bool back = false;
    for (auto _ : state) {
        const QPointF cursor = back ? QPointF(503, 497) : QPointF(504, 498);
        benchmark::DoNotOptimize(snapper.snap(cursor));
        back = !back;
    }
}
BENCHMARK(BM_SnapSlowMove)->Unit(benchmark::kMicrosecond);

void BM_SnapperStart(benchmark::State& state)
{
    // N glyphs: half points, half members.
    Drawing drawing(static_cast<int>(state.range(0) / 2));
    PointProbe handle(QPointF(503, 497));
    Snapper snapper;
    for (auto _ : state) {
        snapper.reset();
        drawing.addTargetsTo(snapper);
        snapper.addMoving(&handle);
        snapper.start(QPointF(503, 497));
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_SnapperStart)
    ->Arg(1000)
    ->Arg(3000)
    ->Arg(10000)
    ->Arg(30000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oNLogN);

} // namespace
