#pragma once

// Builds mementos of any operation over a plain stored object, so that the
// field layouts can be tested without live state objects.

#include "serialization/Memento.h"
#include "serialization/Snapshot.h"

#include <boost/date_time/posix_time/posix_time_types.hpp>
#include <boost/uuid/uuid.hpp>

#include <cstring>
#include <string>

namespace hl::serialization {

struct MementoTestAccess {
    static Memento Make(Snapshot& snapshot, SnapshotObject& object, Memento::Operation operation,
        ObjectManager* objectManager = nullptr)
    {
        return Memento(Memento::AccessToken(), snapshot, object, operation, objectManager);
    }

    // Stores against an earlier state of the object, as a commit does.
    static void StoreAgainst(Memento& memento, const SnapshotObject& previous)
    {
        memento.StoreAgainst(Memento::AccessToken(), previous);
    }
};

// A root snapshot with one stored object, and mementos over it.
class MementoFixtureBase {
protected:
    static boost::uuids::uuid MakeId(unsigned char last)
    {
        boost::uuids::uuid id{};
        id.data[0] = 0x10;
        id.data[15] = last;
        return id;
    }

    SnapshotObject& AddObject(unsigned char last)
    {
        const boost::posix_time::ptime time(boost::gregorian::date(2020, 1, 1));
        return m_snapshot.AddObject(MakeId(1), MakeId(last), 1, time, time);
    }

    Memento Storing() { return MementoTestAccess::Make(m_snapshot, m_object, Memento::STORE); }
    Memento Restoring() { return MementoTestAccess::Make(m_snapshot, m_object, Memento::RESTORE); }

    // Adds a field with the given bytes directly, as a damaged or foreign file could.
    template <class T>
    void AddRaw(const std::string& id, SnapshotField::Type type, const T& value)
    {
        m_snapshot.AddField(m_object, id, type, sizeof(T), &value);
    }

    const SnapshotField& Field(const std::string& id) const { return *m_object.GetField(id); }

    template <class T>
    T FieldValueAs(const std::string& id) const
    {
        T value{};
        std::memcpy(&value, Field(id).GetData(), sizeof(T));
        return value;
    }

    Snapshot m_snapshot{Snapshot::Tag{}, "", nullptr, 1};
    SnapshotObject& m_object = AddObject(2);
};

} // namespace hl::serialization
