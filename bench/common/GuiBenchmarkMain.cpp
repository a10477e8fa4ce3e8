// The main of the benchmarks. A document's factory gives new objects their
// configured defaults, and the configuration holds icons; views and scenes
// need a widget application and read the style database. The built-in
// resources, the style database and the model types are set up as the
// program does at start-up.
#include "config/DB.h"
#include "config/Resources.h"
#include "graph/Topology.h"
#include "model/kavoline/ModelTypes.h"
#include "tools/ToolSetup.h"

#include <QApplication>

#include <benchmark/benchmark.h>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    Kavoline::initResources();
    Kavoline::DB::instance()->load(QStringLiteral(":/db"));
    Kavoline::registerModelTypes();
    Kavoline::Topology::install();
    Kavoline::installTools();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
