// The table widget at sizes given as arguments. Targets: 10,000 x 40 cells
// filled between BeginReset and EndReset in at most 1 s and 200 MB; a table
// of 100,000 rows sorted in at most 200 ms; 1,000 x 40 cells pasted in at
// most 200 ms; UpdateHierarchyItems on 10,000 rows in at most 30 ms.

#include "GuiBenchApplication.h"

#include "gui/widgets/StandardItemModel.h"
#include "gui/widgets/TableWidget.h"

#include <QApplication>
#include <QClipboard>

#include "bench/ProcessMemory.h"

#include <benchmark/benchmark.h>

namespace {

using hl::gui::TableWidget;

// Fills the whole table inside one BeginReset and EndReset pair, with the column count set before
// any cell. BM_TableFill times this; BM_TablePaste uses it as untimed setup.
void FillTable(TableWidget& table, int rows, int columns)
{
    table.BeginReset();
    table.SetColumnCount(columns);
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            // Numbers in even columns, text in odd ones: row 3 holds 0.75 and "t3".
            table.SetData(row, column, column % 2 == 0 ? QVariant(row * 0.25) : QVariant(QStringLiteral("t%1").arg(row)));
        }
    }
    table.EndReset();
}

void BM_TableFill(benchmark::State& state)
{
    hl::gui::bench::EnsureGuiBenchApplication();
    const int rows = static_cast<int>(state.range(0));
    const int columns = static_cast<int>(state.range(1));
    double grown = 0;
    // Each pass fills a new table, since a second fill of the same one would overwrite cells
    // instead of creating them. Construction, heap readings and destruction all fall in paused
    // stretches.
    for (auto _ : state) {
        state.PauseTiming();
        auto table = std::make_unique<TableWidget>();
        // Read after the widget is constructed, so the memory of the empty table is not counted as
        // growth.
        const long long before = hl::bench::HeapInUseBytes();
        state.ResumeTiming();
        FillTable(*table, rows, columns);
        state.PauseTiming();
        // What the filled table holds on the heap.
        grown = std::max(grown, double(hl::bench::HeapInUseBytes() - before) / (1024.0 * 1024.0));
        // Destroyed while the clock is stopped; left to the end of the scope, it would be timed
        // with the fill.
        table.reset();
        state.ResumeTiming();
    }
    state.counters["grown_MB"] = grown;
    state.SetItemsProcessed(state.iterations() * rows * columns);
}
BENCHMARK(BM_TableFill)->Args({1000, 40})->Args({10000, 40})->Unit(benchmark::kMillisecond);

void BM_TableSort(benchmark::State& state)
{
    hl::gui::bench::EnsureGuiBenchApplication();
    const int rows = static_cast<int>(state.range(0));
    TableWidget table;
    table.BeginReset();
    table.SetColumnCount(2);
    for (int row = 0; row < rows; ++row) {
        // 7919 is prime and shares no factor with 10,000 or 100,000, so each key from 0 to rows -
        // 1 occurs once, in scattered order: with 10,000 rows, rows 0, 1 and 2 get 0, 7919 and
        // 5838. The largest product, 791,892,081, still fits an int.
        table.SetData(row, 0, (row * 7919) % rows);
        table.SetData(row, 1, QStringLiteral("row %1").arg(row));
    }
    table.EndReset();
    Qt::SortOrder order = Qt::AscendingOrder;
    for (auto _ : state) {
        table.SortRows(0, order);
        // Flipping the order makes each later sort meet rows in the opposite order; repeating one
        // direction would time the sorting of sorted data. The first pass alone meets the
        // scattered keys.
        order = order == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    }
    state.SetItemsProcessed(state.iterations() * rows);
}
BENCHMARK(BM_TableSort)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_TablePaste(benchmark::State& state)
{
    hl::gui::bench::EnsureGuiBenchApplication();
    const int rows = static_cast<int>(state.range(0));
    const int columns = static_cast<int>(state.range(1));
    QString text;
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            text += QString::number(row + column * 0.5);
            // Tabs separate the cells of a row and a newline ends every row, the last one
            // included.
            text += column + 1 < columns ? QLatin1Char('\t') : QLatin1Char('\n');
        }
    }
    TableWidget table;
    // The table already has the size of the pasted block, which starts at cell (0, 0), so the
    // block's cells all have a counterpart in the table.
    FillTable(table, rows, columns);
    QApplication::clipboard()->setText(text);
    for (auto _ : state) {
        // Selecting the top left cell again gives each paste the same starting point, whatever the
        // one before left selected.
        table.Select(0, 0, 0, 0);
        table.PasteFromClipboard();
    }
    state.SetItemsProcessed(state.iterations() * rows * columns);
}
BENCHMARK(BM_TablePaste)->Args({100, 40})->Args({1000, 40})->Unit(benchmark::kMillisecond);

void BM_TableUpdateHierarchy(benchmark::State& state)
{
    hl::gui::bench::EnsureGuiBenchApplication();
    const int rows = static_cast<int>(state.range(0));
    TableWidget table;
    table.BeginReset();
    table.SetColumnCount(2);
    // The column is declared with the meta type of the HierarchyItem values stored in it below.
    table.SetColumnType(0, qMetaTypeId<hl::gui::HierarchyItem>());
    int parent = 0;
    for (int row = 0; row < rows; ++row) {
        table.SetData(row, 0, QVariant::fromValue(hl::gui::HierarchyItem {QStringLiteral("r%1").arg(row), 0, false, false}));
        // Rows 0, 10, 20 and so on are parents and the nine rows after each are its children: rows
        // 11 to 19 go under row 10. Row 0 takes this branch, so a parent is set before the first
        // child needs one.
        if (row % 10 == 0) {
            parent = row;
        } else {
            table.SetRowParent(row, parent);
        }
    }
    table.EndReset();
    // Parents stand at multiples of ten, so a step of 20 collapses every second one: 50 of the 100
    // parents at 1,000 rows. The update thus meets both open and collapsed branches.
    for (int row = 0; row < rows; row += 20) {
        table.CollapseRow(row);
    }
    // Nothing changes between passes, so this times the update of a hierarchy that is already up
    // to date.
    for (auto _ : state) {
        table.UpdateHierarchyItems();
    }
    state.SetItemsProcessed(state.iterations() * rows);
}
BENCHMARK(BM_TableUpdateHierarchy)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace
