// The chunk reader loads a document only so far ahead of the chunk being
// taken and gives the memory of the chunks taken back: however it is paced,
// each chunk must reach the taker with the same events, and the bytes a
// failed chunk is read again from must still be there.

#include "jovxml/XmlChunkReader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using jov::detail::XmlChunkBounds;
using jov::detail::XmlChunkReader;
using jov::detail::XmlEventTape;

constexpr std::size_t chunkStep = std::size_t(64) << 10;
constexpr unsigned chunkThreads = 3;

// Tight bounds: the loading waits and memory is given back many times over
// a document of a few megabytes.
XmlChunkBounds TightBounds()
{
    XmlChunkBounds bounds;
    bounds.loadLead = std::size_t(256) << 10;
    bounds.discardBlock = std::size_t(128) << 10;
    return bounds;
}

XmlChunkBounds LooseBounds()
{
    XmlChunkBounds bounds;
    bounds.loadLead = std::size_t(1) << 40;
    bounds.discardBlock = std::size_t(1) << 40;
    return bounds;
}

std::string Records(std::size_t bytes, const std::string& middle)
{
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<root>\n\t<list>\n";
    std::size_t number = 0;
    while (text.size() < bytes / 2) {
        text += "\t\t<rec id=\"" + std::to_string(number++) + "\"><v>1.5</v></rec>\n";
    }
    text += middle;
    while (text.size() < bytes) {
        text += "\t\t<rec id=\"" + std::to_string(number++) + "\"><v>2.5</v></rec>\n";
    }
    return text + "\t</list>\n</root>\n";
}

// What a chunk hands on, or "unread" when expat did not read it whole.
std::string Events(const XmlEventTape* tape)
{
    if (tape == nullptr) {
        return "unread";
    }
    std::string events = std::to_string(tape->offset) + "/" + std::to_string(tape->lineBreaks);
    const char* at = tape->bytes.data();
    const char* const end = at + tape->bytes.size();
    while (at < end) {
        XmlEventTape::Header header;
        std::memcpy(&header, at, sizeof header);
        at += sizeof header;
        events += std::string(1, char(header.kind)) + std::to_string(header.line) + ":" +
                  std::to_string(header.byte);
        if (header.kind == XmlEventTape::text) {
            events += "[" + std::string(at, header.count) + "]";
            at += header.count;
            continue;
        }
        events += tape->names[header.name];
        for (std::uint32_t i = 0; header.kind == XmlEventTape::start && i < 2 * header.count; ++i) {
            events += std::string(" ") + at;
            at += std::strlen(at) + 1;
        }
    }
    return events;
}

struct Read {
    std::vector<std::string> chunks;
    // The document from the first chunk that was not read on.
    std::string rest;
    bool loaded = false;
    std::unique_ptr<char[]> buffer;
};

Read ReadInChunks(const std::string& document, const XmlChunkBounds& bounds)
{
    Read read;
    read.buffer = std::make_unique<char[]>(document.size());
    std::size_t given = 0;
    const auto load = [&document, &given](char* into, std::size_t most, std::size_t& loaded) {
        loaded = std::min(most, document.size() - given);
        std::memcpy(into, document.data() + given, loaded);
        given += loaded;
        return true;
    };
    XmlChunkReader reader(read.buffer.get(), document.size(), load, chunkStep, 256, nullptr, chunkThreads, bounds);
    const XmlEventTape* tape = nullptr;
    for (std::size_t chunk = 0; reader.Take(chunk, tape); ++chunk) {
        read.chunks.push_back(Events(tape));
        if (tape == nullptr) {
            read.loaded = reader.WaitLoaded();
            const std::size_t from = chunk == 0 ? 0 : reader.SplitBefore(chunk)->offset;
            read.rest = std::string(reader.GetDocument().substr(from));
            return read;
        }
        reader.Release(chunk);
    }
    read.loaded = reader.WaitLoaded();
    return read;
}

struct PacingCase {
    const char* what;
    std::string document;
};

TEST(XmlChunkReaderTest, ChunksCarryTheSameEventsHoweverFarTheLoadingRunsAhead)
{
    const std::string longText = "\t\t<rec id=\"long\">" + std::string(std::size_t(1) << 20, '.') + "</rec>\n";
    std::string deep;
    for (int i = 0; i < 300; ++i) {
        deep += "<d>";
    }
    const std::vector<PacingCase> cases = {
        {"plain records", Records(std::size_t(3) << 20, "")},
        {"a text longer than the lead without a place to cut", Records(std::size_t(3) << 20, longText)},
        {"elements nested deeper than places are looked for", Records(std::size_t(3) << 20, deep)},
        {"a chunk that fails past the first megabyte", Records(std::size_t(3) << 20, "<rec><v></rec></v>\n")},
    };
    for (const PacingCase& given : cases) {
        SCOPED_TRACE(given.what);
        const Read tight = ReadInChunks(given.document, TightBounds());
        const Read loose = ReadInChunks(given.document, LooseBounds());
        EXPECT_TRUE(tight.loaded);
        EXPECT_GT(tight.chunks.size(), 8u);
        ASSERT_EQ(tight.chunks.size(), loose.chunks.size());
        for (std::size_t i = 0; i < tight.chunks.size(); ++i) {
            ASSERT_EQ(tight.chunks[i], loose.chunks[i]) << "chunk " << i;
        }
        // A failed chunk is read again from where it starts, to the end.
        EXPECT_EQ(tight.rest, loose.rest);
        if (!tight.rest.empty()) {
            EXPECT_EQ(given.document.substr(given.document.size() - tight.rest.size()), tight.rest);
        }
    }
}

#ifdef __linux__
TEST(XmlChunkReaderTest, TheMemoryOfTakenChunksGoesBack)
{
    const std::string document = Records(std::size_t(4) << 20, "");
    const Read read = ReadInChunks(document, TightBounds());
    ASSERT_TRUE(read.loaded);
    // Pages given back read as zeros; the start of the document was taken
    // long before the end.
    const std::size_t probe = std::size_t(1) << 20;
    EXPECT_EQ(std::string(read.buffer.get() + probe, 4096), std::string(4096, '\0'));
    EXPECT_EQ(std::memcmp(read.buffer.get() + document.size() - 64, document.data() + document.size() - 64, 64), 0);
}
#endif

} // namespace
