#include "vr2/ObjectOptions.h"

#include "vr2/IVeyra2Sites.h"

#include <algorithm>

namespace jov::cloud::vr2 {

void FillObjectOptions(const std::u16string& dataType, jov_option_string& target, IVeyra2Sites* sites,
                       bool allowNone, bool foldersOnly)
{
    OptionList& options = target.options;
    options.clear();
    if (allowNone)
        options.emplace_back(std::u16string(), NoItemSelectedText);
    bool valueFound = false;
    std::size_t recordCount = 0;
    if (sites) {
        RecordList records;
        sites->FindObjects(dataType, records, std::u16string(), false);
        options.reserve(options.size() + records.size());
        for (const RecordPtr& record : records) {
            if (!record || record->archived || (foldersOnly && !record->IsFolder() && !record->IsFolderLike()))
                continue;
            if (record->id == target.value)
                valueFound = true;
            options.emplace_back(record->id, record->GetPath(sites, u">"));
            ++recordCount;
        }
    }
    // Ascending by shown text in UTF-16 units; equal texts keep their order.
    std::stable_sort(options.begin(), options.end(),
                     [](const OptionPair& a, const OptionPair& b) { return a.second < b.second; });
    if (valueFound || target.value.empty())
        return;
    if (allowNone || recordCount == 0)
        target.value.clear();
    else
        target.value = options.front().first;
}

} // namespace jov::cloud::vr2
