#pragma once

#include "model/kavoline/LinearElement.h"

#include <QPointF>

#include <boost/intrusive_ptr.hpp>

namespace Kavoline {

// Annotates a linear element (its subject) with its length. It is drawn along
// its subject, so it has no position of its own and is not moved by dragging.
//
// The measure makes itself known to its subject (LinearElement::getMeasure) as
// soon as the subject is written and again whenever it is attached, and
// withdraws when it is detached, given another subject or destroyed.
class Measure : public Element
{
    Q_OBJECT
    Q_PROPERTY(Kavoline::LinearElement* subject READ getSubject WRITE writeSubject USER true)

public:
    explicit Measure(QObject* parent);
    ~Measure() override;

    static Symbol staticGetTypeName();
    Symbol getTypeName() const override;
    void accept(Visitor& visitor) override;

    LinearElement* getSubject() const { return m_subject.get(); }
    void setSubject(LinearElement* subject);
    void writeSubject(LinearElement* subject);

    // Only a segment has a length to show: a ray or a line runs on without end.
    static bool canMeasure(const LinearElement* linear);
    // Whether the measure has a value to show: not while its subject runs on
    // without end on a side (a member extended after it was measured, or a
    // file that measures a ray), and again once the end comes back.
    bool hasValue() const;
    // The subject's length; 0 without a subject.
    double getValue() const;

    QPointF getPos() const override;
    void setPos(const QPointF& pos) override;
    QList<ModelObject*> getMoveDependencies() override;

protected:
    void onAttached() override;
    void onDetaching() override;

private:
    boost::intrusive_ptr<LinearElement> m_subject;
};

using MeasurePtr = boost::intrusive_ptr<Measure>;

} // namespace Kavoline
