#pragma once

#include "model/kavoline/LinearElement.h"
#include "model/kavoline/Point.h"
#include "model/kavoline/SceneType.h"
#include "model/kavoline/constructions/PointConstruction.h"

#include <boost/intrusive_ptr.hpp>

namespace Kavoline {

// A point held on the line of a linear element at a line parameter (0 at the
// line's start, 1 at its end, not limited to that range). Moving the point
// moves it along the line and changes the parameter.
class PointOnLineConstruction : public PointConstruction
{
    Q_OBJECT
    Q_PROPERTY(Kavoline::LinearElement* line READ getLine WRITE writeLine USER true)
    Q_PROPERTY(double parameter READ getParameter WRITE writeParameter USER true)

public:
    explicit PointOnLineConstruction(QObject* parent);
    ~PointOnLineConstruction() override;

    static Symbol staticGetTypeName();
    Symbol getTypeName() const override;
    void accept(Visitor& visitor) override;

    LinearElement* getLine() const { return m_line.get(); }
    void setLine(LinearElement* line);
    void writeLine(LinearElement* line);

    double getParameter() const { return m_parameter; }
    void setParameter(double parameter);
    void writeParameter(double parameter);

    // Without a line the point stays where it is.
    QPointF getPosition(QPointF current) override;
    // The foot of the perpendicular from `requested` on the line; the
    // parameter follows (undoably).
    QPointF constrain(QPointF requested) override;
    int getKind() const override { return PointOnLine; }
    bool isValid() override { return true; }
    bool liesOn(const ModelObject* object) const override;

    // Makes and adds, in the open step, a point on `line` at `parameter`,
    // with its construction, in the line's document.
    static PointPtr createPoint(SceneType::Enum sceneType, LinearElement* line, double parameter);

private:
    boost::intrusive_ptr<LinearElement> m_line;
    double m_parameter = 0.0;
};

} // namespace Kavoline
