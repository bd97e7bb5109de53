#include "vr2/VrReport.h"

#include "json/JsonRead.h"
#include "json/JsonWrite.h"
#include "restUtils/ConnectionUtils.h"
#include "vr2/HeightMapReportParams.h"
#include "vr2/ObjectOptions.h"
#include "vr2/PropertyReading.h"
#include "vr2/RecordSelection.h"
#include "vr2/VrRdmBase.h"

#include <boost/make_shared.hpp>

namespace jov::cloud::vr2 {

namespace {

constexpr std::uint64_t ReportDayMs = 86400000;

enum ReportEntry : std::size_t {
    ReportName = 0,
    ReportDate,
    ReportTime,
    ReportFormat,
    ReportCellSize,
    ReportMeasure,
    ReportMask,
    ReportSequence,
    ReportMachines
};

jov_option_string ReportRecordChoice(const std::u16string& dataType, const std::u16string& stored, IVeyra2Sites* site)
{
    jov_option_string choice;
    FillObjectOptions(dataType, choice, site, true, false);
    choice.value = stored;
    return choice;
}

} // namespace

VrReport::~VrReport() = default;

bool VrReport::FromJson(const json::Value& value)
{
    const json::Value empty(rapidjson::kObjectType);
    const json::Value& object = value.IsObject() ? value : empty;
    id = ReportTextMember(object, u"_id");
    at = ReportNumberMember(object, u"at");
    rev = ReportTextMember(object, u"rev");
    archived = ReportBoolMember(object, u"archived");
    issued_at = ReportNumberMember(object, u"issued_at");
    issued_by = ReportTextMember(object, u"issued_by");
    job_type = ReportTextMember(object, u"job_type");
    job_urn = ReportTextMember(object, u"job_urn");
    site_id = ReportTextMember(object, u"site_id");
    status = ReportTextMember(object, u"status");

    results.clear();
    if (const json::Value* resultObject = ReportObjectMember(object, u"results"))
        for (const auto& member : resultObject->GetObject())
            if (member.value.IsString())
                results[json::StringUpToNul(member.name)] = json::StringUpToNul(member.value);

    if (job_type == HeightMapJobType)
        params = boost::make_shared<HeightMapReportParams>();
    const json::Value* paramObject = ReportObjectMember(object, u"params");
    return params && paramObject && params->FromJson(*paramObject);
}

bool VrReport::ToJson(json::Value& value, json::Document& document) const
{
    value.SetObject();
    AddReportText(value, u"_id", id, document);
    AddReportNumber(value, u"at", at, document);
    AddReportText(value, u"rev", rev, document);
    json::AppendMember(u"archived", json::Value(archived), value, document);
    AddReportNumber(value, u"issued_at", issued_at, document);
    AddReportText(value, u"issued_by", issued_by, document);
    AddReportText(value, u"job_type", job_type, document);
    AddReportText(value, u"job_urn", job_urn, document);
    AddReportText(value, u"site_id", site_id, document);
    AddReportText(value, u"status", status, document);
    if (!results.empty()) {
        json::Value resultObject(rapidjson::kObjectType);
        for (const auto& [name, text] : results)
            json::AppendMember(name, json::MakeString(text, document), resultObject, document);
        json::AppendMember(u"results", std::move(resultObject), value, document);
    }
    if (!params)
        return false;
    json::Value paramObject(rapidjson::kObjectType);
    if (!params->ToJson(paramObject, document))
        return false;
    json::AppendMember(u"params", std::move(paramObject), value, document);
    return true;
}

std::int64_t VrReport::GetProperties(jov_properties& list, IVeyra2Sites* site)
{
    list.items.clear();
    const auto* heightMap = dynamic_cast<const HeightMapReportParams*>(params.get());
    if (job_type != HeightMapJobType || !heightMap)
        return 0;
    // A new report always proposes now.
    const auto now = static_cast<std::uint64_t>(NowMs());
    list.items.push_back(NamedProperty(u"Name", boost::any(heightMap->name)));
    list.items.push_back(NamedProperty(u"Date", boost::any(jov_scalar_value<std::uint64_t>(now, 0, 0)), KindDate));
    list.items.push_back(
        NamedProperty(u"Time", boost::any(jov_scalar_value<std::uint64_t>(now % ReportDayMs, 0, 0)), KindTimeOfDay));
    list.items.push_back(NamedProperty(u"Output File Format",
                                       boost::any(jov_option_string(heightMap->GetFormat(), HeightMapFormatTable()))));
    list.items.push_back(
        NamedProperty(u"Cell Size", boost::any(jov_option_string(heightMap->cellSize, HeightMapCellSizeTable()))));
    list.items.push_back(NamedProperty(u"Additional Report Column Output",
                                       boost::any(jov_option_string(heightMap->additionalMeasure, HeightMapMeasureTable()))));
    list.items.push_back(
        NamedProperty(u"Masking Region", boost::any(ReportRecordChoice(u"vr::region", heightMap->mask_region, site))));
    list.items.push_back(
        NamedProperty(u"Sequence", boost::any(ReportRecordChoice(u"vr::sequence", heightMap->sequence, site))));
    RecordSelectionStyle machineStyle;
    machineStyle.extra2 = 10;
    list.items.push_back(GroupProperty(
        u"Restrict by Machines", BuildRecordSelection(RecordCatalogue(u"vr::asset", site), heightMap->machines, machineStyle)));
    return static_cast<std::int64_t>(list.items.size());
}

std::u16string VrReport::SetProperties(const jov_properties& list)
{
    auto* heightMap = dynamic_cast<HeightMapReportParams*>(params.get());
    if (job_type != HeightMapJobType || !heightMap)
        return {};
    heightMap->name = ListValue<std::u16string>(list, ReportName);
    const std::uint64_t day = ListValue<jov_scalar_value<std::uint64_t>>(list, ReportDate).value;
    const std::uint64_t time = ListValue<jov_scalar_value<std::uint64_t>>(list, ReportTime).value;
    heightMap->date = static_cast<std::int64_t>(day / ReportDayMs * ReportDayMs + time);
    heightMap->format = ListChoiceKey(list, ReportFormat);
    heightMap->cellSize = ListChoiceKey(list, ReportCellSize);
    heightMap->additionalMeasure = ListChoiceKey(list, ReportMeasure);
    heightMap->mask_region = ListChoiceKey(list, ReportMask);
    heightMap->sequence = ListChoiceKey(list, ReportSequence);
    const auto& machineList = ListValue<jov_properties>(list, ReportMachines);
    // Without machines to choose from the list never offered the stored ones.
    if (SelectionHasCatalogue(machineList))
        ReadRecordSelection(machineList, heightMap->machines);
    return heightMap->name.empty() ? RequiredValueText(u"Name") : std::u16string();
}

} // namespace jov::cloud::vr2

namespace jov::cloud::vr2 {

std::u16string VrReport::GetCollectionName() const
{
    static const std::pair<const char16_t*, const char16_t*> collections[] = {
        {u"rpt::delay_report", u"delay_reports"},       {u"rpt::haul_report", u"haul_reports"},
        {u"rpt::activity_report", u"activity_reports"}, {u"rpt::tds_report", u"tds_reports"},
        {u"rpt::height_map", u"height_map_reports"},    {u"rpt::weight_report", u"weight_reports"},
    };
    for (const auto& [jobType, collection] : collections)
        if (job_type == jobType)
            return collection;
    return {};
}

} // namespace jov::cloud::vr2
