#pragma once

// The process-wide registry of persisted classes by class id: how to re-create
// an object of a stored id, the class name and version, and a prototype per
// class that lists its properties without any document.
//
// Registration is an explicit call: a registration object that nothing
// references is dropped by the linker when its class lives in a static
// library, so each layer offers a function that registers its classes and
// the program calls those functions at start-up.

#include "serialization/PropertyTableSizeHint.h"
#include "serialization/StateObject.h"

#include <boost/container_hash/hash.hpp>
#include <boost/uuid/uuid.hpp>

#include <functional>
#include <memory>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

namespace hl::serialization {

class StateManager;

class ObjectFactory {
public:
    using Creator = std::function<StateObject*(StateManager&, const boost::uuids::uuid&)>;

    static ObjectFactory& GetInstance();

    ObjectFactory(const ObjectFactory&) = delete;
    ObjectFactory& operator=(const ObjectFactory&) = delete;

    // Registers T, which needs a constructor (StateManager&, const uuid&).
    // A class id already in use fails "class id already registered: <id>"
    // and leaves the first registration; a class whose name is null or empty
    // fails "class without a name: <id>".
    template <class T>
    void Register(const boost::uuids::uuid& classId)
    {
        static_assert(std::is_base_of_v<StateObject, T>);
        Register(
            classId,
            [](StateManager& manager, const boost::uuids::uuid& objectId) -> StateObject* {
                return std::make_unique<T>(manager, objectId).release();
            },
            std::type_index(typeid(T*)));
    }

    // An object of the class under that id, registered with the manager but
    // not announced; null for an unknown class.
    StateObject* CreateInstance(
        StateManager& manager, const boost::uuids::uuid& classId, const boost::uuids::uuid& objectId) const;

    // Both fail "unknown class id" for a class that is not registered.
    const char* GetClassName(const boost::uuids::uuid& classId) const;
    int GetClassVersion(const boost::uuids::uuid& classId) const;

    // The class's prototype, or null for an unknown class.
    StateObject* GetPrototype(const boost::uuids::uuid& classId) const;
    bool IsRegistered(const boost::uuids::uuid& classId) const;
    // Every registered class id, in no order.
    std::vector<boost::uuids::uuid> GetClassIds() const;

    // The class id registered for objects of type T (const ignored), nil when
    // T is not registered.
    template <class T>
    boost::uuids::uuid GetClassIdOf() const
    {
        return GetClassIdOf(std::type_index(typeid(std::remove_cv_t<T>*)));
    }
    boost::uuids::uuid GetClassIdOf(const std::type_index& pointerType) const;
    // The properties of the prototype of the class registered for that
    // pointer type, or null.
    const PropertyTable* GetPrototypeProperties(const std::type_index& pointerType) const;

private:
    struct ClassEntry {
        Creator creator;
        const char* className;
        int classVersion;
    };

    ObjectFactory();
    ~ObjectFactory();

    void Register(const boost::uuids::uuid& classId, Creator creator, const std::type_index& pointerType);
    // Fails "unknown class id" for a class that is not registered.
    const ClassEntry& GetEntry(const boost::uuids::uuid& classId) const;

    std::unordered_map<boost::uuids::uuid, ClassEntry, boost::hash<boost::uuids::uuid>> m_registry;
    std::unordered_map<std::type_index, boost::uuids::uuid> m_types;
    std::unordered_map<boost::uuids::uuid, std::unique_ptr<StateManager>, boost::hash<boost::uuids::uuid>>
        m_prototypes;
};

// Constructs a new T from the arguments and announces it; when the
// announcement fails the object is deleted again and the error passes.
template <class T, class... Args>
T* Create(Args&&... args)
{
    std::unique_ptr<T> object;
    {
        // The new object lists the properties of its class's prototype, in
        // its order, as an object the factory makes does.
        const PropertyTable* prototype
            = ObjectFactory::GetInstance().GetPrototypeProperties(std::type_index(typeid(std::remove_cv_t<T>*)));
        const PropertyTableSizeHint hint(prototype != nullptr ? prototype->size() : 0, prototype);
        object = std::make_unique<T>(std::forward<Args>(args)...);
    }
    detail::Announce(*object);
    return object.release();
}

} // namespace hl::serialization
