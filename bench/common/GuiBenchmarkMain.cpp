// The main of the benchmarks that make model objects. A document's factory
// gives new objects their configured defaults, and the configuration holds
// icons, which need a GUI application; the built-in resources and the model
// types are registered as the program does at start-up.
#include "config/Resources.h"
#include "model/kavoline/ModelTypes.h"

#include <QGuiApplication>

#include <benchmark/benchmark.h>

int main(int argc, char** argv)
{
    QGuiApplication application(argc, argv);
    Kavoline::initResources();
    Kavoline::registerModelTypes();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
