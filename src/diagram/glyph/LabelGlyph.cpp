#include "diagram/glyph/LabelGlyph.h"

#include "diagram/Annotations.h"
#include "diagram/Pens.h"
#include "diagram/Scene.h"
#include "diagram/SelectionChangeBatch.h"
#include "diagram/glyph/GlyphVisitor.h"
#include "diagram/glyph/LabelEditor.h"
#include "diagram/glyph/SpecialTextItem.h"
#include "model/Document.h"
#include "model/kavoline/Label.h"
#include "model/kavoline/LinearElement.h"
#include "util/Assert.h"
#include "util/Geometry.h"

#include <QFont>
#include <QGraphicsLineItem>
#include <QGraphicsSceneMouseEvent>
#include <QtMath>

#include <cmath>
#include <utility>

namespace Kavoline {

namespace {

constexpr int kFontPointSize = 12;
const QColor kConnectorColor(149, 179, 247, 255);
// A label on any subject but a line sits this far right of and below it.
const QPointF kCentreOffset(10, 10);
// The text box hides the line when it reaches more than this far past it on both sides.
constexpr double kOcclusionBand = 4.0;
constexpr double kOcclusionMargin = 10.0;
constexpr double kWidthChangeThreshold = 0.001;

// The direction of the line, plus a half turn, in [0, 360) degrees. Exact
// degrees: a vertical line gives 90 or 270 exactly, which decides the flip.
double lineAngle(const QPointF& start, const QPointF& end)
{
    const QPointF d = end - start;
    return std::fmod(qRadiansToDegrees(std::atan2(d.y(), d.x())) + 180.0, 360.0);
}

// A text turned by more than a quarter turn, up to a half turn and a
// quarter, would read upside down.
bool readsUpsideDown(double angle)
{
    return angle > 90.0 && angle <= 270.0;
}

} // namespace

LabelGlyph::LabelGlyph(Label* label, Scene* scene)
    : QObject(nullptr)
    , Glyph(label, scene)
{
    setFlag(ItemIsSelectable);
    // Clicks on the text reach the glyph, which passes them on.
    setHandlesChildEvents(true);

    m_text = new SpecialTextItem(this);
    m_text->setFlag(ItemIsSelectable);
    QFont font = m_text->font();
    font.setPointSize(kFontPointSize);
    font.setStyleStrategy(QFont::StyleStrategy(QFont::PreferAntialias | QFont::PreferQuality));
    m_text->setFont(font);

    m_editor = std::make_unique<LabelEditor>(this, m_text);
    const bool connected = connect(m_editor.get(), &LabelEditor::textLeftEmpty, this, &LabelGlyph::removeEmptiedLabel);
    KAVOLINE_ASSERT(connected);
}

LabelGlyph::~LabelGlyph()
{
    // The editor and the text go first, while this glyph is whole: losing
    // the focus or its document must tell nothing to a glyph half destroyed.
    Occlusion::detach(this);
    m_editor.reset();
    delete std::exchange(m_text, nullptr);
}

Label* LabelGlyph::getLabel() const
{
    return static_cast<Label*>(getElement());
}

QRectF LabelGlyph::boundingRect() const
{
    return m_box;
}

void LabelGlyph::paint(QPainter*, const QStyleOptionGraphicsItem*, QWidget*)
{
    // The text item draws the text.
}

void LabelGlyph::accept(GlyphVisitor* visitor)
{
    visitor->visit(this);
}

void LabelGlyph::update()
{
    Label* label = getLabel();
    const double oldWidth = m_text->textWidth();
    m_editor->showText(label->getText());
    m_text->adjustSize();

    prepareGeometryChange();
    m_box = m_text->boundingRect().adjusted(-6, -2, 6, 2);
    Element* subject = label->getSubject();
    auto* line = qobject_cast<LinearElement*>(subject);
    double angle = 0.0;
    // From the subject's reference point; a label of nothing sits at its offset.
    QPointF position = label->getReferencePos() + label->getPos();
    if (line)
        angle = lineAngle(line->getStartPos(), line->getEndPos());
    else if (subject)
        position += kCentreOffset;

    if (subject && std::abs(m_text->textWidth() - oldWidth) > kWidthChangeThreshold) {
        // The gap under the text changes width.
        if (Scene* scene = getScene()) {
            if (Glyph* subjectGlyph = scene->getGlyph(subject))
                subjectGlyph->update();
        }
    }

    const QRectF box = m_text->boundingRect();
    const double tw = m_text->textWidth();
    QTransform transform;
    transform.rotate(angle);
    if (readsUpsideDown(angle)) {
        // A half turn within the box.
        transform.translate(box.width() / 2, box.height() / 2);
        transform.rotate(180);
        transform.translate(box.width() / 2, -box.height() / 2);
    }
    transform.translate(-tw / 2, 0);
    setTransform(transform);
    setPos(position);

    placeConnector(line && m_text->isSelected());
    placeOcclusion();
}

void LabelGlyph::detach()
{
    // At once, not when the glyph is deleted after the current event: the
    // member is drawn whole from now on, and the registry keeps no way to a
    // label that may be freed before this glyph is.
    ModelObject* previous = Occlusion::isAttachedTo(this) ? getSubject() : nullptr;
    Occlusion::detach(this);
    if (previous)
        repaintGlyphOf(previous);
}

void LabelGlyph::placeConnector(bool show)
{
    if (!show) {
        if (m_connector)
            m_connector->hide();
        return;
    }
    if (!m_connector) {
        m_connector = new QGraphicsLineItem(this);
        m_connector->setAcceptedMouseButtons(Qt::NoButton);
        m_connector->setPen(cosmeticPen(kConnectorColor));
    }
    m_connector->show();

    const Label* label = getLabel();
    const auto* line = static_cast<const LinearElement*>(label->getSubject());
    const QPointF anchor = line->pointAtClamped(label->getAttachmentParameter());
    const QRectF box = m_text->boundingRect();
    const QPointF centre = m_text->mapToScene(box.center());
    const LineRectIntersection crossing =
        intersectRectEdges(QLineF(centre, anchor), m_text->mapToScene(box.topLeft()), m_text->mapToScene(box.topRight()),
                           m_text->mapToScene(box.bottomRight()), m_text->mapToScene(box.bottomLeft()), true);
    if (crossing.count == 1)
        m_connector->setLine(QLineF(mapFromScene(anchor), mapFromScene(crossing.points[0])));
    else
        m_connector->hide(); // The anchor lies inside the text box.
}

void LabelGlyph::placeOcclusion()
{
    const Label* label = getLabel();
    auto* line = qobject_cast<LinearElement*>(label->getSubject());
    const double d = label->getAttachmentDistance();
    const double h = m_text->boundingRect().height();
    // The box covers the offsets d to d + h from the line.
    const bool acrossTheLine = line && d < -kOcclusionBand && d > kOcclusionBand - h;
    if (acrossTheLine && Occlusion::isAttachedTo(this) && getSubject() == line)
        return;
    ModelObject* previous = Occlusion::isAttachedTo(this) ? getSubject() : nullptr;
    Occlusion::detach(this);
    if (acrossTheLine)
        Occlusion::attach(this, line);
    if (previous)
        repaintGlyphOf(previous);
    if (acrossTheLine)
        repaintGlyphOf(line);
}

void LabelGlyph::repaintGlyphOf(ModelObject* object) const
{
    if (Scene* scene = getScene()) {
        if (Glyph* glyph = scene->getGlyph(object))
            glyph->QGraphicsItem::update();
    }
}

void LabelGlyph::setSelected(bool on)
{
    if (isSelected() == on)
        return;
    m_text->setSelected(on);
    QGraphicsItem::setSelected(on);
    update();
    SelectionChangeBatch::selectionChanged();
}

bool LabelGlyph::isSelected() const
{
    return m_text->isSelected();
}

QList<Feature> LabelGlyph::getFeatures()
{
    const double middle = m_text->textWidth() / 2;
    const double h = m_text->boundingRect().height();
    const QPointF origin = scenePos();
    QList<Feature> features;
    for (const double y : {0.0, h / 2, h})
        features.append(Feature(this, mapToScene(QPointF(middle, y)) - origin, Feature::Point, Feature::labelSnapTag()));
    return features;
}

bool LabelGlyph::isEditing() const
{
    return m_editor->isEditing();
}

void LabelGlyph::mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event)
{
    m_editor->start(event);
}

void LabelGlyph::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    if (isEditing())
        event->accept();
}

bool LabelGlyph::isActive() const
{
    return isEditing();
}

double LabelGlyph::getParameter() const
{
    return getLabel()->getAttachmentParameter();
}

double LabelGlyph::getWidth() const
{
    return m_text ? m_text->textWidth() + kOcclusionMargin : 0.0;
}

void LabelGlyph::removeEmptiedLabel()
{
    // Not while history is replayed (undoing the label's addition takes its
    // text item out of the scene), and not while the label is on its way
    // out already: its subject has let go of it and the scene of its glyph.
    Label* label = getLabel();
    const Document* document = label->getDocument();
    if (!document || document->isReplaying() || !label->isAttached())
        return;
    const Element* subject = label->getSubject();
    if (subject && subject->getLabel() != label)
        return;
    const Scene* scene = getScene();
    if (!scene || scene->getGlyph(label) != this)
        return;
    Annotations::removeLabel(label);
}

} // namespace Kavoline
