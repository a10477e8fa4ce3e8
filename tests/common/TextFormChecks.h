#pragma once

#include "util/Symbol.h"
#include "util/TypeInfo.h"

#include <QByteArray>
#include <QMetaType>
#include <QObject>
#include <QString>
#include <QTest>
#include <QVariant>

namespace KavolineTest {

// The rows of each check of TextFormTest, by the check's name: each function
// adds them (QTest::newRow) in the columns the check names.
struct TextFormRows
{
    // Columns "type" (QMetaType) and "name" (QByteArray).
    void (*metaTypeNames)();
    // Columns "value" (QVariant) and "name" (QString).
    void (*typeName)();
    // Columns "value" (QVariant) and "text" (QString).
    void (*toString)();
    // Columns "type" (QString), "text" (QString) and "value" (QVariant).
    void (*fromString)();
    // Columns "value" (QVariant) and "expected" (QVariant).
    void (*writtenTextReadsBack)();
};

// The checks of the text form of values that the foundation's types and the
// layers' own types share, as test functions: a test class derives from it
// and gives the rows.
class TextFormTest : public QObject
{
    Q_OBJECT

protected:
    explicit TextFormTest(const TextFormRows& rows)
        : m_rows(rows)
    {
    }

private Q_SLOTS:
    void metaTypeNames_data()
    {
        QTest::addColumn<QMetaType>("type");
        QTest::addColumn<QByteArray>("name");
        m_rows.metaTypeNames();
    }

    void metaTypeNames()
    {
        QFETCH(QMetaType, type);
        QFETCH(QByteArray, name);
        QCOMPARE(QByteArray(type.name()), name);
        // Files name types by these names: once registered (the program does
        // so at start-up), the name finds the type again.
        QVERIFY(type.id() > 0);
        QCOMPARE(QMetaType::fromName(name), type);
    }

    void typeName_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("name");
        m_rows.typeName();
    }

    void typeName()
    {
        QFETCH(QVariant, value);
        QFETCH(QString, name);
        const Kavoline::Symbol symbol = Kavoline::TypeInfo::typeName(value);
        QCOMPARE(symbol, Kavoline::Symbol(name));
        QCOMPARE(symbol.toString(), name);
    }

    void toString_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("text");
        m_rows.toString();
    }

    void toString()
    {
        QFETCH(QVariant, value);
        QFETCH(QString, text);
        QCOMPARE(Kavoline::TypeInfo::toString(value), text);
    }

    void fromString_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QVariant>("value");
        m_rows.fromString();
    }

    void fromString()
    {
        QFETCH(QString, type);
        QFETCH(QString, text);
        QFETCH(QVariant, value);
        const QVariant result = Kavoline::TypeInfo::fromString(Kavoline::Symbol(type), text);
        QCOMPARE(result.metaType(), value.metaType());
        QCOMPARE(result, value);
    }

    void writtenTextReadsBack_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QVariant>("expected");
        m_rows.writtenTextReadsBack();
    }

    void writtenTextReadsBack()
    {
        QFETCH(QVariant, value);
        QFETCH(QVariant, expected);
        const QVariant result = Kavoline::TypeInfo::fromString(Kavoline::TypeInfo::typeName(value),
                                                               Kavoline::TypeInfo::toString(value));
        QCOMPARE(result, expected);
    }

private:
    TextFormRows m_rows;
};

} // namespace KavolineTest
