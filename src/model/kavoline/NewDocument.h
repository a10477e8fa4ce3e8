#pragma once

namespace Kavoline {

class Document;

// Gives a new, empty document what every new drawing starts with: the force
// polygon and one grid per diagram. Their addition is the document's clean
// starting state, with nothing to undo.
void fillNewDocument(Document& document);

} // namespace Kavoline
