/*
 * Nested batches share a file-level count and pending flag, so only the outermost batch's
 * destructor sends the single signal.
 */
#include "diagram/SelectionChangeBatch.h"

#include "util/Signals.h"

namespace Kavoline {

namespace {

int g_openBatches = 0;
bool g_changed = false;

} // namespace

SelectionChangeBatch::SelectionChangeBatch()
{
    ++g_openBatches;
}

SelectionChangeBatch::~SelectionChangeBatch()
{
    // Clearing the flag before sending leaves nothing pending for a later batch.
    if (--g_openBatches > 0 || !g_changed)
        return;
    g_changed = false;
    Signals::instance().selectionChanged();
}

void SelectionChangeBatch::selectionChanged()
{
    if (g_openBatches > 0)
        g_changed = true;
    else
        Signals::instance().selectionChanged();
}

} // namespace Kavoline
