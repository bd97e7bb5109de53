#include "vr2/RecordSelection.h"

#include "vr2/ObjectOptions.h"
#include "vr2/OptionKeyIndex.h"
#include "vr2/TextOrder.h"

#include <algorithm>
#include <utility>

namespace jov::cloud::vr2 {

namespace {

// For each option, the position of the first option of the same text in
// ascending text order: equal texts share a rank. A catalogue of site records
// comes sorted by text already.
std::vector<std::size_t> OptionTextRanks(const OptionList& options)
{
    // Ranks of a sorted catalogue follow from neighbours alone.
    std::vector<std::size_t> ranks(options.size());
    bool sorted = true;
    for (std::size_t i = 1; i < options.size(); ++i) {
        const int order = options[i].second.compare(options[i - 1].second);
        if (order < 0) {
            sorted = false;
            break;
        }
        ranks[i] = order == 0 ? ranks[i - 1] : i;
    }
    if (sorted)
        return ranks;

    const std::vector<std::size_t> order =
        StableTextOrder(options.size(), [&options](std::size_t i) -> const std::u16string& { return options[i].second; });
    for (std::size_t i = 0; i < order.size(); ++i)
        ranks[order[i]] = i > 0 && options[order[i]].second == options[order[i - 1]].second ? ranks[order[i - 1]] : i;
    return ranks;
}

// A read-only row offering one option of the catalogue; its choice shares
// the catalogue's table.
jov_property SelectionItem(const OptionList& catalogue, std::size_t position, bool readOnly)
{
    jov_option_string choice;
    choice.value = catalogue[position].first;
    choice.options = OptionList::Window(catalogue, position, 1);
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
                                    const RecordSelectionStyle& style, std::vector<bool>* offered)
{
    if (offered)
        offered->assign(chosenIds.size(), false);
    jov_properties selection;
    selection.extra2 = style.extra2;
    selection.extraFlag1 = style.extraFlag1;
    selection.extraFlag2 = style.extraFlag2;

    // The first option of each key, found by key; the catalogue's table
    // stays where it is when the catalogue moves into the templates.
    const OptionList& catalogueOptions = catalogue.options;
    OptionKeyIndex index;
    index.Reserve(catalogueOptions.size(), catalogueOptions);
    std::vector<std::size_t> entered;
    entered.reserve(catalogueOptions.size());
    for (std::size_t i = 0; i < catalogueOptions.size(); ++i)
        if (!catalogueOptions[i].first.empty() && index.Enter(catalogueOptions, i))
            entered.push_back(i);
    const std::vector<std::size_t> keyOrder = StableTextOrder(
        entered.size(), [&](std::size_t i) -> const std::u16string& { return catalogueOptions[entered[i]].first; });

    const std::vector<std::size_t> ranks = OptionTextRanks(catalogueOptions);
    const OptionList& options = boost::any_cast<const jov_option_string&>(
                                    selection.templates.emplace(std::u16string(), std::move(catalogue)).first->second)
                                    .options;
    for (const std::size_t i : keyOrder)
        selection.templates.emplace_hint(selection.templates.end(), options[entered[i]].first,
                                         SelectionItem(options, entered[i], style.templatesReadOnly));

    // Inserting each chosen record before the first listed one whose text is
    // greater is a stable sort by text rank. Ranks lie below the catalogue's
    // size, so the chosen records are counted into place in chosen order.
    std::vector<std::size_t> chosen;   // catalogue positions, in chosen order
    chosen.reserve(chosenIds.size());
    for (std::size_t position = 0; position < chosenIds.size(); ++position) {
        const std::u16string& id = chosenIds[position];
        if (id.empty())
            continue;
        const std::size_t option = index.Find(options, id);
        if (option == OptionKeyIndex::NotFound)
            continue;
        chosen.push_back(option);
        if (offered)
            (*offered)[position] = true;
    }
    std::vector<std::size_t> nextSlotOfRank(options.size() + 1, 0);
    for (const std::size_t option : chosen)
        ++nextSlotOfRank[ranks[option] + 1];
    for (std::size_t rank = 1; rank < nextSlotOfRank.size(); ++rank)
        nextSlotOfRank[rank] += nextSlotOfRank[rank - 1];
    std::vector<std::size_t> listed(chosen.size());
    for (const std::size_t option : chosen)
        listed[nextSlotOfRank[ranks[option]]++] = option;

    selection.items.reserve(listed.size());
    for (const std::size_t option : listed)
        selection.items.push_back(SelectionItem(options, option, true));
    return selection;
}

void AppendSelectionOptions(const jov_properties& selection, OptionList& options)
{
    options.reserve(options.size() + selection.items.size());
    for (const jov_property& item : selection.items) {
        const auto& choice = boost::any_cast<const jov_option_string&>(item.value);
        if (!choice.options.empty())
            options.push_back(choice.options.front());
    }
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
