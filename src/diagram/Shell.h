#pragma once

class QSettings;

namespace Kavoline {

class Document;

// What the drawing layer asks of the application around it: the document the
// user works on and the user's settings. The application installs itself;
// without one (a view made in a test or a benchmark) there is no current
// document and there are no settings.
class Shell
{
public:
    virtual ~Shell();

    virtual Document* getCurrentDocument() const = 0;
    // Null once the application has closed.
    virtual QSettings* getSettings() const = 0;

    // Null when no application is installed.
    static Shell* instance();
    // Null uninstalls.
    static void install(Shell* shell);
};

} // namespace Kavoline
