#include "geom/Occlusion.h"

#include "geom/OcclusionEvent.h"
#include "model/kavoline/LinearElement.h"
#include "util/Assert.h"
#include "util/Geometry.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace Kavoline {

Occlusion::Occlusion() = default;

Occlusion::~Occlusion()
{
    detach(this);
}

void Occlusion::attach(Occlusion* occlusion, ModelObject* subject)
{
    KAVOLINE_ASSERT(occlusion->m_subject == nullptr);
    occlusion->m_subject = subject;
    OcclusionRegistry::add(subject, occlusion);
}

void Occlusion::detach(Occlusion* occlusion)
{
    // The subject may be gone already (it dropped its entries then); it is
    // only a key here.
    OcclusionRegistry::remove(occlusion->m_subject, occlusion);
    occlusion->m_subject = nullptr;
}

bool Occlusion::isAttachedTo(Occlusion* occlusion)
{
    return occlusion->m_subject && OcclusionRegistry::contains(occlusion->m_subject, occlusion);
}

QList<Occlusion*> Occlusion::getOcclusions(ModelObject* subject)
{
    // Only attach files entries, and it files occlusions.
    QList<Occlusion*> occlusions;
    for (OcclusionRegistry::Entry* entry : OcclusionRegistry::getOcclusions(subject))
        occlusions.append(static_cast<Occlusion*>(entry));
    return occlusions;
}

QList<QLineF> Occlusion::getVisibleSegments(LinearElement* subject)
{
    return getVisibleSegments(subject, subject->getStartPos(), subject->getEndPos());
}

QList<QLineF> Occlusion::getVisibleSegments(LinearElement* subject, QPointF from, QPointF to)
{
    const QPointF start = subject->getStartPos();
    const QPointF end = subject->getEndPos();
    if (projectionParameter(start, end, to, false) < projectionParameter(start, end, from, false))
        std::swap(from, to);
    const double length = subject->getLength();
    if (!(length > 0.0))
        return {};

    // A bound point that moved past the other one leaves the bounds in
    // reverse order until something puts them right; the bounded part of
    // the line is still the stretch between them.
    const double l = subject->getLowerBoundParameter();
    const double u = subject->getUpperBoundParameter();
    const double lo = std::min(l, u);
    const double hi = std::max(l, u);

    const QList<Occlusion*> occlusions = getOcclusions(subject);
    std::vector<OcclusionEvent> events;
    events.reserve(2 * occlusions.size());
    for (const Occlusion* occlusion : occlusions) {
        const double w = occlusion->getWidth() / length;
        const double s = occlusion->getParameter() - w * 0.5;
        const double e = s + w;
        // A stretch of no width (or none that is a number) hides nothing.
        if (!(s < e))
            continue;
        // Wholly at or outside a bound.
        if (e <= lo || s >= hi)
            continue;
        events.push_back({std::clamp(s, lo, hi), OcclusionEvent::Start});
        events.push_back({std::clamp(e, lo, hi), OcclusionEvent::End});
    }
    std::sort(events.begin(), events.end());

    QList<QLineF> pieces;
    int depth = 0;
    QPointF current = from;
    for (const OcclusionEvent& event : events) {
        const QPointF p = lerp(start, end, event.parameter);
        if (event.kind == OcclusionEvent::End) {
            // Every end comes after its own start.
            KAVOLINE_ASSERT(depth > 0);
            // A stretch that reaches the upper bound hides the line to its
            // drawn end, the part beyond the bound included.
            if (event.parameter < hi)
                --depth;
            if (depth == 0)
                current = p;
        } else if (++depth == 1) {
            pieces.append(QLineF(current, p));
            current = p;
        }
    }
    if (depth == 0)
        pieces.append(QLineF(current, to));
    return pieces;
}

} // namespace Kavoline
