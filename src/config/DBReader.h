#pragma once

#include <QCoreApplication>
#include <QString>
#include <QXmlStreamReader>

class QIODevice;

namespace Kavoline {

class DB;

// Flattens one XML file into a style database. A value's key is the path of
// element names from the root down to the element that holds it, joined by
// "/"; an element holds a value when its first content is text that is not
// only white space, converted by its "type" attribute ("string" without one).
class DBReader : public QXmlStreamReader
{
    Q_DECLARE_TR_FUNCTIONS(Kavoline::DBReader)

public:
    explicit DBReader(DB* db);

    // False when the file had an error, which has been shown; the values
    // stored before the error stay in the database.
    bool read(QIODevice* device);

private:
    void readDocument();
    // Called at the element's start tag; returns at its end tag.
    void readElement(const QString& parentKey);
    void readValue(const QString& key, const QString& type, const QString& text);

    DB* m_db;
};

} // namespace Kavoline
