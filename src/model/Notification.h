/*
 * Receivers tell the kinds apart by getType; only a Change notification adds a payload, the
 * property name, while Add and Remove carry the object alone.
 */
#pragma once

#include "model/ModelObject.h"
#include "util/Symbol.h"

namespace Kavoline {

// What Document::documentChanged announces: an object was changed, added or removed.
class Notification
{
public:
    // The values are what getType returns; each subclass below returns exactly one of them.
    enum Type { Change = 0, Add = 1, Remove = 2 };

    explicit Notification(ModelObject* object)
        : m_object(object)
    {
    }
    virtual ~Notification() = default;

    virtual int getType() const = 0;
    // A raw pointer, valid at least as long as this notification holds the object.
    ModelObject* getObject() const { return m_object.get(); }

private:
    // Keeps the object alive while the notification is delivered.
    ModelObjectPtr m_object;
};

class ChangeNotification : public Notification
{
public:
    // propertyName is the property of `object` that was changed.
    ChangeNotification(ModelObject* object, const Symbol& propertyName)
        : Notification(object)
        , m_propertyName(propertyName)
    {
    }

    int getType() const override { return Change; }
    const Symbol& getPropertyName() const { return m_propertyName; }

private:
    Symbol m_propertyName;
};

class AddNotification : public Notification
{
public:
    using Notification::Notification;
    int getType() const override { return Add; }
};

class RemoveNotification : public Notification
{
public:
    using Notification::Notification;
    int getType() const override { return Remove; }
};

} // namespace Kavoline
