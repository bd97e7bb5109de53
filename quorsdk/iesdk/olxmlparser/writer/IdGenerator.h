#pragma once

// Ids of the objects of an exchange document: a three-letter prefix for the
// object's kind and a running number per kind (TSK1, TLO1, TSK2 ...). The
// first request for an object, reference or definition, fixes its id.

#include "jovtext/JovString.h"

#include <cstdint>
#include <unordered_map>

namespace jov::ie {

// Object type codes of the ids that the writer itself asks for; every
// element family names the code of its objects.
namespace object_code {
inline constexpr int Station = 0;
inline constexpr int DesignPoint = 2;
inline constexpr int CoordinateSystem = 21;
inline constexpr int LevelRawData = 25;
inline constexpr int TotalStationRawData = 28;
inline constexpr int PointSymbol = 40;
inline constexpr int LineStyle = 41;
inline constexpr int Texture = 43;
inline constexpr int TaskLocation = 44;
inline constexpr int Task = 47;
inline constexpr int Datum = 57;
} // namespace object_code

class IdGenerator {
public:
    IdGenerator() = default;
    IdGenerator(const IdGenerator&) = delete;
    IdGenerator& operator=(const IdGenerator&) = delete;
    virtual ~IdGenerator();

    // The id of an object (null gives the empty text). `reference` is set
    // when the id is written as "idRef", clear for the object's own "id".
    virtual jov_text::CJovStringW GetId(int code, const void* object, bool reference) = 0;
    // The three-letter prefix of the code; empty for a code without one.
    virtual jov_text::CJovStringW GetPrefix(int code) const;
    // The prefix followed by the number in decimal.
    virtual jov_text::CJovStringW MakeId(int code, std::uint64_t number) const;
};

// The generator of one export; the exported objects must stay where they are
// until the export ends, as an object is known by its address.
class IdGenerator_Exporter : public IdGenerator {
public:
    IdGenerator_Exporter() = default;
    ~IdGenerator_Exporter() override;

    // A reference, and the first definition, give the id the object got at
    // its first request. A second definition of the same object (an object
    // shared by two owners, each of which writes it) gets the next number of
    // its code, so no id is defined twice; references keep naming the first.
    jov_text::CJovStringW GetId(int code, const void* object, bool reference) override;

private:
    struct Entry {
        jov_text::CJovStringW id;
        bool defined = false;
    };

    jov_text::CJovStringW NextId(int code);

    std::unordered_map<int, std::uint64_t> m_counters;
    std::unordered_map<const void*, Entry> m_ids;
};

} // namespace jov::ie
