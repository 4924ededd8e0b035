#pragma once
// The main of a benchmark of widgets: the offscreen platform unless another is
// asked for, an application object, then the benchmarks.
#include <QApplication>
#include <benchmark/benchmark.h>
#include <functional>

namespace benchdata {

// setUp runs once the application object exists, tearDown before it goes: the
// widgets a benchmark keeps between runs must not outlive it.
inline int RunQtBenchmarks(int argc, char** argv, const std::function<void()>& setUp = {},
                           const std::function<void()>& tearDown = {})
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (setUp)
        setUp();
    benchmark::RunSpecifiedBenchmarks();
    if (tearDown)
        tearDown();
    benchmark::Shutdown();
    return 0;
}

} // namespace benchdata
