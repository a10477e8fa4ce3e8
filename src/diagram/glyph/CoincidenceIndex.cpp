/*
 * Files point glyphs by grid cell and keeps a set of glyphs whose coincidence may have changed;
 * place and remove update both, and refresh settles only the marked ones. An overlap test looks
 * only at the 3 x 3 block of cells around a glyph, which is enough because a cell's side is at
 * least the overlap distance. Each entry keeps the position it was filed at, so a glyph is found
 * in its old cell even after its item has moved.
 */
#include "diagram/glyph/CoincidenceIndex.h"

#include "diagram/glyph/PointGlyph.h"

#include <QList>

#include <algorithm>
#include <cmath>

namespace Kavoline {

namespace {

// Far enough from the ends of int64 that a neighbour's index cannot overflow.
constexpr double kCellLimit = 4.0e18;

std::int64_t cellIndex(double coordinate, double side)
{
    // Clamping keeps neighbouring coordinates in neighbouring cells, so
    // far-off points are still compared with each other.
    return static_cast<std::int64_t>(std::clamp(std::floor(coordinate / side), -kCellLimit, kCellLimit));
}

double cellSide()
{
    // A hair wider than the overlap distance, so that rounding cannot put
    // two overlapping points two cells apart. Without a size only points
    // at the same position overlap, and any side will do.
    static const double side = [] {
        const double distance = std::sqrt(PointGlyph::getOverlapDistanceSquared());
        return distance > 0.0 ? distance * (1.0 + 1e-9) : 1.0;
    }();
    return side;
}

} // namespace

CoincidenceIndex::CoincidenceIndex() = default;

CoincidenceIndex::~CoincidenceIndex() = default;

bool CoincidenceIndex::cellOf(const QPointF& pos, Cell* cell) const
{
    // A NaN or infinite coordinate gives no cell, so that glyph is never put in m_cells and
    // overlaps nothing.
    if (!std::isfinite(pos.x()) || !std::isfinite(pos.y()))
        return false;
    const double side = cellSide();
    *cell = Cell(cellIndex(pos.x(), side), cellIndex(pos.y(), side));
    return true;
}

template <typename Visit>
void CoincidenceIndex::forEachOverlapping(const Cell& cell, const QPointF& pos, Visit visit) const
{
    for (std::int64_t dx = -1; dx <= 1; ++dx) {
        for (std::int64_t dy = -1; dy <= 1; ++dy) {
            const auto found = m_cells.constFind(Cell(cell.first + dx, cell.second + dy));
            if (found == m_cells.cend())
                continue;
            for (const Filed& other : *found) {
                // Returning here ends the whole 3 x 3 walk, not just this cell.
                if (PointGlyph::overlaps(other.pos, pos) && !visit(other.glyph))
                    return;
            }
        }
    }
}

void CoincidenceIndex::markOverlapping(const Entry& entry)
{
    if (!entry.hasCell)
        return;
    forEachOverlapping(entry.cell, entry.pos, [this](PointGlyph* other) {
        m_marked.insert(other);
        return true;
    });
}

void CoincidenceIndex::place(PointGlyph* glyph)
{
    const QPointF pos = glyph->pos();
    auto found = m_entries.find(glyph);
    if (found != m_entries.end()) {
        if (found->pos == pos)
            return;
        // Those it overlapped may be alone now.
        remove(glyph);
    }
    Entry entry;
    entry.pos = pos;
    entry.hasCell = cellOf(pos, &entry.cell);
    m_entries.insert(glyph, entry);
    if (entry.hasCell)
        m_cells[entry.cell].push_back({glyph, pos});
    markOverlapping(entry);
    // Marked even when it overlaps nothing now, so refresh can clear a coincidence it had before.
    m_marked.insert(glyph);
}

void CoincidenceIndex::remove(PointGlyph* glyph)
{
    const auto found = m_entries.find(glyph);
    if (found == m_entries.end())
        return;
    const Entry entry = *found;
    m_entries.erase(found);
    m_marked.remove(glyph);
    if (entry.hasCell) {
        const auto cell = m_cells.find(entry.cell);
        std::vector<Filed>& glyphs = *cell;
        // An entry with a cell is always filed in that cell, so the search finds it; order within
        // a cell does not matter, so the last element fills the gap.
        const auto at =
            std::find_if(glyphs.begin(), glyphs.end(), [glyph](const Filed& filed) { return filed.glyph == glyph; });
        *at = glyphs.back();
        glyphs.pop_back();
        if (glyphs.empty())
            m_cells.erase(cell);
    }
    // Marks the glyphs near its old position; the glyph itself is no longer filed or marked, so
    // refresh never reaches it.
    markOverlapping(entry);
}

bool CoincidenceIndex::overlapsAny(const PointGlyph* glyph, const Entry& entry) const
{
    bool any = false;
    if (entry.hasCell) {
        // Stops at the first glyph other than this one; the glyph itself, filed in its own cell,
        // is passed over.
        forEachOverlapping(entry.cell, entry.pos, [glyph, &any](PointGlyph* other) {
            any = other != glyph;
            return !any;
        });
    }
    return any;
}

void CoincidenceIndex::refresh()
{
    // The set is taken before the loop, so any glyph marked while it runs waits for the next
    // refresh.
    const QSet<PointGlyph*> marked = std::exchange(m_marked, {});
    for (PointGlyph* glyph : marked)
        glyph->setCoincident(overlapsAny(glyph, m_entries.value(glyph)));
}

QList<PointGlyph*> CoincidenceIndex::findOverlapping(const PointGlyph* glyph) const
{
    QList<PointGlyph*> found;
    const auto entry = m_entries.constFind(glyph);
    if (entry == m_entries.cend() || !entry->hasCell)
        return found;
    forEachOverlapping(entry->cell, entry->pos, [glyph, &found](PointGlyph* other) {
        if (other != glyph)
            found.append(other);
        return true;
    });
    return found;
}

} // namespace Kavoline
