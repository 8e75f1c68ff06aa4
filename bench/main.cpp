/*
 * Runs the registered benchmarks under one Qt application object, a QApplication when widgets are
 * compiled in and a QCoreApplication otherwise.
 */
#include <QCoreApplication>

#include <benchmark/benchmark.h>

#ifdef VESMOR_BENCH_WIDGETS
#include <QApplication>
using BenchApplication = QApplication;
#else
using BenchApplication = QCoreApplication;
#endif

int main(int argc, char** argv)
{
#ifdef VESMOR_BENCH_WIDGETS
    // Views are measured on the offscreen platform unless another is asked for.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
#endif
    // A QApplication picks its platform here, so the variable must be set before; Qt's own options
    // also leave argv.
    BenchApplication app(argc, argv);
    QCoreApplication::setOrganizationName("Vesmor");
    QCoreApplication::setApplicationName("VesmorBench");
    ::benchmark::Initialize(&argc, argv);
    if (::benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    ::benchmark::RunSpecifiedBenchmarks();
    ::benchmark::Shutdown();
    return 0;
}
