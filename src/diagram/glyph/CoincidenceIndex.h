#pragma once

#include <QHash>
#include <QPointF>
#include <QSet>

#include <cstdint>
#include <utility>
#include <vector>

namespace Kavoline {

class PointGlyph;

// The point glyphs of one scene filed by the cell of a square grid whose
// side is the overlap distance, so that the points overlapping one lie in
// its cell and the eight around it. A glyph that is filed, moved or
// removed marks itself and the glyphs it overlapped or overlaps now;
// refresh() then sets the coincidence of the marked glyphs only. The
// marks thus always equal those of a comparison of every pair, at a cost
// that follows what changed.
class CoincidenceIndex
{
public:
    CoincidenceIndex();
    ~CoincidenceIndex();

    CoincidenceIndex(const CoincidenceIndex&) = delete;
    CoincidenceIndex& operator=(const CoincidenceIndex&) = delete;

    // Files the glyph at its item position, or files it again there.
    void place(PointGlyph* glyph);
    void remove(PointGlyph* glyph);
    // Sets the coincidence of every glyph marked since the last refresh.
    void refresh();

    // The filed glyphs other than this one that overlap it, in no order.
    QList<PointGlyph*> findOverlapping(const PointGlyph* glyph) const;

private:
    using Cell = std::pair<std::int64_t, std::int64_t>;
    struct Filed
    {
        PointGlyph* glyph;
        QPointF pos;
    };
    struct Entry
    {
        QPointF pos;
        // Only finite positions have a cell; the others overlap nothing.
        bool hasCell = false;
        Cell cell;
    };

    bool cellOf(const QPointF& pos, Cell* cell) const;
    // Calls visit(other) for each glyph filed in the 3 x 3 cells around
    // `cell` that overlaps `pos`, until visit returns false.
    template <typename Visit> void forEachOverlapping(const Cell& cell, const QPointF& pos, Visit visit) const;
    void markOverlapping(const Entry& entry);
    bool overlapsAny(const PointGlyph* glyph, const Entry& entry) const;

    QHash<const PointGlyph*, Entry> m_entries;
    QHash<Cell, std::vector<Filed>> m_cells;
    QSet<PointGlyph*> m_marked;
};

} // namespace Kavoline
