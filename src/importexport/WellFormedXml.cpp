#include "importexport/WellFormedXml.h"

#include "utils/Exception.h"

#include <expat.h>

#include <climits>
#include <memory>

namespace hl::importexport {

namespace {

struct WellFormedParserFree {
    void operator()(XML_Parser parser) const { XML_ParserFree(parser); }
};

struct WellFormedState {
    XML_Parser parser = nullptr;
    WellFormedXml result;
    std::vector<std::string> open;
    bool doctype = false;
};

void XMLCALL OnWellFormedStart(void* data, const XML_Char* name, const XML_Char**)
{
    auto* state = static_cast<WellFormedState*>(data);
    if (state->open.size() == 2) {
        state->result.entryLines[state->open.back()].push_back(long(XML_GetCurrentLineNumber(state->parser)));
    }
    // Only the names down to the list level are needed.
    state->open.emplace_back(state->open.size() < 2 ? name : "");
}

void XMLCALL OnWellFormedEnd(void* data, const XML_Char*)
{
    static_cast<WellFormedState*>(data)->open.pop_back();
}

// Entities a document declares for itself are not expanded by the tree
// reader, and schedule files have none: such a document is refused.
void XMLCALL OnWellFormedDoctype(void* data, const XML_Char*, const XML_Char*, const XML_Char*, int)
{
    auto* state = static_cast<WellFormedState*>(data);
    state->doctype = true;
    XML_StopParser(state->parser, XML_FALSE);
}

std::string WellFormedPlace(XML_Parser parser)
{
    return "line " + std::to_string(XML_GetCurrentLineNumber(parser)) + ", column "
        + std::to_string(XML_GetCurrentColumnNumber(parser) + 1);
}

} // namespace

WellFormedXml CheckWellFormedXml(const std::string& text)
{
    if (text.size() > std::size_t(INT_MAX)) {
        HL_THROW_MESSAGE("the file is too large to be read");
    }
    // UTF-8 whatever the declaration says: the tree reader reads bytes as UTF-8.
    const std::unique_ptr<XML_ParserStruct, WellFormedParserFree> parser(XML_ParserCreate("UTF-8"));
    if (!parser) {
        throw std::bad_alloc();
    }
    WellFormedState state;
    state.parser = parser.get();
    XML_SetUserData(parser.get(), &state);
    XML_SetElementHandler(parser.get(), OnWellFormedStart, OnWellFormedEnd);
    XML_SetStartDoctypeDeclHandler(parser.get(), OnWellFormedDoctype);
    if (XML_Parse(parser.get(), text.data(), int(text.size()), XML_TRUE) != XML_STATUS_OK) {
        if (state.doctype) {
            HL_THROW_MESSAGE(WellFormedPlace(parser.get()) + ": a document type declaration is not accepted");
        }
        HL_THROW_MESSAGE(WellFormedPlace(parser.get()) + ": " + XML_ErrorString(XML_GetErrorCode(parser.get())));
    }
    return std::move(state.result);
}

} // namespace hl::importexport
