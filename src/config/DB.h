#pragma once

#include <QColor>
#include <QHash>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPair>
#include <QString>
#include <QVariant>

namespace Kavoline {

// The style database: values under slash-separated key paths ("kavoline/glyph/
// member/defaultColor"), filled at start-up from the built-in style files and
// read by the diagram code for colours, drawing layers, sizes and context-menu
// texts. Lookups take a regular expression that must match a whole key.
class DB : public QObject
{
public:
    // The program's one database, made on first use.
    static DB* instance();

    // Tests fill databases of their own; the program uses instance().
    DB() = default;

    // Reads every file of the directory, in the directory's own order;
    // sub-directories are not read. A file that cannot be read is reported
    // through the error sink and the others are still read.
    void load(const QString& directory);

    // Replaces any value under the key.
    void setValue(const QString& key, const QVariant& value);

    // The value of the first key, in the table's order, that the pattern
    // matches as a whole; an invalid value when none does.
    QVariant value(const QString& pattern) const;
    QList<QVariant> values(const QString& pattern) const;
    // Every matching key with its value as text, ordered by key.
    QMap<QString, QString> strings(const QString& pattern) const;
    QMap<QString, QVariant> entries(const QString& pattern) const;
    // The first matching key and value; an empty key and an invalid value when none matches.
    QPair<QString, QVariant> entry(const QString& pattern) const;
    bool contains(const QString& pattern) const;

    // An invalid colour, or 0, when the key is absent or its value does not convert.
    QColor getColor(const QString& key) const;
    double getDouble(const QString& key) const;

private:
    // Calls `visit(key, value)` for every key the pattern matches, in the
    // table's order, until it returns false.
    template <typename Visit> void forEachMatch(const QString& pattern, Visit visit) const;

    QHash<QString, QVariant> m_values;
};

} // namespace Kavoline
