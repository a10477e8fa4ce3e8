#pragma once

#include "common/DiagramTest.h"

#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QImage>
#include <QPainter>
#include <QStyleOptionGraphicsItem>

namespace KavolineTest {

// The scene's area rendered at one pixel per unit: pixel (i, j) shows the
// unit square at area.topLeft() + (i, j).
inline QImage renderScene(QGraphicsScene* scene, const QRectF& area)
{
    QImage image(area.size().toSize(), QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    scene->render(&painter, QRectF(QPointF(0, 0), area.size()), area);
    return image;
}

// How many pixels of the image are exactly of that colour.
inline int countPixels(const QImage& image, const QColor& color)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            count += image.pixelColor(x, y) == color;
    }
    return count;
}

inline QColor pixelAt(const QImage& image, const QRectF& area, const QPointF& scenePos)
{
    const QPointF at = scenePos - area.topLeft();
    return image.pixelColor(int(at.x()), int(at.y()));
}

// The scene units in which the item alone paints anything, antialiased
// the way the views paint: the smallest whole-unit rectangle in scene
// coordinates that holds every touched pixel; empty when nothing is painted.
inline QRect paintedBounds(QGraphicsItem* item, const QRect& area)
{
    QImage image(area.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.translate(-area.topLeft());
        painter.setTransform(item->sceneTransform(), true);
        QStyleOptionGraphicsItem option;
        item->paint(&painter, &option, nullptr);
    }
    QRect bounds;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(image.pixel(x, y)) != 0)
                bounds |= QRect(x, y, 1, 1);
        }
    }
    return bounds.translated(area.topLeft());
}

} // namespace KavolineTest
