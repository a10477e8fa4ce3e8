// Draws every image the program shows: the action icons, the icons of the
// model's types in the "Items" view and the tile of the scene background.
//
// The icons share one style: drawn on a 32 px canvas whose strokes are two
// pixels wide and lie on whole pixels, so they stay crisp at 32 px and scaled
// to 22 px; a dark ink outline reads on light tool bars, and a soft white halo
// around the whole shape keeps it readable on dark ones.

#include <QColor>
#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QLineF>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QTextStream>

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>
#include <vector>

namespace {

// Side of the icon canvas in pixels; every drawing uses coordinates from 0 to 32, and drawTurn
// mirrors about this width.
constexpr int IconSize = 32;
// Side of the square background tile in pixels.
constexpr int TextureSize = 128;

// The palette; each Dark colour is the outline for the fill of the same name.
const QColor Ink(0x33, 0x41, 0x4e);
const QColor Paper(0xfd, 0xfd, 0xfb);
const QColor PaperShade(0xe4, 0xe9, 0xef);
const QColor Blue(0x2f, 0x7f, 0xd6);
const QColor BlueDark(0x1c, 0x55, 0x9a);
const QColor Orange(0xe8, 0x84, 0x2a);
const QColor OrangeDark(0xa8, 0x55, 0x0c);
const QColor Green(0x2e, 0x9d, 0x5a);
const QColor Red(0xd6, 0x45, 0x41);
const QColor RedDark(0x9c, 0x2a, 0x27);
const QColor Folder(0xf4, 0xc0, 0x4e);
const QColor FolderDark(0xc0, 0x8a, 0x1c);
const QColor Wood(0xcf, 0x9a, 0x5e);
const QColor WoodDark(0x8e, 0x5f, 0x2c);
const QColor Ruler(0xf2, 0xd2, 0x7a);
const QColor RulerDark(0xa0, 0x7a, 0x20);
const QColor GridLine(0x4c, 0x5c, 0xe6);

// Round caps and joins soften stroke ends and corners; the default width of 2 is the common stroke
// of the icons.
QPen pen(const QColor& color, qreal width = 2.0, Qt::PenStyle style = Qt::SolidLine)
{
    return QPen(color, width, style, Qt::RoundCap, Qt::RoundJoin);
}

// Leaves the pen and brush set on the painter, so a later path drawn without setting a brush would
// be filled with this one.
void shape(QPainter& painter, const QPainterPath& path, const QColor& fill, const QColor& outline, qreal width = 2.0)
{
    painter.setPen(pen(outline, width));
    painter.setBrush(fill);
    painter.drawPath(path);
}

void line(QPainter& painter, QPointF from, QPointF to, const QColor& color, qreal width = 2.0,
          Qt::PenStyle style = Qt::SolidLine)
{
    painter.setPen(pen(color, width, style));
    painter.drawLine(from, to);
}

// closeSubpath joins the last point to the first, so the outline runs all the way round.
QPainterPath polygonPath(const QPolygonF& polygon)
{
    QPainterPath path;
    path.addPolygon(polygon);
    path.closeSubpath();
    return path;
}

void disc(QPainter& painter, QPointF centre, qreal radius, const QColor& fill, const QColor& outline)
{
    painter.setPen(pen(outline, 2.0));
    painter.setBrush(fill);
    painter.drawEllipse(centre, radius, radius);
}

// A node of the structure: a filled disc with a dark ring.
void node(QPainter& painter, QPointF centre, qreal radius = 4.0, const QColor& fill = Blue)
{
    // The ring is always BlueDark, whatever the fill.
    disc(painter, centre, radius, fill, BlueDark);
}

// A constructed point: the same ring, hollow.
void constructedNode(QPainter& painter, QPointF centre)
{
    node(painter, centre, 4.0, Paper);
}

// A filled arrowhead whose tip is at `tip`, pointing along from -> tip.
void arrowHead(QPainter& painter, QPointF from, QPointF tip, const QColor& fill, const QColor& outline,
               qreal length = 8.0, qreal halfWidth = 4.5)
{
    // The axis runs from the tip back towards `from`, so `unit` points into the shaft and the base
    // lies `length` behind the tip. For drawTurn, from (14,8) and tip (3,8) give unit (1,0),
    // normal (0,1), base (12,8) and corners (12,14) and (12,2). `from` must differ from `tip`,
    // because the direction is divided by their distance.
    const QLineF axis(tip, from);
    const QPointF unit = (axis.p2() - axis.p1()) / axis.length();
    const QPointF normal(-unit.y(), unit.x());
    const QPointF base = tip + unit * length;
    QPolygonF head;
    head << tip << base + normal * halfWidth << base - normal * halfWidth;
    // The head's outline is thinner than the 2 px strokes.
    painter.setPen(pen(outline, 1.5));
    painter.setBrush(fill);
    painter.drawPolygon(head);
}

// A shaft ending in an arrowhead; the shaft stops inside the head so its round cap does not show.
void arrow(QPainter& painter, QPointF from, QPointF tip, const QColor& fill, const QColor& outline,
           qreal width = 3.0)
{
    const QLineF axis(from, tip);
    // The shaft stops 6 px short of the tip while the head is 8 px long, so it ends 2 px inside
    // the head.
    const QPointF shaftEnd = tip - (tip - from) / axis.length() * 6.0;
    // The dark stroke is 1.5 px wider than the fill stroke drawn over it: width 3 gives 4.5 and
    // 2.5, leaving 1 px of outline on each side.
    line(painter, from, shaftEnd, outline, width + 1.5);
    line(painter, from, shaftEnd, fill, width - 0.5);
    arrowHead(painter, from, tip, fill, outline);
}

// A page with a folded corner.
QPainterPath page(const QRectF& rect, qreal fold = 6.0)
{
    QPainterPath path;
    path.moveTo(rect.topLeft());
    // The top edge stops `fold` short of the right, and a diagonal cuts down to `fold` below the
    // top on the right edge.
    path.lineTo(rect.right() - fold, rect.top());
    path.lineTo(rect.right(), rect.top() + fold);
    path.lineTo(rect.bottomRight());
    path.lineTo(rect.bottomLeft());
    path.closeSubpath();
    return path;
}

void drawPage(QPainter& painter, const QRectF& rect, qreal fold = 6.0)
{
    shape(painter, page(rect, fold), Paper, Ink);
    // Fills the triangle left of the cut with the shade, giving the look of a turned-down corner.
    QPolygonF corner;
    corner << QPointF(rect.right() - fold, rect.top()) << QPointF(rect.right() - fold, rect.top() + fold)
           << QPointF(rect.right(), rect.top() + fold);
    shape(painter, polygonPath(corner), PaperShade, Ink, 1.5);
}

void textLines(QPainter& painter, qreal left, qreal top, const std::vector<qreal>& lengths, qreal gap = 4.0)
{
    // Line i lies at top + i * gap; drawSave's {10, 7} from y 21 gives lines at 21 and 25.
    for (size_t i = 0; i < lengths.size(); ++i)
        line(painter, QPointF(left, top + i * gap), QPointF(left + lengths[i], top + i * gap), Ink, 1.5);
}

QPointF intersection(const QLineF& a, const QLineF& b)
{
    // The kind of intersection that intersects returns is ignored; the point found is returned
    // even when the segments meet only when extended.
    QPointF point;
    a.intersects(b, &point);
    return point;
}

// --- the icons ------------------------------------------------------------

void drawNew(QPainter& p)
{
    drawPage(p, QRectF(5, 2, 18, 25));
    // The green disc overlaps the lower right of the page, with a plus drawn in paper over it.
    disc(p, QPointF(23, 23), 7, Green, QColor(0x1f, 0x6e, 0x3f));
    line(p, QPointF(23, 19), QPointF(23, 27), Paper, 2.5);
    line(p, QPointF(19, 23), QPointF(27, 23), Paper, 2.5);
}

void drawOpen(QPainter& p)
{
    QPolygonF back;
    back << QPointF(3, 7) << QPointF(12, 7) << QPointF(15, 10) << QPointF(27, 10) << QPointF(27, 27)
         << QPointF(3, 27);
    // Drawing order makes the layers: folder back, then the page, then the front flap over the
    // page's lower part.
    shape(p, polygonPath(back), FolderDark, Ink);
    drawPage(p, QRectF(8, 4, 15, 14), 4.0);
    QPolygonF front;
    front << QPointF(3, 27) << QPointF(8, 14) << QPointF(31, 14) << QPointF(27, 27);
    shape(p, polygonPath(front), Folder, Ink);
}

void drawSave(QPainter& p)
{
    QPainterPath body;
    // The body's top-right corner is cut off between (24,4) and (28,8).
    body.moveTo(4, 4);
    body.lineTo(24, 4);
    body.lineTo(28, 8);
    body.lineTo(28, 28);
    body.lineTo(4, 28);
    body.closeSubpath();
    shape(p, body, Blue, Ink);
    QPainterPath shutter;
    shutter.addRect(QRectF(9, 4, 13, 9));
    shape(p, shutter, PaperShade, Ink);
    line(p, QPointF(18, 7), QPointF(18, 10), Ink, 2.0);
    QPainterPath label;
    label.addRect(QRectF(8, 17, 16, 11));
    shape(p, label, Paper, Ink);
    textLines(p, 11, 21, {10, 7});
}

void drawCut(QPainter& p)
{
    // The blades are drawn before the handles, so the rings cover the blade ends; the pivot dot is
    // drawn last.
    line(p, QPointF(12, 19), QPointF(22, 3), Ink, 2.5);
    line(p, QPointF(20, 19), QPointF(10, 3), Ink, 2.5);
    for (qreal x : {9, 23}) {
        disc(p, QPointF(x, 24), 4.5, Red, RedDark);
        // The small paper disc inside each red disc turns it into a ring.
        disc(p, QPointF(x, 24), 1.5, Paper, RedDark);
    }
    p.setPen(Qt::NoPen);
    p.setBrush(Ink);
    p.drawEllipse(QPointF(16, 13), 1.5, 1.5);
}

void drawCopy(QPainter& p)
{
    drawPage(p, QRectF(4, 3, 15, 19), 5.0);
    textLines(p, 7, 9, {8, 6});
    // The second page is drawn after the first and overlaps it, so it appears in front.
    drawPage(p, QRectF(13, 10, 15, 19), 5.0);
    textLines(p, 16, 17, {8, 9, 6});
}

void drawPaste(QPainter& p)
{
    QPainterPath board;
    board.addRoundedRect(QRectF(4, 5, 20, 24), 2, 2);
    // Board, then clip, then page, each drawn over the last.
    shape(p, board, Wood, WoodDark);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(9, 2, 10, 6), 1.5, 1.5);
    shape(p, clip, PaperShade, Ink);
    drawPage(p, QRectF(13, 12, 15, 18), 5.0);
    textLines(p, 16, 19, {8, 9, 6});
}

// A curved arrow over the top; mirrored for redo.
void drawTurn(QPainter& p, bool forward)
{
    // save and restore keep the mirroring from affecting anything drawn after the arrow.
    p.save();
    if (forward) {
        // Translating by 32 and then scaling x by -1 maps x to 32 - x, so redo mirrors undo.
        p.translate(IconSize, 0);
        p.scale(-1, 1);
    }
    QPainterPath path;
    path.moveTo(25, 26);
    path.cubicTo(29, 15, 23, 8, 15, 8);
    path.lineTo(11, 8);
    // No brush, so the open curve is not filled with the brush an earlier call left behind.
    p.setBrush(Qt::NoBrush);
    // The wide dark stroke drawn first and the narrow blue one over it give the curve an outline.
    p.setPen(pen(BlueDark, 5.0));
    p.drawPath(path);
    p.setPen(pen(Blue, 2.5));
    p.drawPath(path);
    // The head's base is at x 12, so the path that ends at x 11 finishes inside it.
    arrowHead(p, QPointF(14, 8), QPointF(3, 8), Blue, BlueDark, 9.0, 6.0);
    p.restore();
}

void drawUndo(QPainter& p)
{
    drawTurn(p, false);
}

void drawRedo(QPainter& p)
{
    drawTurn(p, true);
}

void drawGrid(QPainter& p)
{
    QPainterPath frame;
    frame.addRect(QRectF(4, 4, 24, 24));
    shape(p, frame, QColor(0xee, 0xf0, 0xff), GridLine);
    // Lines at 12 and 20 split the frame from 4 to 28 into thirds of 8 px.
    for (int at : {12, 20}) {
        line(p, QPointF(at, 4), QPointF(at, 28), GridLine, 2.0, Qt::SolidLine);
        line(p, QPointF(4, at), QPointF(28, at), GridLine, 2.0, Qt::SolidLine);
    }
}

void drawScale(QPainter& p)
{
    const qreal left = 3, top = 12, segment = 6.5, height = 8;
    // Four 6.5 px segments span x from 3 to 29, alternating ink and paper.
    for (int i = 0; i < 4; ++i) {
        QPainterPath part;
        part.addRect(QRectF(left + i * segment, top, segment, height));
        shape(p, part, i % 2 == 0 ? Ink : Paper, Ink, 1.5);
    }
}

void drawArrowTool(QPainter& p)
{
    QPolygonF pointer;
    pointer << QPointF(8, 3) << QPointF(8, 25) << QPointF(13, 20) << QPointF(17, 29) << QPointF(21, 27)
            << QPointF(17, 19) << QPointF(24, 19);
    shape(p, polygonPath(pointer), Paper, Ink);
}

void drawDelete(QPainter& p)
{
    // Both dark strokes are drawn before both red ones so red lies over dark at the crossing;
    // drawing each stroke whole in turn would let the second dark stroke cut across the first red
    // one. The widths 7 and 4 leave a 1.5 px rim.
    for (const QLineF& stroke : {QLineF(8, 8, 24, 24), QLineF(24, 8, 8, 24)})
        line(p, stroke.p1(), stroke.p2(), RedDark, 7.0);
    for (const QLineF& stroke : {QLineF(8, 8, 24, 24), QLineF(24, 8, 8, 24)})
        line(p, stroke.p1(), stroke.p2(), Red, 4.0);
}

void drawPoint(QPainter& p)
{
    // Four cross-hair ticks stop short of the node of radius 5.5 at the centre.
    line(p, QPointF(16, 3), QPointF(16, 9), Ink, 2.0);
    line(p, QPointF(16, 23), QPointF(16, 29), Ink, 2.0);
    line(p, QPointF(3, 16), QPointF(9, 16), Ink, 2.0);
    line(p, QPointF(23, 16), QPointF(29, 16), Ink, 2.0);
    node(p, QPointF(16, 16), 5.5);
}

void drawMember(QPainter& p)
{
    line(p, QPointF(7, 25), QPointF(25, 7), Ink, 3.5);
    // The end nodes are drawn after the line so they cover its ends.
    node(p, QPointF(7, 25));
    node(p, QPointF(25, 7));
}

void drawLoad(QPainter& p)
{
    line(p, QPointF(4, 28), QPointF(28, 28), Ink, 2.0);
    arrow(p, QPointF(6, 4), QPointF(19, 19), Orange, OrangeDark);
    node(p, QPointF(23, 23), 3.5);
}

void drawRuler(QPainter& p)
{
    p.save();
    // The origin moves to the canvas centre and the axes turn by -30 degrees, so the ruler is
    // drawn around (0,0) and appears tilted.
    p.translate(16, 16);
    p.rotate(-30);
    QPainterPath body;
    body.addRect(QRectF(-14, -5, 28, 10));
    shape(p, body, Ruler, RulerDark);
    for (int i = 0; i <= 8; ++i) {
        // Nine ticks run from x -12 to 12 every 3 px; ticks 0, 4 and 8 reach down to y 1, the
        // others to y -2.
        const qreal x = -12 + i * 3.0;
        line(p, QPointF(x, -5), QPointF(x, i % 4 == 0 ? 1 : -2), RulerDark, 1.2);
    }
    p.restore();
}

void drawMeasure(QPainter& p)
{
    line(p, QPointF(4, 7), QPointF(4, 25), Ink, 2.0);
    line(p, QPointF(28, 7), QPointF(28, 25), Ink, 2.0);
    line(p, QPointF(9, 16), QPointF(23, 16), Ink, 2.0);
    // Both heads point outward from the centre; at 5 px long their tips at x 6 and 26 stay inside
    // the end bars at 4 and 28.
    arrowHead(p, QPointF(16, 16), QPointF(6, 16), Ink, Ink, 5.0, 3.5);
    arrowHead(p, QPointF(16, 16), QPointF(26, 16), Ink, Ink, 5.0, 3.5);
}

void drawLabel(QPainter& p)
{
    QPolygonF tag;
    tag << QPointF(3, 8) << QPointF(21, 8) << QPointF(29, 16) << QPointF(21, 24) << QPointF(3, 24);
    shape(p, polygonPath(tag), Paper, Ink);
    p.setPen(pen(Ink, 1.5));
    p.setBrush(PaperShade);
    // The small shaded circle is the tag's hole, drawn after the tag so it sits on top.
    p.drawEllipse(QPointF(22, 16), 2, 2);
    textLines(p, 7, 13, {10, 7}, 6.0);
}

void drawParallel(QPainter& p)
{
    line(p, QPointF(3, 19), QPointF(19, 3), Ink, 2.5);
    line(p, QPointF(11, 29), QPointF(29, 11), Blue, 2.5);
    node(p, QPointF(20, 20), 3.5);
}

void drawClip(QPainter& p)
{
    // A dotted grey continuation beyond the clip point stands for the removed part, and the red
    // stroke crosses the line there.
    line(p, QPointF(17, 15), QPointF(29, 3), QColor(0x9a, 0xa5, 0xb1), 2.0, Qt::DotLine);
    line(p, QPointF(4, 28), QPointF(17, 15), Ink, 3.0);
    line(p, QPointF(11, 9), QPointF(23, 21), Red, 2.5);
    node(p, QPointF(17, 15), 3.5);
}

void drawExtend(QPainter& p)
{
    line(p, QPointF(4, 28), QPointF(13, 19), Ink, 3.0);
    arrow(p, QPointF(13, 19), QPointF(29, 3), Blue, BlueDark, 2.5);
    // The node marks where the drawn segment ends and the extension begins.
    node(p, QPointF(13, 19), 3.5);
}

// The window in which the force diagram is drawn, holding a closed triangle of forces.
void drawForcePolygon(QPainter& p)
{
    QPainterPath window;
    window.addRect(QRectF(3, 4, 26, 24));
    shape(p, window, Paper, Ink);
    QPainterPath title;
    title.addRect(QRectF(3, 4, 26, 5));
    shape(p, title, Blue, Ink);
    const QPolygonF triangle({QPointF(8, 24), QPointF(24, 24), QPointF(16, 13)});
    // The triangle is drawn last, over the window and its blue title bar.
    shape(p, polygonPath(triangle), QColor(0xfb, 0xd9, 0xb5), OrangeDark, 2.0);
}

void drawClose(QPainter& p)
{
    disc(p, QPointF(16, 16), 12, PaperShade, Ink);
    line(p, QPointF(11, 11), QPointF(21, 21), Ink, 3.0);
    line(p, QPointF(21, 11), QPointF(11, 21), Ink, 3.0);
}

void drawModelData(QPainter& p)
{
    QPainterPath sheet;
    sheet.addRect(QRectF(4, 6, 24, 20));
    shape(p, sheet, Paper, Ink);
    QPainterPath header;
    header.addRect(QRectF(4, 6, 24, 6));
    shape(p, header, Blue, Ink);
    line(p, QPointF(4, 19), QPointF(28, 19), Ink, 1.5);
    line(p, QPointF(14, 12), QPointF(14, 26), Ink, 1.5);
}

void drawRegion(QPainter& p)
{
    QPolygonF face;
    face << QPointF(5, 24) << QPointF(11, 6) << QPointF(27, 10) << QPointF(24, 27);
    shape(p, polygonPath(face), QColor(0xb8, 0xd4, 0xf2), Ink, 2.5);
    // A node sits on each corner of the face.
    for (const QPointF& corner : face)
        node(p, corner, 3.0);
}

void drawPointOnLine(QPainter& p)
{
    line(p, QPointF(3, 26), QPointF(29, 6), Ink, 2.5);
    constructedNode(p, QPointF(16, 16));
}

void drawParallelPoint(QPainter& p)
{
    line(p, QPointF(3, 19), QPointF(19, 3), Ink, 2.5);
    line(p, QPointF(11, 29), QPointF(29, 11), Blue, 2.0, Qt::DashLine);
    constructedNode(p, QPointF(20, 20));
}

void drawIntersectionPoint(QPainter& p)
{
    const QLineF first(3, 23, 29, 9), second(9, 3, 21, 29);
    line(p, first.p1(), first.p2(), Ink, 2.5);
    line(p, second.p1(), second.p2(), Ink, 2.5);
    // The hollow node is placed at the computed crossing of the two drawn lines.
    constructedNode(p, intersection(first, second));
}

// --- rendering ------------------------------------------------------------

// A soft white rim around everything drawn, so dark outlines stay visible on
// a dark tool bar. Drawn under the icon.
QImage withHalo(const QImage& icon)
{
    // The result starts fully transparent, and the loop below writes every pixel.
    QImage result(icon.size(), QImage::Format_ARGB32_Premultiplied);
    result.fill(Qt::transparent);
    for (int y = 0; y < icon.height(); ++y) {
        for (int x = 0; x < icon.width(); ++x) {
            int alpha = 0;
            // Looks at the 3 by 3 neighbourhood including the pixel itself, skipping neighbours
            // outside the image.
            for (int dy = -1; dy <= 1; ++dy) {
                for (int dx = -1; dx <= 1; ++dx) {
                    const int nx = x + dx, ny = y + dy;
                    if (nx < 0 || ny < 0 || nx >= icon.width() || ny >= icon.height())
                        continue;
                    // Diagonal neighbours count less, which rounds the rim.
                    const int weight = (dx != 0 && dy != 0) ? 2 : 3;
                    alpha = std::max(alpha, qAlpha(icon.pixel(nx, ny)) * weight / 3);
                }
            }
            // Scales the halo to at most 150 of 255: next to an opaque pixel the halo is 150, and
            // diagonally it is 100, since 255 * 2 / 3 = 170 and 170 * 150 / 255 = 100.
            const int haloAlpha = alpha * 150 / 255;
            // The image is premultiplied, so the white with its alpha is premultiplied before
            // being stored.
            result.setPixel(x, y, qPremultiply(qRgba(255, 255, 255, haloAlpha)));
        }
    }
    QPainter painter(&result);
    // The icon is drawn over the halo, so the halo shows only where the icon is transparent or
    // partly so.
    painter.drawImage(0, 0, icon);
    return result;
}

QImage renderIcon(const std::function<void(QPainter&)>& draw)
{
    QImage icon(IconSize, IconSize, QImage::Format_ARGB32_Premultiplied);
    icon.fill(Qt::transparent);
    {
        // The painter lives in its own block so painting has ended before withHalo reads the
        // image.
        QPainter painter(&icon);
        painter.setRenderHint(QPainter::Antialiasing);
        draw(painter);
    }
    // Converted to straight, non-premultiplied ARGB before it is saved.
    return withHalo(icon).convertToFormat(QImage::Format_ARGB32);
}

// Paper under the grid: a pale, slightly grained tile that repeats without
// seams. The grain comes from a fixed sequence, so the tile is the same on
// every run.
QImage renderBackground()
{
    QImage tile(TextureSize, TextureSize, QImage::Format_RGB32);
    tile.fill(QColor(0xf7, 0xf6, 0xf1));
    QPainter painter(&tile);
    // A fixed, nonzero starting state makes the grain the same on every run.
    quint32 state = 0x2545f491u;
    const auto next = [&state] {
        // A 32-bit xorshift step with shifts 13, 17 and 5.
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    };
    for (int y = 0; y < TextureSize; ++y) {
        for (int x = 0; x < TextureSize; ++x) {
            // next() % 9 - 4 gives a grain from -4 to 4, added equally to all three channels, so
            // the highest channel value is 0xfb.
            const int grain = int(next() % 9) - 4;
            painter.setPen(QColor(0xf7 + grain, 0xf6 + grain, 0xf1 + grain));
            // One point per pixel in row order, so each pixel takes the same number from the
            // sequence on every run.
            painter.drawPoint(x, y);
        }
    }
    return tile;
}

using Drawing = std::pair<const char*, void (*)(QPainter&)>;

// Action icons first, then the icons of the model's types by type name.
const std::vector<Drawing>& icons()
{
    // Built once on the first call; each name becomes the file name before ".png".
    static const std::vector<Drawing> all = {
        {"new", drawNew},
        {"open", drawOpen},
        {"save", drawSave},
        {"cut", drawCut},
        {"copy", drawCopy},
        {"paste", drawPaste},
        {"undo", drawUndo},
        {"redo", drawRedo},
        {"grid", drawGrid},
        {"scale", drawScale},
        {"arrow", drawArrowTool},
        {"delete", drawDelete},
        {"point", drawPoint},
        {"member", drawMember},
        {"load", drawLoad},
        {"ruler", drawRuler},
        {"label", drawLabel},
        {"parallel", drawParallel},
        {"clip", drawClip},
        {"forcePolygon", drawForcePolygon},
        {"extend", drawExtend},
        {"close", drawClose},
        {"measure", drawMeasure},
        {"ModelData", drawModelData},
        {"region", drawRegion},
        {"PointOnLineConstruction", drawPointOnLine},
        {"ParallelPointConstruction", drawParallelPoint},
        {"IntersectionPointConstruction", drawIntersectionPoint},
    };
    return all;
}

bool save(const QImage& image, const QDir& directory, const QString& name)
{
    const QString path = directory.filePath(name);
    // The file is written as PNG whatever the name says; on failure the path goes to stderr and
    // false comes back.
    if (image.save(path, "PNG"))
        return true;
    QTextStream(stderr) << "Cannot write " << path << "\n";
    return false;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    // The argument list includes the program name, so exactly one argument, the output directory,
    // is expected.
    if (arguments.size() != 2) {
        QTextStream(stderr) << "Usage: kavoline_imagegen <output directory>\n";
        return 2;
    }
    const QDir directory(arguments.at(1));
    if (!directory.exists()) {
        QTextStream(stderr) << "No such directory: " << arguments.at(1) << "\n";
        return 2;
    }
    bool ok = true;
    for (const auto& [name, draw] : icons())
        ok = save(renderIcon(draw), directory, QString::fromLatin1(name) + QStringLiteral(".png")) && ok;
    ok = save(renderBackground(), directory, QStringLiteral("bgtexture.png")) && ok;
    // Exit code 0 when every image was written and 1 when any write failed; usage errors return 2
    // above.
    return ok ? 0 : 1;
}
