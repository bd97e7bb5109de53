#include "presentation/Report.h"

#include "presentation/Exception.h"
#include "presentation/ReportAggregation.h"
#include "presentation/ReportRow.h"
#include "utils/Exception.h"

#include <map>
#include <unordered_map>

namespace hl::presentation {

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
        return quantity->IsValid() ? quantity->GetAmount() : 0.0;
    }
    HL_THROW(Exception(ExceptionCode::INVALID_WEIGHT_COLUMN));
}

std::unique_ptr<Report::Row> Report::GroupRows(const Groups& groups) const
{
    const std::size_t n = columns().size();
    auto root = std::make_unique<Row>(nullptr);
    root->values.resize(n);

    std::map<std::vector<domain::Value>, Row*> prefixes;
    std::unordered_map<const Row*, int> counts;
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
            if (!onlySummaries()) {
                data->SetParent(group);
            }
            for (Row* o = group; o != nullptr; o = o->parent) {
                const int c = ++counts[o];
                for (std::size_t i = 0; i < n; ++i) {
                    const std::string& column = columns()[i];
                    const domain::Value& value = data->GetValue(i);
                    const auto aggregate = aggregates().find(column);
                    if (aggregate != aggregates().end()) {
                        const std::optional<double> wA = GetWeight(*o, column);
                        const std::optional<double> wB = GetWeight(*data, column);
                        o->values[i] = Apply(aggregate->second, c, wA, wB)(o->values[i], value);
                    } else if (c == 1) {
                        o->values[i] = value;
                    } else if (o->values[i].index() != value.index() || !(o->values[i] == value)) {
                        o->values[i] = domain::Value();
                    }
                }
            }
        }
    }
    for (const auto& [prefix, group] : prefixes) {
        for (std::size_t j = 0; j < prefix.size(); ++j) {
            group->values[m_columnIndex.at(groupBy().at(j))] = prefix[j];
        }
    }
    if (!useHierarchy()) {
        CollapseSingleRowGroups(*root);
    }
    return root;
}

} // namespace hl::presentation
