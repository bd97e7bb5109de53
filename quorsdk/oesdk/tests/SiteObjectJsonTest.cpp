// Site objects as wire records: header, plain objects, materials, regions, sites and tasks.
#include "JsonTestSupport.h"

#include "json/MaterialJson.h"
#include "json/RegionJson.h"
#include "json/SiteJson.h"
#include "json/SiteObjectJson.h"
#include "json/TaskJson.h"

#include <gtest/gtest.h>

namespace oesdk_test {

using namespace jov::cloud::vr2;

INSTANTIATE_TEST_SUITE_P(
    SiteObjects, WireRecordTexts,
    ::testing::Values(
        WireRecordCase{"HeaderFull", RoundTripJson<RdmHeaderJson>, "{" SITE_HEADER "}", ""},
        WireRecordCase{"HeaderNegativeTimeIsWrittenUnsigned", RoundTripJson<RdmHeaderJson>, R"({"_at":-1})",
                       R"({"_at":18446744073709551615})"},
        WireRecordCase{"HeaderArchivedTrue", RoundTripJson<RdmHeaderJson>, R"({"_archived":true})", ""},
        WireRecordCase{"HeaderMembersInTableOrder", RoundTripJson<RdmHeaderJson>,
                       R"({"_archived":false,"_type":"t","_rev":"r","_id":"i","_at":2,"other":1})",
                       R"({"_at":2,"_id":"i","_rev":"r","_type":"t","_archived":false})"},
        WireRecordCase{"DelayFull", RoundTripJson<DelayJson>, "{" SITE_HEADER R"(,"name":"Rain","code":"R1"})", ""},
        WireRecordCase{"DelayWithIdAndName", RoundTripJson<DelayJson>, R"({"name":"Rain","_id":"d1","code":null})",
                       R"({"_id":"d1","name":"Rain"})"},
        WireRecordCase{"OperatorFull", RoundTripJson<OperatorJson>,
                       "{" SITE_HEADER R"(,"firstName":"Ada","lastName":"K\u00f6hler","code":"OP7"})",
                       "{" SITE_HEADER ",\"firstName\":\"Ada\",\"lastName\":\"K\xc3\xb6hler\",\"code\":\"OP7\"}"},
        WireRecordCase{"OperatorFileFull", RoundTripJson<OperatorFileJson>,
                       "{" SITE_HEADER R"(,"name":"log.csv","operator":"op-1","veyra_file_id":"f-9","size":52344})", ""},
        WireRecordCase{"FileFull", RoundTripJson<FileJson>,
                       "{" SITE_HEADER R"(,"name":"plan.dxf","parent":"root","size":1048576,"uuid":"u-1"})", ""},
        WireRecordCase{"DesignObjectFull", RoundTripJson<DesignObjectJson>,
                       "{" SITE_HEADER R"(,"name":"Surface A","designType":"surface","count":3,"doFileUUID":"a",)"
                       R"("importUUID":"b","importFileUUID":"c","path":["Design","Layers","A"]})",
                       ""},
        WireRecordCase{"DesignObjectWithoutPath", RoundTripJson<DesignObjectJson>, R"({"name":"A"})",
                       R"({"name":"A","path":[]})"},
        WireRecordCase{"DesignObjectSetFull", RoundTripJson<DesignObjectSetJson>,
                       "{" SITE_HEADER R"(,"name":"Set","color":"#ff8800","designObjects":["a","b"]})", ""},
        WireRecordCase{"DesignObjectSetFromASingleObject", RoundTripJson<DesignObjectSetJson>,
                       R"({"designObjects":{"a":1}})", R"({"designObjects":[]})"}),
    WireRecordCaseName);

INSTANTIATE_TEST_SUITE_P(
    Materials, WireRecordTexts,
    ::testing::Values(
        WireRecordCase{"MaterialFull", RoundTripJson<MaterialJson>,
                       "{" SITE_HEADER R"(,"name":"Clay","code":"C1",)"
                       R"("acceptedMeasurements":[{"axis":"volume","volume":"cubic_metres"},{"axis":"mass","mass":"tonnes"}],)"
                       R"("states":{"defaultState":{"name":"bank","measurementConversions":[{"left":{"axis":{"axis":"volume",)"
                       R"("volume":"cubic_metres"},"factor":1},"right":{"axis":{"axis":"mass","mass":"tonnes"},"factor":1.75}}]},)"
                       R"("additionalState":[{"name":"loose","conversionsFromDefaultState":[{"axis":{"axis":"volume",)"
                       R"("volume":"cubic_metres"},"factor":1.25}]}]},)"
                       R"("_extra":{"vr::material::haul":{"operatorEntryMeasurement":{"axis":"volume","volume":"cubic_metres"},)"
                       R"("operatorEntryState":"loose"},"vr::material::rds":{"density":1.5,"price":12.5,)"
                       R"("descriptions":["stiff","brown"],"regulation":"EN 1"}}})",
                       ""},
        WireRecordCase{"MeasurementAxisFirst", RoundTripJson<MeasurementJson>, R"({"volume":"m3","axis":"volume"})",
                       R"({"axis":"volume","volume":"m3"})"},
        WireRecordCase{"MeasurementUnitWithoutAxis", RoundTripJson<MeasurementJson>, R"({"volume":"m3"})", "{}"},
        WireRecordCase{"MeasurementAxisWithoutUnit", RoundTripJson<MeasurementJson>, R"({"axis":"volume"})", ""},
        WireRecordCase{"MaterialWithoutStatesOrExtra", RoundTripJson<MaterialJson>, R"({"name":"Sand"})",
                       R"({"name":"Sand","acceptedMeasurements":[]})"},
        WireRecordCase{"MaterialMeasurementFromASingleObject", RoundTripJson<MaterialJson>,
                       R"({"acceptedMeasurements":{"axis":"area","area":"m2"}})",
                       R"({"acceptedMeasurements":[{"axis":"area","area":"m2"}]})"},
        WireRecordCase{"MaterialDefaultStateWithOnlyAName", RoundTripJson<MaterialJson>,
                       R"({"states":{"defaultState":{"name":"bank"}}})",
                       R"({"acceptedMeasurements":[],"states":{"defaultState":{"name":"bank",)"
                       R"("measurementConversions":[]},"additionalState":[]}})"},
        WireRecordCase{"MaterialOnlyDensity", RoundTripJson<MaterialJson>,
                       R"({"_extra":{"vr::material::rds":{"density":1.8}}})",
                       R"({"acceptedMeasurements":[],"_extra":{"vr::material::rds":{"density":1.8000000000000000444,)"
                       R"("descriptions":[]}}})"},
        WireRecordCase{"ConversionPairWithNeitherSide", RoundTripJson<ConversionPairJson>, R"({"left":null})", "{}"},
        WireRecordCase{"AdditionalStateFull", RoundTripJson<AdditionalStateJson>,
                       R"({"name":"compacted","conversionsFromDefaultState":[{"factor":0.75}]})", ""},
        WireRecordCase{"MaterialHaulFull", RoundTripJson<MaterialHaulJson>,
                       R"({"operatorEntryMeasurement":{"axis":"count","count":"loads"},"operatorEntryState":"bank"})", ""},
        WireRecordCase{"MaterialRdsFull", RoundTripJson<MaterialRdsJson>,
                       R"({"density":2,"price":0.5,"descriptions":["a"],"regulation":"r"})", ""},
        WireRecordCase{"MaterialViewPage", RoundTripJson<MaterialViewPageJson>,
                       R"({"items":[{"id":"m1","value":{"_id":"m1","name":"Clay","acceptedMeasurements":[]}},{"id":"m2"}]})",
                       ""}),
    WireRecordCaseName);

INSTANTIATE_TEST_SUITE_P(
    RegionsSitesTasks, WireRecordTexts,
    ::testing::Values(
        WireRecordCase{"RegionFull", RoundTripJson<RegionJson>,
                       "{" SITE_HEADER R"(,"name":"Cut 1","_v":4,"color":"#00ff00","opacity":128,)"
                       R"("coordinate_system":"EPSG:25832","is_site_discovery":false,"vertices":{"storage_type":"inline",)"
                       R"("data":[[512000.5,5400000.25],[512010,5400010]],"data_file_uuid":"f1"},)"
                       R"("_extra":{"vr::region::haul":{"autoload_material":"m1","autodump_material":"m2"},)"
                       R"("vr::region::rds":{"material":"m","location":"l","destination":"d","usage":"u"}}})",
                       ""},
        WireRecordCase{"RegionFractionalOpacity", RoundTripJson<RegionJson>, R"({"opacity":128.7})",
                       R"({"opacity":128})"},
        WireRecordCase{"RegionVerticesInTwentyDigits", RoundTripJson<RegionJson>,
                       R"({"vertices":{"storage_type":"inline","data":[[0.1,2],[3,0.2]]}})",
                       R"({"vertices":{"storage_type":"inline","data":[[0.10000000000000000555,2],)"
                       R"([3,0.2000000000000000111]]}})"},
        WireRecordCase{"RegionVertexThatIsNoArray", RoundTripJson<VertexStorageJson>, R"({"data":[[1,"x"],5,{}]})",
                       R"({"data":[[1,0],[],[]]})"},
        WireRecordCase{"SiteFull", RoundTripJson<SiteJson>,
                       "{" SITE_HEADER R"(,"name":"Ring Road","job_code":"J-17","marker":{"lat":48.5,"lon":9.25},)"
                       R"("timezone":"Europe/Berlin","units":{"length":{"unit":"m","precision":"2"},"area":{"unit":"m2"},)"
                       R"("volume":{"unit":"m3","precision":"1"},"weight":{"unit":"t"},"temperature":{"unit":"C"},)"
                       R"("currency":"EUR","reported":"true"},"stationing":{"interval":20,"format":"0+000"},)"
                       R"("_extra":{"vr::site::site_discovery":{"contact":{"name":"Eva","email":"e@x.org",)"
                       R"("phone":"+49 1"},"discoverable":true}}})",
                       ""},
        WireRecordCase{"SiteUnitsOnlyCurrency", RoundTripJson<SiteJson>, R"({"units":{"currency":"EUR"}})", ""},
        WireRecordCase{"SiteWithoutUnits", RoundTripJson<SiteJson>, R"({"name":"S","units":null})", R"({"name":"S"})"},
        WireRecordCase{"SiteEmptyExtra", RoundTripJson<SiteJson>, R"({"_extra":{"other":1}})", R"({"_extra":{}})"},
        WireRecordCase{"TaskFull", RoundTripJson<TaskJson>,
                       "{" SITE_HEADER R"(,"_extra":{"vr::task::asbuilt":{"sequenceTypeClass":{"discriminator":"shift",)"
                       R"("shift":{"sequenceType":"day","shiftSequenceTypes":[{"sequenceType":"a"},{"sequenceType":"b"}]}}},)"
                       R"("vr::task::haul":{}},"name":"Excavate","code":"T1","design":{"designObjectSets":["s1"],)"
                       R"("alignment":{"designObject":"al","locked":true},"surface":{"designObject":"su","locked":false},)"
                       R"("defaultElevationOffset":-2},"materials":{"default":"m1","available":["m1","m2"]},)"
                       R"("regions":["r1","r2"]})",
                       ""},
        WireRecordCase{"TaskOnlyHaulMarker", RoundTripJson<TaskJson>, R"({"name":"T","_extra":{"vr::task::haul":false}})",
                       R"({"_extra":{"vr::task::haul":{}},"name":"T"})"},
        WireRecordCase{"TaskNullHaulMarker", RoundTripJson<TaskJson>, R"({"_extra":{"vr::task::haul":null}})",
                       R"({"_extra":{}})"},
        WireRecordCase{"TaskEmptyRegions", RoundTripJson<TaskJson>, R"({"regions":[]})", ""},
        WireRecordCase{"TaskRegionsAbsent", RoundTripJson<TaskJson>, R"({"name":"T"})", ""},
        WireRecordCase{"TaskMaterialsAvailableAbsent", RoundTripJson<TaskMaterialsJson>, R"({"default":"m"})", ""},
        WireRecordCase{"TaskDesignWithoutSets", RoundTripJson<TaskDesignJson>, R"({"defaultElevationOffset":3})",
                       R"({"designObjectSets":[],"defaultElevationOffset":3})"},
        WireRecordCase{"SequenceShiftFromASingleObject", RoundTripJson<SequenceTypeClassJson>,
                       R"({"shift":{"shiftSequenceTypes":{"sequenceType":"n"}}})",
                       R"({"shift":{"shiftSequenceTypes":[{"sequenceType":"n"}]}})"}),
    WireRecordCaseName);

TEST(SiteObjectJson, NegativeTimeStampReadsBackAsWritten)
{
    RdmHeaderJson header;
    header.at = -1234567;
    RdmHeaderJson reread;
    ReadJsonInto(reread, WriteRecordText(header));
    EXPECT_EQ(reread.at, -1234567);
}

TEST(SiteObjectJson, HeaderWriterStartsFromAnEmptyObject)
{
    jov::cloud::json::Document document;
    jov::cloud::json::Value out(rapidjson::kArrayType);
    DelayJson delay;
    delay.name = u"Wind";
    EXPECT_TRUE(delay.Write(out, document));
    EXPECT_EQ(jov::cloud::json::ToJsonText(out), R"({"name":"Wind"})");
}

} // namespace oesdk_test
