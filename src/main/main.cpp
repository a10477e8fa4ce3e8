/*
 * Starts the program: the Qt application object first, then the resources, the database and the
 * model types, then the configured Application, whose event loop decides the exit code.
 */
#include "config/Config.h"
#include "config/DB.h"
#include "config/Resources.h"
#include "main/Application.h"
#include "model/kavoline/ModelTypes.h"

#include <QApplication>

#include <memory>

namespace {

void initDB()
{
    // Registered before the load, which reads the database from the resource path.
    Kavoline::initResources();
    Kavoline::DB::instance()->load(QStringLiteral(":/db"));
}

std::unique_ptr<Kavoline::Application> createApplication()
{
    auto application = std::make_unique<Kavoline::Application>();
    Kavoline::Config::configure(application.get());
    return application;
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication toolkit(argc, argv);
    initDB();
    Kavoline::registerModelTypes();
    std::unique_ptr<Kavoline::Application> application = createApplication();
    const int exitCode = QApplication::exec();
    // The application goes while the toolkit it runs in still exists.
    application.reset();
    return exitCode;
}
