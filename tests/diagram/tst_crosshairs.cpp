/*
 * Checks Crosshairs placed on a FormScene: the cross it draws in the selection colour, with arms
 * from 8 to 16 units out along each axis and nothing at the centre or between the arms, the single
 * point feature it offers, the cross item it keeps in its scene, and how it behaves once that
 * scene is deleted. Each test builds its own Document and FormScene.
 */
#include "common/ShownDiagram.h"

#include "diagram/Crosshairs.h"
#include "diagram/FormScene.h"
#include "diagram/glyph/Glyph.h"
#include "model/Document.h"

#include <QImage>
#include <QPainter>
#include <QTest>

#include <memory>

using namespace Kavoline;
using namespace KavolineTest;

class TestCrosshairs : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();

    void crossHasFourArmsAroundAnOpenCentre_data();
    void crossHasFourArmsAroundAnOpenCentre();
    void offersOnePointAtItsCentre();
    void takesItsCrossAlong();
    void outlivesItsScene();
};

void TestCrosshairs::initTestCase()
{
    initDiagramTest();
}

void TestCrosshairs::crossHasFourArmsAroundAnOpenCentre_data()
{
    QTest::addColumn<QPointF>("offset");
    QTest::addColumn<bool>("drawn");

    QTest::newRow("centre") << QPointF(0, 0) << false;
    for (int distance : {4, 9, 12, 15, 20}) {
        // Of the sampled distances only 9, 12 and 15 lie on an arm; 4 falls in the open centre and
        // 20 past the arm's end.
        const bool onArm = distance >= 8 && distance <= 16;
        QTest::addRow("left %d", distance) << QPointF(-distance, 0) << onArm;
        QTest::addRow("above %d", distance) << QPointF(0, -distance) << onArm;
        QTest::addRow("right %d", distance) << QPointF(distance, 0) << onArm;
        QTest::addRow("below %d", distance) << QPointF(0, distance) << onArm;
    }
    QTest::newRow("between the arms") << QPointF(12, 12) << false;
}

void TestCrosshairs::crossHasFourArmsAroundAnOpenCentre()
{
    QFETCH(QPointF, offset);
    QFETCH(bool, drawn);

    Document document;
    FormScene scene(nullptr, &document);
    Crosshairs crosshairs(&scene);
    // Half units put every sampled point at the centre of a pixel, away from antialiased edges.
    const QPointF centre(100.5, 60.5);
    crosshairs.setPos(centre);
    QCOMPARE(crosshairs.pos(), centre);

    // One pixel per scene unit, pixel (i, j) covering the unit square of (60 + i, 20 + j).
    QImage image(80, 80, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    scene.render(&painter, QRectF(0, 0, 80, 80), QRectF(60, 20, 80, 80));
    painter.end();

    // Subtracting 60.5 rather than 60 gives the pixel whose centre the point is: offset (-9, 0)
    // gives scene point (91.5, 60.5) and pixel (31, 40).
    const QPoint pixel = (centre + offset - QPointF(60.5, 20.5)).toPoint();
    // An exact match with the selection colour is required on an arm, and anything else counts as
    // not drawn.
    QCOMPARE(image.pixelColor(pixel) == Glyph::getSelectionColor(), drawn);
}

void TestCrosshairs::offersOnePointAtItsCentre()
{
    Document document;
    FormScene scene(nullptr, &document);
    Crosshairs crosshairs(&scene);
    crosshairs.setPos({30, 40});

    const QList<Feature> features = crosshairs.getFeatures();
    QCOMPARE(features.size(), 1);
    QCOMPARE(features.first().getKind(), int(Feature::Point));
    QVERIFY(features.first().getTag().isNull());
    QCOMPARE(features.first().getScenePos(), QPointF(30, 40));
    QCOMPARE(crosshairs.getProviderScene(), &scene);
    QVERIFY(crosshairs.getTargetFeatures(features, QPointF()).isEmpty());
    QVERIFY(!crosshairs.hasDynamicFeatures());
}

void TestCrosshairs::takesItsCrossAlong()
{
    Document document;
    FormScene scene(nullptr, &document);
    const qsizetype before = scene.items().size();
    {
        Crosshairs crosshairs(&scene);
        QCOMPARE(scene.items().size(), before + 1);
        // Qt lists scene items topmost first, and the test takes that first item as the cross.
        QGraphicsItem* cross = scene.items().first();
        // Accepting no button lets presses fall through to whatever lies beneath.
        QCOMPARE(cross->acceptedMouseButtons(), Qt::NoButton);

        scene.removeItem(cross);
        QCOMPARE(crosshairs.getScene(), nullptr);
        crosshairs.addToScene();
        QCOMPARE(crosshairs.getScene(), &scene);
    }
    // Destroying the crosshairs at the end of the block must take their cross out of the scene
    // again.
    QCOMPARE(scene.items().size(), before);
}

void TestCrosshairs::outlivesItsScene()
{
    Document document;
    auto scene = std::make_unique<FormScene>(nullptr, &document);
    Crosshairs crosshairs(scene.get());
    crosshairs.setPos({5, 6});

    // The scene deletes the cross; the crosshairs neither touch nor delete it again.
    scene.reset();
    QCOMPARE(crosshairs.getScene(), nullptr);
    QCOMPARE(crosshairs.getProviderScene(), nullptr);
    // With the scene gone, setPos and addToScene must still work, and the point feature must
    // follow the new position.
    crosshairs.setPos({7, 8});
    crosshairs.addToScene();
    QCOMPARE(crosshairs.pos(), QPointF(7, 8));
    QCOMPARE(crosshairs.getFeatures().first().getScenePos(), QPointF(7, 8));
}

QTEST_MAIN(TestCrosshairs)
#include "tst_crosshairs.moc"
