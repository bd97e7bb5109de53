// Bodies of the file and import jobs, haul tickets, remote support and the
// live machine and site event messages.
#include "JsonTestSupport.h"

#include "json/FileJobJson.h"
#include "json/HaulTicketJson.h"
#include "json/LiveMachineJson.h"
#include "json/RemoteSupportJson.h"

#include <gtest/gtest.h>

namespace oesdk_test {

using namespace jov::cloud::vr2;

INSTANTIATE_TEST_SUITE_P(
    FileJobs, WireRecordTexts,
    ::testing::Values(
        WireRecordCase{"FeatureJobRequest", RoundTripJson<FeatureJobRequestJson>, R"({"file_name":"a.dxf"})", ""},
        WireRecordCase{"FeatureJob", RoundTripJson<FeatureJobJson>,
                       R"({"status":"done","features":[{"filter":"f","count":2,"design_type":"surface",)"
                       R"("source_name":"S","path":["L","S"]}],"file_type":"dxf","job_type":"feature","site_id":"s",)"
                       R"("file_name":"a.dxf","file_uuid":"u","status_code":200,"site_dc":"eu1","id":"j"})",
                       ""},
        WireRecordCase{"FeatureJobOneFeatureObject", RoundTripJson<FeatureJobJson>, R"({"features":{"count":1}})",
                       R"({"features":[{"count":1,"path":[]}]})"},
        WireRecordCase{"FeatureJobFeaturesAsAString", RoundTripJson<FeatureJobJson>, R"({"features":"x"})",
                       R"({"features":[]})"},
        WireRecordCase{"FeatureJobFractionalStatus", RoundTripJson<FeatureJobJson>, R"({"status_code":201.0})",
                       R"({"features":[],"status_code":201})"},
        WireRecordCase{"DesignImportRequest", RoundTripJson<DesignImportRequestJson>,
                       R"({"file_name":"a","import_uuid":"i","imports":[{"filter":"f","design_type":"d","source_name":"s"}]})",
                       ""},
        WireRecordCase{"DesignImportRequestWithoutSelections", RoundTripJson<DesignImportRequestJson>,
                       R"({"file_name":"a"})", R"({"file_name":"a","imports":[]})"},
        WireRecordCase{"DesignImportJob", RoundTripJson<DesignImportJobJson>,
                       R"({"status":"ok","file_type":"dxf","job_type":"import","site_id":"s","imports":[{"filter":"f",)"
                       R"("count":1,"design_type":"d","design_file_uuid":"df","source_name":"sn","path":["p"],)"
                       R"("design_object_uuid":"do"}],"file_name":"a","file_uuid":"fu","site_uuid":"su","status_code":202,)"
                       R"("import_uuid":"iu","site_dc":"dc","id":"j"})",
                       ""},
        WireRecordCase{"RegionJob", RoundTripJson<RegionJobJson>,
                       R"({"id":"j","job_type":"import","site_id":"s","status":"queued"})", ""},
        WireRecordCase{"RegionInspectJob", RoundTripJson<RegionInspectJobJson>,
                       R"({"id":"j","job_type":"inspect","site_id":"s","status":"done","regions":[{"id":"1","name":"A"}]})",
                       ""},
        WireRecordCase{"RegionInspectOneRegionObject", RoundTripJson<RegionInspectJobJson>,
                       R"({"regions":{"id":"1","name":"A"}})", R"({"regions":[{"id":"1","name":"A"}]})"},
        WireRecordCase{"TransformImportRequest", RoundTripJson<TransformImportRequestJson>,
                       R"({"file_id":"f","file_rev":"2"})", ""},
        WireRecordCase{"TransformImport", RoundTripJson<TransformImportJson>,
                       R"({"import_uuid":"i","import_file_info":{"rdm_id":"r","rdm_rev":"1","file_uuid":"f","name":"t.cal",)"
                       R"("at":1700000000},"rdm_rev":"3"})",
                       ""},
        WireRecordCase{"TinMeshRequest", RoundTripJson<TinMeshRequestJson>,
                       R"({"design_file_uuid":"d","survey_time_ms":1600000000000})", ""},
        WireRecordCase{"TinMesh", RoundTripJson<TinMeshJson>, R"({"uuid":"m"})", ""},
        WireRecordCase{"UploadPartResult", RoundTripJson<UploadPartResultJson>, R"({"success":false,"preventRetry":true})",
                       ""},
        WireRecordCase{"UploadPartOnlySuccess", RoundTripJson<UploadPartResultJson>, R"({"success":true})", ""},
        WireRecordCase{"EventsBody", RoundTripJson<EventsBodyJson>, R"({"data_b64":"AAEC"})", ""},
        WireRecordCase{"ServiceError", RoundTripJson<ServiceErrorJson>, R"({"error":"no such site"})", ""}),
    WireRecordCaseName);

#define HAUL_TEXT                                                                                                    \
    R"({"dump_ms":1600000100000,"load_ms":1600000000000,"load_coordinate":{"lat":48.5,"lng":9.25,"at":1600000000},)" \
    R"("operator_uuid":"ou","operator":"Ann","uuid":"h1","machine_uuid":"mu","material_code":"C1","dump_region":"D",)" \
    R"("machine":"Truck 7","load_region_uuid":"lu","wat":3,"bin":"b","load_region":"L","material":"Clay",)"          \
    R"("dump_region_uuid":"du","line":17,"dump_coordinate":{"lat":48.75,"lng":9.5,"at":1600000100},)"                \
    R"("distance":{"loaded":1200,"total":2500,"empty":1300},"material_uuid":"mu2","quantity":12.5})"

INSTANTIATE_TEST_SUITE_P(
    HaulTickets, WireRecordTexts,
    ::testing::Values(
        WireRecordCase{"HaulTicketRequest", RoundTripJson<HaulTicketRequestJson>, R"({"after":"c","sync":false})", ""},
        WireRecordCase{"HaulTicketRequestWithoutSync", RoundTripJson<HaulTicketRequestJson>, R"({"after":"c"})", ""},
        WireRecordCase{"HaulCursor", RoundTripJson<HaulCursorJson>, R"({"a":18446744073709551615})", ""},
        WireRecordCase{"HaulTicketJob", RoundTripJson<HaulTicketJobJson>,
                       R"({"uuid":"u","site_id":"s","status":"done","at":1,"after":"a","count":2,"from":3,"to":4,)"
                       R"("message":"m","next_after":"n","report_type":"r","haul_url":"https://h","results":{"count":5,)"
                       R"("haulora_haul":{"json":"[]","url":"https://u"},"next_after":"n2","up_to_date":true},)"
                       R"("timezone":{"name":"Europe/Berlin","offset":3600}})",
                       ""},
        WireRecordCase{"Haul", RoundTripJson<HaulJson>, HAUL_TEXT, ""},
        WireRecordCase{"HaulFractionalTimes", RoundTripJson<HaulJson>, R"({"dump_ms":1.6e12,"line":2.9})",
                       R"({"dump_ms":1600000000000,"line":2})"},
        WireRecordCase{"HaulPage", RoundTripJson<HaulPageJson>, R"({"data":[)" HAUL_TEXT R"(,{}],"next_index":2})", ""},
        WireRecordCase{"HaulPageOneHaulObject", RoundTripJson<HaulPageJson>, R"({"data":{"uuid":"h"}})",
                       R"({"data":[{"uuid":"h"}]})"},
        WireRecordCase{"HaulPageNullData", RoundTripJson<HaulPageJson>, R"({"data":null})", R"({"data":[]})"},
        WireRecordCase{"HaulDistance", RoundTripJson<HaulDistanceJson>, R"({"loaded":1,"total":3,"empty":2})", ""}),
    WireRecordCaseName);

INSTANTIATE_TEST_SUITE_P(
    RemoteSupport, WireRecordTexts,
    ::testing::Values(
        WireRecordCase{"SupportDeskLease", RoundTripJson<SupportDeskLeaseJson>,
                       R"({"rsdirectory_url":"https://rs","uuid":"u","cred":"c","secret":"s","expires":1700000000})", ""},
        WireRecordCase{"SupportPairingPage", RoundTripJson<SupportPairingPageJson>,
                       R"({"fetch_date":"2026-01-01","fetch_timestamp":1,"first_index":0,"last_uuid":"l","next_index":1,)"
                       R"("requested_size":50,"returned_size":1,"total_count":1,"values":[{"client":{"come_alive_url":"u",)"
                       R"("connected":true,"create_date":"d","create_ts":2,"external_ids":{"Tarnel":"t","JovField/JovDig":"j",)"
                       R"("JOV_DID_FP":"f"},"hardware_signature":"h","last_connection_up_date":"d2",)"
                       R"("last_connection_up_ts":3,"last_connection_uuid":"lc","maker_uuid":"m","name":"Dozer",)"
                       R"("status":"online","tags":{"_device_type":"tablet"},"type":"device","update_date":"d3",)"
                       R"("update_ts":4,"uuid":"cu"},"status":"paired","uuid":"pu","pair_request_ts":5,"pair_ts":6,)"
                       R"("unpair_ts":7,"update_ts":8,"support_desk":{"uuid":"sd"},"state_ts":9,"policies":"p",)"
                       R"("token":"tk","maker_uuid":"mk","pending_unpair":false,"state_date":"d4","facilities":["view"],)"
                       R"("pair_request_date":"d5","update_date":"d6"}]})",
                       ""},
        WireRecordCase{"SupportPairingPageOneValueObject", RoundTripJson<SupportPairingPageJson>,
                       R"({"total_count":1e3,"values":{"status":"paired"}})",
                       R"({"total_count":1000,"values":[{"status":"paired","facilities":[]}]})"},
        WireRecordCase{"SupportClientEmpty", RoundTripJson<SupportPairingJson>, R"({"client":{}})",
                       R"({"client":{},"facilities":[]})"},
        WireRecordCase{"SupportClientEmptyTags", RoundTripJson<SupportClientJson>, R"({"tags":{"other":1}})",
                       R"({"tags":{}})"},
        WireRecordCase{"ExternalIds", RoundTripJson<ExternalIdsJson>,
                       R"({"Tarnel":"t","JovField/JovDig":"j","JOV_DID_FP":"f"})", ""}),
    WireRecordCaseName);

INSTANTIATE_TEST_SUITE_P(
    LiveMachines, WireRecordTexts,
    ::testing::Values(
        WireRecordCase{"MachineUpdate", RoundTripJson<MachineUpdateJson>,
                       R"({"asset_class":"dozer","at":1,"device":{"ac":"dozer","lease_start":2,"name":"D","type":"t",)"
                       R"("urn":"urn:d","uuid":"du"},"event":{"at":3,"type":"load","uuid":"e","quantity":7.5,"region":"R",)"
                       R"("region_uuid":"ru","material":"M","material_uuid":"mu","material_unit":"m3"},"haul_state":"loaded",)"
                       R"("lease_start":4,"machine":{"asset_class":"dozer","name":"D6","oem":"O","type":"track"},)"
                       R"("state":{"material_uuid":"mu","material":"M","task_name":"T","task_rev":"1","operator_uuid":"ou",)"
                       R"("operator":"Ann","delay_uuid":"du","delay":"Rain","elevation_offset":-0.25,"task_id":"ti",)"
                       R"("task_sequence":"ts","sequence_name":"sn","alignment_id":"ai","alignment_name":"an",)"
                       R"("surface_id":"si","surface_name":"sn2"},"urn":"urn:m"})",
                       ""},
        WireRecordCase{"MachineUpdateEmptyMachineNullDevice", RoundTripJson<MachineUpdateJson>,
                       R"({"device":null,"machine":{}})", R"({"machine":{}})"},
        WireRecordCase{"MachinePosition", RoundTripJson<MachinePositionJson>,
                       R"({"urn":"u","at":1,"type":"position","northing":5400000.5,"easting":512000.25,"elevation":310.5,)"
                       R"("latitude":48.5,"longitude":9.25,"altitude":360.75})",
                       ""},
        WireRecordCase{"MachineRotation", RoundTripJson<MachineRotationJson>,
                       R"({"urn":"u","at":1,"type":"rotation","yaw":90,"pitch":-1.5,"roll":0.5})", ""},
        WireRecordCase{"SiteEventMessage", RoundTripJson<SiteEventMessageJson>,
                       R"({"type":"event","topic":{"scope":"site","id":"s"},"dc":"eu1","event":{"type":"changed",)"
                       R"("service":"rdm","data":{"domain":"veyra"}}})",
                       ""},
        WireRecordCase{"SubscriptionReply", RoundTripJson<SubscriptionReplyJson>,
                       R"({"type":"reply","topic":{"scope":"site","id":"s"},"dc":"eu1","success":true})", ""},
        WireRecordCase{"SubscriptionReplySuccessAsAString", RoundTripJson<SubscriptionReplyJson>,
                       R"({"type":"reply","success":"true"})", R"({"type":"reply"})"}),
    WireRecordCaseName);

TEST(ServiceBodyJson, HaulPageReadFromTextMatchesTheDocumentReader)
{
    const std::string texts[] = {
        R"({"data":[)" HAUL_TEXT R"(,{"uuid":"h2","distance":{"loaded":1}}],"next_index":2})",
        R"({"next_index":1,"data":[5,"x",null,[1,{"uuid":"a"}],{},{"uuid":"h","machine":{"a":[1,2]}}]})",
        R"({"data":[]})",
        R"({"data":{"uuid":"one"}})",
        R"({"data":null,"next_index":3})",
        R"({"data":"x","next_index":3})",
        R"({"data":{"uuid":"first"},"data":[{"uuid":"second"}]})",
        R"({"data":[{"uuid":"first"}],"data":[{"uuid":"second"}]})",
        R"({"other":{"data":[{"uuid":"nested"}]},"data":[{"uuid":"top"}]})",
        R"([{"data":[{"uuid":"in an array"}]}])",
        R"({"Data":[{"uuid":"case"}]})",
        R"("text")",
    };
    for (const auto& text : texts) {
        HaulPageJson expected;
        expected.data.resize(1);
        HaulPageJson streamed = expected;
        ReadJsonInto(expected, text);
        EXPECT_FALSE(streamed.ReadText(text).IsError()) << text;
        EXPECT_EQ(WriteRecordText(streamed), WriteRecordText(expected)) << text;
    }
}

TEST(ServiceBodyJson, HaulPageTextThatIsNotJsonLeavesThePage)
{
    std::string deep = R"({"data":[)";
    deep += std::string(600, '[') + std::string(600, ']') + "]}";
    for (const std::string& text : {std::string(R"({"data":[{"uuid":"a"},)"), std::string("nope"), deep}) {
        HaulPageJson page;
        page.nextIndex = 4;
        EXPECT_TRUE(page.ReadText(text).IsError()) << text;
        EXPECT_EQ(WriteRecordText(page), R"({"data":[],"next_index":4})");
    }
}

TEST(ServiceBodyJson, IntegerCoordinatesReadAsDoubles)
{
    MachinePositionJson position;
    ReadJsonInto(position, R"({"northing":5400000,"at":1.6e12})");
    EXPECT_EQ(position.northing, 5400000.0);
    EXPECT_EQ(position.at, 1600000000000);
}

TEST(ServiceBodyJson, HaulCursorOfTheLargestUnsignedReadsMinusOne)
{
    HaulCursorJson cursor;
    ReadJsonInto(cursor, R"({"a":18446744073709551615})");
    EXPECT_EQ(cursor.a, -1);
}

TEST(ServiceBodyJson, UploadResultOfOnlySuccessLeavesRetryAbsent)
{
    UploadPartResultJson result;
    ReadJsonInto(result, R"({"success":true})");
    EXPECT_EQ(result.success, true);
    EXPECT_FALSE(result.preventRetry);
}

} // namespace oesdk_test
