/*
 * Walks every object of a snapshot and reports the ids found in its list of children. The list's
 * own field gives the element count; each element is a separate field of the same object, found by
 * an id made from the list's id and the index.
 */
#include "serialization/ChildPlaces.h"

#include "serialization/Memento.h"
#include "serialization/Snapshot.h"
#include "serialization/SnapshotField.h"
#include "serialization/SnapshotObject.h"

namespace hl::serialization {

const std::string& ChildListFieldId()
{
    static const std::string id = "children";
    return id;
}

const std::string& ChildNumberFieldId()
{
    static const std::string id = "childIndex";
    return id;
}

void ForEachListedChild(
    const Snapshot& snapshot, const std::function<void(const boost::uuids::uuid&, std::uint64_t)>& visit)
{
    const std::string& listId = ChildListFieldId();
    std::string elementId;
    for (const auto& [id, object] : snapshot.GetObjects()) {
        const SnapshotField* list = object.GetField(listId);
        if (!list || list->GetType() != SnapshotField::FT_CONTAINER) {
            continue;
        }
        for (std::uint64_t i = 0; i < list->GetSize(); ++i) {
            AssignIndexedFieldId(elementId, listId, i);
            const SnapshotField* element = object.GetField(elementId);
            // A missing, invalid or non-uuid element is passed over but keeps its place: with only
            // elements 0 and 2 valid, visit gets places 0 and 2.
            if (element && element->GetType() == SnapshotField::FT_UUID && element->IsValid()) {
                visit(ReadValue<boost::uuids::uuid>(*element), i);
            }
        }
    }
}

} // namespace hl::serialization
