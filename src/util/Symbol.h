#pragma once

#include <QHashFunctions>
#include <QString>

namespace Kavoline {

// An interned name: the text is stored once for the whole run, so a Symbol is
// copied, compared and hashed as one pointer.
class Symbol
{
public:
    Symbol() = default;
    Symbol(const QString& text);
    Symbol(const char* text);

    // The Symbol of a text that is interned already, or the null Symbol: a
    // lookup that never adds a name, for texts from outside the program.
    static Symbol find(const QString& text);

    // The stored text; a null QString for the null Symbol.
    const QString& toString() const;

    bool isNull() const { return m_text == nullptr; }

    bool operator==(const Symbol& other) const { return m_text == other.m_text; }
    bool operator!=(const Symbol& other) const { return m_text != other.m_text; }

    const QString* key() const { return m_text; }

private:
    const QString* m_text = nullptr;
};

inline size_t qHash(const Symbol& symbol, size_t seed = 0) noexcept
{
    return ::qHash(symbol.key(), seed);
}

} // namespace Kavoline
