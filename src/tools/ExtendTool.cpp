#include "tools/ExtendTool.h"

#include "diagram/Scene.h"
#include "diagram/glyph/MemberGlyph.h"
#include "model/Document.h"
#include "model/EditStep.h"
#include "tools/Picking.h"
#include "util/Assert.h"
#include "util/Geometry.h"
#include "util/Interval.h"

#include <QGraphicsSceneMouseEvent>
#include <QUndoStack>

namespace Kavoline {

ExtendTool::ExtendTool(Document* document, int mode, Member* previewMember)
    : Tool(document)
    , m_mode(mode)
    , m_previewMember(previewMember)
{
    // Where the active scene shows another document (or there is none),
    // this tool's look waits for its first event.
    Scene* active = Scene::getActiveScene();
    if (active && active->getDocument() == document)
        setPreviewScene(active);
    m_historyConnection =
        QObject::connect(&document->getUndoStack(), &QUndoStack::indexChanged, [this] { withdrawStaleOffer(); });
    KAVOLINE_ASSERT(m_historyConnection);
}

ExtendTool::~ExtendTool()
{
    QObject::disconnect(m_historyConnection);
}

bool ExtendTool::isPaletteTool() const
{
    return m_mode != FollowUpMode;
}

void ExtendTool::reset()
{
    revertPreview();
    setPreviewScene(nullptr);
}

void ExtendTool::revertPreview()
{
    Document* document = getDocument();
    if (document->isPreviewOpen())
        document->abortCommand();
    m_linear.reset();
    m_side = 0;
}

void ExtendTool::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    revertPreview();
    Scene* scene = Scene::sceneOfEvent(event);
    setPreviewScene(scene);
    scene->clearHighlights();
    // A preview never joins a step that something else has open.
    Document* document = getDocument();
    if (document->isCommandOpen())
        return;
    preview(scene, event->scenePos());
    // Whatever the hover changed (putting bounds in order included) is
    // preview, reverted before anything else is recorded.
    if (document->isCommandOpen())
        document->markPreview();
}

void ExtendTool::preview(Scene* scene, const QPointF& pos)
{
    auto* glyph = dynamic_cast<MemberGlyph*>(glyphAt(scene, pos));
    if (!glyph)
        return;
    Member* member = glyph->getMember();
    const int side = getNearerEnd(member, pos);
    if (side == 0)
        return;
    m_linear = member;
    m_side = side;
    glyph->setState(Glyph::Highlighted, true);
    glyph->clearHighlightIntervals();
    const double upper = member->getUpperBoundParameter();
    const double lower = member->getLowerBoundParameter();
    // Made with no step begun, so the change is the open step itself.
    if (side > 0) {
        member->clearUpperBound();
        glyph->addHighlightInterval(Interval(upper, Interval::infinity()));
    } else {
        member->clearLowerBound();
        glyph->addHighlightInterval(Interval(Interval::minusInfinity(), lower));
    }
}

void ExtendTool::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    Scene* scene = Scene::sceneOfEvent(event);
    setPreviewScene(scene);
    if (event->button() != Qt::LeftButton)
        return;
    // Only what the drawing offers now is extended.
    const MemberPtr member = isOffered() ? m_linear : nullptr;
    const int side = m_side;
    revertPreview();
    if (member && side != 0 && member->isAttached()) {
        extend(member.get(), scene, side);
        // Carried out, the offer is gone; the next move shows what is left.
        scene->clearHighlights();
        event->accept();
        return;
    }
    finish();
}

bool ExtendTool::isOffered() const
{
    if (!m_linear || m_side == 0 || !m_linear->isAttached() || !m_previewScene)
        return false;
    if (getDocument()->isPreviewOpen())
        return true;
    // Something else reverted the preview (Undo of another step, a toggle of
    // the tool bars): the part still highlighted is what the user sees offered.
    const Glyph* glyph = m_previewScene->getGlyph(m_linear.get());
    const bool bounded = m_side > 0 ? m_linear->hasUpperBound() : m_linear->hasLowerBound();
    return glyph && glyph->hasState(Glyph::Highlighted) && bounded;
}

void ExtendTool::withdrawStaleOffer()
{
    if (!m_linear || isOffered())
        return;
    if (m_previewScene) {
        if (Glyph* glyph = m_previewScene->getGlyph(m_linear.get()))
            glyph->setState(Glyph::Highlighted, false);
    }
    m_linear.reset();
    m_side = 0;
}

void ExtendTool::extend(Element* element, Scene*, int side)
{
    auto* linear = qobject_cast<Member*>(element);
    KAVOLINE_ASSERT(linear);
    if (linear->isInfiniteLine() || !linear->isAttached())
        return;
    // A side without a bound has nothing to drop, and no empty step is recorded.
    if (side < 0 ? !linear->hasLowerBound() : side > 0 ? !linear->hasUpperBound() : true)
        return;
    EditStep step(linear->getDocument(), QStringLiteral("Extend line"));
    if (side < 0)
        linear->clearLowerBound();
    else
        linear->clearUpperBound();
    step.commit();
}

int ExtendTool::getNearerEnd(Member* member, const QPointF& pos)
{
    member->normalizeBounds();
    const double upper = member->getUpperBoundParameter();
    const double lower = member->getLowerBoundParameter();
    const double t = projectionParameter(member->getStartPos(), member->getEndPos(), pos, false);
    if (t >= upper)
        return 1;
    if (t <= lower)
        return -1;
    return 0;
}

void ExtendTool::setPreviewScene(Scene* scene)
{
    if (scene == m_previewScene)
        return;
    // The scene left behind keeps nothing of the preview.
    if (m_previewScene) {
        m_previewScene->clearHighlights();
        m_previewScene->holdExtensionLook(m_previewMember.get(), false);
    }
    m_previewScene = scene;
    // Every member of the scene, or only the one just drawn.
    if (scene)
        scene->holdExtensionLook(m_previewMember.get(), true);
}

void ExtendTool::extendBehavior(Element* element, Scene* scene, const QPointF&)
{
    auto* linear = qobject_cast<Member*>(element);
    KAVOLINE_ASSERT(linear);
    if (linear->isInfiniteLine())
        return;
    if (linear->hasLowerBound())
        extend(linear, scene, -1);
    else if (linear->hasUpperBound())
        extend(linear, scene, 1);
}

bool ExtendTool::canExtend(QAction*, Element* element, Scene*, const QPointF&)
{
    auto* member = qobject_cast<Member*>(element);
    KAVOLINE_ASSERT(member);
    return !member->isInfiniteLine();
}

} // namespace Kavoline
