#pragma once

#include "model/Visitor.h"

#include <QBuffer>
#include <QByteArray>
#include <QCoreApplication>
#include <QSet>
#include <QString>
#include <QVariant>
#include <QXmlStreamWriter>

class QIODevice;

namespace Kavoline {

class Document;

// Writes a document file: every attached object as an element named by its
// type name, holding its id and one element per user property with the
// value's type name and text. References are written as the ids of the
// objects they name. One writer is made for each file.
class XMLWriter : public Visitor
{
    Q_DECLARE_TR_FUNCTIONS(Kavoline::XMLWriter)

public:
    XMLWriter();
    ~XMLWriter() override;

    XMLWriter(const XMLWriter&) = delete;
    XMLWriter& operator=(const XMLWriter&) = delete;

    // Writes the whole file to the open device. False when the file must not
    // be taken for saved: the device failed to take what was written, a text
    // holds a character that XML cannot carry, or an object refers to one
    // that is not in the document.
    bool write(QIODevice* device, Document* document);
    // Why the last write failed, in words for the user; empty after a write
    // that succeeded.
    const QString& getErrorString() const { return m_errorString; }

    // The text a value is stored as. Numbers are written so that they read
    // back exactly: a save followed by a load changes nothing.
    static QString valueToString(const QVariant& value);
    // What is said of a device that did not take everything written to it.
    static QString incompleteWriteText();

    using Visitor::visit;
    void visit(ModelObject* object) override;

private:
    void writeProperty(const char* name, const QVariant& value);
    void writeText(const QString& text);
    void checkReferences(const QVariant& value);
    // Hands what the stream writer wrote on to the device, in large pieces.
    void flush(bool all);

    // The stream writer writes many small pieces; they gather in memory and
    // go to the device a few kilobytes at a time.
    QByteArray m_pending;
    QBuffer m_pendingDevice;
    QIODevice* m_device = nullptr;
    bool m_deviceFailed = false;
    QXmlStreamWriter m_writer;
    QSet<const ModelObject*> m_written;
    bool m_danglingReference = false;
    bool m_invalidCharacter = false;
    QString m_errorString;
};

} // namespace Kavoline
