#pragma once

#include <QCursor>
#include <QGuiApplication>

namespace Kavoline {

// Shows a cursor over the whole application while it lives, however the
// scope is left.
class OverrideCursor
{
public:
    explicit OverrideCursor(Qt::CursorShape shape) { QGuiApplication::setOverrideCursor(QCursor(shape)); }
    ~OverrideCursor() { QGuiApplication::restoreOverrideCursor(); }

    OverrideCursor(const OverrideCursor&) = delete;
    OverrideCursor& operator=(const OverrideCursor&) = delete;
};

} // namespace Kavoline
