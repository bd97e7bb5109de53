/*
 * Turns the keyed groups into a tree with one row per distinct key prefix, and moves the data rows
 * below the row of their full key. While a row is added, its cells are folded into its group and
 * every row above, so the root ends up with the totals. The key cells are written after that,
 * because the folding fills the same cells. Rows move over from the collected tree without being
 * copied.
 */
#include "presentation/Report.h"

#include "presentation/Exception.h"
#include "presentation/ReportAggregation.h"
#include "presentation/ReportRow.h"
#include "utils/Exception.h"

#include <map>
#include <unordered_map>
#include <unordered_set>

namespace hl::presentation {

// Nothing means that the column is not weighted. A column that weighs itself, a weight that is no
// column of the report, and a weight cell that is neither number nor quantity all throw.
std::optional<double> Report::GetWeight(const Row& row, const std::string& column) const
{
    const auto entry = aggregateWeightColumns().find(column);
    if (entry == aggregateWeightColumns().end()) {
        return std::nullopt;
    }
    if (entry->second == column) {
        HL_THROW(Exception(ExceptionCode::INVALID_WEIGHT_COLUMN));
    }
    const auto position = m_columnIndex.find(entry->second);
    if (position == m_columnIndex.end()) {
        HL_THROW(Exception(ExceptionCode::INVALID_WEIGHT_COLUMN));
    }
    const domain::Value& weight = row.GetValue(position->second);
    if (const double* number = std::get_if<double>(&weight)) {
        return *number;
    }
    if (const auto* quantity = std::get_if<domain::Quantity>(&weight)) {
        // An invalid quantity weighs nothing rather than failing the report.
        return quantity->IsValid() ? quantity->GetAmount() : 0.0;
    }
    HL_THROW(Exception(ExceptionCode::INVALID_WEIGHT_COLUMN));
}

std::unique_ptr<Report::Row> Report::GroupRows(const Groups& groups) const
{
    const std::size_t n = columns().size();
    auto root = std::make_unique<Row>(nullptr);
    root->values.resize(n);

    // Looked up once per column rather than once per row and group level.
    std::vector<std::optional<Function>> functions(n);
    std::vector<bool> weighted(n, false);
    for (std::size_t i = 0; i < n; ++i) {
        const auto aggregate = aggregates().find(columns()[i]);
        if (aggregate != aggregates().end()) {
            functions[i] = aggregate->second;
        }
        weighted[i] = aggregateWeightColumns().count(columns()[i]) != 0;
    }

    // One row per prefix: the keys (A, 1) and (A, 2) share the row of (A) and add one row each
    // below it, three in all.
    std::map<std::vector<domain::Value>, Row*> prefixes;
    std::unordered_map<const Row*, int> counts;
    std::unordered_set<Row*> formerParents;
    for (const auto& [key, rows] : groups) {
        Row* group = root.get();
        std::vector<domain::Value> prefix;
        prefix.reserve(key.size());
        for (const domain::Value& part : key) {
            prefix.push_back(part);
            auto [entry, added] = prefixes.try_emplace(prefix, nullptr);
            if (added) {
                // Owned by its parent row.
                entry->second = new Row(group);
                entry->second->values.resize(n);
            }
            group = entry->second;
        }
        for (const Row* constRow : rows) {
            Row* data = const_cast<Row*>(constRow);
            // With only summaries wanted, a row is still folded in below but stays in the
            // collected tree and goes with it.
            if (!onlySummaries()) {
                // Taken out of the former parent's children below, all at once.
                formerParents.insert(data->parent);
                // Set directly, since SetParent would search the former parent's whole list for
                // each single row.
                data->parent = group;
                group->children.push_back(data);
            }
            for (Row* o = group; o != nullptr; o = o->parent) {
                // How many rows have been folded into this group, the current one included, so 1
                // marks the first.
                const int c = ++counts[o];
                for (std::size_t i = 0; i < n; ++i) {
                    const domain::Value& value = data->GetValue(i);
                    if (functions[i]) {
                        std::optional<double> wA;
                        std::optional<double> wB;
                        if (weighted[i]) {
                            wA = GetWeight(*o, columns()[i]);
                            wB = GetWeight(*data, columns()[i]);
                        }
                        o->values[i] = Apply(*functions[i], c, wA, wB)(o->values[i], value);
                    } else if (c == 1) {
                        // A column without an aggregate shows a value only while all rows agree:
                        // two rows with "red" keep "red", and a third with "blue" empties the
                        // cell.
                        o->values[i] = value;
                    } else if (o->values[i].index() != value.index() || !(o->values[i] == value)) {
                        o->values[i] = domain::Value();
                    }
                }
            }
        }
    }
    for (Row* former : formerParents) {
        if (former != nullptr) {
            // One pass drops every child that names another parent by now. Without it both trees
            // would own the same rows.
            std::erase_if(former->children, [former](const Row* child) { return child->parent != former; });
        }
    }
    for (const auto& [prefix, group] : prefixes) {
        for (std::size_t j = 0; j < prefix.size(); ++j) {
            // Replaces what the folding left by the group's own bound: a group from 10 to 20 shows
            // 10, whatever its rows hold. It also labels the groups that have no rows.
            group->values[m_columnIndex.at(groupBy().at(j))] = prefix[j];
        }
    }
    if (!useHierarchy()) {
        // Comes after the key cells are written, as it compares whole rows of cells.
        CollapseSingleRowGroups(*root);
    }
    return root;
}

} // namespace hl::presentation
