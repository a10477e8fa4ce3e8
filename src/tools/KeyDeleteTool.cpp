#include "tools/KeyDeleteTool.h"

#include "diagram/Scene.h"
#include "diagram/SelectionChangeBatch.h"
#include "diagram/glyph/Glyph.h"
#include "model/EditStep.h"
#include "model/kavoline/Element.h"
#include "tools/DeleteTool.h"

#include <QGuiApplication>
#include <QKeyEvent>

#include <boost/intrusive_ptr.hpp>

#include <vector>

namespace Kavoline {

KeyDeleteTool::KeyDeleteTool(Document* document)
    : Tool(document)
{
}

KeyDeleteTool::~KeyDeleteTool() = default;

void KeyDeleteTool::keyPressEvent(QKeyEvent* event)
{
    if (event->key() != Qt::Key_Delete && event->key() != Qt::Key_Backspace)
        return;
    event->accept();
    // A drag owns the open step while a button is held.
    if (QGuiApplication::mouseButtons() != Qt::NoButton)
        return;
    removeSelection();
}

void KeyDeleteTool::removeSelection()
{
    Scene* scene = Scene::getActiveScene();
    if (!scene || scene->getDocument() != getDocument())
        return;
    std::vector<boost::intrusive_ptr<Element>> elements;
    for (Glyph* glyph : scene->getSelectedGlyphs()) {
        if (DeleteTool::canDelete(glyph->getElement()))
            elements.emplace_back(glyph->getElement());
    }
    if (elements.empty())
        return;
    // The selected glyphs go one by one: whoever shows the selection hears once.
    const SelectionChangeBatch batch;
    // A step of its own: what a tool has pending (a point picked to clip
    // at) is dropped, not taken into it.
    EditStep step(getDocument(), elements.size() == 1 ? QStringLiteral("Remove item") : QStringLiteral("Remove items"),
                  EditStep::Pending::Revert);
    // Last made first, so that Undo, which brings them back in the reverse
    // order, stacks their glyphs as they were. One that went already as a
    // dependent of another, or with the work dropped, is passed over.
    for (auto element = elements.crbegin(); element != elements.crend(); ++element)
        (*element)->removeWithDependents();
    step.commit();
}

} // namespace Kavoline
