#pragma once

namespace Kavoline {

class Document;

// Tells whether a step a tool began is still the document's open step, when
// the tool comes back to it at a later event. Undo, Redo and anything that
// pushes the open step (a save) move the undo stack; a revert leaves no step
// open.
class StepWatch
{
public:
    // Call right after beginning the step.
    void watch(Document* document);
    void forget();
    bool isOpen() const;

private:
    Document* m_document = nullptr;
    int m_index = 0;
    int m_count = 0;
};

} // namespace Kavoline
