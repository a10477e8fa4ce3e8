#pragma once

#include <QBrush>
#include <QColor>

namespace Kavoline {

// The background of a row in the docks' lists: a faint blue on odd rows so
// that long lists stay readable.
inline QBrush rowBackground(int row)
{
    return row % 2 == 1 ? QBrush(QColor(246, 249, 253, 255)) : QBrush(Qt::white);
}

} // namespace Kavoline
