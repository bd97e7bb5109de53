/*
 * Checks that a report can form a crosstab and builds the table from its groups. CheckCrosstab has
 * to pass before GroupCrosstab, which takes the third column and its aggregate for granted.
 * GroupCrosstab sorts the distinct first and second key values into row and column headings, folds
 * each data row into the cell where they meet, and then writes headings and totals. The values of
 * the root are the heading line, and its children are the rows of the table.
 */
#include "presentation/Report.h"

#include "presentation/Exception.h"
#include "presentation/ReportAggregation.h"
#include "presentation/ReportRow.h"
#include "utils/Exception.h"

#include <algorithm>
#include <map>
#include <utility>

namespace hl::presentation {

namespace {

// Sorted by Less, one value per class of equivalent values, so that the
// positions found later agree with the values kept here.
std::vector<domain::Value> SortUnique(std::vector<domain::Value> values)
{
    std::stable_sort(values.begin(), values.end(), Less);
    values.erase(std::unique(values.begin(), values.end(), Equivalent), values.end());
    return values;
}

std::size_t FindPosition(const std::vector<domain::Value>& values, const domain::Value& value)
{
    const auto position = std::lower_bound(values.begin(), values.end(), value, Less);
    HL_ASSERT(position != values.end() && Equivalent(*position, value));
    return static_cast<std::size_t>(position - values.begin());
}

// A running aggregate with its own count.
struct Total {
    domain::Value value;
    int count = 0;

    void Add(Report::Function function, const domain::Value& b)
    {
        ++count;
        value = Apply(function, count, std::nullopt, std::nullopt)(value, b);
    }
};

// The cell at the position of the row, creating the row and the cells up to it.
domain::Value& CellAt(Report::Row& root, std::size_t row, std::size_t position)
{
    // Rows can be asked for in any order, so the missing ones before the wanted row are created
    // too.
    while (root.children.size() <= row) {
        // Owned by the root.
        new Report::Row(&root);
    }
    Report::Row& target = *root.children[row];
    if (target.values.size() <= position) {
        target.values.resize(position + 1);
    }
    return target.values[position];
}

} // namespace

void Report::CheckCrosstab() const
{
    HL_ASSERT(crosstab());
    if (columns().size() != 3 || groupBy().size() != 2 || aggregates().find(columns()[2]) == aggregates().end()) {
        HL_THROW(Exception(ExceptionCode::INVALID_CROSSTAB));
    }
}

std::unique_ptr<Report::Row> Report::GroupCrosstab(const Groups& groups) const
{
    const auto itAggregate = aggregates().find(columns().at(2));
    HL_ASSERT(itAggregate != aggregates().end());
    const Function f = itAggregate->second;

    std::vector<domain::Value> rowValues;
    std::vector<domain::Value> columnValues;
    // Keys without data rows count as well, so an empty interval still gets its heading. A key of
    // one value adds a row heading only.
    for (const auto& v : groups) {
        HL_ASSERT(!v.first.empty());
        rowValues.push_back(v.first[0]);
        if (v.first.size() > 1) {
            columnValues.push_back(v.first[1]);
        }
    }
    rowValues = SortUnique(std::move(rowValues));
    columnValues = SortUnique(std::move(columnValues));
    const std::size_t r = rowValues.size();
    const std::size_t c = columnValues.size();

    auto root = std::make_unique<Row>(nullptr);
    std::vector<Total> rowTotals(r);
    std::vector<Total> columnTotals(c);
    std::map<std::pair<std::size_t, std::size_t>, int> cellCounts;
    for (const auto& [key, rows] : groups) {
        if (key.size() != 2) {
            continue;
        }
        const std::size_t rowIndex = FindPosition(rowValues, key[0]);
        const std::size_t columnIndex = FindPosition(columnValues, key[1]);
        for (const Row* data : rows) {
            const domain::Value& b = data->GetValue(2);
            const int count = ++cellCounts[{rowIndex, columnIndex}];
            // Position 0 is kept for the row heading, hence the + 1. The reference holds only
            // until the row's values grow, so the cell is written before CellAt is called again.
            domain::Value& cell = CellAt(*root, rowIndex, columnIndex + 1);
            cell = Apply(f, count, std::nullopt, std::nullopt)(cell, b);
            // Totals take in the data rows, not the finished cells: for AVERAGE, a cell of 10 from
            // two rows and one of 40 from a single row total 60 / 3 = 20, not 25.
            if (grandTotals()) {
                rowTotals[rowIndex].Add(f, b);
                columnTotals[columnIndex].Add(f, b);
            }
        }
    }
    for (std::size_t i = 0; i < r; ++i) {
        CellAt(*root, i, 0) = rowValues[i];
        if (grandTotals()) {
            CellAt(*root, i, c + 1) = rowTotals[i].value;
        }
    }
    // With two columns and grand totals the line has 4 values: 1 and 2 hold the column headings,
    // while 0, above the row headings, and 3, above the row totals, stay empty.
    root->values.assign(grandTotals() ? c + 2 : c + 1, domain::Value());
    for (std::size_t j = 0; j < c; ++j) {
        root->values[j + 1] = columnValues[j];
        if (grandTotals()) {
            // Index r is one past the last headed row, so the first call here creates the totals
            // row.
            CellAt(*root, r, j + 1) = columnTotals[j].value;
        }
    }
    return root;
}

} // namespace hl::presentation
