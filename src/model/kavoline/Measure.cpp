/*
 * Implements a measure that shows its subject's length and keeps the subject's pointer back to it
 * in step: writing the subject and attaching set that pointer, while detaching, rewriting and
 * destruction clear it. The value is the subject's length, and it is shown only while the subject
 * is a segment.
 */
#include "model/kavoline/Measure.h"

#include "model/DependencyGraph.h"
#include "model/Document.h"
#include "model/Visitor.h"

namespace Kavoline {

Measure::Measure(QObject* parent)
    : Element(parent)
{
}

// A measure made and dropped without ever being added, or one destroyed with
// its document, must leave no pointer to itself in its subject.
Measure::~Measure()
{
    // The pointer is cleared only while it still names this measure, so a link that another
    // measure has taken over since is left standing.
    if (m_subject && m_subject->m_measure == this)
        m_subject->m_measure = nullptr;
}

Symbol Measure::staticGetTypeName()
{
    static const Symbol name("measure");
    return name;
}

Symbol Measure::getTypeName() const
{
    return staticGetTypeName();
}

void Measure::accept(Visitor& visitor)
{
    visitor.visit(this);
}

void Measure::setSubject(LinearElement* subject)
{
    static const Symbol name("subject");
    setValue(name, QVariant::fromValue(subject));
}

void Measure::writeSubject(LinearElement* subject)
{
    const boost::intrusive_ptr<LinearElement> oldSubject = writeReference(m_subject, subject);
    if (oldSubject)
        oldSubject->m_measure = nullptr;
    if (subject)
        subject->m_measure = this;
}

bool Measure::canMeasure(const LinearElement* linear)
{
    return linear->isSegment();
}

bool Measure::hasValue() const
{
    // Without a subject the measure counts as having a value, and getValue then gives 0.
    return !m_subject || canMeasure(m_subject.get());
}

double Measure::getValue() const
{
    return m_subject ? m_subject->getLength() : 0.0;
}

QPointF Measure::getPos() const
{
    return QPointF();
}

void Measure::setPos(const QPointF&) {}

QList<ModelObject*> Measure::getMoveDependencies()
{
    return {};
}

void Measure::onAttached()
{
    Element::onAttached();
    if (m_subject)
        m_subject->m_measure = this;
}

void Measure::onDetaching()
{
    Element::onDetaching();
    if (m_subject)
        m_subject->m_measure = nullptr;
}

} // namespace Kavoline
