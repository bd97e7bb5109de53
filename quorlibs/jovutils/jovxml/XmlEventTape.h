#pragma once

// The events expat reports for one chunk of a document, recorded so that
// they can be handed to a parser later, on another thread, as if expat
// reported them there.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace jov::detail {

struct XmlEventTape {
    enum Kind : char { start = 'S', end = 'E', text = 'T' };
    // What the handlers of the event need besides its texts.
    struct Header {
        Kind kind;
        std::uint32_t count; // attributes of a start, bytes of a text
        std::uint32_t name;  // of a start or an end, in `names`
        std::uint32_t line;  // from 1 at the start of the chunk
        std::uint32_t byte;  // from the start of the chunk
    };

    std::vector<char> bytes;
    // The element names of the chunk, each once, in the order they came.
    std::vector<std::string> names;
    // Where the chunk starts in the document, and its line ends.
    std::uint64_t offset = 0;
    std::uint64_t lineBreaks = 0;
    bool read = false;
};

// Parses `opens`, `chunk` and `closes` as one document and records the
// events of the chunk. `opens` and `closes` hold only tags; `chunkOffset`
// is where the chunk starts in the whole document. The tape is marked
// read when expat found the whole well formed; a chunk of 4 GiB or more
// is left unread.
void RecordXmlEvents(std::string_view opens, std::string_view chunk, std::string_view closes,
                     std::uint64_t chunkOffset, const char* encoding, XmlEventTape& tape);

} // namespace jov::detail
