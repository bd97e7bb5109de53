#include "vr2/RecordSelection.h"

#include "vr2/ObjectOptions.h"

#include <algorithm>

namespace jov::cloud::vr2 {

namespace {

// For each option, the position of the first option of the same text in
// ascending text order: equal texts share a rank. A catalogue of site records
// comes sorted by text already.
std::vector<std::size_t> OptionTextRanks(const OptionList& options)
{
    std::vector<std::size_t> order(options.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    const auto byText = [&options](std::size_t a, std::size_t b) { return options[a].second < options[b].second; };
    if (!std::is_sorted(order.begin(), order.end(), byText))
        std::stable_sort(order.begin(), order.end(), byText);
    std::vector<std::size_t> ranks(options.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        ranks[order[i]] = i > 0 && options[order[i]].second == options[order[i - 1]].second ? ranks[order[i - 1]] : i;
    return ranks;
}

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

    const std::vector<std::size_t> ranks = OptionTextRanks(catalogue.options);
    // The options stay where they are when the catalogue moves.
    const OptionList& options = boost::any_cast<const jov_option_string&>(
                                    selection.templates.emplace(std::u16string(), std::move(catalogue)).first->second)
                                    .options;
    for (const OptionPair* option : byKey)
        selection.templates.emplace_hint(selection.templates.end(), option->first,
                                         SelectionItem(*option, style.templatesReadOnly));

    // Inserting each chosen record before the first listed one whose text is
    // greater is a stable sort by text: by text rank, then chosen position.
    const OptionPair* const first = byKey.empty() ? nullptr : options.data();
    struct ChosenOption
    {
        std::size_t rank;
        std::size_t position;
        const OptionPair* option;
    };
    std::vector<ChosenOption> chosen;
    chosen.reserve(chosenIds.size());
    for (const std::u16string& id : chosenIds) {
        const auto found = std::lower_bound(byKey.begin(), byKey.end(), id,
                                            [](const OptionPair* option, const std::u16string& key) { return option->first < key; });
        if (found != byKey.end() && (*found)->first == id)
            chosen.push_back({ranks[static_cast<std::size_t>(*found - first)], chosen.size(), *found});
    }
    std::sort(chosen.begin(), chosen.end(), [](const ChosenOption& a, const ChosenOption& b) {
        return a.rank < b.rank || (a.rank == b.rank && a.position < b.position);
    });
    selection.items.reserve(chosen.size());
    for (const ChosenOption& entry : chosen)
        selection.items.push_back(SelectionItem(*entry.option, true));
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
