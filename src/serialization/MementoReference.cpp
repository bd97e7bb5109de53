// The parts of the memento that deal with live objects: references stored as
// object ids and resolved through the snapshot and the object manager.

#include "serialization/Memento.h"

#include "serialization/Exception.h"
#include "serialization/ObjectManager.h"
#include "serialization/ObjectPrinter.h"
#include "serialization/Snapshot.h"
#include "serialization/StateObject.h"
#include "serialization/StoredFieldComparison.h"
#include "utils/Logging.h"

#include <boost/uuid/nil_generator.hpp>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace hl::serialization {

bool LessByObjectId(const StateObject* p, const StateObject* q)
{
    if (p == nullptr) {
        return q != nullptr;
    }
    if (q == nullptr) {
        return false;
    }
    return p->GetObjectId() < q->GetObjectId();
}

namespace detail {

void ThrowWrongReferenceClass(const std::string& id, const StateObject& object, const std::type_info& expected)
{
    HL_LOG(error) << "Field " << id << " refers to " << object << ", which is not a " << GetTypeName(expected);
    HL_THROW(Exception(ExceptionCode::InvalidFieldFormat));
}

} // namespace detail

bool Memento::RestoreField(const std::string& id, StateObject*& value) const
{
    if (m_operation == STORE || m_operation == CLEAR) {
        HL_ASSERT(false);
    }
    HL_ASSERT(m_objectManager);
    boost::uuids::uuid objectId;
    if (!RestoreField(id, objectId)) {
        return false;
    }
    if (objectId.is_nil()) {
        value = nullptr;
        return true;
    }
    if (m_operation == RESTORE) {
        // Makes the object live from this snapshot when needed and queues it
        // for its own restore, so references to objects not yet restored work.
        value = m_snapshot.QueueRestoreObject(objectId, *m_objectManager);
        if (value == nullptr) {
            m_danglingReferences.push_back(id);
        }
    } else {
        value = m_objectManager->GetObject(objectId);
    }
    return value != nullptr;
}

void Memento::StoreReference(const std::string& id, const StateObject* object)
{
    StoreField(id, IdOf(object));
}

bool Memento::FindStoredReferenceIds(const std::string& id, std::vector<boost::uuids::uuid>& ids) const
{
    return m_object.ReadReferenceIds(id, ids);
}

StateObject* Memento::FindLiveObject(const boost::uuids::uuid& id) const
{
    // Found by id: the pointers the live value holds are only compared,
    // never followed, since an object destroyed may have left one behind.
    return id.is_nil() ? nullptr : m_objectManager->GetObject(id);
}

boost::uuids::uuid Memento::IdOf(const StateObject* object) noexcept
{
    return object != nullptr ? object->GetObjectId() : boost::uuids::nil_uuid();
}

void Memento::StoreReferences(const std::string& id, const std::vector<boost::uuids::uuid>& ids)
{
    StoreContainer(id, ids.size());
    // While a comparison still matches, the elements are matched one by one.
    const std::size_t first = m_object.GetFieldCount();
    if ((m_comparison == nullptr || m_comparison->IsDiverged()) && m_previous != nullptr
        && m_snapshot.AddReferenceFields(m_object, *m_previous, id, ids)) {
        // The elements' ids belong to the container just added: no other
        // field can have them, and the filter of ids need not know them.
        if (m_storedIdCount == first && m_object.GetFieldCount() == first + ids.size()) {
            m_storedElements.push_back({first, ids.size()});
        }
        m_storedIdCount = m_object.GetFieldCount();
        m_elementIndices.reset();
        return;
    }
    std::string elementId;
    for (std::size_t i = 0; i < ids.size(); ++i) {
        AssignIndexedFieldId(elementId, id, i);
        StoreField(elementId, ids[i]);
    }
}

} // namespace hl::serialization
