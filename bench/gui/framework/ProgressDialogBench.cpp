// A long job's progress reports under the progress dialog: n steps reported
// through a progress scope on the worker, of which at most one per new
// thousandth reaches the bar.

#include "gui/framework/ProgressDialog.h"
#include "utils/Logging.h"
#include "utils/ProgressScope.h"

#include <QApplication>
#include <QProgressBar>

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

namespace {

// The benchmark program's application object, made on first use and kept
// to the end of the process.
void EnsureProgressBenchApplication()
{
    static int argc = 1;
    static char name[] = "gui_bench";
    static char* argv[] = {name, nullptr};
    if (QCoreApplication::instance() == nullptr) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
            qputenv("QT_QPA_PLATFORM", "offscreen");
        }
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
        static auto* application = new QApplication(argc, argv);
        (void)application;
        // Every report is logged at debug level: the log would be measured.
        hl::utils::SetLogLevel(hl::utils::LogLevel::warning);
    }
}

void BM_ProgressDialogReports(benchmark::State& state)
{
    EnsureProgressBenchApplication();
    const auto steps = static_cast<std::uint64_t>(state.range(0));
    std::int64_t barChanges = 0;
    for (auto _ : state) {
        hl::gui::ProgressDialog dialog(QStringLiteral("Working..."));
        QObject::connect(dialog.GetProgressBar(), &QProgressBar::valueChanged, [&barChanges] { ++barChanges; });
        dialog.Run([steps] {
            hl::utils::ProgressScope scope(steps);
            for (std::uint64_t step = 0; step < steps; ++step) {
                scope.Advance(1);
            }
        });
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.counters["barChangesPerRun"] =
        benchmark::Counter(static_cast<double>(barChanges) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_ProgressDialogReports)->Arg(1000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

} // namespace
