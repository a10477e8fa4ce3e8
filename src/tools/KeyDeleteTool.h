#pragma once

#include "diagram/Tool.h"

namespace Kavoline {

// Always at work in a document's diagrams: Delete and Backspace remove the
// selected elements, with everything that depends on them, in one step.
class KeyDeleteTool : public Tool
{
public:
    explicit KeyDeleteTool(Document* document);
    ~KeyDeleteTool() override;

    void keyPressEvent(QKeyEvent* event) override;

    // Removes the elements of the active scene's selected glyphs, when that
    // scene shows this tool's document: another document's selection is not
    // the user's concern here.
    void removeSelection();
};

} // namespace Kavoline
