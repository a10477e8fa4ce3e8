#pragma once

#include <QGraphicsView>
#include <QRectF>

#include <functional>

namespace Kavoline {

class Document;
class ForceScene;
class FormScene;
class Scene;

// A view of one diagram. Its scene rectangle grows with the drawing and with
// what was shown, and never shrinks, so the user can always scroll back to
// everything. Once shown, only the user's scrolling moves what it shows: a
// larger scene rectangle, a resize and scroll bars that come or go keep every
// scene point on its pixel. It tells its scene whenever the area it shows
// changes.
class Diagram : public QGraphicsView
{
    Q_OBJECT

public:
    explicit Diagram(QWidget* parent);
    ~Diagram() override;

    Scene* getScene() const;

    // Whether it has been painted: from then on the user has seen what it
    // shows, and only the user's scrolling moves it.
    bool hasBeenShown() const { return m_holdsStill; }

    // Whether the left button went down in a diagram view and has not come
    // up yet: while it is held, a drag may own the document's open step.
    static bool isMouseButtonHeld();
    // Ends a drag whose release will not reach its view (the view is taken
    // from the user, a window closes), as a release where the view last saw
    // the mouse.
    static void releaseHeldButton();

protected:
    bool event(QEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void paintEvent(QPaintEvent* event) override;

    // Cursor positions and hover reach the scene only while the viewport
    // tracks the mouse.
    void setUpViewport();
    // Makes the scene the one shown, its rectangle followed as it grows.
    void showScene(Scene* shown);

private:
    bool getsWindowSystemEvents() const;
    void checkVisibleArea();
    QRectF getShownArea() const;
    void growSceneRect(const QRectF& area);
    // Grows the rectangle to hold the viewport from the scene point at its
    // top-left, at the size it has once its scroll bars are laid out.
    void makeRoomFrom(const QPointF& topLeft);
    // Qt shows or hides scroll bars after a resize, in a queued call, but
    // sets their ranges at once for the room they will leave: the size the
    // viewport will have then.
    QSize getSettledViewportSize() const;
    void holdStillFromNowOn();
    // Runs a change that may give the view another scene rectangle or
    // viewport, then, once the view has been painted, scrolls the scene
    // point that was at the viewport's top-left back there, as far as the
    // scroll range allows. The scrolling on the way is none of the scene's
    // business.
    void holdStill(const std::function<void()>& change);

    QRectF m_shownArea;
    // Set at the first paint: before that, Qt places the scene.
    bool m_holdsStill = false;
    // Within holdStill().
    bool m_holding = false;
};

// The form view of a document: the content of its tab page.
class FormDiagram : public Diagram
{
    Q_OBJECT

public:
    FormDiagram(QWidget* parent, Document* document);
    ~FormDiagram() override;

    FormScene* getFormScene() const;
};

// The force view of a document, inside the force polygon window.
class ForceDiagram : public Diagram
{
    Q_OBJECT

public:
    ForceDiagram(QWidget* parent, FormScene* formScene, Document* document);
    ~ForceDiagram() override;

    ForceScene* getForceScene() const { return m_scene; }

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    ForceScene* m_scene;
};

} // namespace Kavoline
