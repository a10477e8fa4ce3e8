/*
 * Gives each mouse handler of Control an empty default, so a handle overrides only the events it
 * uses.
 */
#include "diagram/glyph/Control.h"

namespace Kavoline {

Control::~Control() = default;

void Control::mouseDoubleClickEvent(QGraphicsSceneMouseEvent*) {}

void Control::mouseMoveEvent(QGraphicsSceneMouseEvent*) {}

void Control::mousePressEvent(QGraphicsSceneMouseEvent*) {}

void Control::mouseReleaseEvent(QGraphicsSceneMouseEvent*) {}

} // namespace Kavoline
