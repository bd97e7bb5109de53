#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

// Repairs the entry names of archives whose packer read UTF-8 names as code
// page 437 text and stored them converted to UTF-8 once more. Turning such a
// name back into code page 437 bytes gives the original UTF-8 name. The names
// of one archive are fed in order; the repaired list is used only when every
// name could be turned back and at least one was really double-encoded.
class ZipNamesDecoder
{
public:
    ZipNamesDecoder();

    // Re-encodes the zero-terminated UTF-8 text `bytes` into code page 437
    // bytes in `buffer`. Results: 0 done, 1 done and a three-byte sequence
    // was re-encoded, 2 nothing to do (no multi-byte sequence), 3 a character
    // has no code page 437 byte, -1 buffer too small, -2 invalid UTF-8,
    // -3 no text.
    int ReencodeToCp437(const char* bytes, char* buffer, std::size_t bufferSize) const;

    void AddName(const char* bytes, std::size_t length);
    bool UseDecodedNames() const;

    const std::vector<std::string>& GetStoredNames() const { return m_storedNames; }
    const std::vector<std::string>& GetDecodedNames() const { return m_decodedNames; }

private:
    std::map<std::uint32_t, unsigned char> m_codes;
    std::vector<char> m_buffer;
    bool m_failed = false;
    bool m_threeByte = false;
    bool m_unmappable = false;
    std::vector<std::string> m_storedNames;
    std::vector<std::string> m_decodedNames;
};
