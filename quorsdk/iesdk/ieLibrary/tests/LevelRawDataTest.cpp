/*
 * Exercises level readings addressed by index, the sights that own such a reading, and the runs
 * they refer to. A sight keeps its own copy of the reading but only pointers to its target point,
 * run and session, and the copy tests turn on that difference. Copying without a cloner takes
 * those pointers over as they are, null included, while copying through a cloner leaves the
 * target's pointer where the source has none.
 */
#include "ieObjects/IEDLRawData.h"
#include "ieObjects/IEObsSession.h"

#include "TestCloner.h"

#include <gtest/gtest.h>

namespace {

using namespace jov::ie;
using jov_text::CJovStringW;

TEST(LevelReadingTest, ValuesByIndex)
{
    DexDLRawData oneWire(DexDLRawData::KindOneWire);
    oneWire.SetValue(1, 1.4321);
    EXPECT_EQ(oneWire.GetValue(0), 0.0);
    EXPECT_EQ(oneWire.GetValue(1), 1.4321);
    EXPECT_EQ(oneWire.GetValue(2), 0.0);
    // Indexes run from 0 to 2, also for a one-wire reading. A write outside is dropped, and a read
    // outside gives -1.0, which sets it apart from an unfilled value reading 0.0.
    oneWire.SetValue(3, 9);
    oneWire.SetValue(-1, 9);
    EXPECT_EQ(oneWire.GetValue(3), -1.0);
    EXPECT_EQ(oneWire.GetValue(-1), -1.0);
    EXPECT_EQ(oneWire.GetKind(), 0);
    oneWire.SetKind(DexDLRawData::KindThreeWire);
    EXPECT_EQ(oneWire.GetKind(), 1);
}

TEST(LevelSightTest, NewSightHoldsTheDefaults)
{
    DexDLRawDataSight sight(DexDLRawDataSight::ShotNone);
    EXPECT_EQ(sight.GetRawDataKind(), IDexRawDataInterface::KindLevel);
    EXPECT_EQ(sight.GetTypeShot(), -1);
    EXPECT_EQ(sight.GetMeasureData(), nullptr);
    EXPECT_EQ(sight.GetTargetPoint(), nullptr);
    EXPECT_EQ(sight.GetRun(), nullptr);
    EXPECT_EQ(sight.GetSession(), nullptr);
    EXPECT_EQ(sight.GetHI(), 0.0);
    EXPECT_EQ(sight.GetTime().GetTime(), 0);
}

TEST(LevelSightTest, MeasureDataIsMadeOrOverwritten)
{
    DexDLRawDataSight sight(DexDLRawDataSight::ShotBackSight);
    DexDLRawData threeWire(DexDLRawData::KindThreeWire);
    threeWire.SetValue(0, 1.6);
    threeWire.SetValue(1, 1.5);
    threeWire.SetValue(2, 1.4);
    // The sight makes a reading of its own here, so threeWire may change or go away without
    // touching it.
    sight.SetMeasureData(threeWire);
    DexDLRawData* reading = sight.GetMeasureData();
    ASSERT_NE(reading, nullptr);
    EXPECT_NE(reading, &threeWire);
    EXPECT_EQ(reading->GetKind(), DexDLRawData::KindThreeWire);
    EXPECT_EQ(reading->GetValue(2), 1.4);

    DexDLRawData oneWire(DexDLRawData::KindOneWire);
    oneWire.SetValue(1, 2.25);
    // The existing reading takes over the kind and the values, so a pointer got earlier stays
    // valid but shows new data: value 0 drops from 1.6 to 0.0.
    sight.SetMeasureData(oneWire);
    EXPECT_EQ(sight.GetMeasureData(), reading); // overwritten in place
    EXPECT_EQ(reading->GetKind(), DexDLRawData::KindOneWire);
    EXPECT_EQ(reading->GetValue(0), 0.0);
    EXPECT_EQ(reading->GetValue(1), 2.25);

    sight.SetMeasureData(*reading); // its own reading: nothing happens
    EXPECT_EQ(reading->GetValue(1), 2.25);
}

// Targets for the raw pointers a sight holds. It has to outlive the use of those pointers, and a
// copied Refs would still have point aimed at the storage of the one it was copied from.
struct Refs {
    int pointStorage = 0; // records only keep the pointers
    // The address is really that of an int, so point may be compared and passed on but never
    // dereferenced.
    DexObject* point = reinterpret_cast<DexObject*>(&pointStorage);
    DexDLRun run;
    DexTsObsSession session;
};

TEST(LevelSightTest, CopyWithoutClonerSharesPointRunAndSession)
{
    Refs refs;
    DexDLRawDataSight source(DexDLRawDataSight::ShotForeSight);
    source.SetName(CJovStringW(u"BM4"));
    source.SetId(CJovStringW(u"s1"));
    source.SetTime(CTime(1600000100));
    source.SetBPName(CJovStringW(u"BP"));
    source.SetVertOffset(0.1);
    source.SetDistance(25.5);
    source.SetHI(1.2);
    source.SetElevation(101.25);
    source.SetTargetPoint(refs.point);
    source.SetRun(&refs.run);
    source.SetSession(&refs.session);
    DexDLRawData reading(DexDLRawData::KindUndefined);
    reading.SetValue(0, 3);
    source.SetMeasureData(reading);

    DexDLRawDataSight target(DexDLRawDataSight::ShotSideShot);
    target.CopyFrom(source, nullptr);
    EXPECT_EQ(target.GetTypeShot(), DexDLRawDataSight::ShotSideShot); // not copied
    EXPECT_EQ(target.GetName(), CJovStringW(u"BM4"));
    EXPECT_EQ(target.GetId(), CJovStringW(u"s1"));
    EXPECT_EQ(target.GetTime().GetTime(), 1600000100);
    EXPECT_EQ(target.GetBPName(), CJovStringW(u"BP"));
    EXPECT_EQ(target.GetVertOffset(), 0.1);
    EXPECT_EQ(target.GetDistance(), 25.5);
    EXPECT_EQ(target.GetHI(), 1.2);
    EXPECT_EQ(target.GetElevation(), 101.25);
    EXPECT_EQ(target.GetTargetPoint(), refs.point);
    EXPECT_EQ(target.GetRun(), &refs.run);
    EXPECT_EQ(target.GetSession(), &refs.session);
    ASSERT_NE(target.GetMeasureData(), nullptr);
    // The reading is duplicated, unlike the three pointers above, so the two sights do not share
    // one.
    EXPECT_NE(target.GetMeasureData(), source.GetMeasureData());
    EXPECT_EQ(target.GetMeasureData()->GetValue(0), 3);

    // A source without reading leaves the target's; null references are taken.
    DexDLRawDataSight bare(DexDLRawDataSight::ShotNone);
    target.CopyFrom(bare, nullptr);
    EXPECT_NE(target.GetMeasureData(), nullptr);
    EXPECT_EQ(target.GetTargetPoint(), nullptr);
    EXPECT_EQ(target.GetRun(), nullptr);
    EXPECT_EQ(target.GetSession(), nullptr);
}

TEST(LevelSightTest, CopyWithClonerKeepsReferencesTheSourceLacks)
{
    Refs refs;
    DexDLRawDataSight target(DexDLRawDataSight::ShotBackSight);
    target.SetTargetPoint(refs.point);
    target.SetRun(&refs.run);
    target.SetSession(&refs.session);

    // The source's references are all null, so there is nothing for the cloner to map and the
    // target keeps its own. A plain copy would have cleared all three.
    const DexDLRawDataSight bare(DexDLRawDataSight::ShotNone);
    jov::ie::test::TestCloner cloner;
    target.CopyFrom(bare, &cloner.Get());
    EXPECT_EQ(target.GetTargetPoint(), refs.point);
    EXPECT_EQ(target.GetRun(), &refs.run);
    EXPECT_EQ(target.GetSession(), &refs.session);
}

TEST(LevelRunTest, CopyTakesIdNameAndNotes)
{
    DexDLRun run;
    run.SetId(CJovStringW(u"r1"));
    run.SetName(CJovStringW(u"Line A"));
    run.SetNotes(CJovStringW(u"closed loop"));
    DexDLRun copy;
    copy.CopyFrom(run);
    EXPECT_EQ(copy.GetId(), CJovStringW(u"r1"));
    EXPECT_EQ(copy.GetName(), CJovStringW(u"Line A"));
    EXPECT_EQ(copy.GetNotes(), CJovStringW(u"closed loop"));
}

} // namespace
