#pragma once

// A list of chosen site records among a catalogue of the site's cached
// records of one data type, as record property lists offer it: the
// catalogue under the empty template key, one read-only item per chosen
// record, ordered by the record's path text.

#include "vr2/PropertyValues.h"

#include <cstdint>
#include <string>
#include <vector>

namespace jov::cloud::vr2 {

class IVeyra2Sites;

// Every cached record of the data type that is not archived, keyed by id and
// shown by path, sorted by text; no options without a site.
jov_option_string RecordCatalogue(const std::u16string& dataType, IVeyra2Sites* site);

struct RecordSelectionStyle
{
    std::int32_t extra2 = 0;
    bool extraFlag1 = false;
    bool extraFlag2 = false;
    bool templatesReadOnly = true;
};

// The catalogue under the empty key and an item template under each
// non-empty option key; an item per chosen id that the catalogue offers, in
// ascending order of the shown text (equal texts in chosen order, an id
// chosen twice listed twice). With `offered`, it tells for each chosen id
// whether the catalogue offers it (whether a template stands under it).
jov_properties BuildRecordSelection(jov_option_string catalogue, const std::vector<std::u16string>& chosenIds,
                                    const RecordSelectionStyle& style, std::vector<bool>* offered = nullptr);

// Appends the option of each item's choice, in item order.
void AppendSelectionOptions(const jov_properties& selection, OptionList& options);

// Whether the selection's catalogue offers any record. A list built without
// a site offers none and its items say nothing about the stored choice.
bool SelectionHasCatalogue(const jov_properties& selection);

// The chosen ids, in item order, replacing `ids`; an item whose value is not
// a choice throws boost::bad_any_cast.
void ReadRecordSelection(const jov_properties& selection, std::vector<std::u16string>& ids);

} // namespace jov::cloud::vr2
