#include "vr2/RecordSelection.h"

#include "vr2/ObjectOptions.h"

#include <algorithm>

namespace jov::cloud::vr2 {

namespace {

jov_property SelectionItem(const OptionPair& option, bool readOnly)
{
    // Not from an initializer list, which would copy the option twice.
    jov_option_string choice;
    choice.value = option.first;
    choice.options.reserve(1);
    choice.options.push_back(option);
    return jov_property(boost::any(), boost::any(std::move(choice)), KindPlain, readOnly, true);
}

} // namespace

jov_option_string RecordCatalogue(const std::u16string& dataType, IVeyra2Sites* site)
{
    jov_option_string catalogue;
    FillObjectOptions(dataType, catalogue, site, false, false);
    return catalogue;
}

jov_properties BuildRecordSelection(jov_option_string catalogue, const std::vector<std::u16string>& chosenIds,
                                    const RecordSelectionStyle& style)
{
    jov_properties selection;
    selection.extra2 = style.extra2;
    selection.extraFlag1 = style.extraFlag1;
    selection.extraFlag2 = style.extraFlag2;

    // The options by key, first of equal keys first; they stay where they are
    // when the catalogue moves into the templates.
    std::vector<const OptionPair*> byKey;
    byKey.reserve(catalogue.options.size());
    for (const OptionPair& option : catalogue.options)
        if (!option.first.empty())
            byKey.push_back(&option);
    // The pointers follow the catalogue's order: ordering equal keys by
    // address keeps the first of them first.
    std::sort(byKey.begin(), byKey.end(), [](const OptionPair* a, const OptionPair* b) {
        const int order = a->first.compare(b->first);
        return order < 0 || (order == 0 && a < b);
    });
    byKey.erase(std::unique(byKey.begin(), byKey.end(),
                            [](const OptionPair* a, const OptionPair* b) { return a->first == b->first; }),
                byKey.end());

    selection.templates.emplace(std::u16string(), std::move(catalogue));
    for (const OptionPair* option : byKey)
        selection.templates.emplace_hint(selection.templates.end(), option->first,
                                         SelectionItem(*option, style.templatesReadOnly));

    // Inserting each chosen record before the first listed one whose text is
    // greater is a stable sort by text.
    std::vector<std::pair<const OptionPair*, std::size_t>> chosen;   // with the chosen position
    chosen.reserve(chosenIds.size());
    for (const std::u16string& id : chosenIds) {
        const auto found = std::lower_bound(byKey.begin(), byKey.end(), id,
                                            [](const OptionPair* option, const std::u16string& key) { return option->first < key; });
        if (found != byKey.end() && (*found)->first == id)
            chosen.emplace_back(*found, chosen.size());
    }
    std::sort(chosen.begin(), chosen.end(), [](const auto& a, const auto& b) {
        const int order = a.first->second.compare(b.first->second);
        return order < 0 || (order == 0 && a.second < b.second);
    });
    selection.items.reserve(chosen.size());
    for (const auto& [option, position] : chosen)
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
