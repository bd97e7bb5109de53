#include "serialization/ObjectFactory.h"
#include "serialization/PropertyTableSizeHint.h"

#include "serialization/ObjectManager.h"
#include "serialization/StateManager.h"
#include "serialization/StringConversion.h"
#include "utils/Exception.h"

#include <boost/uuid/random_generator.hpp>

namespace hl::serialization {

ObjectFactory& ObjectFactory::GetInstance()
{
    static ObjectFactory instance;
    return instance;
}

ObjectFactory::ObjectFactory() = default;

ObjectFactory::~ObjectFactory() = default;

void ObjectFactory::Register(const boost::uuids::uuid& classId, Creator creator, const std::type_index& pointerType)
{
    if (m_registry.count(classId) != 0) {
        HL_THROW_MESSAGE("class id already registered: " + FormatUuid(classId));
    }
    m_registry.emplace(classId, ClassEntry {std::move(creator), nullptr, 0});
    try {
        // The prototype lives in a manager of its own, never announced,
        // logged or changed.
        auto manager = std::make_unique<StateManager>(classId, false);
        StateObject* prototype = CreateInstance(*manager, classId, boost::uuids::random_generator()());
        prototype->MarkCreated();
        ClassEntry& entry = m_registry.at(classId);
        // The name goes into every saved file; a class without one could not be saved.
        if (prototype->GetClassName() == nullptr || *prototype->GetClassName() == '\0') {
            HL_THROW_MESSAGE("class without a name: " + FormatUuid(classId));
        }
        entry.className = prototype->GetClassName();
        entry.classVersion = prototype->GetClassVersion();
        m_prototypes.emplace(classId, std::move(manager));
    } catch (...) {
        m_registry.erase(classId);
        throw;
    }
    m_types[pointerType] = classId;
}

StateObject* ObjectFactory::CreateInstance(
    StateManager& manager, const boost::uuids::uuid& classId, const boost::uuids::uuid& objectId) const
{
    const auto it = m_registry.find(classId);
    if (it == m_registry.end()) {
        return nullptr;
    }
    const std::size_t objectCountBeforeCreate = manager.GetObjectManager().GetObjects().size();
    // The prototype lists the static properties every object of the class has.
    const StateObject* prototype = GetPrototype(classId);
    const PropertyTableSizeHint sizeHint(prototype != nullptr ? prototype->GetProperties().size() : 0,
        prototype != nullptr ? &prototype->GetProperties() : nullptr);
    StateObject* object = it->second.creator(manager, objectId);
    HL_ASSERT(manager.GetObjectManager().GetObjects().size() == objectCountBeforeCreate + 1);
    return object;
}

const ObjectFactory::ClassEntry& ObjectFactory::GetEntry(const boost::uuids::uuid& classId) const
{
    const auto it = m_registry.find(classId);
    if (it == m_registry.end()) {
        HL_THROW_MESSAGE("unknown class id");
    }
    return it->second;
}

const char* ObjectFactory::GetClassName(const boost::uuids::uuid& classId) const
{
    return GetEntry(classId).className;
}

int ObjectFactory::GetClassVersion(const boost::uuids::uuid& classId) const
{
    return GetEntry(classId).classVersion;
}

StateObject* ObjectFactory::GetPrototype(const boost::uuids::uuid& classId) const
{
    const auto it = m_prototypes.find(classId);
    if (it == m_prototypes.end()) {
        return nullptr;
    }
    const auto& objects = it->second->GetObjectManager().GetObjects();
    return objects.empty() ? nullptr : objects.begin()->second;
}

bool ObjectFactory::IsRegistered(const boost::uuids::uuid& classId) const
{
    return m_registry.count(classId) != 0;
}

std::vector<boost::uuids::uuid> ObjectFactory::GetClassIds() const
{
    std::vector<boost::uuids::uuid> ids;
    ids.reserve(m_registry.size());
    for (const auto& entry : m_registry) {
        ids.push_back(entry.first);
    }
    return ids;
}

boost::uuids::uuid ObjectFactory::GetClassIdOf(const std::type_index& pointerType) const
{
    const auto it = m_types.find(pointerType);
    return it != m_types.end() ? it->second : boost::uuids::uuid {};
}

const PropertyTable* ObjectFactory::GetPrototypeProperties(const std::type_index& pointerType) const
{
    const auto it = m_types.find(pointerType);
    if (it == m_types.end()) {
        return nullptr;
    }
    const StateObject* prototype = GetPrototype(it->second);
    return prototype != nullptr ? &prototype->GetProperties() : nullptr;
}

} // namespace hl::serialization
