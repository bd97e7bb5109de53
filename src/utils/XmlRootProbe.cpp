/*
 * Feeds an XML document to expat in chunks until the first start tag arrives, then stops the
 * parser and returns that tag's name. The path overload only opens the file and hands its stream
 * to the other one. OnStartElement has no return value to use, so it passes the name back through
 * a ProbeState registered as expat's user data.
 */
#include "utils/XmlRootProbe.h"

#include <expat.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <memory>

namespace hl::utils {
namespace {

struct ParserFree {
    void operator()(XML_Parser parser) const { XML_ParserFree(parser); }
};

struct ProbeState {
    XML_Parser parser = nullptr;
    std::string name;
    bool found = false;
};

void XMLCALL OnStartElement(void* userData, const XML_Char* name, const XML_Char**)
{
    auto* state = static_cast<ProbeState*>(userData);
    state->name = name;
    state->found = true;
    // The rest of the document is of no interest.
    XML_StopParser(state->parser, XML_FALSE);
}

} // namespace

std::string GetXmlRootElementName(const std::string& utf8Path)
{
    // A path built from char8_t text is read as UTF-8 on every platform, while plain char would be
    // taken in the platform's own narrow encoding.
    const std::u8string u8Path(utf8Path.begin(), utf8Path.end());
    std::ifstream stream(std::filesystem::path(u8Path), std::ios::binary);
    if (!stream) {
        return {};
    }
    return GetXmlRootElementName(stream);
}

std::string GetXmlRootElementName(std::istream& stream)
{
    const std::unique_ptr<XML_ParserStruct, ParserFree> parser(XML_ParserCreate(nullptr));
    if (!parser) {
        return {};
    }
    ProbeState state;
    state.parser = parser.get();
    XML_SetUserData(parser.get(), &state);
    XML_SetStartElementHandler(parser.get(), OnStartElement);

    std::array<char, 1024> chunk{};
    while (!state.found) {
        stream.read(chunk.data(), static_cast<std::streamsize>(chunk.size()));
        const auto count = static_cast<int>(stream.gcount());
        const bool final = !stream;
        // Stopping the parser makes XML_Parse report an error, so a found name also leaves here,
        // already stored in the state. A document of exactly 1024 bytes without a start tag takes
        // a second round, with count 0 and final set.
        if (XML_Parse(parser.get(), chunk.data(), count, final ? XML_TRUE : XML_FALSE) != XML_STATUS_OK || final) {
            break;
        }
    }
    return state.name;
}

} // namespace hl::utils
