#pragma once

#include <QObject>

class QSettings;

namespace Kavoline {

class Document;

// What the drawing layer asks of the application around it: the document the
// user works on, the user's settings, and word of a document becoming
// current and of editing being possible. The application is the one Shell
// and installs itself; without one (a view made in a test or a benchmark)
// there is no current document and there are no settings.
class Shell : public QObject
{
    Q_OBJECT
    Q_MOC_INCLUDE("model/Document.h")

public:
    Shell();
    ~Shell() override;

    virtual Document* getCurrentDocument() const = 0;
    // Null once the application has closed.
    virtual QSettings* getSettings() const = 0;

    // Null when no application is installed.
    static Shell* instance();
    // Null uninstalls.
    static void install(Shell* shell);

Q_SIGNALS:
    // A document became current; null when none is.
    void documentActivated(Kavoline::Document* document);
    void editingEnabled(bool enabled);
};

} // namespace Kavoline
