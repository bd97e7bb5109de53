#pragma once

// The entry point of benchmark programs that lay out and paint real
// widgets: headless unless a platform is chosen, with Qt's messages muted.

#include <benchmark/benchmark.h>

#include <QApplication>

inline int RunHeadlessWidgetBenchmarks(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
