#pragma once

#include "model/ModelObject.h"
#include "model/kavoline/SceneType.h"

#include <QList>
#include <QPointF>

namespace Kavoline {

// Base of everything that is drawn in one of the two diagrams. It knows which
// diagram it belongs to and how it is moved; what it looks like is up to the
// diagram side.
class Element : public ModelObject
{
    Q_OBJECT
    Q_PROPERTY(Kavoline::SceneType::Enum sceneType READ getSceneType WRITE writeSceneType USER true)

public:
    explicit Element(QObject* parent);
    ~Element() override;

    void accept(Visitor& visitor) override;

    SceneType::Enum getSceneType() const { return m_sceneType; }
    void setSceneType(SceneType::Enum sceneType);
    void writeSceneType(SceneType::Enum sceneType);

    // The position of the element in its scene.
    virtual QPointF getPos() const = 0;
    // Moves the element (undoable).
    virtual void setPos(const QPointF& pos) = 0;
    virtual bool canBeLabeled() const;
    // The objects that are moved to move this element; an element that
    // depends on nothing is moved itself.
    virtual QList<ModelObject*> getMoveDependencies();

private:
    SceneType::Enum m_sceneType = SceneType::Form;
};

} // namespace Kavoline
