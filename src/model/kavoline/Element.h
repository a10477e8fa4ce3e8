#pragma once

#include "model/ModelObject.h"
#include "model/kavoline/SceneType.h"

#include <QList>
#include <QPointF>

namespace Kavoline {

class Label;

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

    // The label attached to this element, if any.
    bool hasLabel() const { return m_label != nullptr; }
    Label* getLabel() const { return m_label; }

    // The elements to move when this one is dragged: everything it depends on
    // for its position, followed through constructions. The element itself is
    // listed only when something it depends on leads back to it (a point held
    // on a line moves itself along the line); an empty list means the element
    // is moved itself.
    QList<ModelObject*> collectMoveSet();

private:
    // Only a label links itself here, when its subject is written and when it
    // is attached, and unlinks itself when it is detached, given another
    // subject or destroyed.
    friend class Label;

    SceneType::Enum m_sceneType = SceneType::Form;
    Label* m_label = nullptr;
};

// The objects that are moved to move `object`: an element's own answer, for
// any other object what it depends on.
QList<ModelObject*> getMoveDependenciesOf(ModelObject* object);

} // namespace Kavoline
