// Importing a saved project of n objects through the import wizard: the file
// is read and copied into the wizard's scratch project under the progress
// dialogs, then the wizard shows its mapping page. The counter
// max_gui_gap_ms is the longest time the gui thread went without handling
// its timer meanwhile: how responsive the window stays during the load.
//
//   gui_bench --benchmark_filter=ImportWizard
//
// Target: 10,000 objects reach the mapping page in at most 5 s.

#include "GuiBenchApplication.h"
#include "ProjectFiller.h"

#include "gui/framework/Accessors.h"
#include "gui/framework/Document.h"
#include "gui/importing/ImportWizard.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>
#include <QWizardPage>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>

namespace {

void BM_ImportWizardProjectToMappingPage(benchmark::State& state)
{
    hl::gui::bench::EnsureGuiBenchApplication();
    QTemporaryDir folder;
    const QString fileName = folder.filePath(QStringLiteral("Source.qvp"));
    {
        hl::gui::Document source(QString(), false);
        hl::gui::test::AddMaterials(source, static_cast<int>(state.range(0)));
        source.Save(fileName);
    }
    hl::gui::Document open(QString(), false);
    hl::gui::SetCurrentDocument(&open);

    qint64 maxGap = 0;
    for (auto _ : state) {
        QElapsedTimer sinceTick;
        sinceTick.start();
        QTimer ticker;
        ticker.setInterval(10);
        QObject::connect(&ticker, &QTimer::timeout, [&] {
            maxGap = std::max(maxGap, sinceTick.restart());
        });
        ticker.start();
        auto wizard = std::make_unique<hl::gui::ImportWizard>(QStringList {fileName}, nullptr);
        ticker.stop();
        wizard->show();
        QApplication::processEvents();
        benchmark::DoNotOptimize(wizard->currentPage());
        state.PauseTiming();
        wizard.reset();
        state.ResumeTiming();
    }
    state.counters["max_gui_gap_ms"] = static_cast<double>(maxGap);
    hl::gui::SetCurrentDocument(nullptr);
}

BENCHMARK(BM_ImportWizardProjectToMappingPage)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace
