#pragma once

#include "util/Symbol.h"

#include <boost/intrusive_ptr.hpp>

class QObject;

namespace Kavoline {

class Document;
class ModelObject;

// Makes the model objects of one document, by type name or by class. Every
// model object is made here: owned by its document as QObject parent, held by
// an intrusive pointer from the start and given the configured starting values
// of its class before the caller sees it. The object is not attached yet.
class Factory
{
public:
    // Makes a new object of one class with the given parent.
    using Constructor = ModelObject* (*)(QObject* parent);

    explicit Factory(Document* document);
    virtual ~Factory();

    Factory(const Factory&) = delete;
    Factory& operator=(const Factory&) = delete;

    Document* getDocument() const { return m_document; }

    // The registry of constructors by type name is filled once at start-up.
    static void registerConstructor(const Symbol& className, Constructor constructor);
    static bool hasConstructor(const Symbol& className);

    // The type name must be registered: callers ask hasConstructor first.
    boost::intrusive_ptr<ModelObject> create(const Symbol& className) const;
    template <typename T> boost::intrusive_ptr<T> create() const;

private:
    static void configure(ModelObject* object);

    Document* m_document;
};

// The class is known here, so T is made directly; for a registered class this
// is what its registered constructor does.
template <typename T> boost::intrusive_ptr<T> Factory::create() const
{
    boost::intrusive_ptr<T> object(new T(m_document));
    configure(object.get());
    return object;
}

} // namespace Kavoline
