#include "diagram/glyph/GridGlyph.h"

#include "diagram/Scene.h"
#include "diagram/glyph/GlyphVisitor.h"
#include "diagram/glyph/SnapIndicator.h"
#include "model/kavoline/Grid.h"

#include <cmath>
#include <optional>

namespace Kavoline {

namespace {

// The grid line nearest to a coordinate, as a snap target on one axis.
struct LineCandidate
{
    int index = 0;
    QPointF pos;
    double distance = 0.0;
};

// Where line `index` lies; a spacing without a number leaves only the line
// through the offset.
double linePosition(double offset, int index, double spacing)
{
    return index == 0 ? offset : offset + index * spacing;
}

// Keeps the nearer line; of two as near, the one found first.
void consider(std::optional<LineCandidate>& best, const std::pair<double, int>& snapped, const QPointF& at)
{
    const double distance = std::abs(snapped.first);
    if (!best || distance < best->distance)
        best = LineCandidate{snapped.second, at, distance};
}

} // namespace

GridGlyph::GridGlyph(Grid* grid, Scene* scene)
    : Glyph(grid, scene)
{
    setVisible(false);
    setFlag(ItemIsSelectable, false);
    scene->setGrid(grid);
}

GridGlyph::~GridGlyph() = default;

Grid* GridGlyph::getGrid() const
{
    return static_cast<Grid*>(getElement());
}

QRectF GridGlyph::boundingRect() const
{
    return {};
}

void GridGlyph::paint(QPainter*, const QStyleOptionGraphicsItem*, QWidget*) {}

void GridGlyph::accept(GlyphVisitor* visitor)
{
    visitor->visit(this);
}

void GridGlyph::update()
{
    if (Scene* scene = getScene())
        scene->gridChanged();
}

void GridGlyph::detach()
{
    // A diagram may hold a second grid; removing it leaves the first drawn.
    Scene* scene = getScene();
    if (scene && scene->getGrid() == getGrid())
        scene->clearGrid();
}

bool GridGlyph::hasDynamicFeatures() const
{
    return true;
}

QList<Feature> GridGlyph::getTargetFeatures(const QList<Feature>& moving, const QPointF& offset)
{
    const Grid* grid = getGrid();
    if (!grid->isVisible())
        return {};
    const QPointF origin = grid->getOffset();
    const double spacing = grid->getSpacing();
    std::optional<LineCandidate> vertical;
    std::optional<LineCandidate> horizontal;
    for (const Feature& feature : moving) {
        const QPointF p = feature.getScenePos() + offset;
        // A horizontal line moves only in y, a vertical one only in x.
        if (feature.getKind() != Feature::HorizontalLine) {
            const std::pair<double, int> snapped = grid->snapX(p.x());
            consider(vertical, snapped, QPointF(linePosition(origin.x(), snapped.second, spacing), p.y()));
        }
        if (feature.getKind() != Feature::VerticalLine) {
            const std::pair<double, int> snapped = grid->snapY(p.y());
            consider(horizontal, snapped, QPointF(p.x(), linePosition(origin.y(), snapped.second, spacing)));
        }
    }
    // The item stays at the scene origin: local positions are scene positions.
    QList<Feature> features;
    if (vertical)
        features.append(Feature(this, vertical->pos, Feature::VerticalLine, Symbol(), vertical->index));
    if (horizontal)
        features.append(Feature(this, horizontal->pos, Feature::HorizontalLine, Symbol(), horizontal->index));
    return features;
}

void GridGlyph::showSnapIndicator(Scene* scene, const Feature& target, const Feature&, const QPointF&)
{
    if (!scene)
        return;
    const QRectF visible = scene->getVisibleRect();
    const QPointF at = target.getScenePos();
    if (target.getKind() == Feature::HorizontalLine)
        m_horizontalIndicator =
            std::make_unique<SnapIndicator>(scene, QLineF(visible.left(), at.y(), visible.right(), at.y()));
    else if (target.getKind() == Feature::VerticalLine)
        m_verticalIndicator =
            std::make_unique<SnapIndicator>(scene, QLineF(at.x(), visible.top(), at.x(), visible.bottom()));
}

void GridGlyph::hideSnapIndicator(Scene*, const Feature&, const Feature&)
{
    m_verticalIndicator.reset();
    m_horizontalIndicator.reset();
}

} // namespace Kavoline
