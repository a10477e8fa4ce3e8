/*
 * Tests DB, a key-value store that DBReader fills from XML, and its lookups. Each leaf element's
 * text is stored under the path of element names from the root joined by "/", typed by its "type"
 * attribute; untyped values stay text. Every key given to a lookup is a regular expression that
 * must match a whole key. initTestCase loads the built-in ":/db" directory into the shared
 * DB::instance once and keeps any errors, which several tests read; the reader and pattern tests
 * use their own DB objects.
 */
#include "common/ErrorCatcher.h"
#include "config/DB.h"
#include "config/DBReader.h"
#include "config/Resources.h"
#include "util/ErrorSink.h"

#include <QBuffer>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Kavoline;
using KavolineTest::ErrorCatcher;

namespace {

// Wraps the bytes in a read-only QBuffer that lives only for this call and returns DBReader's
// success flag.
bool readInto(DB& db, const QByteArray& xml)
{
    QBuffer buffer;
    buffer.setData(xml);
    buffer.open(QIODevice::ReadOnly);
    return DBReader(&db).read(&buffer);
}

bool writeFile(const QString& path, const QByteArray& contents)
{
    QFile file(path);
    // True only if the file opened and every byte was written.
    return file.open(QIODevice::WriteOnly) && file.write(contents) == contents.size();
}

using Entries = QMap<QString, QVariant>;

// Every value of the built-in style file.
const Entries& builtInValues()
{
    // Built once on first use; Entries is a QMap, so its keys come out sorted, the same order as
    // entries() returns.
    static const Entries values = [] {
        // Colours are stored as QColor values, alpha included.
        const auto color = [](int red, int green, int blue, int alpha) {
            return QVariant(QColor(red, green, blue, alpha));
        };
        // Numbers without a type, such as "8.0", are kept as text, so they are listed as text
        // here.
        const auto text = [](const char* value) { return QVariant(QString::fromUtf8(value)); };
        return Entries{
            {"kavoline/contextMenu/element/delete", text("Delete %1")},
            {"kavoline/contextMenu/element/addLabel", text("Add label")},
            {"kavoline/contextMenu/element/removeLabel", text("Remove label")},
            {"kavoline/contextMenu/member/addMeasure", text("Add measurement")},
            {"kavoline/contextMenu/member/removeMeasure", text("Remove measurement")},
            {"kavoline/contextMenu/point/merge", text("Merge points")},
            {"kavoline/contextMenu/point/split", text("Split point")},
            {"kavoline/glyph/selectionColor", color(149, 179, 247, 255)},
            {"kavoline/glyph/highlightColor", color(254, 0, 0, 30)},
            {"kavoline/glyph/region/layer", text("1")},
            {"kavoline/glyph/member/layer", text("2")},
            {"kavoline/glyph/member/hitThickness", text("8.0")},
            {"kavoline/glyph/member/defaultColor", color(84, 76, 9, 255)},
            {"kavoline/glyph/member/extensionTraceColor", color(149, 179, 247, 180)},
            {"kavoline/glyph/measure/layer", text("3")},
            {"kavoline/glyph/label/layer", text("4")},
            {"kavoline/glyph/point/layer", text("5")},
            {"kavoline/glyph/point/size", text("5.0")},
            {"kavoline/glyph/forcePolygon/layer", text("6")},
            {"kavoline/glyph/forcePolygon/titleBarHeight", text("6")},
            {"kavoline/glyph/forcePolygon/margin", text("4")},
            {"kavoline/glyph/forcePolygon/hitMargin", text("8")},
            {"kavoline/glyph/forcePolygon/minWidth", text("120")},
            {"kavoline/glyph/forcePolygon/minHeight", text("120")},
            {"kavoline/glyph/forcePolygon/bgColor", color(64, 64, 64, 128)},
            {"kavoline/glyph/forcePolygon/titleBarColor", color(255, 255, 255, 128)},
        };
    }();
    return values;
}

} // namespace

class TestDB : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();

    void builtInStyle_data();
    void builtInStyle();
    void builtInStyleHoldsNoOtherValues();

    void readerFlattensElementPaths_data();
    void readerFlattensElementPaths();
    void readerErrors_data();
    void readerErrors();

    void lookupMatchesWholeKeys();
    void lookupOfKeysWithPatternCharacters();
    void stringsAreOrderedByKey();
    void typedLookups();

    void loadReadsEveryFileOfTheDirectory();

private:
    QStringList m_builtInErrors;
};

void TestDB::initTestCase()
{
    initResources();
    ErrorCatcher errors;
    DB::instance()->load(QStringLiteral(":/db"));
    // Errors from loading are kept so each builtInStyle row checks that the load reported none.
    m_builtInErrors = errors.messages();
}

void TestDB::builtInStyle_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QVariant>("value");

    for (auto pos = builtInValues().constBegin(); pos != builtInValues().constEnd(); ++pos)
        QTest::newRow(qPrintable(pos.key())) << pos.key() << pos.value();
}

void TestDB::builtInStyle()
{
    QFETCH(QString, key);
    QFETCH(QVariant, value);

    QCOMPARE(m_builtInErrors, QStringList());
    const QVariant stored = DB::instance()->value(key);
    // The type is compared first so a value stored as text cannot pass for a colour, or the
    // reverse.
    QCOMPARE(stored.metaType(), value.metaType());
    QCOMPARE(stored, value);
}

void TestDB::builtInStyleHoldsNoOtherValues()
{
    // Only the key lists are compared: no built-in key is missing and none is extra.
    QCOMPARE(DB::instance()->entries(QStringLiteral("kavoline/.*")).keys(), builtInValues().keys());
}

void TestDB::readerFlattensElementPaths_data()
{
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<Entries>("expected");

    QTest::newRow("nested elements and types")
        << QByteArray("<a>\n  <b type=\"double\">2.5</b>\n  <c>\n    <d>x</d>\n  </c>\n</a>\n")
        << Entries{{"a/b", 2.5}, {"a/c/d", QStringLiteral("x")}};
    QTest::newRow("siblings without white space between them")
        << QByteArray("<a><b>1</b><c>2</c></a>") << Entries{{"a/b", QStringLiteral("1")}, {"a/c", QStringLiteral("2")}};
    QTest::newRow("text kept with its blanks")
        << QByteArray("<a><b>  x y </b></a>") << Entries{{"a/b", QStringLiteral("  x y ")}};
    // Empty and blank-only elements store nothing; "e" holds only an element, so only "a/e/f" is
    // stored.
    QTest::newRow("empty and blank elements hold nothing")
        << QByteArray("<a><b/><c></c><d>   </d><e><f>1</f></e></a>") << Entries{{"a/e/f", QStringLiteral("1")}};
    // The first content of "b" is the element "c", so the text "tail" after it is dropped.
    QTest::newRow("only the first content counts")
        << QByteArray("<a><b><c>1</c>tail</b></a>") << Entries{{"a/b/c", QStringLiteral("1")}};
    QTest::newRow("the same key again replaces the value")
        << QByteArray("<a><b>1</b><b>2</b></a>") << Entries{{"a/b", QStringLiteral("2")}};
    QTest::newRow("comments and instructions are passed over")
        << QByteArray("<?xml version=\"1.0\"?><!-- c --><a><!-- c --><?pi x?><b>1</b></a>")
        << Entries{{"a/b", QStringLiteral("1")}};
}

void TestDB::readerFlattensElementPaths()
{
    QFETCH(QByteArray, xml);
    QFETCH(Entries, expected);

    ErrorCatcher errors;
    DB db;
    QVERIFY(readInto(db, xml));
    QCOMPARE(errors.messages(), QStringList());
    QCOMPARE(db.entries(QStringLiteral(".*")), expected);
}

void TestDB::readerErrors_data()
{
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<QString>("message");
    QTest::addColumn<Entries>("kept");

    // The bad colour stops the read: "a/b" before it stays, while "d" after it is never stored.
    QTest::newRow("colour of two numbers")
        << QByteArray("<a>\n<b>1</b>\n<c type=\"color\">1,2</c>\n<d>3</d>\n</a>\n")
        << QStringLiteral("Parse error: could not read a/c at line 3") << Entries{{"a/b", QStringLiteral("1")}};
    QTest::newRow("double that is not a number")
        << QByteArray("<a><x><y type=\"double\">abc</y></x></a>")
        << QStringLiteral("Parse error: could not read a/x/y at line 1") << Entries{};
    // The text of "c" is stored before the parser finds the mismatched end tag, and the parser's
    // message has no line.
    QTest::newRow("malformed XML has no line")
        << QByteArray("<a>\n<b>1</b>\n<c>2</d>\n</a>\n")
        << QStringLiteral("Opening and ending tag mismatch.")
        << Entries{{"a/b", QStringLiteral("1")}, {"a/c", QStringLiteral("2")}};
    QTest::newRow("document cut short")
        << QByteArray("<a><b>1</b>") << QStringLiteral("Premature end of document.")
        << Entries{{"a/b", QStringLiteral("1")}};
}

void TestDB::readerErrors()
{
    QFETCH(QByteArray, xml);
    QFETCH(QString, message);
    QFETCH(Entries, kept);

    ErrorCatcher errors;
    DB db;
    QVERIFY(!readInto(db, xml));
    QCOMPARE(errors.messages(), QStringList{message});
    QCOMPARE(db.entries(QStringLiteral(".*")), kept);
}

// Keys must match whole: a prefix or a path missing its first part finds nothing, while adding
// ".*" matches.
void TestDB::lookupMatchesWholeKeys()
{
    const DB& db = *DB::instance();

    QCOMPARE(db.value(QStringLiteral("kavoline/glyph/member/hitThickness")), QVariant(QStringLiteral("8.0")));
    QVERIFY(!db.value(QStringLiteral("glyph/selectionColor")).isValid());
    QVERIFY(!db.value(QStringLiteral("kavoline/glyph/member")).isValid());
    QVERIFY(!db.contains(QStringLiteral("kavoline/glyph/member/hitThick")));
    QVERIFY(db.contains(QStringLiteral("kavoline/glyph/member/hitThick.*")));

    // Whichever colour the table meets first, but one of the six.
    const QPair<QString, QVariant> colour = db.entry(QStringLiteral("kavoline/glyph/.*Color"));
    QVERIFY(colour.first.endsWith(QLatin1String("Color")));
    QCOMPARE(colour.second, db.value(colour.first));
    QCOMPARE(db.value(QStringLiteral("kavoline/glyph/.*Color")), colour.second);
    // Six keys end in "Color": two under glyph and two each under member and forcePolygon. Six
    // layers: region, member, measure, label, point and forcePolygon.
    QCOMPARE(db.values(QStringLiteral("kavoline/glyph/.*Color")).size(), 6);
    QCOMPARE(db.entries(QStringLiteral("kavoline/glyph/.*/layer")).size(), 6);

    // With no match, entry gives an empty key and an invalid value.
    const QPair<QString, QVariant> none = db.entry(QStringLiteral("nothing/.*"));
    QVERIFY(none.first.isEmpty());
    QVERIFY(!none.second.isValid());
    QVERIFY(db.values(QStringLiteral("nothing")).isEmpty());
    QVERIFY(db.strings(QStringLiteral("nothing/.*")).isEmpty());
}

void TestDB::lookupOfKeysWithPatternCharacters()
{
    // A key that holds pattern syntax is still read as a pattern, never as a plain key.
    DB db;
    db.setValue(QStringLiteral("a.b"), 1.0);
    db.setValue(QStringLiteral("axb"), 2.0);
    db.setValue(QStringLiteral("c+"), 3.0);

    // "." matches any character, so "a.b" finds "axb" too, while an escaped dot finds only "a.b".
    QCOMPARE(db.entries(QStringLiteral("a.b")), (Entries{{"a.b", 1.0}, {"axb", 2.0}}));
    QCOMPARE(db.entries(QStringLiteral("a\\.b")), (Entries{{"a.b", 1.0}}));
    // "c+" as a pattern matches "c", "cc" and so on, never the key "c+" itself.
    QVERIFY(!db.contains(QStringLiteral("c+")));
    QCOMPARE(db.value(QStringLiteral("c\\+")), QVariant(3.0));
    // In the alternation only "a\\.b" matches a key, so one value, 1.0, is returned.
    QCOMPARE(db.values(QStringLiteral("c+|a\\.b")), QList<QVariant>{1.0});
    // A pattern that does not compile matches nothing.
    QVERIFY(!db.contains(QStringLiteral("a(")));

    // Setting an existing key replaces its value, here with one of another type.
    db.setValue(QStringLiteral("a.b"), QStringLiteral("new"));
    QCOMPARE(db.value(QStringLiteral("a\\.b")), QVariant(QStringLiteral("new")));
}

void TestDB::stringsAreOrderedByKey()
{
    // strings returns a QMap, so keys come sorted: "addLabel" before "delete", whatever the order
    // in the file.
    const QMap<QString, QString> point = DB::instance()->strings(QStringLiteral("kavoline/contextMenu/point/.*"));
    QCOMPARE(point.keys(), (QStringList{QStringLiteral("kavoline/contextMenu/point/merge"),
                                        QStringLiteral("kavoline/contextMenu/point/split")}));
    QCOMPARE(point.values(), (QStringList{QStringLiteral("Merge points"), QStringLiteral("Split point")}));

    const QMap<QString, QString> element = DB::instance()->strings(QStringLiteral("kavoline/contextMenu/element/.*"));
    QCOMPARE(element.keys(), (QStringList{QStringLiteral("kavoline/contextMenu/element/addLabel"),
                                          QStringLiteral("kavoline/contextMenu/element/delete"),
                                          QStringLiteral("kavoline/contextMenu/element/removeLabel")}));

    // Values that are not texts are given in their text form.
    QCOMPARE(DB::instance()->strings(QStringLiteral("kavoline/glyph/point/.*")).value("kavoline/glyph/point/size"),
             QStringLiteral("5.0"));
}

void TestDB::typedLookups()
{
    const DB& db = *DB::instance();

    QCOMPARE(db.getDouble(QStringLiteral("kavoline/glyph/member/hitThickness")), 8.0);
    QCOMPARE(db.getDouble(QStringLiteral("kavoline/glyph/forcePolygon/minWidth")), 120.0);
    QCOMPARE(db.getDouble(QStringLiteral("kavoline/glyph/absent")), 0.0);
    QCOMPARE(db.getDouble(QStringLiteral("kavoline/contextMenu/point/merge")), 0.0);
    QCOMPARE(db.getDouble(QStringLiteral("kavoline/glyph/selectionColor")), 0.0);

    QCOMPARE(db.getColor(QStringLiteral("kavoline/glyph/member/defaultColor")), QColor(84, 76, 9, 255));
    QVERIFY(!db.getColor(QStringLiteral("kavoline/glyph/absent")).isValid());
    QVERIFY(!db.getColor(QStringLiteral("kavoline/glyph/member/hitThickness")).isValid());
}

void TestDB::loadReadsEveryFileOfTheDirectory()
{
    QTemporaryDir directory;
    QVERIFY(directory.isValid());
    QVERIFY(writeFile(directory.filePath("good.xml"), "<a><b>1</b></a>"));
    QVERIFY(writeFile(directory.filePath("bad.xml"), "<c><d type=\"double\">x</d></c>"));
    QVERIFY(writeFile(directory.filePath("other"), "<e><f type=\"color\">1, 2, 3</f></e>"));
    QVERIFY(QDir(directory.path()).mkdir("sub"));
    QVERIFY(writeFile(directory.filePath("sub/ignored.xml"), "<g><h>1</h></g>"));

    ErrorCatcher errors;
    DB db;
    db.load(directory.path());

    QCOMPARE(errors.messages(), QStringList{QStringLiteral("Parse error: could not read c/d at line 1")});
    QCOMPARE(db.entries(QStringLiteral(".*")),
             (Entries{{"a/b", QStringLiteral("1")}, {"e/f", QColor(1, 2, 3)}}));
}

QTEST_MAIN(TestDB)
#include "tst_db.moc"
