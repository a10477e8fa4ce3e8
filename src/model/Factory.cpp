#include "model/Factory.h"

#include "config/Config.h"
#include "model/Document.h"
#include "model/ModelObject.h"
#include "util/Assert.h"

#include <QHash>

namespace Kavoline {

namespace {

QHash<Symbol, Factory::Constructor>& constructorRegistry()
{
    static QHash<Symbol, Factory::Constructor> registry;
    return registry;
}

} // namespace

Factory::Factory(Document* document)
    : m_document(document)
{
}

Factory::~Factory() = default;

// The local references carry the table's name so that a failed assertion names it.
void Factory::registerConstructor(const Symbol& className, Constructor constructor)
{
    auto& g_constructorRegistry = constructorRegistry();
    KAVOLINE_ASSERT(!g_constructorRegistry.contains(className));
    g_constructorRegistry.insert(className, constructor);
}

bool Factory::hasConstructor(const Symbol& className)
{
    return constructorRegistry().contains(className);
}

boost::intrusive_ptr<ModelObject> Factory::create(const Symbol& className) const
{
    const auto& g_constructorRegistry = constructorRegistry();
    KAVOLINE_ASSERT(g_constructorRegistry.contains(className));
    boost::intrusive_ptr<ModelObject> object(g_constructorRegistry.value(className)(m_document));
    configure(object.get());
    return object;
}

void Factory::configure(ModelObject* object)
{
    // The object is not attached yet, so the configured values are plain
    // writes: no undo command, no notification, and whatever the caller sets
    // afterwards overrides them.
    Config::configure(object);
}

} // namespace Kavoline
