#include "vr2/ObjectOptions.h"

#include "vr2/IVeyra2Sites.h"
#include "vr2/TextOrder.h"

#include <vector>

namespace jov::cloud::vr2 {

void FillObjectOptions(const std::u16string& dataType, jov_option_string& target, IVeyra2Sites* sites,
                       bool allowNone, bool foldersOnly)
{
    // Options are gathered, then ordered by position: moving positions costs
    // less than moving pairs of texts. The empty choice takes part in the
    // order like any record.
    std::vector<OptionPair> gathered;
    if (allowNone)
        gathered.emplace_back(std::u16string(), NoItemSelectedText);
    bool valueFound = false;
    std::size_t recordCount = 0;
    if (sites) {
        RecordList records;
        sites->FindObjects(dataType, records, std::u16string(), false);
        gathered.reserve(gathered.size() + records.size());
        for (const RecordPtr& record : records) {
            if (!record || record->archived || (foldersOnly && !record->IsFolder() && !record->IsFolderLike()))
                continue;
            if (record->id == target.value)
                valueFound = true;
            gathered.emplace_back(record->id, record->GetPath(sites, u">"));
            ++recordCount;
        }
    }
    // Ascending by shown text in UTF-16 units; equal texts keep their order.
    // The gathered pairs are put in order where they are and become the
    // option table as they stand.
    std::vector<std::size_t> order =
        StableTextOrder(gathered.size(), [&gathered](std::size_t i) -> const std::u16string& { return gathered[i].second; });
    ApplyOrderInPlace(gathered, order);
    OptionList& options = target.options;
    options = OptionList(std::move(gathered));
    if (valueFound || target.value.empty())
        return;
    if (allowNone || recordCount == 0)
        target.value.clear();
    else
        target.value = options.front().first;
}

} // namespace jov::cloud::vr2
