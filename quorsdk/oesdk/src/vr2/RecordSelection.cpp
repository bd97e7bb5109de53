#include "vr2/RecordSelection.h"

#include "vr2/ObjectOptions.h"

#include <algorithm>
#include <unordered_map>

namespace jov::cloud::vr2 {

namespace {

jov_property SelectionItem(const OptionPair& option, bool readOnly)
{
    return jov_property(boost::any(), boost::any(jov_option_string(option.first, OptionList{option})), KindPlain,
                        readOnly, true);
}

} // namespace

jov_option_string RecordCatalogue(const std::u16string& dataType, IVeyra2Sites* site)
{
    jov_option_string catalogue;
    FillObjectOptions(dataType, catalogue, site, false, false);
    return catalogue;
}

jov_properties BuildRecordSelection(const jov_option_string& catalogue, const std::vector<std::u16string>& chosenIds,
                                    const RecordSelectionStyle& style)
{
    jov_properties selection;
    selection.extra2 = style.extra2;
    selection.extraFlag1 = style.extraFlag1;
    selection.extraFlag2 = style.extraFlag2;
    selection.templates[u""] = catalogue;

    std::unordered_map<std::u16string_view, const OptionPair*> byKey;
    byKey.reserve(catalogue.options.size());
    for (const OptionPair& option : catalogue.options) {
        if (option.first.empty())
            continue;
        if (byKey.emplace(option.first, &option).second)
            selection.templates.emplace(option.first, SelectionItem(option, style.templatesReadOnly));
    }

    // Inserting each chosen record before the first listed one whose text is
    // greater is a stable sort by text.
    std::vector<const OptionPair*> chosen;
    chosen.reserve(chosenIds.size());
    for (const std::u16string& id : chosenIds) {
        const auto found = byKey.find(id);
        if (found != byKey.end())
            chosen.push_back(found->second);
    }
    std::stable_sort(chosen.begin(), chosen.end(),
                     [](const OptionPair* a, const OptionPair* b) { return a->second < b->second; });
    selection.items.reserve(chosen.size());
    for (const OptionPair* option : chosen)
        selection.items.push_back(SelectionItem(*option, true));
    return selection;
}

OptionList SelectionOptions(const jov_properties& selection)
{
    OptionList options;
    options.reserve(selection.items.size());
    for (const jov_property& item : selection.items) {
        const auto& choice = boost::any_cast<const jov_option_string&>(item.value);
        if (!choice.options.empty())
            options.push_back(choice.options.front());
    }
    return options;
}

bool SelectionHasCatalogue(const jov_properties& selection)
{
    const auto found = selection.templates.find(std::u16string());
    if (found == selection.templates.end())
        return false;
    const auto* catalogue = boost::any_cast<jov_option_string>(&found->second);
    return catalogue && !catalogue->options.empty();
}

void ReadRecordSelection(const jov_properties& selection, std::vector<std::u16string>& ids)
{
    ids.clear();
    ids.reserve(selection.items.size());
    for (const jov_property& item : selection.items)
        ids.push_back(boost::any_cast<const jov_option_string&>(item.value).value);
}

} // namespace jov::cloud::vr2
