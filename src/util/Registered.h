#pragma once

#include "util/Assert.h"
#include "util/Symbol.h"

#include <QHash>

namespace Kavoline {

// Files every object of class T under its id in one process-wide table per
// class, so any part of the program can fetch the object by id.
// T derives from Registered<T>, usually as its second base.
template <typename T> class Registered
{
public:
    explicit Registered(const Symbol& id)
        : m_id(id)
    {
        // A later object with the same id replaces the earlier one.
        g_registry.insert(m_id, this);
    }

    ~Registered()
    {
        // A destroyed object must not stay findable; an object that replaced
        // this one under the same id stays filed.
        const auto pos = g_registry.constFind(m_id);
        if (pos != g_registry.constEnd() && pos.value() == this)
            g_registry.erase(pos);
    }

    Registered(const Registered&) = delete;
    Registered& operator=(const Registered&) = delete;

    const Symbol& getId() const { return m_id; }

    static T* get(const Symbol& id)
    {
        const auto pos = g_registry.constFind(id);
        KAVOLINE_ASSERT(pos != g_registry.constEnd());
        return static_cast<T*>(pos.value());
    }

    // Null when no object has the id.
    static T* find(const Symbol& id)
    {
        const auto pos = g_registry.constFind(id);
        return pos == g_registry.constEnd() ? nullptr : static_cast<T*>(pos.value());
    }

private:
    Symbol m_id;

    // Holds the base subobject: the table is filled while T is still being
    // built, and the cast to T is only valid once it is complete.
    inline static QHash<Symbol, Registered*> g_registry;
};

} // namespace Kavoline
