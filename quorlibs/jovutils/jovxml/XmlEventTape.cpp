/*
 * Runs one expat parser over opening tags, a chunk and closing tags as a single document and
 * flattens the chunk's events into a byte buffer. The handlers share a Recorder, passed as expat's
 * user data, which drops the tags added around the chunk and makes byte positions relative to it.
 * Each event is a raw header followed directly by its texts, with no padding for alignment, so a
 * header has to be copied out before use. The tape's read flag is set last, after all three parts
 * have parsed; an earlier return leaves it false.
 */
#include "jovxml/XmlEventTape.h"

#include <expat.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <unordered_map>

namespace jov::detail {

namespace {

// Belongs to one call of RecordXmlEvents: the name numbers and the blank offset refer to that
// call's tape and mean nothing for another.
struct Recorder {
    XML_Parser parser = nullptr;
    XmlEventTape* tape = nullptr;
    std::uint64_t chunkStart = 0; // of the chunk in the parsed text
    std::uint64_t chunkEnd = 0;
    // The line of the first tag after the chunk.
    std::uint64_t closingLine = 0;
    // Where the header of the last event lies when it is blank text.
    std::size_t blankAt = std::size_t(-1);

    // Together with std::equal_to<> this lets the map be searched by string_view, so a name seen
    // before costs no temporary string.
    struct ViewHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const noexcept { return std::hash<std::string_view>{}(text); }
    };
    std::unordered_map<std::string, std::uint32_t, ViewHash, std::equal_to<>> numbers;

    // Numbers are indexes into the tape's names, given in order of first appearance: for a, b, a
    // they are 0, 1, 0.
    std::uint32_t NameNumber(const char* name)
    {
        const std::string_view text(name);
        const auto found = numbers.find(text);
        if (found != numbers.end()) {
            return found->second;
        }
        const auto number = std::uint32_t(tape->names.size());
        tape->names.emplace_back(text);
        numbers.emplace(std::string(text), number);
        return number;
    }

    std::uint64_t Position() const { return std::uint64_t(XML_GetCurrentByteIndex(parser)); }

    void Put(XmlEventTape::Kind kind, std::uint32_t count, std::uint32_t name, std::uint64_t position)
    {
        // A new header ends the blank run before it, so text can no longer be appended to that
        // earlier event.
        blankAt = std::size_t(-1);
        // The byte is made relative to the chunk, but the line is expat's own, which counts from
        // the chunk only as long as the opening tags hold no line break.
        const XmlEventTape::Header header{kind, count, name, std::uint32_t(XML_GetCurrentLineNumber(parser)),
                                          std::uint32_t(position - chunkStart)};
        const char* raw = reinterpret_cast<const char*>(&header);
        tape->bytes.insert(tape->bytes.end(), raw, raw + sizeof header);
    }

    void PutText(const char* text, std::size_t length) { tape->bytes.insert(tape->bytes.end(), text, text + length); }
    // The terminating zero is stored too, since it alone marks where an attribute name or value
    // ends.
    void PutString(const char* text) { PutText(text, std::strlen(text) + 1); }
};

void XMLCALL RecordStart(void* data, const XML_Char* name, const XML_Char** attributes)
{
    auto& recorder = *static_cast<Recorder*>(data);
    const std::uint64_t position = recorder.Position();
    // The tags opened before the chunk are no events of it.
    if (position < recorder.chunkStart) {
        return;
    }
    std::uint32_t count = 0;
    // Expat passes names and values in turn, ended by a null, so this counts pairs: two attributes
    // are four strings on the tape.
    while (attributes[2 * count] != nullptr) {
        ++count;
    }
    recorder.Put(XmlEventTape::start, count, recorder.NameNumber(name), position);
    for (const XML_Char** item = attributes; *item != nullptr; ++item) {
        recorder.PutString(*item);
    }
}

void XMLCALL RecordEnd(void* data, const XML_Char* name)
{
    auto& recorder = *static_cast<Recorder*>(data);
    const std::uint64_t position = recorder.Position();
    if (position >= recorder.chunkEnd) {
        // Expat's lines start at 1, so 0 means not yet set, and later closing tags leave the first
        // one's line alone.
        if (recorder.closingLine == 0) {
            recorder.closingLine = std::uint64_t(XML_GetCurrentLineNumber(recorder.parser));
        }
        return;
    }
    recorder.Put(XmlEventTape::end, 0, recorder.NameNumber(name), position);
}

// Expat reports a line end and the indentation after it one by one; the
// parser gathers such blank text up to the next tag, up to this many bytes
// at a time, so the tape may join them first.
constexpr std::size_t blankJoinMax = 64;

bool IsBlank(const XML_Char* text, std::size_t length)
{
    for (std::size_t i = 0; i < length; ++i) {
        if (text[i] != ' ' && text[i] != '\n' && text[i] != '\t' && text[i] != '\r') {
            return false;
        }
    }
    return true;
}

void XMLCALL RecordText(void* data, const XML_Char* text, int length)
{
    auto& recorder = *static_cast<Recorder*>(data);
    if (length <= 0) {
        return;
    }
    std::vector<char>& bytes = recorder.tape->bytes;
    const bool blank = std::size_t(length) <= blankJoinMax && IsBlank(text, std::size_t(length));
    // Appending works because blankAt is set only while that event is the last on the tape. A line
    // feed followed by four spaces becomes one text event with a count of 5.
    if (blank && recorder.blankAt != std::size_t(-1)) {
        XmlEventTape::Header header;
        std::memcpy(&header, bytes.data() + recorder.blankAt, sizeof header);
        if (header.count + std::size_t(length) <= blankJoinMax) {
            header.count += std::uint32_t(length);
            std::memcpy(bytes.data() + recorder.blankAt, &header, sizeof header);
            recorder.PutText(text, std::size_t(length));
            return;
        }
    }
    const std::size_t at = bytes.size();
    recorder.Put(XmlEventTape::text, std::uint32_t(length), 0, recorder.Position());
    recorder.PutText(text, std::size_t(length));
    // Set after Put, which clears it. It is an offset and not a pointer because the vector may
    // move its bytes as it grows.
    recorder.blankAt = blank ? at : std::size_t(-1);
}

// Entities and their declarations are not a chunk's to read.
void XMLCALL RefuseDoctype(void* data, const XML_Char*, const XML_Char*, const XML_Char*, int)
{
    // A stop that cannot be resumed makes XML_Parse fail, so the tape stays unread.
    XML_StopParser(static_cast<Recorder*>(data)->parser, XML_FALSE);
}

bool Feed(XML_Parser parser, std::string_view text, bool final)
{
    // XML_Parse takes int lengths.
    constexpr std::size_t most = std::size_t(1) << 30;
    // The body runs at least once, so that an empty last part still tells expat that the input has
    // ended.
    do {
        const std::size_t length = std::min(text.size(), most);
        const bool last = final && length == text.size();
        if (XML_Parse(parser, text.data(), int(length), last ? XML_TRUE : XML_FALSE) != XML_STATUS_OK) {
            return false;
        }
        text.remove_prefix(length);
    } while (!text.empty());
    return true;
}

} // namespace

void RecordXmlEvents(std::string_view opens, std::string_view chunk, std::string_view closes,
                     std::uint64_t chunkOffset, const char* encoding, XmlEventTape& tape)
{
    // Clearing keeps the vectors' capacity, so a tape used again need not grow from nothing.
    tape.bytes.clear();
    tape.names.clear();
    tape.read = false;
    tape.offset = chunkOffset;
    tape.lineBreaks = 0;
    // Lines and bytes of the chunk are counted in 32 bits.
    if (chunk.size() >= (std::size_t(1) << 32) - opens.size() - closes.size()) {
        return;
    }
    const std::unique_ptr<XML_ParserStruct, void (*)(XML_Parser)> parser(XML_ParserCreate(encoding), &XML_ParserFree);
    if (!parser) {
        return;
    }
    // Room for the events of a chunk of plain elements and short values.
    tape.bytes.reserve(std::max(tape.bytes.capacity(), chunk.size() + chunk.size() / 2));
    Recorder recorder;
    recorder.parser = parser.get();
    recorder.tape = &tape;
    recorder.chunkStart = opens.size();
    recorder.chunkEnd = opens.size() + chunk.size();
    XML_SetUserData(parser.get(), &recorder);
    XML_SetElementHandler(parser.get(), &RecordStart, &RecordEnd);
    XML_SetCharacterDataHandler(parser.get(), &RecordText);
    XML_SetStartDoctypeDeclHandler(parser.get(), &RefuseDoctype);
    if (!Feed(parser.get(), opens, false) || !Feed(parser.get(), chunk, false) || !Feed(parser.get(), closes, true)) {
        return;
    }
    const std::uint64_t endLine =
        recorder.closingLine != 0 ? recorder.closingLine : std::uint64_t(XML_GetCurrentLineNumber(parser.get()));
    tape.lineBreaks = endLine - 1;
    tape.read = true;
}

} // namespace jov::detail
