/*
 * Keeps both directions of the row tree in step: a row's parent pointer and its place in that
 * parent's children change together in SetParent, which the constructor and destructor use too.
 */
#include "presentation/ReportRow.h"

#include "presentation/ReportAggregation.h"
#include "utils/Exception.h"

#include <algorithm>

namespace hl::presentation {

Report::Row::Row(Row* parent)
{
    SetParent(parent);
}

Report::Row::~Row()
{
    for (Row* child : children) {
        // Cleared first, so that the child's destructor does not erase it from the list this loop
        // is walking.
        child->parent = nullptr;
        delete child;
    }
    children.clear();
    SetParent(nullptr);
}

void Report::Row::SetParent(Row* newParent)
{
    // A row given the parent it already has keeps its place and does not move to the end.
    if (newParent == parent) {
        return;
    }
    if (parent != nullptr) {
        auto& siblings = parent->children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    if (newParent != nullptr) {
        newParent->children.push_back(this);
    }
    parent = newParent;
}

const domain::Value& Report::Row::GetValue(std::size_t position) const
{
    static const domain::Value empty;
    return position < values.size() ? values[position] : empty;
}

void Report::Row::Sort(std::size_t column, bool ascending)
{
    std::stable_sort(children.begin(), children.end(), [column, ascending](const Row* a, const Row* b) {
        HL_ASSERT(a && b);
        const domain::Value& x = a->GetValue(column);
        const domain::Value& y = b->GetValue(column);
        // Descending swaps the operands instead of reversing the result, so equal rows keep their
        // order either way.
        return ascending ? presentation::Less(x, y) : presentation::Less(y, x);
    });
    for (Row* child : children) {
        child->Sort(column, ascending);
    }
}

} // namespace hl::presentation
