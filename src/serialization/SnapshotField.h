#pragma once

// One typed field of a stored object: an id, a type, a size and a pointer to
// bytes that live in the byte pool of the snapshot holding the field.

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>

namespace hl::serialization {

class SnapshotField {
public:
    // The numbers are part of the stored format; the gaps are invalid types.
    enum Type : std::int32_t {
        FT_NULL = 0,
        FT_BOOL = 1,
        FT_UINT8 = 2,
        FT_INT8 = 3,
        FT_UINT16 = 4,
        FT_INT16 = 5,
        FT_UINT32 = 6,
        FT_INT32 = 7,
        FT_UINT64 = 10,
        FT_INT64 = 11,
        FT_FLOAT = 12,
        FT_DOUBLE = 13,
        FT_STRING = 15,
        FT_BINARY = 16,
        FT_CONTAINER = 20,
        FT_UUID = 26,
        FT_DATE = 27,
        FT_DURATION = 28,
        FT_COLOR = 29,
    };

    // The data is not copied; an empty id fails "field id cannot be empty".
    SnapshotField(std::string id, Type type, const std::uint8_t* data, std::uint64_t size);
    // A copy of a field of a snapshot shares its id (as it shares its bytes)
    // with that snapshot.
    SnapshotField(const SnapshotField& other);
    SnapshotField(SnapshotField&& other) noexcept;
    SnapshotField& operator=(SnapshotField other) noexcept;
    ~SnapshotField();

    const std::string& GetId() const noexcept { return *m_id; }
    // A digest of the id (its length, first and last letter) that tells
    // most ids of an object apart: a search for a field compares it before
    // it reads the id itself.
    std::uint16_t GetIdKey() const noexcept { return m_idKey; }
    static std::uint16_t MakeIdKey(std::string_view id) noexcept
    {
        if (id.empty()) {
            return 0;
        }
        return static_cast<std::uint16_t>((id.size() << 10) ^ (static_cast<unsigned char>(id.back()) << 2)
            ^ static_cast<unsigned char>(id.front()));
    }
    Type GetType() const noexcept { return m_type; }
    // Data bytes, or the element count of a container.
    std::uint64_t GetSize() const noexcept { return m_size; }
    const std::uint8_t* GetData() const noexcept { return m_data; }

    // Whether size and data agree with the type; an invalid type fails "false".
    bool IsValid() const;

    // The bytes of a string or binary field; other types fail "not a string".
    std::string_view GetString() const;

    // Fixed byte size of a type (0 for null, string, binary and container).
    static std::uint64_t GetSize(Type type);
    // The text name the archive writes ("uint8", "container", ...).
    static const char* ToString(Type type);
    // The type of an exact, case-sensitive text name; anything else fails "false".
    static Type FromString(std::string_view text);
    // Whether the number names a type of the table above.
    static bool IsValidType(std::int32_t type) noexcept;

    friend bool operator==(const SnapshotField& a, const SnapshotField& b);

private:
    friend class Snapshot; // points fields at their pool copies
    friend class SnapshotObject;

    // A field that names the id without a copy; the id must outlive it, or
    // the field must take its own copy or a snapshot's before.
    struct BorrowedId {
    };
    SnapshotField(BorrowedId, const std::string& id, Type type, const std::uint8_t* data, std::uint64_t size);

    // Takes the id from the list of ids of a snapshot, which keeps each id
    // once for all its fields, rather than a string of its own.
    void ShareId(const std::string& id) noexcept;
    // Takes a string of its own again.
    void OwnId();

    const std::string* m_id;
    Type m_type;
    bool m_ownsId;
    std::uint16_t m_idKey; // MakeIdKey(*m_id); fills room the layout leaves
    std::uint64_t m_size;
    const std::uint8_t* m_data;
};

// The field's bytes as a T; the caller has checked the field's type.
template <class T>
T ReadValue(const SnapshotField& field)
{
    T value;
    std::memcpy(&value, field.GetData(), sizeof(T));
    return value;
}

} // namespace hl::serialization
