#pragma once

// The parameters a long-term report job was started with: what every
// report type has.

#include "json/JsonTypes.h"

#include <boost/shared_ptr.hpp>

#include <cstdint>
#include <string>
#include <string_view>

namespace jov::cloud::vr2 {

class ReportParamsBase
{
public:
    ReportParamsBase() = default;
    ReportParamsBase(const ReportParamsBase&) = default;
    ReportParamsBase& operator=(const ReportParamsBase&) = default;
    virtual ~ReportParamsBase();

    virtual boost::shared_ptr<ReportParamsBase> Clone() const = 0;
    // Resets every member, then reads those present; false only when the
    // value holds no object.
    virtual bool FromJson(const json::Value& value);
    // Makes `value` an object of the members that are set.
    virtual bool ToJson(json::Value& value, json::Document& document) const;
    // The key of the output file format; none here.
    virtual std::u16string GetFormat() const;

    std::u16string id;     // "_id"
    std::u16string rev;    // "_rev"
    std::u16string type;   // "_type"
    std::u16string name;
    std::int64_t date = 0;   // ms since 1970-01-01 UTC
};

// Readers shared by the report records: a member of the expected JSON type,
// else empty, 0 or false. Numbers may be integers of any width or doubles
// (truncated toward zero); only the literal true is true.
std::u16string ReportTextMember(const json::Value& object, std::u16string_view name);
std::int64_t ReportNumberMember(const json::Value& object, std::u16string_view name);
bool ReportBoolMember(const json::Value& object, std::u16string_view name);
// The member when it holds an object, else nullptr.
const json::Value* ReportObjectMember(const json::Value& object, std::u16string_view name);

// Writers: a text member only when not empty, a number only when not 0.
void AddReportText(json::Value& object, std::u16string_view name, const std::u16string& text, json::Document& document);
void AddReportNumber(json::Value& object, std::u16string_view name, std::int64_t number, json::Document& document);

} // namespace jov::cloud::vr2
