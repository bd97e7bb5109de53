#pragma once

// Parses a written document with expat and counts its ids and references,
// so that tests can check that every reference names exactly one id.

#include <expat.h>
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace jov::ie::test {

struct OstrelIdCensus {
    std::map<std::string, int> ids;
    std::vector<std::string> references;
};

inline void XMLCALL OstrelCensusStart(void* data, const XML_Char*, const XML_Char** attributes)
{
    auto* census = static_cast<OstrelIdCensus*>(data);
    for (int i = 0; attributes[i] != nullptr; i += 2) {
        const std::string name = attributes[i];
        if (name == "id")
            ++census->ids[attributes[i + 1]];
        else if (name == "idRef" || name == "csIdRef" || name == "measIdRef")
            census->references.push_back(attributes[i + 1]);
    }
}

// Parses the whole text; the error text is empty when it is well formed.
inline std::string ParseOstrelDocument(const std::string& text, OstrelIdCensus& census)
{
    XML_Parser parser = XML_ParserCreate(nullptr);
    XML_SetUserData(parser, &census);
    XML_SetStartElementHandler(parser, &OstrelCensusStart);
    std::string error;
    if (XML_Parse(parser, text.data(), int(text.size()), 1) == XML_STATUS_ERROR) {
        error = std::string(XML_ErrorString(XML_GetErrorCode(parser))) + " at line " +
            std::to_string(XML_GetCurrentLineNumber(parser));
    }
    XML_ParserFree(parser);
    return error;
}

// Every id is defined once and every reference names a defined id.
inline void ExpectOstrelReferencesResolve(const OstrelIdCensus& census)
{
    EXPECT_FALSE(census.references.empty());
    for (const auto& [id, count] : census.ids)
        EXPECT_EQ(count, 1) << "id " << id << " defined " << count << " times";
    for (const std::string& reference : census.references)
        EXPECT_EQ(census.ids.count(reference), 1u) << "idRef " << reference << " names no id";
}

} // namespace jov::ie::test
