#include "util/Symbol.h"

#include <QHash>

namespace Kavoline {

namespace {

// Interned texts are never freed: a Symbol must stay valid until the process
// ends, including in the destructors of other statics, so the table is never
// destroyed either.
QHash<QString, const QString*>& symbolTable()
{
    static auto* table = new QHash<QString, const QString*>;
    return *table;
}

const QString* intern(const QString& text)
{
    if (text.isEmpty())
        return nullptr;
    QHash<QString, const QString*>& table = symbolTable();
    const auto pos = table.constFind(text);
    if (pos != table.constEnd())
        return pos.value();
    const QString* stored = new QString(text);
    table.insert(text, stored);
    return stored;
}

} // namespace

Symbol::Symbol(const QString& text)
    : m_text(intern(text))
{
}

Symbol::Symbol(const char* text)
    : m_text(text ? intern(QString::fromUtf8(text)) : nullptr)
{
}

Symbol Symbol::find(const QString& text)
{
    Symbol symbol;
    symbol.m_text = symbolTable().value(text, nullptr);
    return symbol;
}

const QString& Symbol::toString() const
{
    static const QString nullText;
    return m_text ? *m_text : nullText;
}

} // namespace Kavoline
