#pragma once

#include "diagram/Tool.h"
#include "model/kavoline/Member.h"

#include <QMetaObject>
#include <QPointF>
#include <QPointer>

class QAction;

namespace Kavoline {

class Element;
class Scene;

// Lets a member's line run on without end past one of its bounds. While the
// cursor is over a member at or beyond a bound, the tool drops that bound as
// a preview (a real change, left open and marked as a preview, so that
// nothing else takes it over); a left press makes it one step "Extend line".
// A left press that extends nothing ends the tool and passes on.
//
// Mode 0 is the palette tool "Extend line", which shows every member of the
// scene it works in drawn across the view. Mode 1 follows the member tool and
// shows only the member just drawn that way.
class ExtendTool : public Tool
{
public:
    enum Mode { PaletteMode = 0, FollowUpMode = 1 };

    // Shows the extension look at once in the active scene, when that shows this document.
    ExtendTool(Document* document, int mode, Member* previewMember = nullptr);
    ~ExtendTool() override;

    bool isPaletteTool() const override;
    // Reverts an open preview and takes the highlight and the extension look away.
    void reset() override;

    // Never accepted: the older tools see every move too.
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;

    // Drops the member's bound on the side (-1 lower, 1 upper) in one step
    // "Extend line". The element must be a member.
    static void extend(Element* element, Scene* scene, int side);
    // The side at which the position lies at or beyond a bound of the
    // member: 1 beyond the upper, -1 beyond the lower, 0 between them. A side
    // without a bound is never chosen.
    static int getNearerEnd(Member* member, const QPointF& pos);

    // The scene whose glyphs show this tool's extension look; the one left
    // keeps only what other tools hold of it.
    void setPreviewScene(Scene* scene);

    // A context behaviour and its enabler; the element must be a member.
    static void extendBehavior(Element* element, Scene* scene, const QPointF& pos);
    static bool canExtend(QAction* action, Element* element, Scene* scene, const QPointF& pos);

private:
    // Reverts this tool's preview, if it is still open, and forgets it: when
    // something else has reverted it, what the tool remembers of it is stale.
    void revertPreview();
    void preview(Scene* scene, const QPointF& pos);
    // Whether the extension this tool found under the cursor still shows:
    // previewed, or still highlighted where something else reverted it.
    bool isOffered() const;
    // Takes the highlight away where the history has moved so that a press
    // there would extend nothing: the extension made again by Redo, say.
    void withdrawStaleOffer();

    MemberPtr m_linear;
    int m_side = 0;
    QPointer<Scene> m_previewScene;
    int m_mode;
    MemberPtr m_previewMember;
    QMetaObject::Connection m_historyConnection;
};

} // namespace Kavoline
