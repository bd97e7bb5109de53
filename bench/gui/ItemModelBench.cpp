// The item model behind every grid and the object chooser: a search that
// finds nothing visits every cell; inserting a column into a wide table
// rebuilds the cell list once; an object combo box lists every object of
// its class.
//
//   gui_bench --benchmark_filter='Match|InsertColumn|ObjectComboBox' --benchmark_repetitions=3

#include "GuiBenchApplication.h"
#include "ProjectFiller.h"

#include "gui/Accessors.h"
#include "gui/Document.h"
#include "gui/ObjectComboBox.h"
#include "gui/StandardItemModel.h"
#include "domain/Material.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// A table of rows × columns cells holding texts and numbers.
void FillBenchTable(hl::gui::StandardItemModel& model, int rows, int columns)
{
    model.SetRowCount(rows);
    model.SetColumnCount(columns);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            if (c % 2 == 0) {
                model.setData(model.index(r, c), QStringLiteral("Cell %1 of %2").arg(c).arg(r));
            } else {
                model.setData(model.index(r, c), r * 0.5 + c);
            }
        }
    }
}

// A missing text searched over rows × 40 cells (10,000 rows: 400,000 cells;
// target 300 ms).
void BM_MatchMissing(benchmark::State& state)
{
    hl::gui::bench::EnsureGuiBenchApplication();
    hl::gui::StandardItemModel model;
    FillBenchTable(model, static_cast<int>(state.range(0)), 40);
    for (auto _ : state) {
        const QModelIndexList found = model.Match(model.index(0, 0), Qt::DisplayRole, QStringLiteral("missing"), -1,
            Qt::MatchContains | Qt::MatchWrap, 1);
        benchmark::DoNotOptimize(found.size());
    }
    state.counters["cells"] = static_cast<double>(state.range(0)) * 40;
}
BENCHMARK(BM_MatchMissing)->Arg(2500)->Arg(10000)->Unit(benchmark::kMillisecond);

// One column inserted in the middle of rows × 40 cells (10,000 rows: target
// 50 ms).
void BM_InsertColumn(benchmark::State& state)
{
    hl::gui::bench::EnsureGuiBenchApplication();
    hl::gui::StandardItemModel model;
    FillBenchTable(model, static_cast<int>(state.range(0)), 40);
    for (auto _ : state) {
        model.insertColumns(20, 1);
        state.PauseTiming();
        model.removeColumns(20, 1);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_InsertColumn)->Arg(2500)->Arg(10000)->Unit(benchmark::kMillisecond);

// A material chooser over n materials (50,000: target 100 ms).
void BM_ObjectComboBoxFill(benchmark::State& state)
{
    hl::gui::bench::EnsureGuiBenchApplication();
    auto document = std::make_unique<hl::gui::Document>(QString(), false);
    hl::gui::SetCurrentDocument(document.get());
    hl::gui::test::AddMaterials(*document, static_cast<int>(state.range(0)));
    for (auto _ : state) {
        hl::gui::ObjectComboBox box(hl::domain::Material::ClassId(),
            hl::gui::ObjectComboBox::ShowNone | hl::gui::ObjectComboBox::ShowNew);
        benchmark::DoNotOptimize(box.count());
    }
    hl::gui::SetCurrentDocument(nullptr);
}
BENCHMARK(BM_ObjectComboBoxFill)->Arg(5000)->Arg(50000)->Unit(benchmark::kMillisecond);

} // namespace
