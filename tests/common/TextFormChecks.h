#pragma once

#include "util/Symbol.h"
#include "util/TypeInfo.h"

#include <QByteArray>
#include <QMetaType>
#include <QString>
#include <QTest>
#include <QVariant>

namespace KavolineTest {

// The checks of the text form of values that the foundation's types and the
// layers' own types share. Each runs in a test function whose _data function
// gives the columns it fetches.

// Columns "type" (QMetaType) and "name" (QByteArray).
inline void checkMetaTypeName()
{
    QFETCH(QMetaType, type);
    QFETCH(QByteArray, name);
    QCOMPARE(QByteArray(type.name()), name);
    // Files name types by these names: once registered (the program does so
    // at start-up), the name finds the type again.
    QVERIFY(type.id() > 0);
    QCOMPARE(QMetaType::fromName(name), type);
}

// Columns "value" (QVariant) and "name" (QString).
inline void checkTypeName()
{
    QFETCH(QVariant, value);
    QFETCH(QString, name);
    const Kavoline::Symbol symbol = Kavoline::TypeInfo::typeName(value);
    QCOMPARE(symbol, Kavoline::Symbol(name));
    QCOMPARE(symbol.toString(), name);
}

// Columns "value" (QVariant) and "text" (QString).
inline void checkToString()
{
    QFETCH(QVariant, value);
    QFETCH(QString, text);
    QCOMPARE(Kavoline::TypeInfo::toString(value), text);
}

// Columns "type" (QString), "text" (QString) and "value" (QVariant).
inline void checkFromString()
{
    QFETCH(QString, type);
    QFETCH(QString, text);
    QFETCH(QVariant, value);
    const QVariant result = Kavoline::TypeInfo::fromString(Kavoline::Symbol(type), text);
    QCOMPARE(result.metaType(), value.metaType());
    QCOMPARE(result, value);
}

// Columns "value" (QVariant) and "expected" (QVariant).
inline void checkWrittenTextReadsBack()
{
    QFETCH(QVariant, value);
    QFETCH(QVariant, expected);
    const QVariant result =
        Kavoline::TypeInfo::fromString(Kavoline::TypeInfo::typeName(value), Kavoline::TypeInfo::toString(value));
    QCOMPARE(result, expected);
}

} // namespace KavolineTest
