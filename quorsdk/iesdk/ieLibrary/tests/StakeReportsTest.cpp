/*
 * Checks the records behind stakeout reports and surveyed cross sections. A report configuration
 * is shared by pointer between a dictionary and its reports, whereas a cross section set takes
 * sole ownership of its points. Much of the checking concerns wrong indexes, which give neutral
 * values; some containers also report them through the counter read by Checks, and others stay
 * silent.
 */
#include "ieObjects/IEDataDictionary.h"
#include "ieObjects/IEStakeoutReports.h"
#include "ieObjects/IESurveyXSection.h"

#include "jov_check_log.h"

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace jov::ie;
using jov_text::CJovStringW;

TEST(StakeReportConfigTest, TolerancesAreMarkedOneByOne)
{
    DexStakeReportConfig config(3);
    EXPECT_EQ(config.GetReportType(), 3);
    EXPECT_TRUE(config.GetName().IsEmpty());
    EXPECT_FALSE(config.HasNorthingTolerance() || config.HasEastingTolerance() || config.HasElevationTolerance());

    config.SetEastingTolerance(0.02);
    EXPECT_TRUE(config.HasEastingTolerance());
    EXPECT_FALSE(config.HasNorthingTolerance());
    EXPECT_FALSE(config.HasElevationTolerance());
    // The value of a tolerance that was not given reads as 0.0, so callers need the Has methods to
    // tell it from a real zero.
    EXPECT_EQ(config.GetEastingTolerance(), 0.02);
    EXPECT_EQ(config.GetNorthingTolerance(), 0.0);

    config.SetElevationTolerance(0); // zero given is still given
    EXPECT_TRUE(config.HasElevationTolerance());
    config.SetNorthingTolerance(0.05);
    EXPECT_EQ(config.GetNorthingTolerance(), 0.05);
}

TEST(StakeReportConfigTest, WrongIndexesAreReportedAndNeutral)
{
    DexStakeReportConfig config(1);
    config.AddHeaderField(u"Job");
    config.AddHeaderField(u"Date");
    ASSERT_EQ(config.GetHeaderFieldCount(), 2);
    EXPECT_EQ(config.GetHeaderField(1), CJovStringW(u"Date"));

    DexStakeReportRecord record;
    record.AddField(u"12.345", DexStakeReportRecord::FieldLocation);
    record.SetDateTime(u"2024-05-01T10:00:00");
    EXPECT_EQ(record.GetFieldValue(0), CJovStringW(u"12.345"));
    EXPECT_EQ(record.GetFieldType(0), 1);
    EXPECT_EQ(record.GetDateTime(), CJovStringW(u"2024-05-01T10:00:00"));

    DexStakeReport report(nullptr);
    report.AddRecord(boost::make_shared<DexStakeReportRecord>());
    ASSERT_EQ(report.GetRecordCount(), 1);
    EXPECT_NE(report.GetRecord(0), nullptr);

    // Five wrong reads follow, over header fields, field values, field types and records. Each
    // gives an empty or zero result and raises the counter by one, hence before + 5. A negative
    // starting count skips that comparison.
    const int before = Checks();
    EXPECT_TRUE(config.GetHeaderField(2).IsEmpty());
    EXPECT_TRUE(config.GetHeaderField(-1).IsEmpty());
    EXPECT_TRUE(record.GetFieldValue(1).IsEmpty());
    EXPECT_EQ(record.GetFieldType(-1), 0);
    EXPECT_EQ(report.GetRecord(report.GetRecordCount()), nullptr);
    if (before >= 0)
        EXPECT_EQ(Checks(), before + 5);
}

TEST(StakeReportTest, ReportsShareTheirConfiguration)
{
    auto config = boost::make_shared<DexStakeReportConfig>(1);
    DexStakeReportConfigDictionary dictionary;
    EXPECT_FALSE(dictionary.Add(nullptr));
    EXPECT_EQ(dictionary.GetCount(), 0);
    EXPECT_TRUE(dictionary.Add(config));
    // The dictionary does not look for duplicates: the same configuration is stored twice and
    // counts as two.
    EXPECT_TRUE(dictionary.Add(config));
    EXPECT_EQ(dictionary.GetCount(), 2);
    EXPECT_EQ(dictionary.GetAt(1), config);
    const int before = Checks();
    EXPECT_EQ(dictionary.GetAt(2), nullptr);
    EXPECT_EQ(dictionary.GetAt(-1), nullptr);
    if (before >= 0)
        EXPECT_EQ(Checks(), before); // no report for the dictionary

    // The report must be owned by a shared pointer from the start, since shared_from_this is
    // called on it below.
    auto report = boost::make_shared<DexStakeReport>(nullptr);
    EXPECT_EQ(report->GetConfig(), nullptr);
    report->SetConfig(config);
    EXPECT_EQ(report->GetConfig(), config);
    EXPECT_EQ(report->shared_from_this(), report);

    // A weak pointer watches the configuration without keeping it alive. Once the report has
    // switched to another one and the local pointer is reset, the dictionary entries are its
    // remaining owners.
    boost::weak_ptr<DexStakeReportConfig> released = config;
    auto other = boost::make_shared<DexStakeReportConfig>(2);
    report->SetConfig(other);
    config.reset();
    EXPECT_FALSE(released.expired()); // the dictionary still holds it
}

TEST(SurveyXSectionTest, PointsByIndex)
{
    DexSurveyXSectionSet set;
    // A null point is refused and does not change the count.
    EXPECT_FALSE(set.AddPoint(nullptr));
    EXPECT_EQ(set.GetPointCount(), 0);

    // The point stores the address of this object, so it is declared before the point and outlives
    // its use.
    DexCodeDescription code(u"EDGE");
    auto point = std::make_unique<DexSurveyXSectionPoint>();
    EXPECT_EQ(point->GetStation(), 0.0);
    EXPECT_EQ(point->GetCodeDescription(), nullptr);
    point->SetStation(120.5);
    point->SetStationOffset(0.5);
    point->SetOffset(-3.25);
    point->SetElevation(101.75);
    point->SetCodeDescription(&code);
    // The set owns the point after the move; this pointer stays usable while the set lives.
    DexSurveyXSectionPoint* kept = point.get();
    EXPECT_TRUE(set.AddPoint(std::move(point)));

    ASSERT_EQ(set.GetPointCount(), 1);
    EXPECT_EQ(set.GetPoint(0), kept);
    EXPECT_EQ(kept->GetOffset(), -3.25);
    EXPECT_EQ(kept->GetCodeDescription(), &code);
    EXPECT_EQ(set.GetPoint(-1), nullptr);
    EXPECT_EQ(set.GetPoint(1), nullptr);
}

} // namespace
