/*
 * Supplies the option tables of the height-map report and converts its parameters to and from
 * JSON. ReportParamsBase handles the shared members first, and its result is returned once the own
 * members are done. The cell settings lie two levels down, in the member of "tileConfig" that
 * carries the template's name, so both directions must agree on that name.
 */
#include "vr2/HeightMapReportParams.h"

#include "json/JsonRead.h"
#include "json/JsonWrite.h"
#include "vr2/ObjectOptions.h"

#include <boost/make_shared.hpp>

namespace jov::cloud::vr2 {

namespace {

constexpr char16_t DefaultCellTemplate[] = u"compactor";

} // namespace

const OptionList& HeightMapFormatTable()
{
    static const OptionList table = {{u"ply", u"Polygon File Format (.ply)"}, {u"xyz", u"XYZ File Format (.xyz)"}};
    return table;
}

const OptionList& HeightMapCellSizeTable()
{
    // The keys run against the sizes: halving the key doubles the cell, from 1024 for 0.100 m to
    // 256 for 0.400 m.
    static const OptionList table = {
        {u"1024", u"0.100 m (0.328 ft)"}, {u"512", u"0.200 m (0.656 ft)"}, {u"256", u"0.400 m (1.312 ft)"}};
    return table;
}

const OptionList& HeightMapMeasureTable()
{
    static const OptionList table = {{u"", NoItemSelectedText},        {u"pass", u"Passcount"},
                                     {u"dsty", u"Density"},            {u"delta_dsty", u"Density Difference"},
                                     {u"temp", u"Temperature"},        {u"delta_temp", u"Temperature Difference"}};
    return table;
}

HeightMapReportParams::HeightMapReportParams()
{
    type = u"rpt::height_map";
}

boost::shared_ptr<ReportParamsBase> HeightMapReportParams::Clone() const
{
    return boost::make_shared<HeightMapReportParams>(*this);
}

std::u16string HeightMapReportParams::GetFormat() const { return format; }

bool HeightMapReportParams::FromJson(const json::Value& value)
{
    // The base result is kept rather than returned at once, so the members below are read even
    // when the base part fails.
    const bool baseRead = ReportParamsBase::FromJson(value);
    format = ReportTextMember(value, u"format");
    mask_region = ReportTextMember(value, u"mask_region");
    sequence = ReportTextMember(value, u"sequence");
    machines.clear();
    if (const json::Value* list = json::FindPresentMember(value, u"machines")) {
        if (list->IsArray()) {
            machines.reserve(list->Size());
            // An element that is no string becomes an empty entry, so count and positions hold:
            // ["a", 5, "b"] gives "a", "", "b". A lone string instead of an array is taken as a
            // list of one.
            for (const json::Value& element : list->GetArray())
                machines.push_back(element.IsString() ? json::StringUpToNul(element) : std::u16string());
        } else if (list->IsString()) {
            machines.push_back(json::StringUpToNul(*list));
        }
    }
    // Cleared ahead of the early returns, so a failed read cannot leave the cell settings of an
    // earlier read or the initial "512" behind.
    cellTemplate.clear();
    additionalMeasure.clear();
    cellSize.clear();
    const json::Value* tileConfig = ReportObjectMember(value, u"tileConfig");
    if (!tileConfig)
        return false;
    const json::Value* templateName = json::FindPresentMember(*tileConfig, u"cellTemplate");
    cellTemplate = templateName && templateName->IsString() ? json::StringUpToNul(*templateName) : DefaultCellTemplate;
    // The template's name is itself the key: with "cellTemplate" set to "compactor", the settings
    // come from the "compactor" object beside it. If that is absent, cellTemplate keeps the name
    // while measure and size stay empty.
    const json::Value* cells = ReportObjectMember(*tileConfig, cellTemplate);
    if (!cells)
        return false;
    additionalMeasure = ReportTextMember(*cells, u"additionalMeasure");
    cellSize = ReportTextMember(*cells, u"cellSize");
    return baseRead;
}

bool HeightMapReportParams::ToJson(json::Value& value, json::Document& document) const
{
    const bool baseWritten = ReportParamsBase::ToJson(value, document);
    AddReportText(value, u"format", format, document);
    AddReportText(value, u"mask_region", mask_region, document);
    AddReportText(value, u"sequence", sequence, document);
    json::Value machineList;
    json::SetStringList(machines, machineList, document);
    json::AppendMember(u"machines", std::move(machineList), value, document);

    // The name is written twice, as the value of "cellTemplate" and as the key of the settings, so
    // the fallback is chosen once for both. Being const, the method leaves the field itself empty.
    const std::u16string templateName = cellTemplate.empty() ? std::u16string(DefaultCellTemplate) : cellTemplate;
    json::Value cells(rapidjson::kObjectType);
    AddReportText(cells, u"additionalMeasure", additionalMeasure, document);
    AddReportText(cells, u"cellSize", cellSize, document);
    json::Value tileConfig(rapidjson::kObjectType);
    json::AppendMember(u"cellTemplate", json::MakeString(templateName, document), tileConfig, document);
    // Each inner object is filled before it is moved into its parent, since a moved-from value no
    // longer holds the members.
    json::AppendMember(templateName, std::move(cells), tileConfig, document);
    json::AppendMember(u"tileConfig", std::move(tileConfig), value, document);
    return baseWritten;
}

} // namespace jov::cloud::vr2
