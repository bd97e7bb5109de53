// Records of a fixed kind built from a few values and saved to the current
// site: folders of the file tree, tasks, and design object sets filled by a
// design-file import.
#include "vr2/Veyra2Sites.h"

#include "vr2/DesignObjectSet.h"
#include "vr2/Task.h"
#include "vr2/VrFileBase.h"

#include <boost/make_shared.hpp>

#include <algorithm>

namespace jov::cloud::vr2 {
namespace {

// #077fdd, the colour of a new design object set.
constexpr std::uint32_t NewDesignSetColour = 14515975;

} // namespace

bool CVeyra2Sites::CreateFolder(const std::u16string& parentId, const std::u16string& id, const std::u16string& name)
{
    // A file record without a file uuid is a folder.
    auto folder = boost::make_shared<VrFileBase>();
    folder->id = id;
    folder->name = name;
    folder->parent = parentId;
    return SaveObjects(folder);
}

bool CVeyra2Sites::CreateTask(const std::u16string& id, const std::u16string& name,
                              const std::u16string& designObjectSetId)
{
    auto task = boost::make_shared<Task>();
    task->id = id;
    task->name = name;
    task->design.designObjectSets.push_back(designObjectSetId);
    return SaveObjects(task);
}

bool CVeyra2Sites::SaveDesignObjectSet(const std::u16string& setId, const std::u16string& setName,
                                       const std::u16string& designFileName, const std::u16string& designFileUuid,
                                       RecordList& designObjects, RecordPtr set,
                                       const std::vector<std::u16string>* pathPrefix)
{
    if (setId.empty() && !set)
        return false;
    // A given set is changed only in a copy, so a failed import leaves it
    // as it was.
    const RecordPtr record = set ? set->Clone(true) : boost::make_shared<DesignObjectSet>();
    auto* target = dynamic_cast<DesignObjectSet*>(record.get());
    if (!target || record->GetDataType(false) != u"vr::designObjectSet")
        return false;
    if (!record->id.empty()) {
        // The objects imported again are listed once more after the import.
        for (const RecordPtr& object : designObjects) {
            object->EnsureId(false);
            std::erase(target->designObjects, object->id);
        }
    } else {
        record->id = setId;
        target->name = setName;
        target->colour = NewDesignSetColour;
    }
    if (!ImportDesignFile(designFileName, designFileUuid, designObjects, pathPrefix, nullptr))
        return false;
    for (const RecordPtr& object : designObjects)
        target->designObjects.push_back(object->id);
    return SaveObjects(record);
}

} // namespace jov::cloud::vr2
