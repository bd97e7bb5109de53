// The item model behind every grid and the object chooser: a search that
// finds nothing visits every cell; inserting a column into a wide table
// rebuilds the cell list once; sorting a large tree of rows by its names;
// an object combo box lists every object of its class.
//
//   gui_bench --benchmark_filter='Match|InsertColumn|ModelSort|ObjectComboBox' --benchmark_repetitions=3

#include "GuiBenchApplication.h"
#include "ProjectFiller.h"

#include "gui/framework/Accessors.h"
#include "gui/framework/Document.h"
#include "gui/framework/ValueTypes.h"
#include "gui/widgets/ObjectComboBox.h"
#include "gui/widgets/StandardItem.h"
#include "gui/widgets/StandardItemModel.h"
#include "date/TimeDuration.h"
#include "domain/Material.h"

#include <QPersistentModelIndex>

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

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

// Parents of ten children each, as a plan's grid holds its summaries and
// tasks: a tree cell with the row's other values under further roles, a
// duration and texts; parents without a name; a persistent index on every
// parent, as the grid keeps its collapsed rows; a blank row at the end.
void FillBenchTree(hl::gui::StandardItemModel& model, int parents, std::vector<QPersistentModelIndex>& kept)
{
    constexpr int children = 10;
    constexpr int columns = 6;
    const int rows = parents * (children + 1);
    model.SetRowCount(rows + 1);
    model.SetColumnCount(columns);
    for (int parent = 0; parent < parents; ++parent) {
        const int parentRow = parent * (children + 1);
        for (int child = 0; child <= children; ++child) {
            const int row = parentRow + child;
            hl::gui::HierarchyItem name;
            if (child > 0) {
                name.text = QStringLiteral("Task %1").arg((row * 7919) % rows);
            }
            const QModelIndex cell = model.index(row, 0);
            model.setData(cell, row + 1, Qt::UserRole + 3);
            model.setData(cell, row, Qt::UserRole + 2);
            model.setData(cell, QVariant::fromValue(name), Qt::DisplayRole);
            model.setData(cell, true, Qt::UserRole + 1);
            hl::gui::WorkTimeDurationItem duration;
            duration.duration = hl::date::TimeDuration::FromHours(8.0 * (2 + row % 4));
            model.setData(model.index(row, 1), QVariant::fromValue(duration));
            for (int column = 2; column < columns; ++column) {
                model.setData(model.index(row, column), QStringLiteral("Note %1").arg(row % 97));
            }
            if (child > 0) {
                model.GetItem(parentRow, 0)->SetChild(*model.GetItem(row, 0));
            }
        }
        kept.emplace_back(model.index(parentRow, 0));
    }
}

// The rows of parents × 11 sorted by their names, ascending and descending
// in turn (10,000 parents: 110,000 rows).
void BM_ModelSort(benchmark::State& state)
{
    hl::gui::bench::EnsureGuiBenchApplication();
    hl::gui::StandardItemModel model;
    std::vector<QPersistentModelIndex> kept;
    FillBenchTree(model, static_cast<int>(state.range(0)), kept);
    bool ascending = true;
    for (auto _ : state) {
        model.Sort(0, ascending ? Qt::AscendingOrder : Qt::DescendingOrder, {});
        ascending = !ascending;
    }
    state.counters["rows"] = model.GetRowCount();
}
BENCHMARK(BM_ModelSort)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// A material chooser over n materials (50,000: target 100 ms).
void BM_ObjectComboBoxFill(benchmark::State& state)
{
    hl::gui::bench::EnsureGuiBenchApplication();
    auto document = std::make_unique<hl::gui::Document>(QString(), false);
    hl::gui::SetCurrentDocument(document.get());
    hl::gui::test::AddMaterials(*document, static_cast<int>(state.range(0)));
    for (auto _ : state) {
        auto box = std::make_unique<hl::gui::ObjectComboBox>(hl::domain::Material::ClassId(),
            hl::gui::ObjectComboBox::ShowNone | hl::gui::ObjectComboBox::ShowNew);
        benchmark::DoNotOptimize(box->count());
        // Only the filling is timed, not taking the entries down again.
        state.PauseTiming();
        box.reset();
        state.ResumeTiming();
    }
    hl::gui::SetCurrentDocument(nullptr);
}
BENCHMARK(BM_ObjectComboBoxFill)->Arg(5000)->Arg(50000)->Unit(benchmark::kMillisecond);

} // namespace
