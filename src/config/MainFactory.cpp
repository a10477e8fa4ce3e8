/*
 * Keeps one process-wide table of constructors by class name and makes objects from it. Each new
 * object goes to Config::configure before the caller gets it, so the bundle values are already set
 * when the caller sets its own.
 */
#include "config/MainFactory.h"

#include "config/Config.h"
#include "util/Assert.h"

namespace Kavoline {

QHash<Symbol, MainFactory::Constructor>& MainFactory::registry()
{
    // A function-local static is made on first use, so registrations made while other files are
    // statically initialised never meet an unconstructed table.
    static QHash<Symbol, Constructor> constructors;
    return constructors;
}

void MainFactory::registerConstructor(const Symbol& className, Constructor constructor)
{
    registry().insert(className, std::move(constructor));
}

bool MainFactory::hasConstructor(const Symbol& className)
{
    return registry().contains(className);
}

std::unique_ptr<QObject> MainFactory::construct(const Symbol& className)
{
    // For an unknown name value() gives an empty function, which the assertion catches.
    const Constructor constructor = registry().value(className);
    KAVOLINE_ASSERT(constructor);
    std::unique_ptr<QObject> object(constructor());
    // A constructor may give nothing; the caller reports that.
    if (object)
        configure(object.get());
    return object;
}

void MainFactory::configure(QObject* object)
{
    Config::configure(object);
}

} // namespace Kavoline
