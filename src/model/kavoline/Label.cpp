#include "model/kavoline/Label.h"

#include "model/DependencyGraph.h"
#include "model/Document.h"
#include "model/Visitor.h"
#include "model/kavoline/LinearElement.h"
#include "util/Geometry.h"

#include <cmath>

namespace Kavoline {

namespace {

// The start and end of a linear subject along which a label is placed. A
// subject without a usable direction (its ends coincide, or lie so close
// together or so far apart that the direction cannot be computed, or are not
// numbers) gives none: the label's values are then a plain offset, so its
// position is never 0 / 0.
bool subjectLine(Element* subject, QPointF* start, QPointF* end)
{
    auto* line = qobject_cast<LinearElement*>(subject);
    if (!line)
        return false;
    *start = line->getStartPos();
    *end = line->getEndPos();
    if (*start == *end)
        return false;
    const double squaredLength = squaredDistance(*start, *end);
    return std::isfinite(squaredLength) && squaredLength > 0.0;
}

} // namespace

Label::Label(QObject* parent)
    : Element(parent)
{
}

// A label made and dropped without ever being added, or one destroyed with
// its document, must leave no pointer to itself in its subject.
Label::~Label()
{
    if (m_subject && m_subject->m_label == this)
        m_subject->m_label = nullptr;
}

Symbol Label::staticGetTypeName()
{
    static const Symbol name("label");
    return name;
}

Symbol Label::getTypeName() const
{
    return staticGetTypeName();
}

void Label::accept(Visitor& visitor)
{
    visitor.visit(this);
}

void Label::setSubject(Element* subject)
{
    static const Symbol name("subject");
    setValue(name, QVariant::fromValue(subject));
}

void Label::writeSubject(Element* subject)
{
    // Held until the end: the label may be the old subject's last holder.
    const boost::intrusive_ptr<Element> oldHold = m_subjectHold;
    moveDependency(m_subject, subject);
    if (m_subject)
        m_subject->m_label = nullptr;
    m_subject = subject;
    m_subjectHold = subject != this ? subject : nullptr;
    if (subject)
        subject->m_label = this;
}

void Label::setText(const QString& text)
{
    static const Symbol name("text");
    setValue(name, text);
}

void Label::writeText(const QString& text)
{
    m_text = text;
}

void Label::setAttachmentParameter(double parameter)
{
    static const Symbol name("attachmentParameter");
    setValue(name, parameter);
}

void Label::writeAttachmentParameter(double parameter)
{
    m_attachmentParameter = parameter;
}

void Label::setAttachmentDistance(double distance)
{
    static const Symbol name("attachmentDistance");
    setValue(name, distance);
}

void Label::writeAttachmentDistance(double distance)
{
    m_attachmentDistance = distance;
}

QPointF Label::getPos() const
{
    QPointF start;
    QPointF end;
    if (subjectLine(m_subject, &start, &end)) {
        const QPointF d = end - start;
        return m_attachmentParameter * d + m_attachmentDistance * unitNormal(d);
    }
    return QPointF(m_attachmentParameter, m_attachmentDistance);
}

void Label::setPos(const QPointF& pos)
{
    QPointF start;
    QPointF end;
    if (subjectLine(m_subject, &start, &end)) {
        const QPointF absolute = pos + start;
        setAttachmentParameter(projectionParameter(start, end, absolute, false));
        setAttachmentDistance(signedDistance(start, end, absolute));
    } else {
        setAttachmentParameter(pos.x());
        setAttachmentDistance(pos.y());
    }
}

bool Label::canBeLabeled() const
{
    return false;
}

QList<ModelObject*> Label::getMoveDependencies()
{
    return {this};
}

QPointF Label::getReferencePos() const
{
    if (auto* line = qobject_cast<LinearElement*>(m_subject))
        return line->getStartPos();
    if (m_subject)
        return m_subject->getPos();
    return QPointF();
}

QPointF Label::getAnchor() const
{
    if (auto* line = qobject_cast<LinearElement*>(m_subject))
        return line->pointAt(m_attachmentParameter);
    if (m_subject)
        return m_subject->getPos();
    return QPointF();
}

void Label::onAttached()
{
    Element::onAttached();
    if (m_subject)
        m_subject->m_label = this;
}

void Label::onDetaching()
{
    Element::onDetaching();
    if (m_subject)
        m_subject->m_label = nullptr;
}

} // namespace Kavoline
