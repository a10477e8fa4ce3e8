#include "model/kavoline/NewDocument.h"

#include "model/Document.h"
#include "model/kavoline/ForcePolygon.h"
#include "model/kavoline/Grid.h"

namespace Kavoline {

namespace {

// Set before the grid is added, so these are plain writes inside the one step.
void addGrid(Document& document, SceneType::Enum sceneType)
{
    const boost::intrusive_ptr<Grid> grid = document.getFactory().create<Grid>();
    grid->setVisible(true);
    grid->setSnaps(true);
    grid->setSceneType(sceneType);
    grid->addToDocument();
}

} // namespace

void fillNewDocument(Document& document)
{
    // The first addition opens the step; the grids become its children.
    document.getFactory().create<ForcePolygon>()->addToDocument();
    addGrid(document, SceneType::Form);
    addGrid(document, SceneType::Force);
    document.endCommand();
    document.clearUndoStack();
}

} // namespace Kavoline
