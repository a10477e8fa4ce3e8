#include "config/DB.h"

#include "config/DBReader.h"
#include "util/ErrorSink.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace Kavoline {

namespace {

// A pattern without regular-expression syntax matches exactly the key that
// reads as it. Such lookups are the glyphs' frequent ones, so they go straight
// to the table instead of compiling a pattern and testing every key.
bool isPlainKey(const QString& pattern)
{
    static const QString syntax = QStringLiteral("\\^$.|?*+()[]{}");
    for (const QChar character : pattern) {
        if (syntax.contains(character))
            return false;
    }
    return true;
}

} // namespace

DB* DB::instance()
{
    // Never destroyed: the values include types of the GUI library, which
    // must not outlive the application object, and the table is read until
    // the very end of the run.
    static DB* const db = new DB;
    return db;
}

void DB::load(const QString& directory)
{
    const QFileInfoList files = QDir(directory).entryInfoList(QDir::Files, QDir::NoSort);
    for (const QFileInfo& info : files) {
        if (!info.isFile() || !info.isReadable())
            continue;
        QFile file(info.filePath());
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
            ErrorSink::showError(QCoreApplication::translate("Kavoline::DB", "Cannot read config file %1:\n%2.")
                                     .arg(info.filePath(), file.errorString()));
            continue;
        }
        DBReader reader(this);
        reader.read(&file);
    }
}

void DB::setValue(const QString& key, const QVariant& value)
{
    m_values.insert(key, value);
}

template <typename Visit> void DB::forEachMatch(const QString& pattern, Visit visit) const
{
    if (isPlainKey(pattern)) {
        const auto pos = m_values.constFind(pattern);
        if (pos != m_values.constEnd())
            visit(pos.key(), pos.value());
        return;
    }
    const QRegularExpression expression(QRegularExpression::anchoredPattern(pattern));
    if (!expression.isValid())
        return;
    for (auto pos = m_values.constBegin(); pos != m_values.constEnd(); ++pos) {
        if (expression.match(pos.key()).hasMatch() && !visit(pos.key(), pos.value()))
            return;
    }
}

QVariant DB::value(const QString& pattern) const
{
    return entry(pattern).second;
}

QList<QVariant> DB::values(const QString& pattern) const
{
    QList<QVariant> result;
    forEachMatch(pattern, [&result](const QString&, const QVariant& value) {
        result.append(value);
        return true;
    });
    return result;
}

QMap<QString, QString> DB::strings(const QString& pattern) const
{
    QMap<QString, QString> result;
    forEachMatch(pattern, [&result](const QString& key, const QVariant& value) {
        result.insert(key, value.toString());
        return true;
    });
    return result;
}

QMap<QString, QVariant> DB::entries(const QString& pattern) const
{
    QMap<QString, QVariant> result;
    forEachMatch(pattern, [&result](const QString& key, const QVariant& value) {
        result.insert(key, value);
        return true;
    });
    return result;
}

QPair<QString, QVariant> DB::entry(const QString& pattern) const
{
    QPair<QString, QVariant> result;
    forEachMatch(pattern, [&result](const QString& key, const QVariant& value) {
        result = qMakePair(key, value);
        return false;
    });
    return result;
}

bool DB::contains(const QString& pattern) const
{
    return value(pattern).isValid();
}

QColor DB::getColor(const QString& key) const
{
    return value(key).value<QColor>();
}

double DB::getDouble(const QString& key) const
{
    return value(key).value<double>();
}

} // namespace Kavoline
