// The label tool hovering over a drawing of N members (a square grid): each
// move looks for a labelable glyph under the cursor and, in an enclosed cell,
// for the face there and its region, and shows the face. While the drawing
// does not change, a move must stay well within a frame (16 ms) at 10k
// members. The face graph is kept between changes and the regions are filed
// by their points, so a move should not grow with the drawing.
#include "common/QuietStdout.h"
#include "diagram/Diagram.h"
#include "diagram/FormScene.h"
#include "model/kavoline/KavolineDocument.h"
#include "model/kavoline/Member.h"
#include "model/kavoline/Point.h"
#include "tools/AddLabelTool.h"

#include <QCoreApplication>
#include <QGraphicsSceneMouseEvent>

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

using namespace Kavoline;
using KavolineBench::QuietStdout;

namespace {

// A side x side grid of points 20 apart, joined to their right and lower
// neighbours: about `members` members.
void fillGrid(Document& document, int64_t members, int* side)
{
    *side = static_cast<int>(std::lround(std::sqrt(members / 2.0))) + 1;
    const int n = *side;
    document.beginCommand(QStringLiteral("Grid"));
    std::vector<PointPtr> points;
    points.reserve(size_t(n) * n);
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
            PointPtr point = document.getFactory().create<Point>();
            point->setPos(QPointF(20.0 * x, 20.0 * y));
            point->addToDocument();
            points.push_back(point);
        }
    }
    const auto join = [&document](Point* start, Point* end) {
        MemberPtr member = document.getFactory().create<Member>();
        member->setStart(start);
        member->setEnd(end);
        member->addToDocument();
    };
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
            if (x + 1 < n)
                join(points[y * n + x].get(), points[y * n + x + 1].get());
            if (y + 1 < n)
                join(points[y * n + x].get(), points[(y + 1) * n + x].get());
        }
    }
    document.endCommand();
    document.clearUndoStack();
}

void hover(QGraphicsView& view, const QPointF& scenePos)
{
    QGraphicsSceneMouseEvent event(QEvent::GraphicsSceneMouseMove);
    event.setWidget(view.viewport());
    event.setScenePos(scenePos);
    event.setButtons(Qt::NoButton);
    event.setAccepted(false);
    QCoreApplication::sendEvent(view.scene(), &event);
}

// Moves between two cells near the centre and, every third move, onto a member.
void BM_LabelToolHover(benchmark::State& state)
{
    QuietStdout quiet;
    KavolineDocument document;
    document.initialize();
    int side = 0;
    fillGrid(document, state.range(0), &side);
    FormDiagram view(nullptr, &document);
    view.resize(1200, 900);
    // Shown, as in the program: the scene's index then spans the drawing.
    view.show();
    QCoreApplication::processEvents();
    FormScene* scene = view.getFormScene();
    scene->pushTool(std::make_shared<AddLabelTool>(&document));
    const double middle = 20.0 * (side / 2);
    const QPointF places[] = {QPointF(middle + 10, middle + 10), QPointF(middle + 30, middle + 10),
                              QPointF(middle + 20, middle + 10)};
    int i = 0;
    for (auto _ : state)
        hover(view, places[i++ % 3]);
    state.SetComplexityN(2LL * side * (side - 1));
}

} // namespace

BENCHMARK(BM_LabelToolHover)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMicrosecond);
