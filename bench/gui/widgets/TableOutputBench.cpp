// Excel export of a table and the saved state of a large tree, at sizes
// given as arguments. Targets: 10,000 x 40 cells exported in at most 5 s
// with one workbook format per style; Save and Restore of a 50,000-row tree
// in at most 50 ms.

#include "GuiBenchApplication.h"

#include "gui/widgets/ItemViewStateManager.h"
#include "gui/widgets/TableExcelExport.h"

#include <QApplication>
#include <QFont>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTreeView>

#include <benchmark/benchmark.h>

#include <vector>

namespace {

// Numbers, texts and every tenth row bold.
struct ExportBenchGrid {
    int rows;
    int columns;
    // Row-major: the cell at (row, column) sits at row * columns + column. With 40 columns, row 2,
    // column 3 is entry 83. The constructor fills in this order and MakeSource reads by the same
    // formula, so the two must change together.
    std::vector<QVariant> values;
    QFont bold;

    ExportBenchGrid(int rowCount, int columnCount)
        : rows(rowCount)
        , columns(columnCount)
        , bold(QApplication::font())
    {
        bold.setBold(true);
        // The product is formed as int before the cast, so rows * columns has to fit an int; the
        // largest case here needs 400,000.
        values.reserve(static_cast<std::size_t>(rows * columns));
        for (int row = 0; row < rows; ++row) {
            for (int column = 0; column < columns; ++column) {
                // Even columns hold doubles and odd ones text, so both kinds of cell are exported.
                // Row 3 gives 3.5 in column 2 and "text 3" in column 1; the texts repeat every 100
                // rows.
                values.push_back(column % 2 == 0 ? QVariant(row * 0.5 + column)
                                                 : QVariant(QStringLiteral("text %1").arg(row % 100)));
            }
        }
    }

    // The source's callback captures this grid by pointer and reads its cells on demand, so the
    // grid must outlive the source and stay where it is.
    hl::gui::ExcelTableSource MakeSource() const
    {
        hl::gui::ExcelTableSource source;
        source.rowCount = rows;
        source.columnCount = columns;
        source.data = [this](int row, int column, int role) -> QVariant {
            // Negative indexes are answered with an empty QVariant before they can reach the
            // vector lookup below.
            if (row < 0 || column < 0) {
                return {};
            }
            if (role == Qt::FontRole) {
                // Rows 0, 10, 20 and so on return copies of one bold font, so 1,000 of 10,000 rows
                // share a single style; the others report no font at all.
                return row % 10 == 0 ? QVariant(bold) : QVariant();
            }
            if (role == Qt::EditRole) {
                return values[static_cast<std::size_t>(row * columns + column)];
            }
            return {};
        };
        return source;
    }
};

void BM_ExportTableToExcel(benchmark::State& state)
{
    hl::gui::bench::EnsureGuiBenchApplication();
    const ExportBenchGrid grid(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    const hl::gui::ExcelTableSource source = grid.MakeSource();
    QTemporaryDir folder;
    // Grid, source and folder are set up outside the loop. Each pass exports to the same path, so
    // passes after the first find the previous workbook there.
    for (auto _ : state) {
        hl::gui::ExportTableToExcel(source, folder.filePath(QStringLiteral("bench.xlsx")), 255, 2);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0) * state.range(1));
}
BENCHMARK(BM_ExportTableToExcel)->Args({1000, 40})->Args({10000, 40})->Unit(benchmark::kMillisecond);

// Parents of ten children each, half of them expanded.
void BM_ViewStateSaveRestore(benchmark::State& state)
{
    hl::gui::bench::EnsureGuiBenchApplication();
    const int rows = static_cast<int>(state.range(0));
    QStandardItemModel model;
    // A parent and its ten children make 11 rows, so 50,000 gives 4,545 parents and 49,995 items.
    for (int parentRow = 0; parentRow < rows / 11; ++parentRow) {
        auto* parent = new QStandardItem(QStringLiteral("parent %1").arg(parentRow));
        for (int child = 0; child < 10; ++child) {
            parent->appendRow(new QStandardItem(QStringLiteral("child %1.%2").arg(parentRow).arg(child)));
        }
        // The parent joins the model with its children already attached, so the model sees one
        // insertion per parent. It then owns the parent, and the parent its children.
        model.appendRow(parent);
    }
    QTreeView tree;
    tree.setModel(&model);
    // Expansion needs indexes of the model already set on the tree. Stepping by two expands
    // parents 0, 2, 4 and so on, 2,273 of 4,545.
    for (int parentRow = 0; parentRow < model.rowCount(); parentRow += 2) {
        tree.expand(model.index(parentRow, 0));
    }
    hl::gui::ItemViewStateManager manager(&tree, QStringLiteral("ViewStateBench"));
    // One untimed round trip first, so the loop measures repeated saving and restoring of a state
    // that already exists.
    manager.Save();
    manager.Restore();
    for (auto _ : state) {
        manager.Save();
        manager.Restore();
    }
    state.SetItemsProcessed(state.iterations() * rows);
}
BENCHMARK(BM_ViewStateSaveRestore)->Arg(5000)->Arg(50000)->Unit(benchmark::kMillisecond);

} // namespace
