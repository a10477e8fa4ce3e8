#pragma once

#include "model/kavoline/Face.h"
#include "model/kavoline/SceneType.h"

#include <QPointF>

#include <functional>
#include <memory>

namespace Kavoline {

class KavolineDocument;

// Finds the bounded faces that a document's members enclose. The model asks
// for faces through it and knows nothing of how they are found: the face
// graph provides the finder, installed at start-up.
class FaceFinder
{
public:
    virtual ~FaceFinder();

    // Takes in the document as it is now.
    virtual void update() = 0;
    // The first bounded face of the given diagram whose outline contains the
    // position, or an empty face.
    virtual Face faceAt(const QPointF& position, SceneType::Enum sceneType) = 0;

    using Maker = std::function<std::unique_ptr<FaceFinder>(KavolineDocument*)>;
    static void install(Maker maker);
    // Null while none is installed: such a document finds no faces.
    static std::unique_ptr<FaceFinder> make(KavolineDocument* document);
};

} // namespace Kavoline
