/*
 * Checks which glyph, if any, the form scene makes for each kind of model element, both for
 * elements already in a document when a FormDiagram opens on it and for elements added while it is
 * open. addElement builds each kind in a Drawing, and the data table pairs it with the expected
 * glyph class and z value, where an empty class means no glyph. ClassNamer and GeneralVisitor
 * dispatch through Glyph::accept, one to learn the concrete class and the other to confirm that
 * the general visit is reached exactly once. Regions get no glyph from the scene, so a RegionGlyph
 * is built by hand and its geometry and painting are checked.
 */
#include "common/Drawing.h"
#include "common/GlyphTesting.h"

#include "diagram/Diagram.h"
#include "diagram/FormScene.h"
#include "diagram/glyph/GlyphVisitor.h"
#include "diagram/glyph/GridGlyph.h"
#include "diagram/glyph/MeasureGlyph.h"
#include "diagram/glyph/PointGlyph.h"
#include "diagram/glyph/RegionGlyph.h"
#include "diagram/glyph/ScaleGlyph.h"
#include "model/kavoline/Grid.h"
#include "model/kavoline/Scale.h"

#include <QTest>

using namespace Kavoline;
using namespace KavolineTest;

namespace {

// Names the class of the glyphs it visits.
class ClassNamer : public GlyphVisitor
{
public:
    using GlyphVisitor::visit;
    // Each overload writes its own class name, so whichever overload accept calls shows the
    // glyph's class.
    void visit(Glyph*) override { name = QStringLiteral("Glyph"); }
    void visit(GridGlyph*) override { name = QStringLiteral("GridGlyph"); }
    void visit(MeasureGlyph*) override { name = QStringLiteral("MeasureGlyph"); }
    void visit(PointGlyph*) override { name = QStringLiteral("PointGlyph"); }
    void visit(ScaleGlyph*) override { name = QStringLiteral("ScaleGlyph"); }
    void visit(RegionGlyph*) override { name = QStringLiteral("RegionGlyph"); }

    // Stays empty if accept calls no visit.
    QString name;
};

// Overrides nothing but the general case, which every class falls back to.
class GeneralVisitor : public GlyphVisitor
{
public:
    using GlyphVisitor::visit;
    // Every glyph class must end up here once, whatever overload its accept calls first.
    void visit(Glyph* glyph) override { visited.append(glyph); }

    QList<Glyph*> visited;
};

// Adds one element of the kind named, with what it needs, and returns it.
Element* addElement(Drawing& drawing, const QString& kind)
{
    // A plain free point, the only kind that needs no members.
    if (kind == QLatin1String("point"))
        return drawing.point({10, 20}).get();
    // Every later kind gets a horizontal member from (0,0) to (100,0) and a vertical one crossing
    // it at (50,0), even kinds that use neither.
    const MemberPtr member = drawing.member(QPointF(0, 0), QPointF(100, 0));
    const MemberPtr crossing = drawing.member(QPointF(50, -50), QPointF(50, 50));
    if (kind == QLatin1String("point on a line"))
        return drawing.onLine(member.get(), 0.25).get();
    if (kind == QLatin1String("intersection"))
        return drawing.intersection(member.get(), crossing.get()).get();
    if (kind == QLatin1String("direction point of a parallel"))
        return drawing.parallel(member.get(), crossing->getEnd()).get();
    if (kind == QLatin1String("measure"))
        return drawing.measure(member.get()).get();
    if (kind == QLatin1String("region"))
        return drawing.region({member->getStart(), member->getEnd(), crossing->getEnd()}).get();
    if (kind == QLatin1String("force diagram point")) {
        const PointPtr point = drawing.makePoint({5, 5});
        // Marked as part of the force diagram, so a form view must give it no glyph.
        point->setSceneType(SceneType::Force);
        drawing.add(point.get());
        return point.get();
    }
    if (kind == QLatin1String("scale")) {
        const auto scale = drawing.document.getFactory().create<Scale>();
        drawing.add(scale.get());
        return scale.get();
    }
    // Any kind not matched above falls through to a grid, which the "grid" row relies on.
    const auto grid = drawing.document.getFactory().create<Grid>();
    drawing.add(grid.get());
    return grid.get();
}

} // namespace

class TestGlyphFactory : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();

    void elementGetsItsGlyph_data();
    void elementGetsItsGlyph();
    void regionGlyphFillsTheRegion();
};

void TestGlyphFactory::initTestCase()
{
    initDiagramTest();
}

void TestGlyphFactory::elementGetsItsGlyph_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("glyphClass");
    // The glyph's stacking value: 5 for points, 3 for measures and 0 for the rest.
    QTest::addColumn<double>("z");

    QTest::newRow("point") << "point" << "PointGlyph" << 5.0;
    QTest::newRow("point on a line") << "point on a line" << "PointGlyph" << 5.0;
    QTest::newRow("intersection") << "intersection" << "PointGlyph" << 5.0;
    // An empty class means getGlyph must return null for this element.
    QTest::newRow("direction point of a parallel") << "direction point of a parallel" << "" << 0.0;
    QTest::newRow("point of the other diagram") << "force diagram point" << "" << 0.0;
    QTest::newRow("measure") << "measure" << "MeasureGlyph" << 3.0;
    QTest::newRow("scale") << "scale" << "ScaleGlyph" << 0.0;
    QTest::newRow("grid") << "grid" << "GridGlyph" << 0.0;
    QTest::newRow("region") << "region" << "" << 0.0;
}

void TestGlyphFactory::elementGetsItsGlyph()
{
    QFETCH(QString, kind);
    QFETCH(QString, glyphClass);
    QFETCH(double, z);

    // The same element met when the view opens and when it is added later.
    Drawing before;
    Element* existing = addElement(before, kind);
    FormDiagram opened(nullptr, &before.document);
    Drawing after;
    // Here the view exists before the element, so its glyph has to come from the addition while
    // the view is open.
    FormDiagram open(nullptr, &after.document);
    Element* added = addElement(after, kind);

    // Both routes get the same checks, so they must agree on class and z.
    for (Glyph* glyph : {opened.getFormScene()->getGlyph(existing), open.getFormScene()->getGlyph(added)}) {
        if (glyphClass.isEmpty()) {
            QVERIFY(!glyph);
            continue;
        }
        QVERIFY(glyph);
        ClassNamer namer;
        glyph->accept(&namer);
        QCOMPARE(namer.name, glyphClass);
        QCOMPARE(glyph->zValue(), z);
        GeneralVisitor general;
        glyph->accept(&general);
        // Exactly one entry: the general visit ran once per accept, not once for each class the
        // glyph derives from.
        QCOMPARE(general.visited, QList<Glyph*>{glyph});
    }
    // Opening a view on the document must leave the element in it.
    QVERIFY(existing->isAttached());
}

void TestGlyphFactory::regionGlyphFillsTheRegion()
{
    Drawing drawing;
    const PointPtr a = drawing.point({10, 10});
    const PointPtr b = drawing.point({70, 10});
    const PointPtr c = drawing.point({10, 50});
    const RegionPtr region = drawing.region({a.get(), b.get(), c.get()});
    FormDiagram view(nullptr, &drawing.document);
    // As in the data table, the scene makes no glyph for a region.
    QVERIFY(!view.getFormScene()->getGlyph(region.get()));

    // Nothing makes one, but it is a finished glyph.
    auto* glyph = new RegionGlyph(region.get(), view.getFormScene());
    // Geometry is read after update; the bounding box spans the triangle from (10,10) to (70,50):
    // 60 wide and 40 high.
    glyph->update();
    QCOMPARE(glyph->boundingRect(), QRectF(10, 10, 60, 40));
    // Inside points satisfy 2(x−10)+3(y−10) ≤ 120: (20,20) gives 50, so it is inside.
    QVERIFY(glyph->shape().contains(QPointF(20, 20)));
    // (60,40) gives 190, so it is outside the triangle though inside its bounding box.
    QVERIFY(!glyph->shape().contains(QPointF(60, 40)));
    ClassNamer namer;
    glyph->accept(&namer);
    QCOMPARE(namer.name, QStringLiteral("RegionGlyph"));

    const QRectF area(0, 0, 80, 60);
    const QImage with = renderScene(view.getFormScene(), area);
    // Rendering with the glyph shown and then hidden separates its own paint from whatever else
    // the scene draws there.
    glyph->hide();
    const QImage without = renderScene(view.getFormScene(), area);
    // The .5 offsets sample a pixel's centre rather than its edge.
    const QColor inside = pixelAt(with, area, {20.5, 20.5});
    const QColor under = pixelAt(without, area, {20.5, 20.5});
    // Translucent yellow over what lies below.
    QVERIFY(inside != under);
    // Yellow carries little blue, so blending it in must lower the blue channel.
    QVERIFY(inside.blue() < under.blue());
    // Outside the triangle the glyph must paint nothing.
    QCOMPARE(pixelAt(with, area, {60.5, 40.5}), pixelAt(without, area, {60.5, 40.5}));
    // Deleted while the region and scene it was made with still exist, before the locals go out of
    // scope.
    delete glyph;
}

QTEST_MAIN(TestGlyphFactory)
#include "tst_glyphfactory.moc"
