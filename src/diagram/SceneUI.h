#pragma once

#include <QMetaObject>
#include <QObject>

class QActionGroup;

namespace Kavoline {

class Document;
class ForcePolygon;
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

    QActionGroup* getPaletteGroup() const { return m_paletteGroup; }

private Q_SLOTS:
    void onDocumentActivated(Kavoline::Document* document);

private:
    void createActions();
    void synchronize(Document* document);

    QActionGroup* m_paletteGroup = nullptr;
    QMetaObject::Connection m_documentConnection;
};

// The document's force polygon or scale, whichever diagram it is in; null when it has none.
ForcePolygon* findForcePolygon(Document* document);
Scale* findScale(Document* document);

} // namespace Kavoline
