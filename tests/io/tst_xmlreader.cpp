#include "common/ErrorCatcher.h"

#include "config/Resources.h"
#include "io/XMLReader.h"
#include "io/XMLWriter.h"
#include "model/Document.h"
#include "model/ModelObjectConverters.h"
#include "model/kavoline/ForcePolygon.h"
#include "model/kavoline/Grid.h"
#include "model/kavoline/ModelData.h"
#include "model/kavoline/ModelTypes.h"
#include "model/kavoline/Point.h"
#include "util/Exception.h"

#include <QBuffer>
#include <QTest>
#include <QUndoStack>

#include <boost/intrusive_ptr.hpp>

#include <cmath>

namespace KavolineTest {

// Stand-ins for the model classes whose references a file links: a joint may
// hang from another joint (a dependency) and have a partner (a reference that
// is no dependency, as a member's bound is); a bar needs both ends; a patch
// needs its corners. Every writer records its dependencies the way the model
// classes do, also while the object is not attached.
class Joint : public Kavoline::ModelObject
{
    Q_OBJECT
    Q_PROPERTY(QPointF pos READ getPos WRITE writePos USER true)
    Q_PROPERTY(double weight READ getWeight WRITE writeWeight USER true)
    Q_PROPERTY(QString caption READ getCaption WRITE writeCaption USER true)
    Q_PROPERTY(KavolineTest::Joint* anchor READ getAnchor WRITE writeAnchor USER true)
    Q_PROPERTY(KavolineTest::Joint* partner READ getPartner WRITE writePartner USER true)

public:
    explicit Joint(QObject* parent)
        : ModelObject(parent)
    {
    }
    static Kavoline::Symbol staticGetTypeName() { return Kavoline::Symbol("joint"); }
    Kavoline::Symbol getTypeName() const override { return staticGetTypeName(); }

    QPointF getPos() const { return m_pos; }
    void writePos(const QPointF& pos) { m_pos = pos; }
    double getWeight() const { return m_weight; }
    void writeWeight(double weight) { m_weight = weight; }
    QString getCaption() const { return m_caption; }
    void writeCaption(const QString& caption) { m_caption = caption; }

    Joint* getAnchor() const { return m_anchor.get(); }
    void writeAnchor(Joint* anchor)
    {
        if (Kavoline::Document* document = getDocument()) {
            document->getDependencyGraph().removeDependency(m_anchor.get(), this);
            document->getDependencyGraph().addDependency(anchor, this);
        }
        m_anchor = anchor;
    }
    Joint* getPartner() const { return m_partner.get(); }
    void writePartner(Joint* partner) { m_partner = partner; }

protected:
    // A joint with this caption cannot be added: the add phase of a read fails on it.
    void onAttached() override
    {
        if (m_caption == QLatin1String("cannot be added"))
            throw Kavoline::Exception();
    }

private:
    QPointF m_pos;
    double m_weight = 1;
    QString m_caption;
    // Owning references, as the model's are: a cycle of them keeps objects alive.
    boost::intrusive_ptr<Joint> m_anchor;
    boost::intrusive_ptr<Joint> m_partner;
};

class Bar : public Kavoline::ModelObject
{
    Q_OBJECT
    Q_PROPERTY(KavolineTest::Joint* start READ getStart WRITE writeStart USER true REQUIRED)
    Q_PROPERTY(KavolineTest::Joint* end READ getEnd WRITE writeEnd USER true REQUIRED)

public:
    explicit Bar(QObject* parent)
        : ModelObject(parent)
    {
    }
    static Kavoline::Symbol staticGetTypeName() { return Kavoline::Symbol("bar"); }
    Kavoline::Symbol getTypeName() const override { return staticGetTypeName(); }

    Joint* getStart() const { return m_start.get(); }
    void writeStart(Joint* start) { replace(m_start, start); }
    Joint* getEnd() const { return m_end.get(); }
    void writeEnd(Joint* end) { replace(m_end, end); }

private:
    void replace(boost::intrusive_ptr<Joint>& reference, Joint* joint)
    {
        if (Kavoline::Document* document = getDocument()) {
            document->getDependencyGraph().removeDependency(reference.get(), this);
            document->getDependencyGraph().addDependency(joint, this);
        }
        reference = joint;
    }

    boost::intrusive_ptr<Joint> m_start;
    boost::intrusive_ptr<Joint> m_end;
};

class Patch : public Kavoline::ModelObject
{
    Q_OBJECT
    Q_PROPERTY(QList<KavolineTest::Joint*> corners READ getCorners WRITE writeCorners USER true REQUIRED)

public:
    explicit Patch(QObject* parent)
        : ModelObject(parent)
    {
    }
    static Kavoline::Symbol staticGetTypeName() { return Kavoline::Symbol("patch"); }
    Kavoline::Symbol getTypeName() const override { return staticGetTypeName(); }

    QList<Joint*> getCorners() const
    {
        QList<Joint*> corners;
        for (const auto& corner : m_corners)
            corners.append(corner.get());
        return corners;
    }
    void writeCorners(const QList<Joint*>& corners)
    {
        Kavoline::Document* document = getDocument();
        for (const auto& corner : m_corners) {
            if (document)
                document->getDependencyGraph().removeDependency(corner.get(), this);
        }
        m_corners.clear();
        for (Joint* corner : corners) {
            if (document)
                document->getDependencyGraph().addDependency(corner, this);
            m_corners.append(boost::intrusive_ptr<Joint>(corner));
        }
    }

private:
    QList<boost::intrusive_ptr<Joint>> m_corners;
};

} // namespace KavolineTest

using namespace Kavoline;
using namespace KavolineTest;

namespace {

// The frame of a file; the body starts on line 4 and the root ends on the
// line after the body.
QByteArray kavolineFile(const QByteArray& body)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE Kavoline>\n"
           "<Kavoline version=\"1.0\">\n" +
           body + "</Kavoline>\n";
}

QByteArray joint(int id, const QByteArray& properties = QByteArray())
{
    return "<joint>\n<id>" + QByteArray::number(id) + "</id>\n" + properties + "</joint>\n";
}

QByteArray reference(const QByteArray& name, const QByteArray& type, const QByteArray& text)
{
    return "<" + name + " type=\"" + type + "\">" + text + "</" + name + ">\n";
}

QByteArray jointRef(const QByteArray& name, const QByteArray& text)
{
    return reference(name, "KavolineTest::Joint*", text);
}

QByteArray bar(int id, const QByteArray& properties)
{
    return "<bar>\n<id>" + QByteArray::number(id) + "</id>\n" + properties + "</bar>\n";
}

QByteArray patch(int id, const QByteArray& corners)
{
    return "<patch>\n<id>" + QByteArray::number(id) + "</id>\n" +
           reference("corners", "QList&lt;KavolineTest::Joint*&gt;", corners) + "</patch>\n";
}

// What the XML parser alone says of the bytes: the message a file that is not
// well-formed must be refused with.
QString parserMessage(const QByteArray& bytes)
{
    QXmlStreamReader reader(bytes);
    while (!reader.atEnd())
        reader.readNext();
    return reader.errorString();
}

struct ReadResult
{
    bool success = false;
    QStringList messages;
};

ReadResult read(Document& document, const QByteArray& bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    ErrorCatcher errors;
    XMLReader reader;
    ReadResult result;
    result.success = reader.read(&buffer, &document);
    result.messages = errors.messages();
    return result;
}

// A document that already holds something and has a history, as one that a
// failed read must leave untouched.
struct Fixture
{
    Fixture()
    {
        grid = document.getFactory().create<Grid>();
        document.beginCommand(QStringLiteral("Add grid"));
        grid->addToDocument();
        document.endCommand();
    }

    Document document;
    boost::intrusive_ptr<Grid> grid;
};

QList<int> idsOf(const Document& document)
{
    QList<int> ids;
    for (const ModelObjectPtr& object : document.getObjects())
        ids.append(object->getId());
    std::sort(ids.begin(), ids.end());
    return ids;
}

template <typename T> T* onlyObject(const Document& document)
{
    const QList<T*> objects = document.getObjectsOfType<T>();
    return objects.size() == 1 ? objects.first() : nullptr;
}

// A refused file leaves the document as it was: the same objects, the same
// history, no open step, nothing of the file alive, and exactly one message.
void verifyRefused(const QByteArray& file, QString message)
{
    if (message.isEmpty())
        message = parserMessage(file);

    Fixture fixture;
    Document& document = fixture.document;
    const QList<int> idsBefore = idsOf(document);
    const int firstNewId = ModelObject::nextId();

    const ReadResult result = read(document, file);

    QVERIFY(!result.success);
    QCOMPARE(result.messages, QStringList{message});
    QCOMPARE(idsOf(document), idsBefore);
    QCOMPARE(document.getUndoStack().count(), 1);
    QCOMPARE(document.getUndoStack().index(), 1);
    QCOMPARE(document.getUndoStack().text(0), QStringLiteral("Add grid"));
    QVERIFY(!document.isCommandOpen());
    const int lastNewId = ModelObject::nextId();
    for (int id = firstNewId; id < lastNewId; ++id)
        QVERIFY2(!ModelObject::getById(id), qPrintable(QStringLiteral("object %1 of the file is alive").arg(id)));
}

} // namespace

class TestXMLReader : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();

    void refusedFileChangesNothing_data();
    void refusedFileChangesNothing();
    void modelReferencesAreChecked_data();
    void modelReferencesAreChecked();

    void objectsAndReferencesAreRead();
    void loadIsOneUndoableStep();
    void emptyDocumentIsOneEmptyStep();
    void openStepIsRevertedFirst();
    void valuesThatFitNoPropertyArePassedOver();
    void referencesThatAreNoDependenciesMayFormCycles();
    void longChainsAreReadWithoutRecursion();
    void constructionsNestDeeplyButNotWithoutLimit();
    void constructionsThatOverflowKeepTheirPoints_data();
    void constructionsThatOverflowKeepTheirPoints();
};

void TestXMLReader::initTestCase()
{
    initResources();
    registerModelTypes();
    registerModelType<Joint>();
    registerModelType<Bar>();
    registerModelType<Patch>();
}

void TestXMLReader::refusedFileChangesNothing_data()
{
    QTest::addColumn<QByteArray>("file");
    // Empty: the XML parser's own message, without a line.
    QTest::addColumn<QString>("message");

    const QByteArray valid = kavolineFile(joint(1) + joint(2));
    // The line of the root's end after a body of the given number of lines.
    const auto rootEnd = [](int bodyLines) { return 4 + bodyLines; };

    // Not well-formed, or cut off anywhere.
    QTest::newRow("empty") << QByteArray() << QString();
    QTest::newRow("not XML") << QByteArray("Kavoline 1.0\n") << QString();
    QTest::newRow("declaration only") << QByteArray("<?xml version=\"1.0\"?>\n") << QString();
    QTest::newRow("cut after an object") << valid.left(valid.indexOf("<joint>", 60)) << QString();
    QTest::newRow("cut in a tag") << valid.left(valid.indexOf("</id>") + 3) << QString();
    QTest::newRow("cut in the root's end") << valid.left(valid.size() - 4) << QString();
    QTest::newRow("mismatched end") << kavolineFile("<joint>\n<id>1</joint>\n</id>\n") << QString();
    QTest::newRow("second root") << valid + "<Kavoline version=\"1.0\"/>\n" << QString();
    QTest::newRow("text after the root") << valid + "more\n" << QString();
    QTest::newRow("undeclared entity") << kavolineFile(joint(1, "<caption type=\"string\">&nbsp;</caption>\n"))
                                       << QString();
    QTest::newRow("entity expansion bomb")
        << QByteArray("<?xml version=\"1.0\"?>\n<!DOCTYPE Kavoline [\n"
                      "<!ENTITY a \"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa\">\n"
                      "<!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">\n"
                      "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\">\n"
                      "<!ENTITY d \"&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;\">\n"
                      "]>\n<Kavoline version=\"1.0\">\n<joint>\n<id>1</id>\n"
                      "<caption type=\"string\">&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;</caption>\n</joint>\n</Kavoline>\n")
        << QString();
    QTest::newRow("element inside a value") << kavolineFile(joint(1, "<weight type=\"double\">1<b/></weight>\n"))
                                            << QStringLiteral("Expected character data.");

    // Not a document file of this version.
    QTest::newRow("other root") << QByteArray("<?xml version=\"1.0\"?>\n<config version=\"1.0\"/>\n")
                                << QStringLiteral("The file is not a Kavoline version 1.0 file. at line 2");
    QTest::newRow("no version") << QByteArray("<Kavoline>\n</Kavoline>\n")
                                << QStringLiteral("The file is not a Kavoline version 1.0 file. at line 1");
    QTest::newRow("version 1.00") << QByteArray("<Kavoline version=\"1.00\">\n</Kavoline>\n")
                                  << QStringLiteral("The file is not a Kavoline version 1.0 file. at line 1");

    // Objects and ids.
    QTest::newRow("unknown element") << kavolineFile(joint(1) + "<widget>\n<id>2</id>\n</widget>\n")
                                     << QStringLiteral("Parse error: unknown element type widget at line 7");
    QTest::newRow("abstract element")
        << kavolineFile("<PointConstruction>\n<id>2</id>\n</PointConstruction>\n")
        << QStringLiteral("Parse error: unknown element type PointConstruction at line 4");
    QTest::newRow("id no number") << kavolineFile("<joint>\n<id>one</id>\n</joint>\n")
                                  << QStringLiteral("Parse error: could not read id at line 5");
    QTest::newRow("no id") << kavolineFile("<joint>\n<weight type=\"double\">2</weight>\n</joint>\n")
                           << QStringLiteral("Parse error: could not read id at line 6");
    QTest::newRow("two ids") << kavolineFile("<joint>\n<id>1</id>\n<id>2</id>\n</joint>\n")
                             << QStringLiteral("Parse error: could not read id at line 6");
    QTest::newRow("duplicate id") << kavolineFile(joint(1) + joint(1))
                                  << QStringLiteral("Parse error: duplicate objects with id 1 at line 8");
    QTest::newRow("no type") << kavolineFile(joint(1, "<weight>2</weight>\n"))
                             << QStringLiteral("Parse error: no type specified for property weight at line 6");

    // Values.
    QTest::newRow("nan position") << kavolineFile(joint(1, "<pos type=\"pointF\">nan,0</pos>\n"))
                                  << QStringLiteral("Parse error: could not read pos at line 6");
    QTest::newRow("infinite weight") << kavolineFile(joint(1, "<weight type=\"double\">-inf</weight>\n"))
                                     << QStringLiteral("Parse error: could not read weight at line 6");
    QTest::newRow("overflowing weight") << kavolineFile(joint(1, "<weight type=\"double\">1e999</weight>\n"))
                                        << QStringLiteral("Parse error: could not read weight at line 6");
    QTest::newRow("nan grid spacing")
        << kavolineFile("<grid>\n<id>1</id>\n<spacing type=\"double\">NaN</spacing>\n</grid>\n")
        << QStringLiteral("Parse error: could not read spacing at line 6");
    QTest::newRow("infinite size")
        << kavolineFile("<forcePolygon>\n<id>1</id>\n<size type=\"sizeF\">300,inf</size>\n</forcePolygon>\n")
        << QStringLiteral("Parse error: could not read size at line 6");
    QTest::newRow("bool no word")
        << kavolineFile("<grid>\n<id>1</id>\n<visible type=\"bool\">1</visible>\n</grid>\n")
        << QStringLiteral("Parse error: could not read visible at line 6");
    QTest::newRow("no such diagram")
        << kavolineFile("<grid>\n<id>1</id>\n"
                        "<sceneType type=\"Kavoline::SceneType::Enum\">force</sceneType>\n</grid>\n")
        << QStringLiteral("Parse error: could not read sceneType at line 6");
    QTest::newRow("icon") << kavolineFile(joint(1, "<caption type=\"icon\">/etc/passwd</caption>\n"))
                          << QStringLiteral("Parse error: could not read caption at line 6");
    QTest::newRow("icon of no property")
        << kavolineFile(joint(1, "<picture type=\"icon\">:/images/grid.png</picture>\n"))
        << QStringLiteral("Parse error: could not read picture at line 6");

    // Reference texts.
    QTest::newRow("reference no number") << kavolineFile(joint(1, jointRef("anchor", "first")))
                                         << QStringLiteral("Parse error: could not read anchor at line 6");
    QTest::newRow("empty reference") << kavolineFile(joint(1, jointRef("anchor", "")))
                                     << QStringLiteral("Parse error: could not read anchor at line 6");
    QTest::newRow("empty list part") << kavolineFile(joint(1) + joint(2) + patch(3, "1,,2"))
                                     << QStringLiteral("Parse error: could not read corners at line 12");

    // References are resolved once the whole file is read, but each is
    // reported on the line of its own property.
    QTest::newRow("id of no object")
        << kavolineFile(joint(1, jointRef("anchor", "7")))
        << QStringLiteral("Parse error: object of id 7 not found at line 6");
    QTest::newRow("list id of no object")
        << kavolineFile(joint(1) + patch(2, "1,9") + joint(3))
        << QStringLiteral("Parse error: object of id 9 not found at line 9");
    QTest::newRow("object of another class")
        << kavolineFile(joint(1) + patch(2, "1") + bar(3, jointRef("start", "2") + jointRef("end", "1")))
        << QStringLiteral("Parse error: could not read start at line 13");
    QTest::newRow("class named that does not fit the property")
        << kavolineFile(joint(1) + patch(2, "1") +
                        bar(3, reference("start", "KavolineTest::Patch*", "2") + jointRef("end", "1")))
        << QStringLiteral("Parse error: could not read start at line 13");
    QTest::newRow("list with another class")
        << kavolineFile(joint(1) + joint(2) + bar(3, jointRef("start", "1") + jointRef("end", "2")) + patch(4, "1,3"))
        << QStringLiteral("Parse error: could not read corners at line 17");
    QTest::newRow("null in a list")
        << kavolineFile(joint(1) + joint(2) + patch(3, "1,0,2"))
        << QStringLiteral("Parse error: could not read corners at line 12");
    // Checked after resolution: reported at the end of the root.
    QTest::newRow("required missing") << kavolineFile(joint(1) + bar(2, jointRef("start", "1")))
                                      << QStringLiteral("Parse error: could not read end at line %1").arg(rootEnd(7));
    QTest::newRow("required null") << kavolineFile(joint(1) + bar(2, jointRef("start", "0") + jointRef("end", "1")))
                                   << QStringLiteral("Parse error: could not read start at line %1").arg(rootEnd(8));
    QTest::newRow("required list missing") << kavolineFile("<patch>\n<id>1</id>\n</patch>\n")
                                           << QStringLiteral("Parse error: could not read corners at line 7");
    QTest::newRow("required list empty") << kavolineFile(patch(1, ""))
                                         << QStringLiteral("Parse error: could not read corners at line 8");

    // A file that reads but whose objects cannot all be added: those added
    // before the failure are taken out again.
    QTest::newRow("object that cannot be added")
        << kavolineFile(joint(1) + joint(2, "<caption type=\"string\">cannot be added</caption>\n") + joint(3))
        << QStringLiteral("Error reading file.");

    // Dependency cycles.
    QTest::newRow("depends on itself") << kavolineFile(joint(1, jointRef("anchor", "1")))
                                       << QStringLiteral("Parse error: could not read anchor at line 8");
    QTest::newRow("ring of three")
        << kavolineFile(joint(1, jointRef("anchor", "2")) + joint(2, jointRef("anchor", "3")) +
                        joint(3, jointRef("anchor", "1")))
        << QStringLiteral("Parse error: could not read anchor at line 16");
}

void TestXMLReader::refusedFileChangesNothing()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, message);
    verifyRefused(file, message);
}

void TestXMLReader::modelReferencesAreChecked_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("message");
    // The property that must be declared REQUIRED for the row to hold, as
    // "type name.property"; empty where the check needs no declaration.
    QTest::addColumn<QString>("required");

    const QByteArray points = "<point>\n<id>1</id>\n</point>\n<point>\n<id>2</id>\n</point>\n";
    const auto pointRef = [](const QByteArray& name, const QByteArray& id) {
        return reference(name, "Kavoline::Point*", id);
    };
    const auto lineRef = [](const QByteArray& name, const QByteArray& id) {
        return reference(name, "Kavoline::LinearElement*", id);
    };
    const QByteArray member = "<member>\n<id>3</id>\n" + pointRef("start", "1") + pointRef("end", "2") + "</member>\n";

    QTest::newRow("member without end")
        << kavolineFile(points + "<member>\n<id>3</id>\n" + pointRef("start", "1") + "</member>\n")
        << QStringLiteral("Parse error: could not read end at line 14") << QStringLiteral("member.end");
    QTest::newRow("member with start 0")
        << kavolineFile(points + "<member>\n<id>3</id>\n" + pointRef("start", "0") + pointRef("end", "2") +
                        "</member>\n")
        << QStringLiteral("Parse error: could not read start at line 15") << QStringLiteral("member.start");
    // Found by fuzzing: an end whose type names nothing is passed over, and
    // the member's line then had no end.
    QTest::newRow("member end of no type")
        << kavolineFile(points + "<member>\n<id>3</id>\n" + pointRef("start", "1") +
                        reference("end", "Kavo:ilne:Point*", "2") + "</member>\n")
        << QStringLiteral("Parse error: could not read end at line 15") << QStringLiteral("member.end");
    QTest::newRow("load without point")
        << kavolineFile("<load>\n<id>1</id>\n<vector type=\"pointF\">0,80</vector>\n</load>\n")
        << QStringLiteral("Parse error: could not read point at line 8") << QStringLiteral("load.point");
    QTest::newRow("intersection without second line")
        << kavolineFile(points + member + "<IntersectionPointConstruction>\n<id>4</id>\n" + lineRef("line1", "3") +
                        "</IntersectionPointConstruction>\n")
        << QStringLiteral("Parse error: could not read line2 at line 19")
        << QStringLiteral("IntersectionPointConstruction.line2");
    QTest::newRow("intersection with first line 0")
        << kavolineFile(points + member + "<IntersectionPointConstruction>\n<id>4</id>\n" + lineRef("line1", "0") +
                        lineRef("line2", "3") + "</IntersectionPointConstruction>\n")
        << QStringLiteral("Parse error: could not read line1 at line 20")
        << QStringLiteral("IntersectionPointConstruction.line1");
    QTest::newRow("parallel without pivot")
        << kavolineFile(points + member + "<ParallelPointConstruction>\n<id>4</id>\n" +
                        lineRef("parallelParent", "3") + "</ParallelPointConstruction>\n")
        << QStringLiteral("Parse error: could not read pivot at line 19")
        << QStringLiteral("ParallelPointConstruction.pivot");
    QTest::newRow("parallel without parent")
        << kavolineFile(points + member + "<ParallelPointConstruction>\n<id>4</id>\n" + pointRef("pivot", "1") +
                        "</ParallelPointConstruction>\n")
        << QStringLiteral("Parse error: could not read parallelParent at line 19")
        << QStringLiteral("ParallelPointConstruction.parallelParent");
    QTest::newRow("region without points") << kavolineFile("<region>\n<id>1</id>\n</region>\n")
                                           << QStringLiteral("Parse error: could not read points at line 7")
                                           << QStringLiteral("region.points");
    QTest::newRow("region with a null point")
        << kavolineFile(points + "<region>\n<id>3</id>\n" +
                        reference("points", "QList&lt;Kavoline::Point*&gt;", "1,0,2") + "</region>\n")
        << QStringLiteral("Parse error: could not read points at line 12") << QString();
    QTest::newRow("label of itself")
        << kavolineFile("<label>\n<id>1</id>\n" + reference("subject", "Kavoline::Element*", "1") + "</label>\n")
        << QStringLiteral("Parse error: could not read subject at line 8") << QString();
    QTest::newRow("constructions in a ring")
        << kavolineFile("<point>\n<id>1</id>\n" + reference("construction", "Kavoline::PointConstruction*", "4") +
                        "</point>\n<point>\n<id>2</id>\n</point>\n" + member +
                        "<PointOnLineConstruction>\n<id>4</id>\n" + lineRef("line", "3") +
                        "</PointOnLineConstruction>\n")
        << QStringLiteral("Parse error: could not read start at line 20") << QString();
}

// The model classes declare which of their references a file must give; each
// row checks the declaration and that a file leaving it out is refused.
void TestXMLReader::modelReferencesAreChecked()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, message);
    QFETCH(QString, required);
    if (!required.isEmpty()) {
        const QStringList parts = required.split(QLatin1Char('.'));
        Document document;
        const ModelObjectPtr object = document.getFactory().create(Symbol(parts.at(0)));
        const QMetaObject* metaObject = object->metaObject();
        const int index = metaObject->indexOfProperty(parts.at(1).toLatin1().constData());
        QVERIFY(index >= 0);
        QVERIFY2(metaObject->property(index).isRequired(), qPrintable(required));
    }
    verifyRefused(file, message);
}

void TestXMLReader::objectsAndReferencesAreRead()
{
    // A reference to an object later in the file, a file id 0 that no
    // reference can name, a null reference and a partner.
    const QByteArray file = kavolineFile(
        bar(5, jointRef("start", "0") + jointRef("end", "3") + jointRef("start", "-4")) +
        joint(-4, "<pos type=\"pointF\">1.5,-2</pos>\n<caption type=\"string\">a &amp; b</caption>\n" +
                      jointRef("anchor", "0") + jointRef("partner", "3")) +
        joint(3, jointRef("anchor", "-4")) + patch(8, "3,-4,3") + joint(0, "<weight type=\"double\">7</weight>\n") +
        "<ModelData>\n<id>9</id>\n</ModelData>\n");
    Document document;
    const ReadResult result = read(document, file);
    QVERIFY(result.success);
    QVERIFY(result.messages.isEmpty());
    QCOMPARE(document.getObjects().size(), 6);
    QVERIFY(onlyObject<ModelData>(document));

    Bar* theBar = onlyObject<Bar>(document);
    Patch* thePatch = onlyObject<Patch>(document);
    QVERIFY(theBar && thePatch);
    Joint* first = theBar->getStart();
    Joint* second = theBar->getEnd();
    QVERIFY(first && second && first != second);
    QCOMPARE(first->getPos(), QPointF(1.5, -2));
    QCOMPARE(first->getCaption(), QStringLiteral("a & b"));
    QCOMPARE(first->getAnchor(), nullptr);
    QCOMPARE(first->getPartner(), second);
    QCOMPARE(second->getAnchor(), first);
    QCOMPARE(thePatch->getCorners(), (QList<Joint*>{second, first, second}));
    for (Joint* joint : document.getObjectsOfType<Joint>()) {
        QVERIFY(joint->isAttached());
        if (joint != first && joint != second)
            QCOMPARE(joint->getWeight(), 7.0);
    }
    // Ids are the document's own, not the file's.
    QVERIFY(first->getId() != -4 && second->getId() != 3);
    // The dependencies recorded while reading are active now.
    QCOMPARE(document.getDependencyGraph().getDependencies(second), QList<ModelObject*>{first});
    QCOMPARE(document.getDependencyGraph().getDependents(first).size(), 3);
}

void TestXMLReader::loadIsOneUndoableStep()
{
    Fixture fixture;
    Document& document = fixture.document;
    QVERIFY(read(document, kavolineFile(joint(1) + joint(2, jointRef("anchor", "1")))).success);
    QCOMPARE(document.getObjects().size(), 3);
    QCOMPARE(document.getUndoStack().count(), 2);
    QCOMPARE(document.getUndoStack().text(1), QStringLiteral("Load from file"));
    QVERIFY(!document.isCommandOpen());

    document.undo();
    QCOMPARE(document.getObjects().size(), 1);
    document.redo();
    QCOMPARE(document.getObjects().size(), 3);
}

void TestXMLReader::emptyDocumentIsOneEmptyStep()
{
    Document document;
    const ReadResult result = read(document, kavolineFile("<!-- nothing yet -->\n"));
    QVERIFY(result.success);
    QVERIFY(document.isEmpty());
    QCOMPARE(document.getUndoStack().count(), 1);
    QCOMPARE(document.getUndoStack().text(0), QStringLiteral("Load from file"));
}

void TestXMLReader::openStepIsRevertedFirst()
{
    Fixture fixture;
    Document& document = fixture.document;
    const auto stray = document.getFactory().create<Joint>();
    document.beginCommand(QStringLiteral("Add joint"));
    stray->addToDocument();
    QVERIFY(read(document, kavolineFile(joint(1))).success);
    QVERIFY(!stray->isAttached());
    QCOMPARE(document.getObjects().size(), 2);
    QCOMPARE(document.getUndoStack().count(), 2);
    QCOMPARE(document.getUndoStack().text(1), QStringLiteral("Load from file"));
}

// As a newer file may carry what this program does not know: a value of
// another type than its property, a property the class does not have, a
// type the program does not know. The last of repeated elements wins.
void TestXMLReader::valuesThatFitNoPropertyArePassedOver()
{
    Document document;
    const QByteArray file = kavolineFile(joint(
        1, "<pos type=\"double\">3</pos>\n"
           "<weight type=\"string\">inf</weight>\n"
           "<caption type=\"string\">first</caption>\n"
           "<caption type=\"string\">second</caption>\n"
           "<colour type=\"color\">1,2,3</colour>\n"
           "<anchor type=\"double\">2</anchor>\n"
           "<partner type=\"QList&lt;KavolineTest::Joint*&gt;\">1</partner>\n"
           "<objectName type=\"string\">renamed</objectName>\n"
           "<shape type=\"polygon\">0,0,1,1</shape>\n"));
    const ReadResult result = read(document, file);
    QVERIFY2(result.success, qPrintable(result.messages.join(QLatin1Char('\n'))));
    const Joint* theJoint = onlyObject<Joint>(document);
    QVERIFY(theJoint);
    QCOMPARE(theJoint->getPos(), QPointF());
    QCOMPARE(theJoint->getWeight(), 1.0);
    QCOMPARE(theJoint->getCaption(), QStringLiteral("second"));
    QCOMPARE(theJoint->getAnchor(), nullptr);
    QCOMPARE(theJoint->getPartner(), nullptr);
    QCOMPARE(theJoint->objectName(), QString());
    QVERIFY(theJoint->dynamicPropertyNames().isEmpty());
}

// A partner is no dependency: partners in a ring, or of themselves, load.
void TestXMLReader::referencesThatAreNoDependenciesMayFormCycles()
{
    Document document;
    const QByteArray file = kavolineFile(joint(1, jointRef("partner", "2")) + joint(2, jointRef("partner", "1")) +
                                         joint(3, jointRef("partner", "3")));
    QVERIFY(read(document, file).success);
    const QList<Joint*> joints = document.getObjectsOfType<Joint>();
    QCOMPARE(joints.size(), 3);
    for (Joint* joint : joints)
        QVERIFY(joint->getPartner());
    // The ring would keep the joints alive after the document.
    for (Joint* joint : joints)
        joint->writePartner(nullptr);
}

// Dependencies are checked with a stack of the reader's own: a chain as long
// as a file may hold neither overflows the call stack nor is refused, and
// the same chain closed to a ring is refused.
void TestXMLReader::longChainsAreReadWithoutRecursion()
{
    const int length = 10000;
    QByteArray body;
    for (int id = 1; id <= length; ++id)
        body += joint(id, jointRef("anchor", QByteArray::number(id == 1 ? 0 : id - 1)));
    {
        Document document;
        QVERIFY(read(document, kavolineFile(body)).success);
        QCOMPARE(document.getObjects().size(), length);
    }
    body.replace(joint(1, jointRef("anchor", "0")), joint(1, jointRef("anchor", QByteArray::number(length))));
    Document document;
    const ReadResult result = read(document, kavolineFile(body));
    QVERIFY(!result.success);
    QVERIFY(document.isEmpty());
    QCOMPARE(result.messages.size(), 1);
    QVERIFY(result.messages.first().startsWith(QStringLiteral("Parse error: could not read anchor at line")));
}

// Each point lies on a member that starts at the point before: every position
// rests on all the constructions before it.
QByteArray nestedConstructions(int nesting)
{
    const auto point = [](int id, const QByteArray& construction) {
        return "<point>\n<id>" + QByteArray::number(id) + "</id>\n<pos type=\"pointF\">0,1</pos>\n" +
               reference("construction", "Kavoline::PointConstruction*", construction) + "</point>\n";
    };
    QByteArray body = point(1, "0");
    int previous = 1;
    int id = 1;
    for (int level = 0; level < nesting; ++level) {
        const QByteArray free = QByteArray::number(++id);
        body += point(free.toInt(), "0");
        const QByteArray member = QByteArray::number(++id);
        body += "<member>\n<id>" + member + "</id>\n" +
                reference("start", "Kavoline::Point*", QByteArray::number(previous)) +
                reference("end", "Kavoline::Point*", free) + "</member>\n";
        const QByteArray construction = QByteArray::number(++id);
        body += "<PointOnLineConstruction>\n<id>" + construction + "</id>\n" +
                reference("line", "Kavoline::LinearElement*", member) +
                "<parameter type=\"double\">0.5</parameter>\n</PointOnLineConstruction>\n";
        previous = ++id;
        body += point(previous, construction);
    }
    return kavolineFile(body);
}

// A constructed point computes its position through every construction
// beneath it, so a file that nests them deeper than the call stack allows is
// refused instead of crashing the program when the point is drawn.
void TestXMLReader::constructionsNestDeeplyButNotWithoutLimit()
{
    {
        Document document;
        QVERIFY(read(document, nestedConstructions(1000)).success);
        // The deepest position can be computed.
        for (Point* point : document.getObjectsOfType<Point>())
            QVERIFY(std::isfinite(point->getPos().x()));
    }
    Document document;
    const ReadResult result = read(document, nestedConstructions(1001));
    QVERIFY(!result.success);
    QVERIFY(document.isEmpty());
    QCOMPARE(result.messages.size(), 1);
    QVERIFY(result.messages.first().startsWith(QStringLiteral("Parse error: could not read")));
}

void TestXMLReader::constructionsThatOverflowKeepTheirPoints_data()
{
    QTest::addColumn<QByteArray>("file");
    const auto point = [](int id, const QByteArray& pos) {
        return "<point>\n<id>" + QByteArray::number(id) + "</id>\n<pos type=\"pointF\">" + pos + "</pos>\n</point>\n";
    };
    const QByteArray line = "<member>\n<id>3</id>\n" + reference("start", "Kavoline::Point*", "1") +
                            reference("end", "Kavoline::Point*", "2") + "</member>\n";
    const QByteArray constructed = "<point>\n<id>5</id>\n<pos type=\"pointF\">5,-0.5</pos>\n" +
                                   reference("construction", "Kavoline::PointConstruction*", "4") + "</point>\n";

    // Found by fuzzing: the position came out infinite, was written as such
    // and the file could not be read again.
    QTest::newRow("point on a line far beyond its end")
        << kavolineFile(point(1, "0,0") + point(2, "10,0") + line + "<PointOnLineConstruction>\n<id>4</id>\n" +
                        reference("line", "Kavoline::LinearElement*", "3") +
                        "<parameter type=\"double\">1e308</parameter>\n</PointOnLineConstruction>\n" + constructed);
    QTest::newRow("parallel to a line longer than any number")
        << kavolineFile(point(1, "-1e308,0") + point(2, "1e308,0") + line +
                        "<ParallelPointConstruction>\n<id>4</id>\n" +
                        reference("parallelParent", "Kavoline::LinearElement*", "3") +
                        reference("pivot", "Kavoline::Point*", "1") + "</ParallelPointConstruction>\n" + constructed);
}

// A construction whose position overflows leaves its point where the file
// put it, so the document can be saved and read again.
void TestXMLReader::constructionsThatOverflowKeepTheirPoints()
{
    QFETCH(QByteArray, file);
    const QPointF filePos(5, -0.5);
    QByteArray saved;
    {
        Document document;
        const ReadResult result = read(document, file);
        QVERIFY2(result.success, qPrintable(result.messages.join(QLatin1Char('\n'))));
        const QList<Point*> points = document.getObjectsOfType<Point>();
        const auto constructed =
            std::find_if(points.begin(), points.end(), [](const Point* point) { return point->getConstruction(); });
        QVERIFY(constructed != points.end());
        QCOMPARE((*constructed)->getPos(), filePos);

        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        XMLWriter writer;
        QVERIFY(writer.write(&buffer, &document));
        saved = buffer.data();
    }
    Document copy;
    const ReadResult result = read(copy, saved);
    QVERIFY2(result.success, qPrintable(result.messages.join(QLatin1Char('\n'))));
    QCOMPARE(copy.getObjects().size(), 5);
    for (const Point* point : copy.getObjectsOfType<Point>()) {
        if (point->getConstruction())
            QCOMPARE(point->getPos(), filePos);
    }
}

QTEST_MAIN(TestXMLReader)
#include "tst_xmlreader.moc"
