#pragma once

#include "model/kavoline/Element.h"
#include "model/kavoline/Point.h"

#include <QList>
#include <QPointF>

#include <boost/intrusive_ptr.hpp>

namespace Kavoline {

class Document;
class Region;
struct Face;

using RegionPtr = boost::intrusive_ptr<Region>;

// A closed area of a diagram bounded by members: a face of the planar
// drawing, given by the points of its boundary walk. It exists so that an
// area can carry a label; it is not drawn and not moved by dragging.
class Region : public Element
{
    Q_OBJECT
    // REQUIRED: a document file that leaves it empty is refused.
    Q_PROPERTY(QList<Kavoline::Point*> points READ getPoints WRITE writePoints USER true REQUIRED)

public:
    explicit Region(QObject* parent);
    ~Region() override;

    static Symbol staticGetTypeName();
    Symbol getTypeName() const override;
    void accept(Visitor& visitor) override;

    // The boundary in walk order; a point where the boundary touches itself
    // is listed once per visit.
    QList<Point*> getPoints() const;
    // A list that holds a null is refused; nothing changes.
    void setPoints(const QList<Point*>& points);
    void writePoints(const QList<Point*>& points);

    // The mean of the boundary points, each counted as often as it is listed;
    // the origin for an empty boundary.
    QPointF getPos() const override;
    void setPos(const QPointF& pos) override;
    QList<ModelObject*> getMoveDependencies() override;

    // The attached region with the same points as the face, whatever their
    // order and repetitions; null when there is none.
    static Region* findRegionForFace(Document* document, const Face& face);
    // That region, or a new one added to the document in the open step
    // (*created tells which). The face must enclose something: more than two
    // points.
    static RegionPtr getOrCreateRegionForFace(Document* document, const Face& face, bool* created);

private:
    QList<PointPtr> m_points;
};

} // namespace Kavoline
