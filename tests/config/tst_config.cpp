/*
 * Tests how ConfigReader fills a Config from XML and how Config applies the resulting bundles and
 * constructs to QObjects. Small helpers feed XML through a buffer to ConfigReader, and other
 * helpers parse the built-in ":/db/config.xml" directly with QXmlStreamReader so data rows do not
 * depend on the reader under test. LogTarget records every write of its "log" property, so a test
 * can compare the exact order in which bundles apply. initTestCase must run first: it loads the
 * resources and registers a constructor that makes nothing, which the error rows rely on.
 * ErrorCatcher collects reported errors so tests can compare whole messages.
 */
#include "common/ErrorCatcher.h"

#include "config/Config.h"
#include "config/ConfigReader.h"
#include "config/Resources.h"
#include "config/MainFactory.h"

#include <QAction>
#include <QBuffer>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QKeySequence>
#include <QPointer>
#include <QTest>
#include <QXmlStreamReader>

using namespace Kavoline;
using namespace KavolineTest;

using QStringMap = QMap<QString, QString>;

// Objects that log every write of their property `log`, to watch the order
// in which bundles apply along a class chain.
class LogTarget : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString log READ lastEntry WRITE appendEntry)
    Q_PROPERTY(QString text READ getText WRITE setText)

public:
    // With no entries this returns a null QString, so reading "log" from a fresh target gives no
    // text.
    QString lastEntry() const { return entries.isEmpty() ? QString() : entries.last(); }
    // Every write appends rather than replaces, so one property set twice leaves two entries in
    // the order they were applied.
    void appendEntry(const QString& entry) { entries.append(entry); }
    QString getText() const { return m_text; }
    void setText(const QString& text) { m_text = text; }

    // The full list of writes, oldest first, which the tests compare against the expected order of
    // application.
    QStringList entries;

private:
    // Starts with a known text so a test can tell whether any write reached the "text" property.
    QString m_text = QStringLiteral("unchanged");
};

// Adds no members; its meta-object only puts one more class in the chain, so bundles for
// DerivedLogTarget, LogTarget and QObject all match an instance.
class DerivedLogTarget : public LogTarget
{
    Q_OBJECT
};

// Made by the configuration file's "construct" elements.
class ConstructedThing : public QObject
{
    Q_OBJECT
    Q_PROPERTY(double weight READ getWeight WRITE setWeight)

public:
    double getWeight() const { return m_weight; }
    void setWeight(double weight) { m_weight = weight; }

private:
    // Stays 0 unless a construct's property is applied, which lets constructMakesNamedObjects see
    // that a nested property was skipped.
    double m_weight = 0;
};

namespace {

// Wraps the bytes in a read-only QBuffer that lives only for this call and returns ConfigReader's
// success flag.
bool readInto(Config& config, const QByteArray& xml)
{
    QBuffer buffer;
    buffer.setData(xml);
    buffer.open(QIODevice::ReadOnly);
    return ConfigReader().read(&buffer, &config);
}

QByteArray configFile(const QByteArray& body)
{
    return "<config version=\"1.0\">\n" + body + "</config>\n";
}

// A QAction bundle of a configuration file: the action's name, and the type
// and text of each property by its name.
struct FileActionBundle
{
    // The bundle's "instance" attribute; empty when the attribute is absent.
    QString instance;
    // Keyed by property name, so a second property of the same name replaces the first in both
    // maps.
    QStringMap types;
    QStringMap texts;
};

// Walks only the top level of the root: other elements are skipped whole, and each QAction
// bundle's child elements give a name, a type and a text. readElementText consumes each child to
// its end tag, so the inner loop moves from sibling to sibling and stops at the bundle's end tag,
// after which the outer loop resumes with the next top-level element.
QList<FileActionBundle> actionBundlesOf(QIODevice* device)
{
    QList<FileActionBundle> bundles;
    QXmlStreamReader reader(device);
    while (reader.readNextStartElement()) {
        // No skip here, so the next readNextStartElement descends into the root's children.
        if (reader.name() == QLatin1String("config"))
            continue;
        const QXmlStreamAttributes attributes = reader.attributes();
        if (reader.name() != QLatin1String("bundle")
            || attributes.value(QLatin1String("class")) != QLatin1String("QAction")) {
            reader.skipCurrentElement();
            continue;
        }
        FileActionBundle bundle{attributes.value(QLatin1String("instance")).toString(), {}, {}};
        while (reader.readNextStartElement()) {
            const QString name = reader.attributes().value(QLatin1String("name")).toString();
            bundle.types.insert(name, reader.attributes().value(QLatin1String("type")).toString());
            bundle.texts.insert(name, reader.readElementText());
        }
        bundles.append(bundle);
    }
    return bundles;
}

// Scans elements at every depth, so any element whose "type" is "icon" contributes its text, not
// only properties of bundles.
QStringList iconPathsOf(QIODevice* device)
{
    QStringList paths;
    QXmlStreamReader reader(device);
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement() && reader.attributes().value(QLatin1String("type")) == QLatin1String("icon"))
            paths.append(reader.readElementText());
    }
    return paths;
}

// QIcon has no pixel comparison, so both icons are rendered at 32 by 32 in a fixed format and
// compared as images.
QImage imageOf(const QIcon& icon)
{
    return icon.pixmap(32, 32).toImage().convertToFormat(QImage::Format_ARGB32);
}

} // namespace

class TestConfig : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();

    void actionsTakeTheirBuiltInBundles_data();
    void actionsTakeTheirBuiltInBundles();
    void builtInFileReadsWithoutError();
    void everyImageShownIsBuiltIn_data();
    void everyImageShownIsBuiltIn();

    void bundlesApplyAlongTheClassChain();
    void unnamedObjectGetsOnlyClassBundles();
    void repeatedKeyAppliesLaterElementFirst();
    void undeclaredNameBecomesDynamicProperty();
    void valueWithUnknownTypeSetsNothing();
    void unknownElementsAreSkippedWhole();

    void readErrorsStopTheRead_data();
    void readErrorsStopTheRead();
    void bundlesBeforeAnErrorRemain();

    void constructMakesNamedObjects();
    void constructWithUnknownParentIsAnError();
};

void TestConfig::initTestCase()
{
    // Loads the ":/" resources every test and data function reads.
    initResources();
    // A constructor that returns null, used by the row expecting "Unable to create class
    // Unmakeable".
    MainFactory::registerConstructor(Symbol("Unmakeable"), []() -> QObject* { return nullptr; });
}

void TestConfig::actionsTakeTheirBuiltInBundles_data()
{
    QTest::addColumn<QString>("instance");
    QTest::addColumn<QStringMap>("types");
    QTest::addColumn<QStringMap>("texts");
    // One row per QAction bundle in the file the program itself reads, named by its instance.
    QFile file(QStringLiteral(":/db/config.xml"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QList<FileActionBundle> bundles = actionBundlesOf(&file);
    // Without this check an empty or unreadable file would give no rows and the test would pass
    // vacuously.
    QVERIFY(!bundles.isEmpty());
    for (const FileActionBundle& bundle : bundles)
        QTest::newRow(qPrintable(bundle.instance)) << bundle.instance << bundle.types << bundle.texts;
}

// What a bundle names, the action shows; what it leaves out stays as a new
// QAction has it.
void TestConfig::actionsTakeTheirBuiltInBundles()
{
    QFETCH(QString, instance);
    QFETCH(QStringMap, types);
    QFETCH(QStringMap, texts);
    // The properties an action bundle may set and the type each must have; an unknown name is
    // compared with a text no type equals, so its row fails and shows the name.
    const QStringMap typeOfName = {{"icon", "icon"},        {"text", "string"},    {"shortcut", "string"},
                                   {"statusTip", "string"}, {"enabled", "bool"}, {"checkable", "bool"}};
    for (auto it = types.constBegin(); it != types.constEnd(); ++it)
        QCOMPARE(it.value(), typeOfName.value(it.key(), QStringLiteral("no property of an action")));

    // A default QAction supplies the expected value of every property the bundle leaves out.
    const QAction plain;
    QAction action;
    // The name is set before configure because instance bundles match on the object name.
    action.setObjectName(instance);
    Config::configure(&action);

    QCOMPARE(action.text(), texts.value(QStringLiteral("text"), plain.text()));
    QCOMPARE(action.statusTip(), texts.value(QStringLiteral("statusTip"), plain.statusTip()));
    const QString shortcut = texts.value(QStringLiteral("shortcut"));
    // A null text means the bundle names no shortcut.
    QCOMPARE(action.shortcut(), shortcut.isNull() ? plain.shortcut() : QKeySequence(shortcut));
    // An absent flag keeps the default; any text other than "true", such as "1", counts as false.
    const auto flag = [&](const char* name, bool unset) {
        const QString text = texts.value(QLatin1String(name));
        return text.isNull() ? unset : text == QLatin1String("true");
    };
    QCOMPARE(action.isEnabled(), flag("enabled", plain.isEnabled()));
    QCOMPARE(action.isCheckable(), flag("checkable", plain.isCheckable()));
    const QString icon = texts.value(QStringLiteral("icon"));
    if (icon.isNull()) {
        QVERIFY(action.icon().isNull());
    } else {
        QVERIFY(!action.icon().isNull());
        // Compares the rendered pixels of the configured icon with those of the same path loaded
        // directly.
        QCOMPARE(imageOf(action.icon()), imageOf(QIcon(icon)));
    }
}

void TestConfig::builtInFileReadsWithoutError()
{
    ErrorCatcher errors;
    Config config;
    QFile file(QStringLiteral(":/db/config.xml"));
    // Both checks are needed: a read could succeed and still have reported errors.
    QVERIFY(file.open(QIODevice::ReadOnly | QIODevice::Text));
    QVERIFY(ConfigReader().read(&file, &config));
    QVERIFY(errors.messages().isEmpty());
}

// Rows come from three sources: every icon path named in the configuration, the per-type icons,
// and the background texture.
void TestConfig::everyImageShownIsBuiltIn_data()
{
    QTest::addColumn<QString>("path");
    QFile file(QStringLiteral(":/db/config.xml"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    for (const QString& path : iconPathsOf(&file))
        QTest::newRow(qPrintable(QStringLiteral("configured ") + path)) << path;
    // The icons of the "Items" rows, one per type of object a document can hold.
    const char* typeNames[] = {"point",
                               "grid",
                               "member",
                               "load",
                               "scale",
                               "forcePolygon",
                               "measure",
                               "label",
                               "ModelData",
                               "region",
                               "PointOnLineConstruction",
                               "ParallelPointConstruction",
                               "IntersectionPointConstruction"};
    for (const char* typeName : typeNames) {
        const QString path = QStringLiteral(":/images/%1.png").arg(QLatin1String(typeName));
        QTest::newRow(qPrintable(QStringLiteral("type ") + path)) << path;
    }
    QTest::newRow("background") << QStringLiteral(":/images/bgtexture.png");
}

void TestConfig::everyImageShownIsBuiltIn()
{
    QFETCH(QString, path);
    // Every shown image must come from the resource's images folder, not from the file system.
    QVERIFY(path.startsWith(QLatin1String(":/images/")));
    const QImage image(path);
    QVERIFY2(!image.isNull(), qPrintable(path));
    // The background texture is a tiled pattern and is exempt from the 32 by 32 icon size.
    if (!path.endsWith(QLatin1String("bgtexture.png")))
        QCOMPARE(image.size(), QSize(32, 32));
}

void TestConfig::bundlesApplyAlongTheClassChain()
{
    Config config;
    QVERIFY(readInto(config, configFile(R"(
        <bundle class="DerivedLogTarget" instance="it">
            <property name="log" type="string">DerivedLogTarget:it</property>
        </bundle>
        <bundle class="DerivedLogTarget"><property name="log" type="string">DerivedLogTarget</property></bundle>
        <bundle class="LogTarget" instance="it"><property name="log" type="string">LogTarget:it</property></bundle>
        <bundle class="LogTarget">
            <property name="log" type="string">LogTarget second</property>
            <property name="log" type="string">LogTarget first</property>
        </bundle>
        <bundle class="QObject" instance="it"><property name="log" type="string">QObject:it</property></bundle>
        <bundle class="QObject"><property name="log" type="string">QObject</property></bundle>
        <bundle class="LogTarget" instance="other"><property name="log" type="string">other</property></bundle>
    )")));
    DerivedLogTarget target;
    target.setObjectName(QStringLiteral("it"));
    config.applyClassChain(&target, target.metaObject());
    QCOMPARE(target.entries, QStringList({"QObject", "QObject:it", "LogTarget first", "LogTarget second",
                                          "LogTarget:it", "DerivedLogTarget", "DerivedLogTarget:it"}));
}

void TestConfig::unnamedObjectGetsOnlyClassBundles()
{
    Config config;
    QVERIFY(readInto(config, configFile(R"(
        <bundle class="LogTarget"><property name="log" type="string">class</property></bundle>
        <bundle class="LogTarget" instance=""><property name="log" type="string">empty name</property></bundle>
        <bundle class="LogTarget" instance="it"><property name="log" type="string">named</property></bundle>
    )")));
    LogTarget target;
    config.applyClassChain(&target, target.metaObject());
    QCOMPARE(target.entries, QStringList({"class"}));
}

void TestConfig::repeatedKeyAppliesLaterElementFirst()
{
    Config config;
    QVERIFY(readInto(config, configFile(R"(
        <bundle class="LogTarget"><property name="log" type="string">earlier</property></bundle>
        <bundle class="LogTarget"><property name="log" type="string">later</property></bundle>
    )")));
    LogTarget target;
    config.applyBundles(&target, "LogTarget");
    QCOMPARE(target.entries, QStringList({"later", "earlier"}));
}

void TestConfig::undeclaredNameBecomesDynamicProperty()
{
    Config config;
    QVERIFY(readInto(config, configFile(R"(
        <bundle class="LogTarget"><property name="extra" type="double">2.5</property></bundle>
    )")));
    LogTarget target;
    config.applyBundles(&target, "LogTarget");
    QCOMPARE(target.property("extra"), QVariant(2.5));
    QVERIFY(target.dynamicPropertyNames().contains("extra"));
}

// Qt would reset a declared property to its default for an invalid value.
void TestConfig::valueWithUnknownTypeSetsNothing()
{
    // An unknown type is not a read error: the read succeeds and reports nothing, and the property
    // is then never written.
    ErrorCatcher errors;
    Config config;
    QVERIFY(readInto(config, configFile(R"(
        <bundle class="LogTarget"><property name="text" type="noSuchType">ignored</property></bundle>
        <bundle class="QAction" instance="kept"><property name="text" type="noSuchType">ignored</property></bundle>
    )")));
    QVERIFY(errors.messages().isEmpty());

    LogTarget target;
    config.applyBundles(&target, "LogTarget");
    QCOMPARE(target.getText(), QStringLiteral("unchanged"));
    // No dynamic property is created for the skipped value either.
    QVERIFY(target.dynamicPropertyNames().isEmpty());

    // The same holds for a declared property of a Qt class matched by instance name.
    QAction action(QStringLiteral("Before"));
    action.setObjectName(QStringLiteral("kept"));
    config.applyClassChain(&action, action.metaObject());
    QCOMPARE(action.text(), QStringLiteral("Before"));
}

void TestConfig::unknownElementsAreSkippedWhole()
{
    ErrorCatcher errors;
    Config config;
    QVERIFY(readInto(config, configFile(R"(
        <!-- a comment -->
        <settings><bundle class="LogTarget"><property name="log" type="string">nested</property></bundle></settings>
        <bundle class="LogTarget">
            <note><property name="log" type="string">in a note</property><deeper><deepest/></deeper></note>
            <property name="log" type="string">read</property>
        </bundle>
        <bundle class="LogTarget" instance="after"><property name="log" type="string">after</property></bundle>
    )")));
    QVERIFY(errors.messages().isEmpty());
    LogTarget target;
    target.setObjectName(QStringLiteral("after"));
    config.applyBundles(&target, "LogTarget");
    QCOMPARE(target.entries, QStringList({"read", "after"}));
}

void TestConfig::readErrorsStopTheRead_data()
{
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<QString>("message");

    QTest::newRow("not a config root") << QByteArray("<?xml version=\"1.0\"?>\n<kavoline version=\"1.0\"/>\n")
                                       << "The file is not a Kavoline config file version 1.0 file. at line 2";
    QTest::newRow("wrong version") << QByteArray("\n\n<config version=\"2.0\"/>\n")
                                   << "The file is not a Kavoline config file version 1.0 file. at line 3";
    QTest::newRow("property without name")
        << configFile("<bundle class=\"A\">\n<property type=\"bool\">true</property></bundle>\n")
        << "Parse error: no name specified for property at line 3";
    QTest::newRow("property without type")
        << configFile("<bundle class=\"A\">\n\n<property name=\"visible\">true</property></bundle>\n")
        << "Parse error: no type specified for property visible at line 4";
    QTest::newRow("value that does not read")
        << configFile("<bundle class=\"A\">\n<property name=\"visible\" type=\"bool\">yes</property></bundle>\n")
        << "Parse error: could not read property at line 3";
    QTest::newRow("bundle without class")
        << configFile("<bundle>\n<property name=\"a\" type=\"bool\">true</property></bundle>\n")
        << "Parse error: no class specified for bundle at line 2";
    QTest::newRow("construct without class") << configFile("\n<construct instance=\"x\"/>\n")
                                             << "Parse error: no class specified for construct at line 3";
    QTest::newRow("construct of unknown class")
        << configFile("<construct class=\"NoSuchClass\" instance=\"x\"/>\n")
        << "Error reading file. Unknown class NoSuchClass";
    QTest::newRow("construct of a class that makes nothing")
        << configFile("<construct class=\"Unmakeable\" instance=\"x\"/>\n")
        << "Error reading file. Unable to create class Unmakeable";
}

void TestConfig::readErrorsStopTheRead()
{
    QFETCH(QByteArray, xml);
    QFETCH(QString, message);
    ErrorCatcher errors;
    Config config;
    QVERIFY(!readInto(config, xml));
    QCOMPARE(errors.messages(), QStringList({message}));
}

void TestConfig::bundlesBeforeAnErrorRemain()
{
    ErrorCatcher errors;
    Config config;
    QVERIFY(!readInto(config, configFile(R"(
        <bundle class="LogTarget"><property name="log" type="string">before</property></bundle>
        <bundle class="LogTarget"><property name="visible" type="bool">maybe</property></bundle>
        <bundle class="LogTarget"><property name="log" type="string">after</property></bundle>
    )")));
    QCOMPARE(errors.messages().size(), 1);
    LogTarget target;
    config.applyBundles(&target, "LogTarget");
    QCOMPARE(target.entries, QStringList({"before"}));

    // An error that only the XML parser finds is shown with its own text and no line.
    Config broken;
    // The bundle is never closed, so only the XML parser sees the error; its message goes to the
    // same catcher, making two.
    QVERIFY(!readInto(broken, "<config version=\"1.0\">\n<bundle class=\"A\">\n</config>\n"));
    QCOMPARE(errors.messages().size(), 2);
    QVERIFY(!errors.messages().last().contains(QLatin1String(" at line")));
    QVERIFY(!errors.messages().last().isEmpty());
}

void TestConfig::constructMakesNamedObjects()
{
    MainFactory::registerConstructor(Symbol("ConstructedThing"), [] { return new ConstructedThing; });
    ErrorCatcher errors;
    // QPointer turns null when its object is deleted, which lets the test see the objects go with
    // the Config.
    QPointer<QObject> outer;
    QPointer<QObject> inner;
    {
        Config config;
        QVERIFY(readInto(config, configFile(R"(
            <construct class="ConstructedThing" instance="outer">
                <property name="weight" type="double">1.5</property>
                <property name="weight" type="noSuchType">7</property>
            </construct>
            <construct class="ConstructedThing" instance="inner" parent="outer">
                <extra><property name="weight" type="double">9</property></extra>
            </construct>
        )")));
        QVERIFY(errors.messages().isEmpty());
        outer = config.getInstance(Symbol("outer"));
        inner = config.getInstance(Symbol("inner"));
        QVERIFY(outer);
        QVERIFY(inner);
        QCOMPARE(outer->objectName(), QStringLiteral("outer"));
        QCOMPARE(outer->property("weight"), QVariant(1.5));
        // A construct without a parent attribute is made a child of the Config itself.
        QCOMPARE(outer->parent(), &config);
        QCOMPARE(inner->parent(), outer.data());
        QCOMPARE(inner->property("weight"), QVariant(0.0));
    }
    // The configuration owns what its file made.
    QVERIFY(!outer);
    QVERIFY(!inner);
}

void TestConfig::constructWithUnknownParentIsAnError()
{
    MainFactory::registerConstructor(Symbol("ConstructedThing"), [] { return new ConstructedThing; });
    ErrorCatcher errors;
    Config config;
    QVERIFY(!readInto(config,
                      configFile("<construct class=\"ConstructedThing\" instance=\"a\"\n parent=\"missing\"/>\n")));
    QCOMPARE(errors.messages(), QStringList({"Error reading file. Unknown instance missing at line 3"}));
    // A construct that fails leaves no instance under its name.
    QVERIFY(!config.getInstance(Symbol("a")));
}

QTEST_MAIN(TestConfig)
#include "tst_config.moc"
