/*
 * Adds red hairlines to a scene as decorations, each watched through a QPointer so its owner can
 * tell when the scene has already deleted it. SnapLinks keeps one indicator for each snap shown
 * and drops them all on clear.
 */
#include "diagram/glyph/SnapIndicator.h"

#include "diagram/Decoration.h"
#include "diagram/Pens.h"
#include "diagram/Scene.h"
#include "diagram/glyph/Feature.h"

#include <QGraphicsLineItem>
#include <QObject>

namespace Kavoline {

// A line item that can be watched: whoever deletes it, its watcher knows.
class SnapIndicator::Line : public QObject, public QGraphicsLineItem
{
public:
    explicit Line(const QLineF& line)
        : QGraphicsLineItem(line)
    {
        setPen(cosmeticPen(Qt::red));
        setAcceptedMouseButtons(Qt::NoButton);
    }
};

SnapIndicator::SnapIndicator(Scene* scene, const QLineF& line)
    : m_line(new Line(line))
{
    scene->addDecoration(m_line);
}

SnapIndicator::~SnapIndicator()
{
    // data() is null once the scene has deleted the line itself.
    deleteDecoration(m_line.data());
}

QGraphicsLineItem* SnapIndicator::getItem() const
{
    return m_line.data();
}

void SnapLinks::show(Scene* scene, const Feature& target, const Feature& moving, const QPointF& snappedOffset)
{
    // Without a scene nothing is drawn or kept.
    if (!scene)
        return;
    // The line runs from the target to where the snap puts the moving feature: its scene position
    // shifted by the snapped offset.
    m_lines.push_back(
        std::make_unique<SnapIndicator>(scene, QLineF(target.getScenePos(), moving.getScenePos() + snappedOffset)));
}

} // namespace Kavoline
