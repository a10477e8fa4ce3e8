/*
 * Tests the XML writer: the exact bytes it produces for a small document, doubles that read back
 * to the last bit, short six-digit property views, and refusal to report success when the device
 * fails, a character cannot be carried or a reference leads outside the document. The helpers in
 * the anonymous namespace do the common work. addInOneStep puts objects into a document, written
 * serializes it into memory and returns an empty array on failure, and readInto parses bytes into
 * a fresh document. Note adds text, reference and reference-list properties to the file.
 * FullDevice fills up after a set number of bytes and counts every write call. initTestCase
 * registers all model types, Note among them, before any test function runs.
 */
#include "common/DocumentDescription.h"
#include "common/Drawing.h"

#include "config/Resources.h"
#include "io/XMLReader.h"
#include "io/XMLWriter.h"
#include "model/Document.h"
#include "model/ModelObjectConverters.h"
#include "model/kavoline/ForcePolygon.h"
#include "model/kavoline/Grid.h"
#include "model/kavoline/ModelData.h"
#include "model/kavoline/ModelTypes.h"
#include "model/kavoline/Scale.h"
#include "util/TypeInfo.h"

#include <QBuffer>
#include <QMetaProperty>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <limits>

using namespace Kavoline;
namespace KavolineTest {

// A model class with every kind of value a document file carries besides
// those of the built-in classes: a text, a reference and a list of references.
class Note : public ModelObject
{
    Q_OBJECT
    Q_PROPERTY(QString text READ getText WRITE writeText USER true)
    Q_PROPERTY(double value READ getNumber WRITE writeNumber USER true)
    Q_PROPERTY(KavolineTest::Note* about READ getAbout WRITE writeAbout USER true)
    Q_PROPERTY(QList<KavolineTest::Note*> seeAlso READ getSeeAlso WRITE writeSeeAlso USER true)

public:
    explicit Note(QObject* parent)
        : ModelObject(parent)
    {
    }

    static Symbol staticGetTypeName()
    {
        // The name is built once, on the first call. The expected file in smallDocumentBytes shows
        // it is also the element name, as in <note>.
        static const Symbol name("note");
        return name;
    }
    Symbol getTypeName() const override { return staticGetTypeName(); }

    QString getText() const { return m_text; }
    void writeText(const QString& text) { m_text = text; }
    double getNumber() const { return m_number; }
    void writeNumber(double number) { m_number = number; }
    // The writer stores a reference as the target's id, and a null reference as 0, as the second
    // note in smallDocumentBytes shows.
    Note* getAbout() const { return m_about; }
    void writeAbout(Note* about) { m_about = about; }
    // The list may repeat an object and may name its owner. It is written as comma-separated ids
    // in list order.
    QList<Note*> getSeeAlso() const { return m_seeAlso; }
    void writeSeeAlso(const QList<Note*>& seeAlso) { m_seeAlso = seeAlso; }

private:
    QString m_text;
    // Never set in most tests, so it is written as "0".
    double m_number = 0;
    Note* m_about = nullptr;
    QList<Note*> m_seeAlso;
};

// Takes a fixed number of bytes, then fails every write, as a full disk does.
class FullDevice : public QIODevice
{
public:
    // The tests pass -1 only for the case where the device is never opened.
    explicit FullDevice(qint64 capacity)
        : m_capacity(capacity)
    {
    }

protected:
    // Reads always fail, because the device is used only as a write target.
    qint64 readData(char*, qint64) override { return -1; }
    // A write that would pass the capacity is refused whole and stores none of its bytes. For
    // example, with capacity 30, 20 bytes written and a length of 15, 35 > 30 gives -1 and nothing
    // is appended.
    qint64 writeData(const char* data, qint64 length) override
    {
        // Counted before the capacity check, so refused calls count too.
        ++m_writes;
        if (m_written + length > m_capacity)
            return -1;
        m_written += length;
        m_bytes.append(data, length);
        return length;
    }

public:
    int writes() const { return m_writes; }
    const QByteArray& bytes() const { return m_bytes; }

private:
    qint64 m_capacity;
    qint64 m_written = 0;
    int m_writes = 0;
    QByteArray m_bytes;
};

} // namespace KavolineTest

using namespace KavolineTest;

namespace {

// Every object is added between beginCommand and endCommand, so the whole build is one command.
// Objects are added in list order, but the file order need not follow it: smallDocumentBytes adds
// the grid last, yet expects it first.
void addInOneStep(Document& document, const QList<ModelObjectPtr>& objects)
{
    document.beginCommand(QStringLiteral("Build"));
    for (const ModelObjectPtr& object : objects)
        object->addToDocument();
    document.endCommand();
}

// An empty result stands for a failed write, and later tests check it with isEmpty. The buffer is
// opened write-only, and its contents are returned.
QByteArray written(Document& document)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    XMLWriter writer;
    if (!writer.write(&buffer, &document))
        return QByteArray();
    return buffer.data();
}

// Returns the reader's own success flag. The bytes are read from a read-only buffer.
bool readInto(Document& document, const QByteArray& bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    XMLReader reader;
    return reader.read(&buffer, &document);
}

// The == operator alone treats 0.0 and -0.0 as equal, so the sign bit is compared as well. For
// example, with a = -0.0 and b = 0.0, == gives true, the signbits differ, and the result is false.
bool sameDouble(double a, double b)
{
    return a == b && std::signbit(a) == std::signbit(b);
}

} // namespace

class TestXMLWriter : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();

    void smallDocumentBytes();

    void numbersKeepEveryDigit_data();
    void numbersKeepEveryDigit();
    void propertyViewsKeepSixDigits();

    void saveThenLoadGivesTheSameDocument();
    void saveThenLoadKeepsEveryDrawingClass();

    void failingDeviceFailsTheWrite_data();
    void failingDeviceFailsTheWrite();
    void fileThatCouldNotBeReadBackFailsTheWrite();
    void fileGoesToItsDeviceInLargePieces();
};

void TestXMLWriter::initTestCase()
{
    initResources();
    registerModelTypes();
    registerModelType<Note>();
}

// The spacing 0.1 + 0.2 must appear as 0.30000000000000004, the shortest digits that read back to
// the same double. The snaps value, never set here, is still written as true.
void TestXMLWriter::smallDocumentBytes()
{
    Document document;
    const auto grid = document.getFactory().create<Grid>();
    grid->writeSceneType(SceneType::Force);
    grid->writeOffset(QPointF(0.1, -2.5));
    grid->writeSpacing(0.1 + 0.2);
    grid->writeVisible(false);
    const auto data = document.getFactory().create<ModelData>();
    const auto first = document.getFactory().create<Note>();
    const auto second = document.getFactory().create<Note>();
    // The text needs every escape the expected file shows. The < and & characters and the double
    // quote become entities, the \r becomes &#13;, and the \n stays a literal line break.
    first->writeText(QStringLiteral("a < b & \"c\"\r\nd"));
    first->writeAbout(second.get());
    // Gives the list a second element that is the note itself, so the file must show "%4,%3".
    first->writeSeeAlso({second.get(), first.get()});
    addInOneStep(document, {second, data, first, grid});

    // The placeholders %1 to %4 are filled with the ids of the grid, the data, the first note and
    // the second note, in that order of arg calls.
    const QString expected = QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!DOCTYPE Kavoline>\n"
        "<Kavoline version=\"1.0\">\n"
        "    <grid>\n"
        "        <id>%1</id>\n"
        "        <sceneType type=\"Kavoline::SceneType::Enum\">Force</sceneType>\n"
        "        <offset type=\"pointF\">0.1,-2.5</offset>\n"
        "        <spacing type=\"double\">0.30000000000000004</spacing>\n"
        "        <visible type=\"bool\">false</visible>\n"
        "        <snaps type=\"bool\">true</snaps>\n"
        "    </grid>\n"
        "    <ModelData>\n"
        "        <id>%2</id>\n"
        "    </ModelData>\n"
        "    <note>\n"
        "        <id>%3</id>\n"
        "        <text type=\"string\">a &lt; b &amp; &quot;c&quot;&#13;\nd</text>\n"
        "        <value type=\"double\">0</value>\n"
        "        <about type=\"KavolineTest::Note*\">%4</about>\n"
        "        <seeAlso type=\"QList&lt;KavolineTest::Note*&gt;\">%4,%3</seeAlso>\n"
        "    </note>\n"
        "    <note>\n"
        "        <id>%4</id>\n"
        "        <text type=\"string\"></text>\n"
        "        <value type=\"double\">0</value>\n"
        "        <about type=\"KavolineTest::Note*\">0</about>\n"
        "        <seeAlso type=\"QList&lt;KavolineTest::Note*&gt;\"></seeAlso>\n"
        "    </note>\n"
        "</Kavoline>\n")
                                 .arg(grid->getId())
                                 .arg(data->getId())
                                 .arg(first->getId())
                                 .arg(second->getId());
    // Line by line, so that a failure shows the line that differs.
    QCOMPARE(QString::fromUtf8(written(document)).split(QLatin1Char('\n')), expected.split(QLatin1Char('\n')));
}

// The rows cover values that need all 17 significant digits, the largest and smallest normal
// doubles, the smallest denormal, negative zero and a negative exponent.
void TestXMLWriter::numbersKeepEveryDigit_data()
{
    QTest::addColumn<double>("value");
    QTest::newRow("0.1 + 0.2") << 0.1 + 0.2;
    QTest::newRow("one third") << 1.0 / 3.0;
    QTest::newRow("seven digits") << 123.4567;
    QTest::newRow("large") << 123456789.123456789;
    QTest::newRow("largest") << std::numeric_limits<double>::max();
    QTest::newRow("smallest normal") << std::numeric_limits<double>::min();
    QTest::newRow("denormal") << std::numeric_limits<double>::denorm_min();
    QTest::newRow("negative zero") << -0.0;
    QTest::newRow("negative") << -98765.4321e-7;
}

// Doubles alone and inside points and sizes read back as the very same numbers.
void TestXMLWriter::numbersKeepEveryDigit()
{
    QFETCH(double, value);
    Document original;
    const auto grid = original.getFactory().create<Grid>();
    grid->writeOffset(QPointF(value, -value));
    grid->writeSpacing(value);
    const auto forcePolygon = original.getFactory().create<ForcePolygon>();
    forcePolygon->writeSize(QSizeF(value, 1.0 / 7.0));
    // A fixed tiny coordinate is paired with each row's value.
    forcePolygon->writePos(QPointF(1e-9, value));
    const auto note = original.getFactory().create<Note>();
    note->writeNumber(value);
    addInOneStep(original, {grid, forcePolygon, note});

    Document copy;
    QVERIFY(readInto(copy, written(original)));
    const Grid* gridCopy = copy.getFirstObjectOfType<Grid>();
    const ForcePolygon* forcePolygonCopy = copy.getFirstObjectOfType<ForcePolygon>();
    const Note* noteCopy = copy.getFirstObjectOfType<Note>();
    // This check must pass before the pointers below are dereferenced.
    QVERIFY(gridCopy && forcePolygonCopy && noteCopy);
    QVERIFY(sameDouble(gridCopy->getOffset().x(), value));
    QVERIFY(sameDouble(gridCopy->getOffset().y(), -value));
    QVERIFY(sameDouble(gridCopy->getSpacing(), value));
    QVERIFY(sameDouble(forcePolygonCopy->getSize().width(), value));
    QVERIFY(sameDouble(forcePolygonCopy->getSize().height(), 1.0 / 7.0));
    QVERIFY(sameDouble(forcePolygonCopy->getPos().x(), 1e-9));
    QVERIFY(sameDouble(forcePolygonCopy->getPos().y(), value));
    QVERIFY(sameDouble(noteCopy->getNumber(), value));
}

// Only files carry every digit; what people read stays short.
void TestXMLWriter::propertyViewsKeepSixDigits()
{
    // TypeInfo rounds to six significant digits, so 123.4567 becomes 123.457 and 1/3 becomes
    // 0.333333. The XMLWriter entries below keep every digit needed to read the same double back.
    QCOMPARE(TypeInfo::toString(QVariant(123.4567)), QStringLiteral("123.457"));
    QCOMPARE(TypeInfo::toString(QVariant(QPointF(1.0 / 3.0, 2))), QStringLiteral("0.333333,2"));
    QCOMPARE(TypeInfo::toString(QVariant(QSizeF(0.1 + 0.2, 500))), QStringLiteral("0.3,500"));
    QCOMPARE(XMLWriter::valueToString(QVariant(123.4567)), QStringLiteral("123.4567"));
    QCOMPARE(XMLWriter::valueToString(QVariant(QPointF(1.0 / 3.0, 2))), QStringLiteral("0.3333333333333333,2"));
    QCOMPARE(XMLWriter::valueToString(QVariant(QSizeF(0.1 + 0.2, 500))), QStringLiteral("0.30000000000000004,500"));
    QCOMPARE(XMLWriter::valueToString(QVariant(true)), QStringLiteral("true"));
    QCOMPARE(XMLWriter::valueToString(QVariant::fromValue(SceneType::Force)), QStringLiteral("Force"));
}

// Round-trips eight objects and compares their descriptions, which covers both grid scene types, a
// scale, the data object and notes with self and repeated references.
void TestXMLWriter::saveThenLoadGivesTheSameDocument()
{
    Document original;
    const auto formGrid = original.getFactory().create<Grid>();
    const auto forceGrid = original.getFactory().create<Grid>();
    forceGrid->writeSceneType(SceneType::Force);
    forceGrid->writeSnaps(false);
    const auto scale = original.getFactory().create<Scale>();
    scale->writePos(QPointF(-17.25, 1e6 / 3));
    scale->writeVisible(true);
    const auto forcePolygon = original.getFactory().create<ForcePolygon>();
    const auto data = original.getFactory().create<ModelData>();
    const auto first = original.getFactory().create<Note>();
    const auto second = original.getFactory().create<Note>();
    const auto third = original.getFactory().create<Note>();
    // The text mixes \r\n, a lone \r, a tab, markup characters, non-ASCII characters, a character
    // outside the Basic Multilingual Plane and trailing spaces.
    first->writeText(QStringLiteral("line\r\nbreaks\rand \t tabs, <tags> & \u00e9\u4e2d\U0001F600  "));
    first->writeAbout(third.get());
    first->writeSeeAlso({third.get(), second.get(), third.get()});
    second->writeAbout(second.get());
    // This is pi, a value whose shortest exact form needs many digits.
    second->writeNumber(4 * std::atan(1.0));
    third->writeSeeAlso({first.get()});
    addInOneStep(original, {formGrid, forceGrid, scale, forcePolygon, data, first, second, third});

    const QByteArray bytes = written(original);
    Document copy;
    QVERIFY(readInto(copy, bytes));
    QCOMPARE(describe(copy), describe(original));
    QCOMPARE(copy.getObjects().size(), 8);
    // Writing the copy again gives the same file but for the ids.
    QCOMPARE(written(copy).size(), bytes.size());
}

// Every class of a drawing, with each kind of reference and bound, reads back
// with the same values to the last bit and the same links.
void TestXMLWriter::saveThenLoadKeepsEveryDrawingClass()
{
    Drawing drawing;
    Document& original = drawing.document;
    // Tiny values such as -0.0 and 1e-300 are used here and below to catch rounding or sign loss
    // in coordinates.
    const PointPtr a = drawing.point(QPointF(0.1 + 0.2, -0.0));
    const PointPtr b = drawing.point(QPointF(1234.5678, 1e-300));
    const PointPtr c = drawing.point(QPointF(-1e-300, 1234.5678));
    const PointPtr d = drawing.point(QPointF(1.0 / 3.0, -98765.4321));
    const MemberPtr ab = drawing.member(a.get(), b.get());
    const MemberPtr cd = drawing.member(c.get(), d.get());

    // Points of every construction, and members bounded by them.
    const PointPtr crossing = drawing.intersection(ab.get(), cd.get());
    const PointPtr onAb = drawing.onLine(ab.get(), 0.1 + 0.2);
    const PointPtr direction = drawing.parallel(ab.get(), c.get());
    const MemberPtr parallel = drawing.member(c.get(), direction.get());
    // This member starts with both bounds set, and they are changed in the Bounds step below.
    const MemberPtr clipped = drawing.member(a.get(), d.get());
    const PointPtr clip = drawing.onLine(clipped.get(), 1234.5678);
    drawing.member(onAb.get(), c.get());
    drawing.step(QStringLiteral("Bounds"), [&] {
        // An infinite line, a ray beyond its end to a clip point and a
        // member cut at a crossing.
        parallel->clearLowerBound();
        parallel->clearUpperBound();
        clipped->clearLowerBound();
        clipped->setUpperBound(clip.get());
        cd->setLowerBound(crossing.get());
    });

    // A crossing of two segments that stays where they last crossed.
    const PointPtr e = drawing.point(QPointF(100, 50));
    const PointPtr f = drawing.point(QPointF(200, -50));
    const MemberPtr ef = drawing.member(e.get(), f.get());
    const auto segments = original.getFactory().create<IntersectionPointConstruction>();
    segments->setLine1(ab.get());
    segments->setLine1AsSegment(true);
    segments->setLine2(ef.get());
    segments->setLine2AsSegment(true);
    // Both lines are treated as segments. ab runs along y close to 0 from x = 0.3 to about 1234,
    // and ef crosses y = 0 at x = 150, so the construction starts out valid.
    const PointPtr segmentCrossing = drawing.constructed(segments.get());
    QVERIFY(segments->isValid());
    const QPointF lastCrossing = segmentCrossing->getPos();
    // With f at (200, 0.001), ef stays above y = 0 over its whole length and no longer meets ab.
    // The construction turns invalid while the point keeps its old position, and the file must
    // carry both facts.
    drawing.step(QStringLiteral("Move"), [&] { f->setPos(QPointF(200, 1e-3)); });
    QVERIFY(!segments->isValid());
    QCOMPARE(segmentCrossing->getPos(), lastCrossing);

    const LoadPtr load = drawing.load(b.get(), QPointF(1e-300, -(0.1 + 0.2)));
    drawing.load(crossing.get(), QPointF(-0.0, 1234.5678));
    drawing.measure(ab.get());
    drawing.measure(load.get());
    // Point b appears twice in the region's outline.
    const RegionPtr region = drawing.region({a.get(), b.get(), d.get(), b.get()});
    const LabelPtr memberLabel = drawing.makeLabel(ab.get());
    memberLabel->writeText(QStringLiteral("S\u2081 = 0.1 & <b>"));
    memberLabel->writeAttachmentParameter(0.1 + 0.2);
    memberLabel->writeAttachmentDistance(-0.0);
    drawing.add(memberLabel.get());
    const LabelPtr pointLabel = drawing.makeLabel(a.get());
    pointLabel->writeText(QStringLiteral("  A\r\n"));
    pointLabel->writeAttachmentParameter(1234.5678);
    pointLabel->writeAttachmentDistance(1e-300);
    drawing.add(pointLabel.get());
    const LabelPtr regionLabel = drawing.makeLabel(region.get());
    regionLabel->writeAttachmentParameter(-1e-300);
    regionLabel->writeAttachmentDistance(1.0 / 3.0);
    drawing.add(regionLabel.get());

    // The force diagram.
    const PointPtr forceStart = drawing.makePoint(QPointF(-0.0, -0.0));
    forceStart->writeSceneType(SceneType::Force);
    drawing.add(forceStart.get());
    const PointPtr forceEnd = drawing.makePoint(QPointF(1e-300, 0.1 + 0.2));
    forceEnd->writeSceneType(SceneType::Force);
    drawing.add(forceEnd.get());
    const MemberPtr forceMember = drawing.makeMember(forceStart.get(), forceEnd.get());
    forceMember->writeSceneType(SceneType::Force);
    drawing.add(forceMember.get());

    const QStringList expected = describe(original);
    // Proves that the description really contains each class, so a matching round trip cannot pass
    // merely because a class was absent.
    for (const char* typeName : {"point", "member", "load", "label", "measure", "region", "PointOnLineConstruction",
                                 "ParallelPointConstruction", "IntersectionPointConstruction"}) {
        // The trailing space stops a name from matching a longer type name that starts with it.
        const QString prefix = QString::fromLatin1(typeName) + QLatin1Char(' ');
        QVERIFY2(std::any_of(expected.begin(), expected.end(),
                             [&](const QString& line) { return line.startsWith(prefix); }),
                 typeName);
    }

    Document copy;
    QVERIFY(readInto(copy, written(original)));
    const QStringList actual = describe(copy);
    // Compared first, so that at(i) in the loop stays within both lists.
    QCOMPARE(actual.size(), expected.size());
    // Line by line, so that a failure names the object that differs.
    for (int i = 0; i < expected.size(); ++i)
        QCOMPARE(actual.at(i), expected.at(i));
}

void TestXMLWriter::failingDeviceFailsTheWrite_data()
{
    // A capacity of -1 leaves the device closed. The other capacities are each smaller than the
    // complete file, so every run fills the device before the end.
    QTest::addColumn<int>("capacity");
    QTest::newRow("not open") << -1;
    QTest::newRow("nothing fits") << 0;
    QTest::newRow("full in the header") << 30;
    QTest::newRow("full among the objects") << 300;
}

void TestXMLWriter::failingDeviceFailsTheWrite()
{
    QFETCH(int, capacity);
    Document document;
    addInOneStep(document, {document.getFactory().create<Grid>(), document.getFactory().create<ForcePolygon>()});
    const QByteArray complete = written(document);
    // Confirms that the device really runs out of room.
    QVERIFY(complete.size() > capacity);

    FullDevice device(capacity);
    if (capacity >= 0)
        QVERIFY(device.open(QIODevice::WriteOnly));
    XMLWriter writer;
    QVERIFY(!writer.write(&device, &document));
    // A closed device and a full device give the same error message.
    QCOMPARE(writer.getErrorString(), QStringLiteral("the file did not take all that was written"));
}

// A device, a file on disk above all, is handed a document in a few large
// pieces, not in the writer's many small ones.
void TestXMLWriter::fileGoesToItsDeviceInLargePieces()
{
    Document document;
    QList<ModelObjectPtr> points;
    // The many points make a file large enough that the limit on write calls matters.
    for (int i = 0; i < 2000; ++i) {
        const auto point = document.getFactory().create<Point>();
        point->setPos(QPointF(i, -i / 7.0));
        points.append(point);
    }
    addInOneStep(document, points);
    const QByteArray complete = written(document);

    // The capacity is exactly the file size, so one stray extra byte would fail the write.
    FullDevice device(complete.size());
    QVERIFY(device.open(QIODevice::WriteOnly));
    XMLWriter writer;
    QVERIFY(writer.write(&device, &document));
    // The device must receive the same bytes as the in-memory buffer.
    QCOMPARE(device.bytes(), complete);
    // The bound is one write per 32 KiB plus two. For a 100000-byte file that allows 100000 /
    // 32768 + 2 = 5 calls.
    QVERIFY2(device.writes() <= complete.size() / (32 * 1024) + 2,
             qPrintable(QStringLiteral("%1 writes for %2 bytes").arg(device.writes()).arg(complete.size())));
}

// A file that no reader would accept is not reported as saved.
void TestXMLWriter::fileThatCouldNotBeReadBackFailsTheWrite()
{
    Document document;
    const auto note = document.getFactory().create<Note>();
    // The bell control character cannot appear in an XML 1.0 document, even escaped.
    note->writeText(QStringLiteral("bell \a"));
    addInOneStep(document, {note});
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    XMLWriter writer;
    QVERIFY(!writer.write(&buffer, &document));
    QCOMPARE(writer.getErrorString(), QStringLiteral("the drawing holds a character that a file cannot carry"));

    // Without the bad character the document writes again, so the failures below come from the
    // references alone.
    note->writeText(QString());
    QVERIFY(!written(document).isEmpty());
    // Made by the factory but never added, so references to it lead outside the document.
    const auto removed = document.getFactory().create<Note>();
    note->writeSeeAlso({note.get(), removed.get()});
    QVERIFY(written(document).isEmpty());
    note->writeSeeAlso({});
    note->writeAbout(removed.get());
    QVERIFY(written(document).isEmpty());
    // A fresh writer, so its error string comes from this attempt only.
    XMLWriter danglingWriter;
    QVERIFY(!danglingWriter.write(&buffer, &document));
    QCOMPARE(danglingWriter.getErrorString(), QStringLiteral("the drawing refers to an object that is not part of it"));

    // A null reference is allowed and is written as 0.
    note->writeAbout(nullptr);
    XMLWriter goodWriter;
    QVERIFY(goodWriter.write(&buffer, &document));
    // A successful write leaves the error string empty.
    QVERIFY(goodWriter.getErrorString().isEmpty());
}

// QTEST_MAIN supplies main, and the moc include is needed because the Q_OBJECT classes are
// declared in this source file.
QTEST_MAIN(TestXMLWriter)
#include "tst_xmlwriter.moc"
