#pragma once

#include "serialization/InputArchive.h"

#include <cstddef>
#include <cstdint>
#include <istream>

namespace hl::serialization {

// Reads the XML text of a project file with expat into a new root snapshot.
// Any malformed input ends in an exception; the partly built snapshot is
// discarded. A "string" field whose element carries encoding="base64" holds
// its bytes as Base64 (see XmlOutputArchive).
class XmlInputArchive : public InputArchive {
public:
    explicit XmlInputArchive(std::istream& stream);

    std::unique_ptr<Snapshot> ReadSnapshot(std::uint64_t size) override;

    // The deepest nesting of fields (a field element inside a field element
    // counts one level) that is read and written. Ids grow with every level,
    // so without a bound a small file could claim memory quadratic in its
    // size; the stored state of this program nests a few levels only.
    static constexpr std::size_t MaxFieldDepth = 100;

    // A file whose snapshot would take more memory than this many times the
    // bytes read, beyond a fixed allowance, is refused: reading takes memory
    // in proportion to the file's size, whatever its nesting.
    static constexpr std::uint64_t MaxMemoryPerByte = 20;
    static constexpr std::uint64_t MemoryAllowance = std::uint64_t{1} << 20;

private:
    struct ParseData;

    std::istream& m_stream;
};

} // namespace hl::serialization
