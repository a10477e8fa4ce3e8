#pragma once

#include "model/kavoline/Element.h"

#include <QPointF>
#include <QString>

#include <boost/intrusive_ptr.hpp>

namespace Kavoline {

// A text attached to another element (its subject) and placed relative to it.
//
// The two attachment values are read by the subject at the moment of use. On
// a linear element with a direction, attachmentParameter is the line parameter
// of the label's foot and attachmentDistance its signed distance from the
// line, positive on the side of the line's unit normal; the label then keeps
// its place along and beside the line when the line moves or turns. On any
// other subject, on a linear element whose ends coincide, and without a
// subject, the two values are a plain offset (x, y).
//
// The label makes itself known to its subject (Element::getLabel) as soon as
// the subject is written and again whenever it is attached, and withdraws when
// it is detached, given another subject or destroyed.
class Label : public Element
{
    Q_OBJECT
    Q_PROPERTY(Kavoline::Element* subject READ getSubject WRITE writeSubject USER true)
    Q_PROPERTY(QString text READ getText WRITE writeText USER true)
    Q_PROPERTY(double attachmentParameter READ getAttachmentParameter WRITE writeAttachmentParameter USER true)
    Q_PROPERTY(double attachmentDistance READ getAttachmentDistance WRITE writeAttachmentDistance USER true)

public:
    explicit Label(QObject* parent);
    ~Label() override;

    static Symbol staticGetTypeName();
    Symbol getTypeName() const override;
    void accept(Visitor& visitor) override;

    Element* getSubject() const { return m_subject; }
    void setSubject(Element* subject);
    void writeSubject(Element* subject);

    const QString& getText() const { return m_text; }
    void setText(const QString& text);
    void writeText(const QString& text);

    double getAttachmentParameter() const { return m_attachmentParameter; }
    void setAttachmentParameter(double parameter);
    void writeAttachmentParameter(double parameter);

    double getAttachmentDistance() const { return m_attachmentDistance; }
    void setAttachmentDistance(double distance);
    void writeAttachmentDistance(double distance);

    // The position relative to the subject's reference point: along and off
    // the line of a linear subject with a direction, else a plain offset.
    QPointF getPos() const override;
    // The inverse of getPos; records both attachment values (undoable).
    void setPos(const QPointF& pos) override;
    bool canBeLabeled() const override;
    // A label is moved by itself, never through its subject.
    QList<ModelObject*> getMoveDependencies() override;

    // The subject's reference point, which getPos is measured from: a linear
    // subject's start, another subject's position, the origin without one.
    QPointF getReferencePos() const;

    // The point on a linear subject at the attachment parameter, the position
    // of any other subject, the origin without one.
    QPointF getAnchor() const;

protected:
    void onAttached() override;
    void onDetaching() override;

private:
    Element* m_subject = nullptr;
    // Keeps the subject alive while it is referred to. A label that names
    // itself as its subject (the file reader refuses that, but the model does
    // not forbid it) does not hold itself, or it would never be destroyed.
    boost::intrusive_ptr<Element> m_subjectHold;
    QString m_text;
    double m_attachmentParameter = 0.5;
    double m_attachmentDistance = 10.0;
};

using LabelPtr = boost::intrusive_ptr<Label>;

} // namespace Kavoline
