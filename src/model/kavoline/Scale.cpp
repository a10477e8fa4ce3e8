/*
 * Each setter hands its value to setValue under the name of its Q_PROPERTY, while each write
 * method, which that property names as its WRITE, only stores the field with no further step.
 */
#include "model/kavoline/Scale.h"

#include "model/Visitor.h"

namespace Kavoline {

Scale::Scale(QObject* parent)
    : Element(parent)
{
}

Scale::~Scale() = default;

Symbol Scale::staticGetTypeName()
{
    static const Symbol name("scale");
    return name;
}

Symbol Scale::getTypeName() const
{
    return staticGetTypeName();
}

void Scale::accept(Visitor& visitor)
{
    visitor.visit(this);
}

void Scale::setPos(const QPointF& pos)
{
    static const Symbol name("pos");
    setValue(name, pos);
}

void Scale::writePos(const QPointF& pos)
{
    m_pos = pos;
}

void Scale::setVisible(bool visible)
{
    static const Symbol name("visible");
    setValue(name, visible);
}

void Scale::writeVisible(bool visible)
{
    m_visible = visible;
}

} // namespace Kavoline
