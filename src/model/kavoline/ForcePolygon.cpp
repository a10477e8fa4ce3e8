/*
 * Each set* passes a Symbol to setValue, the undoable path, while the matching write* only stores
 * the field; each Symbol spells the Q_PROPERTY name it sets.
 */
#include "model/kavoline/ForcePolygon.h"

#include "model/Visitor.h"

namespace Kavoline {

ForcePolygon::ForcePolygon(QObject* parent)
    : Element(parent)
{
}

ForcePolygon::~ForcePolygon() = default;

Symbol ForcePolygon::staticGetTypeName()
{
    // Built once; registerModelType files the constructor under this name.
    static const Symbol name("forcePolygon");
    return name;
}

Symbol ForcePolygon::getTypeName() const
{
    return staticGetTypeName();
}

void ForcePolygon::accept(Visitor& visitor)
{
    visitor.visit(this);
}

void ForcePolygon::setPos(const QPointF& pos)
{
    static const Symbol name("pos");
    setValue(name, pos);
}

void ForcePolygon::writePos(const QPointF& pos)
{
    m_pos = pos;
}

void ForcePolygon::setSize(const QSizeF& size)
{
    static const Symbol name("size");
    setValue(name, size);
}

void ForcePolygon::writeSize(const QSizeF& size)
{
    m_size = size;
}

void ForcePolygon::setVisible(bool visible)
{
    static const Symbol name("visible");
    setValue(name, visible);
}

void ForcePolygon::writeVisible(bool visible)
{
    m_visible = visible;
}

bool ForcePolygon::canBeLabeled() const
{
    // The force diagram's window takes no label.
    return false;
}

} // namespace Kavoline
