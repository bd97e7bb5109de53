// Long-term report jobs and height-map parameters: their JSON, option tables
// and property list.
#include "FakeSites.h"
#include "JsonTestSupport.h"
#include "SiteRecordTestSupport.h"

#include "restUtils/ConnectionUtils.h"
#include "vr2/HeightMapReportParams.h"
#include "vr2/VrReport.h"

#include <gtest/gtest.h>

#include <thread>

namespace oesdk_test {

using namespace jov::cloud::vr2;

namespace {

bool ReportFromText(VrReport& report, std::string_view text)
{
    const auto document = ParseJsonOrFail(text);
    return report.FromJson(document);
}

std::string ReportToText(const VrReport& report, bool* written = nullptr)
{
    jov::cloud::json::Document document;
    jov::cloud::json::Value out;
    const bool ok = report.ToJson(out, document);
    if (written)
        *written = ok;
    return jov::cloud::json::ToJsonText(out);
}

HeightMapReportParams& HeightMapOf(VrReport& report)
{
    auto* params = dynamic_cast<HeightMapReportParams*>(report.params.get());
    if (!params)
        throw std::logic_error("no height-map parameters");
    return *params;
}

boost::shared_ptr<NamedTestRecord> MakeReportAsset(const std::u16string& id, const std::u16string& name)
{
    return MakeTestRecord(u"vr::asset", id, name);
}

constexpr char HeightMapJobJson[] =
    R"({"_id":"j1","at":5,"rev":"r","archived":true,"issued_at":2.9,"issued_by":"ann","job_type":"rpt::height_map",)"
    R"("job_urn":"urn","site_id":"s1","status":"RUNNING","results":{"b":"2","a":"1","n":3},)"
    R"("params":{"_id":"p1","_type":"rpt::height_map","name":"Map","date":86400005,"format":"xyz",)"
    R"("mask_region":"r1","machines":["m1",5,"m2"],"tileConfig":{"cellTemplate":"roller",)"
    R"("roller":{"cellSize":"256","additionalMeasure":"pass"}}}})";

} // namespace

TEST(ReportRecord, HeightMapJobReadsEveryMember)
{
    VrReport report;
    ASSERT_TRUE(ReportFromText(report, HeightMapJobJson));
    EXPECT_EQ(report.id, u"j1");
    EXPECT_EQ(report.at, 5);
    EXPECT_TRUE(report.archived);
    EXPECT_EQ(report.issued_at, 2);
    EXPECT_EQ(report.status, u"RUNNING");
    EXPECT_EQ(report.results, (std::map<std::u16string, std::u16string>{{u"a", u"1"}, {u"b", u"2"}}));
    const HeightMapReportParams& params = HeightMapOf(report);
    EXPECT_EQ(params.name, u"Map");
    EXPECT_EQ(params.date, 86400005);
    EXPECT_EQ(params.GetFormat(), u"xyz");
    EXPECT_EQ(params.machines, (std::vector<std::u16string>{u"m1", u"", u"m2"}));
    EXPECT_EQ(params.cellTemplate, u"roller");
    EXPECT_EQ(params.cellSize, u"256");
    EXPECT_EQ(params.additionalMeasure, u"pass");

    bool written = false;
    const std::string text = ReportToText(report, &written);
    EXPECT_TRUE(written);
    EXPECT_NE(text.find(R"("results":{"a":"1","b":"2"},"params":{"_id":"p1","_type":"rpt::height_map","name":"Map",)"
                        R"("date":86400005,"format":"xyz","mask_region":"r1","machines":["m1","","m2"],)"
                        R"("tileConfig":{"cellTemplate":"roller","roller":{"additionalMeasure":"pass","cellSize":"256"}}})"),
              std::string::npos)
        << text;
}

TEST(ReportRecord, MembersOfOtherKindsReadAsAbsent)
{
    struct ReportReadCase
    {
        const char* json;
        bool read;
        bool archived;
        bool hasParams;
        std::size_t machines;
    };
    const ReportReadCase cases[] = {
        {R"({"job_type":"rpt::haul_report","archived":"true","params":{"name":"x"}})", false, false, false, 0},
        {R"({"job_type":"rpt::height_map","archived":true,"params":"text"})", false, true, true, 0},
        {R"({"job_type":"rpt::height_map","params":{"machines":"m1","tileConfig":"text"}})", false, false, true, 1},
        {R"({"job_type":"rpt::height_map","params":{"machines":{"a":1},"tileConfig":{"compactor":5}}})", false, false,
         true, 0},
        {R"({"job_type":"rpt::height_map","params":{"tileConfig":{"compactor":{}}}})", true, false, true, 0},
        {R"([1,2])", false, false, false, 0},
        {R"("report")", false, false, false, 0},
    };
    for (const ReportReadCase& c : cases) {
        SCOPED_TRACE(c.json);
        VrReport report;
        report.id = u"old";
        EXPECT_EQ(ReportFromText(report, c.json), c.read);
        EXPECT_EQ(report.id, u"");
        EXPECT_EQ(report.archived, c.archived);
        EXPECT_EQ(static_cast<bool>(report.params), c.hasParams);
        if (report.params)
            EXPECT_EQ(HeightMapOf(report).machines.size(), c.machines);
        jov_properties list;
        EXPECT_EQ(report.GetProperties(list, nullptr), c.hasParams ? 9 : 0);
    }
}

TEST(ReportRecord, ParametersWriteTheirTileConfigAlways)
{
    VrReport report;
    report.job_type = HeightMapJobType;
    report.params = boost::make_shared<HeightMapReportParams>();
    HeightMapReportParams& params = HeightMapOf(report);
    params.name = u"n";
    params.format = u"xyz";
    params.machines = {u"m1"};
    const std::string text = ReportToText(report);
    EXPECT_NE(text.find(R"("params":{"_type":"rpt::height_map","name":"n","format":"xyz","machines":["m1"],)"
                        R"("tileConfig":{"cellTemplate":"compactor","compactor":{"cellSize":"512"}}})"),
              std::string::npos)
        << text;

    params.cellTemplate.clear();
    params.cellSize.clear();
    params.machines.clear();
    EXPECT_NE(ReportToText(report).find(R"("machines":[],"tileConfig":{"cellTemplate":"compactor","compactor":{}})"),
              std::string::npos);

    VrReport bare;
    bool written = true;
    EXPECT_EQ(ReportToText(bare, &written), R"({"archived":false})");
    EXPECT_FALSE(written);
}

TEST(ReportRecord, OptionTablesAreBuiltOnceUnderConcurrentFirstUse)
{
    std::vector<const OptionList*> seen(8);
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < seen.size(); ++i)
        threads.emplace_back([&seen, i] {
            HeightMapReportParams params;
            seen[i] = &HeightMapCellSizeTable();
            (void)HeightMapFormatTable();
            (void)HeightMapMeasureTable();
        });
    for (std::thread& thread : threads)
        thread.join();
    for (const OptionList* table : seen)
        EXPECT_EQ(table, seen.front());
    EXPECT_EQ(HeightMapFormatTable().size(), 2u);
    EXPECT_EQ(HeightMapCellSizeTable().size(), 3u);
    ASSERT_EQ(HeightMapMeasureTable().size(), 6u);
    EXPECT_EQ(HeightMapMeasureTable().front(), (OptionPair{u"", u"-- No item selected --"}));
}

TEST(ReportProperties, NineEntriesOfAHeightMapJob)
{
    FakeSites sites;
    sites.Add(MakeReportAsset(u"m2", u"Dozer"));
    sites.Add(MakeReportAsset(u"m1", u"Roller"));
    sites.Add(MakeTestRecord(u"vr::region", u"r2", u"North"));
    VrReport report;
    ASSERT_TRUE(ReportFromText(report, HeightMapJobJson));
    HeightMapOf(report).format = u"obj";
    jov_properties list;
    const auto before = static_cast<std::uint64_t>(jov::cloud::NowMs());
    ASSERT_EQ(report.GetProperties(list, &sites), 9);
    const auto after = static_cast<std::uint64_t>(jov::cloud::NowMs());

    const auto& date = boost::any_cast<const jov_scalar_value<std::uint64_t>&>(list.items[1].value);
    EXPECT_GE(date.value, before);
    EXPECT_LE(date.value, after);
    EXPECT_EQ(list.items[1].kind, KindDate);
    const auto& time = boost::any_cast<const jov_scalar_value<std::uint64_t>&>(list.items[2].value);
    EXPECT_EQ(time.value, date.value % 86400000u);
    EXPECT_EQ(list.items[2].kind, KindTimeOfDay);
    EXPECT_EQ(boost::any_cast<const jov_option_string&>(list.items[3].value).value, u"ply");
    EXPECT_EQ(boost::any_cast<const jov_option_string&>(list.items[4].value).value, u"256");
    EXPECT_EQ(boost::any_cast<const jov_option_string&>(list.items[5].value).value, u"pass");
    const auto& mask = boost::any_cast<const jov_option_string&>(list.items[6].value);
    EXPECT_EQ(mask.value, u"r1");   // as stored
    EXPECT_EQ(mask.options, (OptionList{{u"", u"-- No item selected --"}, {u"r2", u"North"}}));

    const auto& machines = boost::any_cast<const jov_properties&>(list.items[8].value);
    ASSERT_EQ(machines.items.size(), 2u);
    EXPECT_EQ(boost::any_cast<const jov_option_string&>(machines.items[0].value).value, u"m2");
    EXPECT_EQ(boost::any_cast<const jov_option_string&>(machines.items[1].value).value, u"m1");
    EXPECT_EQ(machines.extra2, 10);
    EXPECT_FALSE(machines.extraFlag1);
}

TEST(ReportProperties, ApplyingTheEditedParameters)
{
    FakeSites sites;
    sites.Add(MakeReportAsset(u"m1", u"Roller"));
    VrReport report;
    ASSERT_TRUE(ReportFromText(report, HeightMapJobJson));
    jov_properties list;
    report.GetProperties(list, &sites);
    list.items[1].value = jov_scalar_value<std::uint64_t>(3 * 86400000ull + 777, 0, 0);
    list.items[2].value = jov_scalar_value<std::uint64_t>(1000, 0, 0);
    boost::any_cast<jov_option_string&>(list.items[4].value).value = u"1024";
    EXPECT_EQ(report.SetProperties(list), u"");
    const HeightMapReportParams& params = HeightMapOf(report);
    EXPECT_EQ(params.date, 3 * 86400000ll + 1000);
    EXPECT_EQ(params.cellSize, u"1024");
    EXPECT_EQ(params.format, u"xyz");
    EXPECT_EQ(params.machines, std::vector<std::u16string>{u"m1"});

    // Without assets to choose from, the machines stay.
    HeightMapOf(report).machines = {u"m1", u"m9"};
    report.GetProperties(list, nullptr);
    list.items[0].value = std::u16string();
    EXPECT_EQ(report.SetProperties(list), u"A value is required for Name");
    EXPECT_EQ(HeightMapOf(report).machines, (std::vector<std::u16string>{u"m1", u"m9"}));
}

} // namespace oesdk_test
