#pragma once

// One row of an evaluated report: its cells, one per report column (a
// missing cell reads as empty), and the rows below it, which it owns.

#include "presentation/Report.h"

#include <cstddef>
#include <vector>

namespace hl::presentation {

class Report::Row {
public:
    // A row without cells, appended to the parent's children when there is
    // a parent, which then owns it.
    explicit Row(Row* parent);
    // Destroys the children in order; leaves the parent's children.
    ~Row();
    Row(const Row&) = delete;
    Row& operator=(const Row&) = delete;

    // Moves the row, with its children, to the end of the new parent's
    // children (none for null).
    void SetParent(Row* newParent);

    // Sorts the children stably by their cell at the column, then each
    // child's children the same way, down the whole tree.
    void Sort(std::size_t column, bool ascending);

    // The cell at the position; empty beyond the row's cells.
    const domain::Value& GetValue(std::size_t position) const;

    Row* parent = nullptr;
    std::vector<domain::Value> values;
    std::vector<Row*> children;
};

} // namespace hl::presentation
