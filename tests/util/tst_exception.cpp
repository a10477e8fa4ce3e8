/*
 * Checks that Exception carries exactly the boost error_info tags attached to it and names them in
 * what(), and that XmlErrorProtocol::raise throws after marking the QXmlStreamReader with a custom
 * error and tagging the exception with the reader's position. XmlErrorProtocol::run is driven
 * through readValues. Each message it shows reaches m_shown through the ErrorSink handler that
 * init installs before every test function and cleanup takes away after it.
 */
#include "util/ErrorSink.h"
#include "util/Exception.h"
#include "util/XmlErrorProtocol.h"

#include <QStringList>
#include <QTest>

#include <boost/exception/get_error_info.hpp>

#include <string>

using namespace Kavoline;

namespace {

// A reader in miniature: every <value> element must hold "good"; any other
// text counts as a value that did not parse.
void readValues(QXmlStreamReader& reader)
{
    // Elements other than <value> are skipped, so <doc> and any other tag pass without a check.
    while (!reader.atEnd()) {
        reader.readNext();
        if (!reader.isStartElement() || reader.name() != QLatin1String("value"))
            continue;
        // readElementText consumes up to the matching end tag, so the next readNext starts after
        // this value.
        const QString text = reader.readElementText();
        // raise gets only a message here, so the exception it throws has position tags but no
        // tag_type_parse, as raiseSetsErrorAndPosition expects.
        if (text == QLatin1String("missing"))
            XmlErrorProtocol::raise(reader, QStringLiteral("A value is missing"));
        if (text != QLatin1String("good")) {
            // Throwing and catching first hands raise an Exception already tagged with
            // tag_type_parse; raiseKeepsCaughtInformation expects that tag to survive into what
            // raise throws, next to the line.
            try {
                throw Exception() << tag_type_parse("double");
            } catch (const Exception& exception) {
                XmlErrorProtocol::raise(reader, QStringLiteral("Bad value"), exception);
            }
        }
    }
}

} // namespace

class TestException : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void carriesOnlyTheTagsGiven();
    void copiesKeepTheInformation();
    void whatNamesTypeAndInformation();
    void whatOfBareException();

    void raiseSetsErrorAndPosition();
    void raiseKeepsCaughtInformation();
    void readReportsMessage_data();
    void readReportsMessage();
    void exceptionWithoutReaderErrorReportsGenericMessage();

private:
    // Messages shown through ErrorSink during one test function, in the order shown.
    QStringList m_shown;
    // Whatever handler was installed before init, kept so cleanup can put it back.
    ErrorSink::Handler m_previousHandler;
};

// QTest calls this before each test function, so every test starts with an empty list.
void TestException::init()
{
    m_shown.clear();
    // setHandler returns the handler it replaces. The lambda captures this, so the old handler has
    // to go back in cleanup before this object is gone.
    m_previousHandler = ErrorSink::setHandler([this](const QString& message) { m_shown.append(message); });
}

void TestException::cleanup()
{
    // Runs after each test function, failed ones included, so no later code reports into this
    // object's list.
    ErrorSink::setHandler(m_previousHandler);
}

void TestException::carriesOnlyTheTagsGiven()
{
    try {
        throw Exception() << tag_type_parse("double");
    } catch (const Exception& exception) {
        // get_error_info returns a pointer to the stored value, or null when the tag was never
        // attached.
        const std::string* type = boost::get_error_info<tag_type_parse>(exception);
        QVERIFY(type);
        QCOMPARE(*type, std::string("double"));
        QVERIFY(!boost::get_error_info<tag_xml_line>(exception));
        QVERIFY(!boost::get_error_info<tag_xml_column>(exception));
        QVERIFY(!boost::get_error_info<tag_unknown_type>(exception));
    }
}

// A copy made after tagging must hold every tag of the original with the same values.
void TestException::copiesKeepTheInformation()
{
    Exception original;
    original << tag_unknown_type("Unknown type") << tag_xml_line(7) << tag_xml_column(3);
    const Exception copy(original);
    QCOMPARE(*boost::get_error_info<tag_unknown_type>(copy), std::string("Unknown type"));
    // Line and column tags hold qint64, the type QXmlStreamReader uses for its positions.
    QCOMPARE(*boost::get_error_info<tag_xml_line>(copy), qint64(7));
    QCOMPARE(*boost::get_error_info<tag_xml_column>(copy), qint64(3));
}

void TestException::whatNamesTypeAndInformation()
{
    try {
        throw Exception() << tag_type_parse("QPointF") << tag_xml_line(42);
    } catch (const std::exception& exception) {
        // Must return, not recurse through what() itself.
        const QByteArray text(exception.what());
        QVERIFY2(text.contains("Kavoline::Exception"), text.constData());
        QVERIFY2(text.contains("QPointF"), text.constData());
        QVERIFY2(text.contains("42"), text.constData());
        // A second call must give the same text as the first.
        QCOMPARE(QByteArray(exception.what()), text);
    }
}

// With no tags at all, what() still names the exception type.
void TestException::whatOfBareException()
{
    const Exception exception;
    const QByteArray text(exception.what());
    QVERIFY2(text.contains("Kavoline::Exception"), text.constData());
}

void TestException::raiseSetsErrorAndPosition()
{
    QXmlStreamReader reader(QByteArray("<doc>\n  <value>missing</value>\n</doc>"));
    try {
        readValues(reader);
        QFAIL("the read did not throw");
    } catch (const Exception& exception) {
        QCOMPARE(reader.error(), QXmlStreamReader::CustomError);
        QCOMPARE(reader.errorString(), QStringLiteral("A value is missing"));
        QCOMPARE(*boost::get_error_info<tag_xml_line>(exception), reader.lineNumber());
        QCOMPARE(*boost::get_error_info<tag_xml_line>(exception), qint64(2));
        QCOMPARE(*boost::get_error_info<tag_xml_column>(exception), reader.columnNumber());
        QVERIFY(!boost::get_error_info<tag_type_parse>(exception));
    }
}

void TestException::raiseKeepsCaughtInformation()
{
    // A single-line document, so the line tag must be 1.
    QXmlStreamReader reader(QByteArray("<doc><value>abc</value></doc>"));
    try {
        readValues(reader);
        QFAIL("the read did not throw");
    } catch (const Exception& exception) {
        QCOMPARE(*boost::get_error_info<tag_type_parse>(exception), std::string("double"));
        QCOMPARE(*boost::get_error_info<tag_xml_line>(exception), qint64(1));
    }
}

void TestException::readReportsMessage_data()
{
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<bool>("succeeds");
    QTest::addColumn<QString>("message");

    // A successful read shows no message.
    QTest::newRow("well formed") << QByteArray("<doc><value>good</value></doc>") << true << QString();
    QTest::newRow("value that does not parse")
        << QByteArray("<doc>\n<value>good</value>\n\n<value>1.5x</value>\n</doc>") << false
        << QStringLiteral("Bad value at line 4");
    // Errors raised through raise carry a line tag, so the line is added here as well.
    QTest::newRow("reader's own error")
        << QByteArray("<doc>\n<value>missing</value></doc>") << false << QStringLiteral("A value is missing at line 2");
    // The parser found it: its own text, no line.
    QTest::newRow("malformed XML") << QByteArray("<doc>\n<value>good</value>\n<open>\n</doc>") << false
                                   << QStringLiteral("Opening and ending tag mismatch.");
    // The input stops inside <doc>, so the reader reports the error with its own text and no line
    // is added.
    QTest::newRow("unterminated document") << QByteArray("<doc>\n<value>good</value>\n") << false
                                           << QStringLiteral("Premature end of document.");
}

void TestException::readReportsMessage()
{
    QFETCH(QByteArray, xml);
    QFETCH(bool, succeeds);
    QFETCH(QString, message);

    QXmlStreamReader reader(xml);
    // run calls the lambda, catches what it throws, shows one message through ErrorSink on failure
    // and returns whether reading succeeded.
    QCOMPARE(XmlErrorProtocol::run(reader, [&] { readValues(reader); }), succeeds);
    if (succeeds)
        QVERIFY(m_shown.isEmpty());
    else
        QCOMPARE(m_shown, QStringList{message});
}

void TestException::exceptionWithoutReaderErrorReportsGenericMessage()
{
    QXmlStreamReader unplaced(QByteArray("<doc/>"));
    QVERIFY(!XmlErrorProtocol::run(unplaced, [] { throw Exception(); }));
    QXmlStreamReader placed(QByteArray("<doc/>"));
    QVERIFY(!XmlErrorProtocol::run(placed, [] { throw Exception() << tag_xml_line(5); }));
    QCOMPARE(m_shown, QStringList({QStringLiteral("Error reading file."), QStringLiteral("Error reading file. at line 5")}));
}

QTEST_GUILESS_MAIN(TestException)
#include "tst_exception.moc"
