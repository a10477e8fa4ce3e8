#pragma once

#include "model/kavoline/Element.h"

#include <QPointF>
#include <QSizeF>

namespace Kavoline {

// Where the force diagram is shown inside the form diagram: the placement,
// size and visibility of its window, in form-scene units.
class ForcePolygon : public Element
{
    Q_OBJECT
    Q_PROPERTY(QPointF pos READ getPos WRITE writePos USER true)
    Q_PROPERTY(QSizeF size READ getSize WRITE writeSize USER true)
    Q_PROPERTY(bool visible READ isVisible WRITE writeVisible USER true)

public:
    explicit ForcePolygon(QObject* parent);
    ~ForcePolygon() override;

    static Symbol staticGetTypeName();
    Symbol getTypeName() const override;
    void accept(Visitor& visitor) override;

    QPointF getPos() const override { return m_pos; }
    void setPos(const QPointF& pos) override;
    void writePos(const QPointF& pos);

    const QSizeF& getSize() const { return m_size; }
    void setSize(const QSizeF& size);
    void writeSize(const QSizeF& size);

    bool isVisible() const { return m_visible; }
    void setVisible(bool visible);
    void writeVisible(bool visible);

    bool canBeLabeled() const override;

private:
    QPointF m_pos;
    QSizeF m_size;
    bool m_visible = false;
};

} // namespace Kavoline
