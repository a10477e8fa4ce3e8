#pragma once

#include <QString>

namespace Kavoline {

class Document;

// One named edit step of a document, held for the length of a block: the
// step opens when the guard is made and is reverted when the guard goes,
// unless it was committed. So a function that edits and may leave early (an
// error, an exception, a tool that gives up) never leaves a step open or a
// half-made edit behind.
class EditStep
{
public:
    // What becomes of a step that other work (a tool's pending edit) left
    // open: the new step takes it in, or reverts it first so as to be a step
    // of its own.
    enum class Pending { Join, Revert };

    EditStep(Document* document, const QString& text, Pending pending = Pending::Join);
    ~EditStep();

    EditStep(const EditStep&) = delete;
    EditStep& operator=(const EditStep&) = delete;

    // Pushes the step onto the undo stack; the guard then reverts nothing.
    void commit();

private:
    Document* m_document;
    bool m_committed = false;
};

} // namespace Kavoline
