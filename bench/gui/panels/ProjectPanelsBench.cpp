// The project panels at the sizes users reach: refilling the coordinate
// system tree with every system of the PROJ database, one keystroke in its
// filter, and filling the baseline tree of a plan of 5,000 tasks.
//
//   gui_bench --benchmark_filter=ProjectPanels --benchmark_repetitions=3

#include "GuiBenchApplication.h"

#include "gui/framework/Accessors.h"
#include "gui/framework/Document.h"
#include "gui/framework/Transaction.h"
#include "gui/panels/BaselineTasksWidget.h"
#include "gui/panels/CoordinateSystemWidget.h"

#include "domain/Baseline.h"
#include "domain/Project.h"
#include "domain/Task.h"
#include "geometry/CoordinateSystemManager.h"
#include "serialization/ObjectFactory.h"

#include <QApplication>
#include <QLineEdit>
#include <QTreeWidget>

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

// Builds the document on the first call, not at program start, so its caller has already set up
// the application. Later calls reuse the same empty document.
hl::gui::Document& GetEmptyDocument()
{
    static std::unique_ptr<hl::gui::Document> document;
    if (!document) {
        document = std::make_unique<hl::gui::Document>(QString(), false);
    }
    // Repeated on every call, because another benchmark may have changed or cleared the current
    // document in the meantime.
    hl::gui::SetCurrentDocument(document.get());
    return *document;
}

// The panel on an empty project, shown, with the systems of Debian's
// proj-data.
std::unique_ptr<hl::gui::CoordinateSystemWidget> ShowCoordinateSystemPanel()
{
    hl::gui::bench::EnsureGuiBenchApplication();
    // Set before the panel is constructed, so that the panel's first look at the systems already
    // finds the database.
    hl::geometry::CoordinateSystemManager::SetDataFilePath("/usr/share/proj/proj.db");
    hl::gui::Document& document = GetEmptyDocument();
    auto panel = std::make_unique<hl::gui::CoordinateSystemWidget>(*document.GetProject(), nullptr);
    panel->resize(600, 400);
    panel->show();
    // Handles the events queued by show() here, so that the first layout and paint do not count
    // towards the first timed round.
    QApplication::processEvents();
    return panel;
}

void BM_ProjectPanelsCoordinateSystemTreeFill(benchmark::State& state)
{
    const std::unique_ptr<hl::gui::CoordinateSystemWidget> shown = ShowCoordinateSystemPanel();
    hl::gui::CoordinateSystemWidget& panel = *shown;
    for (auto _ : state) {
        panel.Update();
        // Keeps the layout and repaint that a refill queues inside the measured time; without it
        // they would pile up unmeasured.
        QApplication::processEvents();
    }
    state.counters["systems"] = panel.GetTree()->topLevelItemCount();
}
BENCHMARK(BM_ProjectPanelsCoordinateSystemTreeFill)->Unit(benchmark::kMillisecond);

void BM_ProjectPanelsCoordinateSystemFilterKeystroke(benchmark::State& state)
{
    const std::unique_ptr<hl::gui::CoordinateSystemWidget> shown = ShowCoordinateSystemPanel();
    hl::gui::CoordinateSystemWidget& panel = *shown;
    // One more character, then one less, in turn.
    const QString filters[] = {QStringLiteral("epsg:30"), QStringLiteral("epsg:306")};
    int turn = 0;
    for (auto _ : state) {
        // QLineEdit signals a change only when the text differs from the old one. Alternating the
        // two strings makes each round a real change: round 0 sets "epsg:30", round 1 "epsg:306",
        // round 2 "epsg:30" again. The result averages narrowing and widening the filter.
        panel.GetFilterEdit()->setText(filters[turn++ % 2]);
        QApplication::processEvents();
    }
}
BENCHMARK(BM_ProjectPanelsCoordinateSystemFilterKeystroke)->Unit(benchmark::kMillisecond);

// A plan of n tasks: summary tasks of 100 tasks each, all in one baseline.
hl::domain::Baseline& GetBaselineOf(int count)
{
    // Kept between calls, because the library may run a benchmark function several times to settle
    // its iteration count and building the plan is slow. The count therefore matters on the first
    // call alone, which suits the single size registered below.
    static std::unique_ptr<hl::gui::Document> document;
    static hl::domain::Baseline* baseline = nullptr;
    if (!document) {
        document = std::make_unique<hl::gui::Document>(QString(), false);
        hl::gui::SetCurrentDocument(document.get());
        const auto transaction = hl::gui::StartTransaction();
        hl::domain::Project* project = hl::gui::GetProject();
        hl::domain::Task* summary = nullptr;
        for (int index = 0; index < count; ++index) {
            // A summary takes up one index itself, and the extra increment moves on to its first
            // child. Index 0 gives "Summary 0" with tasks 1 to 99, index 100 gives "Summary 1"
            // with tasks 101 to 199. A count of 5000 ends up as 50 summaries and 4,950 children.
            if (index % 100 == 0) {
                summary = hl::serialization::Create<hl::domain::Task>(*project->rootTask());
                summary->SetName("Summary " + std::to_string(index / 100));
                ++index;
            }
            auto* task = hl::serialization::Create<hl::domain::Task>(*summary);
            task->SetName("Task " + std::to_string(index));
        }
        // Created last, when the whole plan exists, but still in the same transaction.
        baseline = hl::serialization::Create<hl::domain::Baseline>(static_cast<hl::domain::Object*>(project));
        transaction->Commit(QStringLiteral("Plan"));
    }
    // Needed on later calls, since the benchmark clears the current document when it ends.
    hl::gui::SetCurrentDocument(document.get());
    return *baseline;
}

void BM_ProjectPanelsBaselineTreeFill(benchmark::State& state)
{
    hl::gui::bench::EnsureGuiBenchApplication();
    hl::domain::Baseline& baseline = GetBaselineOf(static_cast<int>(state.range(0)));
    hl::gui::BaselineTasksWidget panel(baseline, nullptr);
    panel.resize(700, 400);
    panel.show();
    QApplication::processEvents();
    for (auto _ : state) {
        panel.Update();
        QApplication::processEvents();
    }
    state.counters["tasks"] = static_cast<double>(baseline.GetTasks().size());
    // The document itself lives on in GetBaselineOf, which makes it current again on the next run.
    hl::gui::SetCurrentDocument(nullptr);
}
BENCHMARK(BM_ProjectPanelsBaselineTreeFill)->Arg(5000)->Unit(benchmark::kMillisecond);

} // namespace
