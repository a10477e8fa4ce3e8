#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>

class QActionGroup;

namespace Kavoline {

class Document;
class ForcePolygon;
class Grid;
class Notification;
class Scale;

// The tool palette: the ten exclusive tool actions on the tool bar "Tools",
// and "Grid", "Scale" and "Show force polygon" on the tool bar "Grid". It
// keeps the checked states of the last three in line with the current
// document without recording anything: only the user's own toggle is an
// edit of the document.
class SceneUI : public QObject
{
    Q_OBJECT
    Q_MOC_INCLUDE("model/Document.h")

public:
    explicit SceneUI(QObject* parent);
    ~SceneUI() override;

    // True while the palette brings its toggles into line with a document:
    // those toggles are no user's request.
    static bool isSynchronizing();

private Q_SLOTS:
    void onDocumentActivated(Kavoline::Document* document);

private:
    // What the toggles show of one document.
    struct Shown
    {
        QPointer<Grid> formGrid;
        QPointer<Scale> scale;
        QPointer<ForcePolygon> forcePolygon;
    };

    void createActions();
    void synchronize(Document* document);
    // Found once per document and kept from its notifications, so that a tab
    // switch does not search the drawing.
    const Shown& shownOf(Document* document);
    void onDocumentChanged(Document* document, const Notification& notification);

    QActionGroup* m_paletteGroup = nullptr;
    QHash<Document*, Shown> m_shown;
};

// The document's force polygon or scale, whichever diagram it is in; null when it has none.
ForcePolygon* findForcePolygon(Document* document);
Scale* findScale(Document* document);

} // namespace Kavoline
