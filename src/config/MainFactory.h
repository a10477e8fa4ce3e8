#pragma once

#include "util/Symbol.h"

#include <QHash>
#include <QObject>

#include <functional>
#include <memory>

namespace Kavoline {

// Makes objects that take their settings from the built-in configuration as
// soon as they exist: by registered class name (for the configuration file's
// "construct" elements) or by class and id (for the program's actions).
class MainFactory
{
public:
    using Constructor = std::function<QObject*()>;

    // A later registration under the same name replaces the earlier one.
    static void registerConstructor(const Symbol& className, Constructor constructor);
    static bool hasConstructor(const Symbol& className);

    // The class must have a constructor: callers ask hasConstructor first.
    // Null when the constructor gives no object.
    static std::unique_ptr<QObject> construct(const Symbol& className);

    // T is made with the id, so it can register and name itself before its
    // configuration is applied.
    template <typename T> static T* construct(const Symbol& id);

    MainFactory() = delete;

private:
    static QHash<Symbol, Constructor>& registry();
    static void configure(QObject* object);
};

template <typename T> T* MainFactory::construct(const Symbol& id)
{
    T* object = new T(id);
    configure(object);
    return object;
}

} // namespace Kavoline
