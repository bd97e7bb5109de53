#include "serialization/ObjectManager.h"

#include "serialization/ObjectFactory.h"
#include "serialization/Snapshot.h"
#include "serialization/StateObject.h"
#include "serialization/StatePrefetch.h"
#include "utils/Exception.h"
#include "utils/Logging.h"

#include <cstddef>
#include <exception>
#include <memory>
#include <utility>

namespace hl::serialization {

namespace {

// The notes of a run of checks, for its length; a run within another
// shares the outer one's.
class CheckRun {
public:
    explicit CheckRun(std::unique_ptr<ObjectManager::CheckNotes>& notes)
        : m_notes(notes)
        , m_owns(notes == nullptr)
    {
        if (m_owns) {
            m_notes = std::make_unique<ObjectManager::CheckNotes>();
        }
    }
    ~CheckRun()
    {
        if (m_owns) {
            m_notes.reset();
        }
    }
    CheckRun(const CheckRun&) = delete;
    CheckRun& operator=(const CheckRun&) = delete;

private:
    std::unique_ptr<ObjectManager::CheckNotes>& m_notes;
    bool m_owns;
};

} // namespace

ObjectManager::ObjectManager(StateManager& manager)
    : m_manager(manager)
{
}

ObjectManager::~ObjectManager()
{
    // A failure here ends the program: a destructor cannot let it out.
    HL_ASSERT(m_objects.empty());
}

void ObjectManager::Add(StateObject& object)
{
    // One look-up: opening a plan registers every object through here.
    const bool added = m_objects.emplace(object.GetObjectId(), &object).second;
    HL_ASSERT(added);
    m_index.Insert(object.GetObjectId(), &object);
    ++m_additions;
}

void ObjectManager::Remove(const boost::uuids::uuid& objectId)
{
    m_objects.erase(objectId);
    m_index.Erase(objectId);
    ++m_removals;
}

StateObject* ObjectManager::GetObject(const boost::uuids::uuid& objectId) const
{
    return m_index.Find(objectId);
}

StateObject* ObjectManager::CreateObject(const boost::uuids::uuid& classId, const boost::uuids::uuid& objectId)
{
    return ObjectFactory::GetInstance().CreateInstance(m_manager, classId, objectId);
}

void ObjectManager::CheckObjects() const
{
    const CheckRun run(m_checkNotes);
    for (const auto& entry : m_objects) {
        entry.second->CheckObject();
    }
}

void ObjectManager::CheckRestoredObjects() const
{
    // Checking reads the members of each object and of its children, and the
    // objects lie anywhere in memory: each is asked of the processor a few
    // objects ahead.
    constexpr std::size_t ahead = 8;
    const CheckRun run(m_checkNotes);
    auto next = m_objects.begin();
    for (std::size_t i = 0; i < ahead && next != m_objects.end(); ++i, ++next) {
        PrefetchObjectBody(next->second);
    }
    for (const auto& entry : m_objects) {
        if (next != m_objects.end()) {
            PrefetchObjectBody(next->second);
            ++next;
        }
        try {
            entry.second->CheckObject();
        } catch (const std::exception& error) {
            ThrowBrokenRule(*entry.second, error.what());
        }
    }
}

void ObjectManager::RenewObjectIds()
{
    const Objects objects = std::move(m_objects);
    m_objects.clear();
    m_index.Clear();
    ++m_removals;
    for (const auto& entry : objects) {
        entry.second->RenewObjectId();
    }
}

void ObjectManager::DestroyObject(StateObject& object)
{
    DestroyObjects({&object});
}

void ObjectManager::DestroyObjects(const std::vector<StateObject*>& objects)
{
    Snapshot scratch(Snapshot::Tag {}, "clear", nullptr, 1);
    for (StateObject* object : objects) {
        scratch.ClearObject(*object);
    }
    for (StateObject* object : objects) {
        object->Destroy();
    }
}

void ObjectManager::DestroyAllObjects()
{
    Snapshot scratch(Snapshot::Tag {}, "clear", nullptr, 1);
    std::exception_ptr firstError;
    // One object at a time out of the live table: an object whose clearing or
    // destruction takes others along removes them from the table, so none is
    // visited after it is gone.
    while (!m_objects.empty()) {
        StateObject* object = m_objects.begin()->second;
        m_objects.erase(m_objects.begin());
        m_index.Erase(object->GetObjectId());
        ++m_removals;
        // Cleared first, so no state object goes through another one's
        // destroyed signal and no tie can refuse.
        try {
            scratch.ClearObject(*object);
            object->Destroy();
        } catch (const std::exception& error) {
            HL_LOG(error) << "Destroying " << *object << " failed: " << error.what();
            if (!firstError) {
                firstError = std::current_exception();
            }
        }
    }
    if (firstError) {
        std::rethrow_exception(firstError);
    }
}

} // namespace hl::serialization
