/*
 * Splits a property path at its dots, runs each part through an ordered table of regular
 * expression replacements and joins the results with the dots put back. The table is built on the
 * first call and shared by all later ones. Rules run one after another on the same part, so their
 * order is part of the mapping.
 */
#include "domain/UpdatePropertyName.h"

#include <regex>
#include <utility>
#include <vector>

namespace hl::domain {

namespace {

using Rule = std::pair<std::regex, std::string>;

// Applied in this order, each to the result of the ones before it.
const std::vector<Rule>& GetRules()
{
    static const std::vector<Rule> rules = [] {
        // Order matters where patterns overlap: "resourceTypes" has to meet its anchored rule
        // first, since the unanchored "resourceType" rule would turn it into "resources". Patterns
        // without ^ and $ also match inside longer names.
        const std::pair<const char*, const char*> texts[] = {
            {"quantityType", "material"},
            {"materialType", "material"},
            {"QuantityType", "Material"},
            {"MaterialType", "Material"},
            {"amount", "quantity"},
            {"Amount", "Quantity"},
            {"^total(_u)?$", "quantity$1"},
            {"^totalActual(_u)?$", "actualQuantity$1"},
            {"^totalRemaining(_u)?$", "remainingQuantity$1"},
            {"^resourceLeveling$", "autoLevelResources"},
            {"^automaticFinishTime$", "autoFinishTime"},
            {"^constraint$", "maxUnits"},
            {"^leveling$", "canLevel"},
            {"^map$", "productionRates"},
            {"^resourceTypes$", "resourceUnits"},
            {"resourceType", "resource"},
            {"ResourceType", "Resource"},
            {"^resourcePriority$", "priority"},
            {"^maximizeUsage$", "mustHaul"},
            {"^isDurationCalculated$", "autoDuration"},
            {"^haulPriority$", "haulConstraint"},
            {"^onlyMaximizeUsageTasks$", "onlyMustHaulTasks"},
            {"^resourceViewSettings$", "resourceGraphViewSettings"},
            {"^LSP1$", "localStockPileBefore"},
            {"^LSP2$", "localStockPileAfter"},
            {"^(station|time)Precision$", "$1Resolution"},
        };
        std::vector<Rule> result;
        for (const auto& [pattern, replacement] : texts) {
            result.emplace_back(std::regex(pattern, std::regex::ECMAScript), replacement);
        }
        return result;
    }();
    return rules;
}

std::string UpdatePart(std::string part)
{
    for (const auto& [pattern, replacement] : GetRules()) {
        // A group that matched nothing expands to nothing, so one rule turns "total" into
        // "quantity" and "total_u" into "quantity_u".
        part = std::regex_replace(part, pattern, replacement);
    }
    return part;
}

} // namespace

void UpdatePropertyName(std::string& name)
{
    std::string result;
    std::size_t begin = 0;
    while (true) {
        const std::size_t dot = name.find('.', begin);
        // For "resourceTypes.map" the first pass takes 13 characters from 0, the second everything
        // from 14. Empty parts, as in an empty name or after a trailing dot, stay empty.
        result += UpdatePart(name.substr(begin, dot == std::string::npos ? std::string::npos : dot - begin));
        if (dot == std::string::npos) {
            break;
        }
        result += '.';
        begin = dot + 1;
    }
    name = std::move(result);
}

} // namespace hl::domain
