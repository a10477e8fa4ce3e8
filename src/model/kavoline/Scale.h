/*
 * Declares a scale element with a position and a visibility flag, each a user property read from
 * its field and written through its write method.
 */
#pragma once

#include "model/kavoline/Element.h"

#include <QPointF>

namespace Kavoline {

// The graphic scale bar of the form diagram.
class Scale : public Element
{
    Q_OBJECT
    Q_PROPERTY(QPointF pos READ getPos WRITE writePos USER true)
    Q_PROPERTY(bool visible READ isVisible WRITE writeVisible USER true)

public:
    explicit Scale(QObject* parent);
    ~Scale() override;

    static Symbol staticGetTypeName();
    Symbol getTypeName() const override;
    void accept(Visitor& visitor) override;

    QPointF getPos() const override { return m_pos; }
    void setPos(const QPointF& pos) override;
    void writePos(const QPointF& pos);

    bool isVisible() const { return m_visible; }
    void setVisible(bool visible);
    void writeVisible(bool visible);

private:
    QPointF m_pos;
    // A new scale is hidden until setVisible or writeVisible turns it on.
    bool m_visible = false;
};

} // namespace Kavoline
