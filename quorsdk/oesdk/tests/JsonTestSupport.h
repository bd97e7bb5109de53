#pragma once
// Reading and writing wire records through JSON text in the tests.
#include "json/JsonText.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <string_view>

namespace oesdk_test {

inline jov::cloud::json::Document ParseJsonOrFail(std::string_view text)
{
    jov::cloud::json::Document document;
    const auto result = jov::cloud::json::ParseJsonText(document, text);
    EXPECT_FALSE(result.IsError()) << "not JSON: " << text;
    return document;
}

// Reads `text` into `record`, on top of what it already holds.
template <class Record>
void ReadJsonInto(Record& record, std::string_view text)
{
    const auto document = ParseJsonOrFail(text);
    EXPECT_TRUE(record.Read(document));
}

template <class Record>
std::string WriteRecordText(const Record& record)
{
    jov::cloud::json::Document document;
    jov::cloud::json::Value out(rapidjson::kObjectType);
    EXPECT_TRUE(record.Write(out, document));
    return jov::cloud::json::ToJsonText(out);
}

template <class Record>
std::string RoundTripJson(std::string_view text)
{
    Record record;
    ReadJsonInto(record, text);
    return WriteRecordText(record);
}

// A wire record type read from `input` and written again.
struct WireRecordCase
{
    const char* name;
    std::string (*roundTrip)(std::string_view);
    std::string input;
    std::string written; // empty: the input itself
    friend void PrintTo(const WireRecordCase& c, std::ostream* out) { *out << c.name; }
};

class WireRecordTexts : public ::testing::TestWithParam<WireRecordCase>
{
};

inline std::string WireRecordCaseName(const ::testing::TestParamInfo<WireRecordCase>& info)
{
    return info.param.name;
}

// The header that the full documents of site objects start with.
#define SITE_HEADER R"("_at":1700000000123,"_id":"6f1c2a9e-0d7b-4c41-9a53-3b1f5e2d8c10","_rev":"3-ab12","_type":"vr::x","_archived":false)"

} // namespace oesdk_test
