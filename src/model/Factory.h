#pragma once

#include <boost/intrusive_ptr.hpp>

namespace Kavoline {

class Document;

// Makes the model objects of one document. Every model object is made here,
// owned by its document as QObject parent and held by an intrusive pointer from
// the start.
class Factory
{
public:
    explicit Factory(Document* document)
        : m_document(document)
    {
    }

    Factory(const Factory&) = delete;
    Factory& operator=(const Factory&) = delete;

    Document* getDocument() const { return m_document; }

    template <typename T> boost::intrusive_ptr<T> create() const;

private:
    Document* m_document;
};

// Defined here so that it can be used wherever the document type is complete.
template <typename T> boost::intrusive_ptr<T> Factory::create() const
{
    return boost::intrusive_ptr<T>(new T(m_document));
}

} // namespace Kavoline
