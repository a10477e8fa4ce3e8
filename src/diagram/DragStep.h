#pragma once

#include "diagram/Snapper.h"
#include "model/ModelObject.h"

#include <QList>
#include <QPointF>
#include <QPointer>
#include <QString>

#include <vector>

namespace Kavoline {

class Document;
class FeatureProvider;
class Scene;

// The step a tool or handle opens at one event (a press, a click, the first
// move of a drag) and closes at a later one, with what goes with it: the
// scene it works in, the objects the step needs and the snapping of what is
// dragged. Undo, a save, a tab switch or a closed view can come between any
// two events; whether the step is still the document's open one and its
// objects still in the document is answered here. The step is given up on
// every way out that does not commit it, the end of the owner included.
class DragStep
{
public:
    explicit DragStep(Scene* scene = nullptr);
    ~DragStep();

    DragStep(const DragStep&) = delete;
    DragStep& operator=(const DragStep&) = delete;

    // The scene the drag works in; null once it is gone.
    Scene* getScene() const;
    void setScene(Scene* scene);

    // Opens the step named `text` in the scene's document. A step this drag
    // still has open is reverted first, and what was kept forgotten: a drag
    // that applies each move anew begins again. Another step open is
    // renamed and goes on, as the document does it.
    void begin(const QString& text);
    // Something the step needs, made in it or worked on: the step counts as
    // open only while it is in the document.
    void keep(ModelObject* object);
    // Snaps what moves onto the scene's glyphs that stay where they are,
    // measured from `anchor`: `carried` moves along without snapping.
    void snapFrom(const QPointF& anchor, const QList<FeatureProvider*>& moving,
                  const QList<FeatureProvider*>& carried = {});
    QPointF snap(const QPointF& pos) { return m_snapper.snap(pos); }
    void stopSnapping() { m_snapper.clear(); }

    // Begun and neither committed nor given up since.
    bool isBegun() const { return m_begun; }
    // Whether the drag can go on: the step begun is still the document's
    // open step and everything kept is still in the document.
    bool isOpen() const;

    // These touch the step only while it is the document's open step, but
    // whatever became of the objects kept: the owner may have replaced them
    // itself on the way to its end.
    //
    // Reverts the step; the drag goes on.
    void revert();
    // Pushes the step, and ends the drag.
    void commit();
    // Reverts the step, and ends the drag.
    void giveUp();

private:
    bool isStepOpen() const;
    void end();

    QPointer<Scene> m_scene;
    QPointer<Document> m_document;
    quint64 m_stepId = 0;
    bool m_begun = false;
    std::vector<ModelObjectPtr> m_kept;
    Snapper m_snapper;
};

} // namespace Kavoline
