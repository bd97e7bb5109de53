#pragma once

// The zlib stream of a Haulora project file, decompressed on demand through
// 4096-byte input and output buffers. Bytes after the end of the zlib stream
// are never read.

#include <cstddef>
#include <cstdint>
#include <istream>
#include <memory>

namespace hl::importexport {

class HauloraInflater {
public:
    // Reads compressed bytes from the stream, which must outlive this object.
    explicit HauloraInflater(std::istream& in);
    ~HauloraInflater();
    HauloraInflater(const HauloraInflater&) = delete;
    HauloraInflater& operator=(const HauloraInflater&) = delete;

    // Fills up to size bytes and returns how many it filled: fewer only at
    // the end of the compressed stream or of the file. Corrupt compressed
    // data or a failing file fail "read error".
    std::size_t Read(void* data, std::size_t size);
    // The bytes decompressed already and not read yet.
    std::size_t GetDecompressedSize() const noexcept;
    // Fills up to size bytes from those decompressed already, and returns
    // how many it filled; never reads or fails.
    std::size_t ReadDecompressed(void* data, std::size_t size);
    // Skips up to size bytes; returns how many it skipped.
    std::uint64_t Skip(std::uint64_t size);

private:
    // Decompresses the next bytes into the output buffer; false at the end.
    bool Refill();

    struct State;
    std::istream& m_in;
    std::unique_ptr<State> m_state;
};

} // namespace hl::importexport
