#pragma once
// The main of a benchmark of widgets: the offscreen platform unless another is
// asked for, an application object, then the benchmarks.
#include <QApplication>
#include <benchmark/benchmark.h>

namespace benchdata {

inline int RunQtBenchmarks(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace benchdata
