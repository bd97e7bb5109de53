#include "vr2/ReportParamsBase.h"

#include "json/JsonRead.h"
#include "json/JsonWrite.h"

namespace jov::cloud::vr2 {

ReportParamsBase::~ReportParamsBase() = default;

std::u16string ReportTextMember(const json::Value& object, std::u16string_view name)
{
    const json::Value* member = json::FindPresentMember(object, name);
    return member && member->IsString() ? json::StringUpToNul(*member) : std::u16string();
}

std::int64_t ReportNumberMember(const json::Value& object, std::u16string_view name)
{
    const json::Value* member = json::FindPresentMember(object, name);
    return member && member->IsNumber() ? json::NumberToInt64(*member) : 0;
}

bool ReportBoolMember(const json::Value& object, std::u16string_view name)
{
    const json::Value* member = json::FindPresentMember(object, name);
    return member && member->IsTrue();
}

const json::Value* ReportObjectMember(const json::Value& object, std::u16string_view name)
{
    const json::Value* member = json::FindPresentMember(object, name);
    return member && member->IsObject() ? member : nullptr;
}

void AddReportText(json::Value& object, std::u16string_view name, const std::u16string& text, json::Document& document)
{
    if (!text.empty())
        json::AppendMember(name, json::MakeString(text, document), object, document);
}

void AddReportNumber(json::Value& object, std::u16string_view name, std::int64_t number, json::Document& document)
{
    if (number != 0)
        json::AppendMember(name, json::Value(static_cast<std::int64_t>(number)), object, document);
}

bool ReportParamsBase::FromJson(const json::Value& value)
{
    id.clear();
    rev.clear();
    type.clear();
    name.clear();
    date = 0;
    if (!value.IsObject())
        return false;
    id = ReportTextMember(value, u"_id");
    rev = ReportTextMember(value, u"_rev");
    type = ReportTextMember(value, u"_type");
    name = ReportTextMember(value, u"name");
    date = ReportNumberMember(value, u"date");
    return true;
}

bool ReportParamsBase::ToJson(json::Value& value, json::Document& document) const
{
    value.SetObject();
    AddReportText(value, u"_id", id, document);
    AddReportText(value, u"_rev", rev, document);
    AddReportText(value, u"_type", type, document);
    AddReportText(value, u"name", name, document);
    AddReportNumber(value, u"date", date, document);
    return true;
}

std::u16string ReportParamsBase::GetFormat() const { return {}; }

} // namespace jov::cloud::vr2
