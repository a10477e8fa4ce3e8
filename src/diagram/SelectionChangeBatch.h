#pragma once

namespace Kavoline {

// Gathers the selection changes of one user action into one
// Signals::selectionChanged, sent when the outermost batch ends and only if
// the selection changed. Whoever listens rebuilds what shows the selection,
// which costs what is selected: once per action, not once per glyph.
class SelectionChangeBatch
{
public:
    SelectionChangeBatch();
    ~SelectionChangeBatch();

    SelectionChangeBatch(const SelectionChangeBatch&) = delete;
    SelectionChangeBatch& operator=(const SelectionChangeBatch&) = delete;

    // The selection changed: the signal goes now, or at the end of the open batch.
    static void selectionChanged();
};

} // namespace Kavoline
