/*
 * Writes a measure's value as text at the midpoint of its subject. update moves the glyph and
 * rewrites the text, while the glyph itself paints nothing inside a small fixed box.
 */
#include "diagram/glyph/MeasureGlyph.h"

#include "diagram/glyph/GlyphVisitor.h"
#include "model/kavoline/LinearElement.h"
#include "model/kavoline/Measure.h"

#include <QGraphicsTextItem>

namespace Kavoline {

MeasureGlyph::MeasureGlyph(Measure* measure, Scene* scene)
    : Glyph(measure, scene)
    , m_textItem(new QGraphicsTextItem(this))
{
    setFlag(ItemIsSelectable);
    m_textItem->setFlag(ItemIsSelectable);
    // Since the text item takes no mouse buttons, presses go to the items under it.
    m_textItem->setAcceptedMouseButtons(Qt::NoButton);
    // A text item takes hover events, and a button-less move it takes
    // would never reach the scene's handlers (cursor position, crosshairs).
    m_textItem->setAcceptHoverEvents(false);
}

MeasureGlyph::~MeasureGlyph() = default;

Measure* MeasureGlyph::getMeasure() const
{
    return static_cast<Measure*>(getElement());
}

QRectF MeasureGlyph::boundingRect() const
{
    return QRectF(-4, -4, 8, 8);
}

void MeasureGlyph::paint(QPainter*, const QStyleOptionGraphicsItem*, QWidget*) {}

void MeasureGlyph::accept(GlyphVisitor* visitor)
{
    visitor->visit(this);
}

void MeasureGlyph::update()
{
    const Measure* measure = getMeasure();
    // Without a subject the glyph stays where it was, but its value is still refreshed.
    if (const LinearElement* subject = measure->getSubject()) {
        prepareGeometryChange();
        setPos((subject->getStartPos() + subject->getEndPos()) / 2);
    }
    m_value = measure->getValue();
    // The 'g' format keeps six significant digits, so 1234.5678 shows as 1234.57; with no value
    // the text is empty.
    m_textItem->setPlainText(measure->hasValue() ? QString::number(m_value, 'g', 6) : QString());
}

} // namespace Kavoline
