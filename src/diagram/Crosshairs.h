#pragma once

#include "diagram/glyph/Feature.h"

#include <QPointF>
#include <QPointer>

class QGraphicsPathItem;

namespace Kavoline {

class Scene;

// The cross that follows the free cursor in the drawing tools, and the
// feature that snaps with it. Its centre is left open, so it never hides
// what lies under the cursor.
//
// The cross lives in its scene, which may go first (a force diagram closes
// with its window): the scene then deleted the item, and the crosshairs
// neither touch nor delete it again.
class Crosshairs : public FeatureProvider
{
public:
    explicit Crosshairs(Scene* scene);
    ~Crosshairs() override;

    // The scene the cross is shown in; null when it is in none.
    Scene* getScene() const;
    // Moves the centre of the cross.
    void setPos(const QPointF& pos);
    QPointF pos() const;
    // Shows the cross in its scene again after it was taken out.
    void addToScene();

    QPointF getScenePos() const override;
    Scene* getProviderScene() const override;
    QList<Feature> getFeatures() override;

private:
    QGraphicsPathItem* m_item;
    QPointer<Scene> m_scene;
    // Where the cross stands, kept here as well so the answer outlives the scene.
    QPointF m_pos;
};

} // namespace Kavoline
