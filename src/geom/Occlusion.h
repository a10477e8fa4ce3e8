#pragma once

#include "model/kavoline/OcclusionRegistry.h"

#include <QLineF>
#include <QList>
#include <QPointF>

namespace Kavoline {

class LinearElement;
class ModelObject;

// Something that hides a stretch of a linear element: the stretch of
// getWidth() scene units centred on the line parameter getParameter(). An
// occlusion is registered for one element at a time; member glyphs leave a
// gap where registered occlusions lie. The registry never owns an occlusion,
// and an element that is destroyed drops its entries without telling them.
class Occlusion : public OcclusionRegistry::Entry
{
public:
    Occlusion();
    // Unregisters.
    virtual ~Occlusion();

    Occlusion(const Occlusion&) = delete;
    Occlusion& operator=(const Occlusion&) = delete;

    // The centre of the hidden stretch, as a line parameter of the subject.
    virtual double getParameter() const = 0;
    // The hidden length, in scene units.
    virtual double getWidth() const = 0;

    // The element the occlusion was last attached to; null after detach.
    ModelObject* getSubject() const { return m_subject; }

    // The occlusion must not be attached to anything.
    static void attach(Occlusion* occlusion, ModelObject* subject);
    // Nothing is registered afterwards; detaching what is not attached only forgets the subject.
    static void detach(Occlusion* occlusion);
    // Whether the occlusion is registered for its subject.
    static bool isAttachedTo(Occlusion* occlusion);
    static QList<Occlusion*> getOcclusions(ModelObject* subject);

    // The pieces of the stretch from `from` to `to` of the subject's line
    // that no occlusion hides, in order along the line. A piece may have
    // length zero, and may reach past `from` or `to` where an occlusion lies
    // partly outside the stretch.
    static QList<QLineF> getVisibleSegments(LinearElement* subject, QPointF from, QPointF to);
    // The same between the subject's start and end positions.
    static QList<QLineF> getVisibleSegments(LinearElement* subject);

private:
    ModelObject* m_subject = nullptr;
};

} // namespace Kavoline
