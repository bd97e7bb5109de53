/*
 * Checks the plain data objects that describe instruments, antennas and observations. The tests
 * fill an object through its setters, then read it back directly, through Clone or after an
 * assignment. The central rule is what a copy keeps: Clone leaves the id empty, whereas assigning
 * an observation carries the id along. Other checks pin the defaults, the answers for indexes out
 * of range and the difference between an absent value and a zero.
 */
#include "ieObjects/IEGpsAntennaSettings.h"
#include "ieObjects/IEInterfaces.h"
#include "ieObjects/IEObservationInfo.h"
#include "ieObjects/IERawDataEquipment.h"

#include <gtest/gtest.h>

namespace {

using namespace jov::ie;
using jov_text::CJovStringW;

TEST(MixInTest, DefaultsAndSharedTexts)
{
    IDexIdInterface id;
    IDexNameInterface name;
    IDexStateInterface state;
    EXPECT_TRUE(id.GetId().IsEmpty());
    EXPECT_TRUE(name.GetName().IsEmpty());
    // A state that was never set reads 2, while StateDeleted reads 0, so a new object is not taken
    // for a deleted one.
    EXPECT_EQ(state.GetState(), 2);

    const CJovStringW text(u"A-17");
    id.SetId(text);
    name.SetName(text);
    state.SetState(IDexStateInterface::StateDeleted);
    EXPECT_EQ(id.GetId(), text);
    EXPECT_EQ(id.GetId().GetString(), text.GetString()); // one shared buffer
    EXPECT_EQ(name.GetName(), text);
    EXPECT_EQ(state.GetState(), 0);
}

// Gives each text a different value, so a clone that mixes up two fields fails the comparison.
void FillEquipment(DexRawDataEquipment& e)
{
    e.SetId(CJovStringW(u"dev1"));
    e.SetModelName(CJovStringW(u"Model S"));
    e.SetDeviceId(CJovStringW(u"D-42"));
    e.SetSerialNumber(CJovStringW(u"SN123"));
    e.SetFirmwareVersion(CJovStringW(u"4.1"));
    e.SetHardwareRevision(CJovStringW(u"B"));
    e.SetManufacturer(CJovStringW(u"Maker"));
    e.SetIntegrated(true);
}

TEST(EquipmentTest, CreateByKind)
{
    // The kinds have a gap: 0 to 2 and 100 are made, while 3, 99 and -1 lie just outside them and
    // must give an empty pointer.
    const struct {
        int kind;
        bool made;
    } cases[] = {{0, true}, {1, true}, {2, true}, {100, true}, {3, false}, {-1, false}, {99, false}};
    for (const auto& c : cases) {
        const auto e = CreateRawDataEquipment(c.kind);
        ASSERT_EQ(bool(e), c.made) << c.kind;
        if (e)
            EXPECT_EQ(e->GetKind(), c.kind);
    }
}

TEST(EquipmentTest, CloneKeepsKindAndFieldsButNotTheId)
{
    for (const int kind : {0, 1, 2, 100}) {
        auto source = CreateRawDataEquipment(kind);
        FillEquipment(*source);
        const auto copy = source->Clone();
        ASSERT_TRUE(copy) << kind;
        EXPECT_EQ(copy->GetKind(), kind);
        // The source had the id dev1, so an empty id here shows that Clone drops it.
        EXPECT_TRUE(copy->GetId().IsEmpty());
        EXPECT_EQ(copy->GetModelName(), CJovStringW(u"Model S"));
        EXPECT_EQ(copy->GetDeviceId(), CJovStringW(u"D-42"));
        EXPECT_EQ(copy->GetSerialNumber(), CJovStringW(u"SN123"));
        EXPECT_EQ(copy->GetFirmwareVersion(), CJovStringW(u"4.1"));
        EXPECT_EQ(copy->GetHardwareRevision(), CJovStringW(u"B"));
        EXPECT_EQ(copy->GetManufacturer(), CJovStringW(u"Maker"));
        EXPECT_TRUE(copy->IsIntegrated());
    }
}

TEST(EquipmentTest, OpticalCloneCarriesLevelFlagAndValues)
{
    DexOpticalRawDataEquipment level(true);
    EXPECT_EQ(level.GetKind(), 2);
    // Indexes 0 and 3 are the ends of the valid range. Writes to 4 and -1 are dropped, and reading
    // there gives 0.
    level.SetValue(0, 7);
    level.SetValue(3, -9);
    level.SetValue(4, 1); // out of range
    level.SetValue(-1, 1);
    EXPECT_EQ(level.GetValue(4), 0);
    EXPECT_EQ(level.GetValue(-1), 0);

    const auto copy = level.Clone();
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->GetKind(), 2);
    // Clone returns the base type, so the cast proves that the optical class survived and gives
    // access to its level flag.
    const auto* optical = dynamic_cast<const DexOpticalRawDataEquipment*>(copy.get());
    ASSERT_NE(optical, nullptr);
    EXPECT_TRUE(optical->IsLevel());
    EXPECT_EQ(optical->GetValue(0), 7);
    EXPECT_EQ(optical->GetValue(3), -9);

    DexOpticalRawDataEquipment total;
    EXPECT_EQ(total.GetKind(), 1);
    // The kind follows the flag: 1 without level, 2 with it, so changing the flag later also
    // changes GetKind.
    total.SetLevel(true);
    EXPECT_EQ(total.GetKind(), 2);
}

TEST(AntennaSettingsTest, CloneCopiesTheFiveTexts)
{
    DexGpsAntennaSettings source;
    source.SetId(CJovStringW(u"ant1"));
    source.SetManufacturer(CJovStringW(u"Maker"));
    source.SetModel(CJovStringW(u"A100"));
    source.SetSerialNumber(CJovStringW(u"77"));
    source.SetExtraText(0, CJovStringW(u"x"));
    source.SetExtraText(1, CJovStringW(u"y"));
    // Just two extra texts exist, at 0 and 1; a write to 2 is ignored and reads outside give an
    // empty text.
    source.SetExtraText(2, CJovStringW(u"ignored"));
    source.SetFlag(true);
    source.SetValue(5);
    EXPECT_TRUE(source.GetExtraText(2).IsEmpty());
    EXPECT_TRUE(source.GetExtraText(-1).IsEmpty());

    const auto copy = source.Clone();
    EXPECT_TRUE(copy->GetId().IsEmpty());
    EXPECT_EQ(copy->GetManufacturer(), CJovStringW(u"Maker"));
    EXPECT_EQ(copy->GetModel(), CJovStringW(u"A100"));
    EXPECT_EQ(copy->GetSerialNumber(), CJovStringW(u"77"));
    EXPECT_EQ(copy->GetExtraText(0), CJovStringW(u"x"));
    EXPECT_EQ(copy->GetExtraText(1), CJovStringW(u"y"));
    // The source had true and 5, so false and 0 show that Clone leaves these two at their
    // defaults.
    EXPECT_FALSE(copy->GetFlag());
    EXPECT_EQ(copy->GetValue(), 0);
}

TEST(ObservationInfoTest, AtmosphereIsOptional)
{
    DexObservationInfo info;
    // Both start at -1, so the checks below can tell that a getter answering false leaves its
    // output arguments untouched.
    double value = -1;
    int unit = -1;
    EXPECT_FALSE(info.GetTemperature(value, unit));
    EXPECT_FALSE(info.GetPressure(value, unit));
    EXPECT_FALSE(info.GetHumidity(value));
    EXPECT_FALSE(info.GetPpm(value));
    EXPECT_EQ(value, -1);
    EXPECT_EQ(unit, -1);

    info.SetPressure(950, 1);
    ASSERT_TRUE(info.GetPressure(value, unit));
    EXPECT_EQ(value, 950);
    EXPECT_EQ(unit, 1);
    EXPECT_FALSE(info.GetTemperature(value, unit));

    info.SetTemperature(21.5, 2);
    info.SetHumidity(40);
    // Zero is a real reading here: presence depends on the setter having been called, not on the
    // value.
    info.SetPpm(0);
    ASSERT_TRUE(info.GetTemperature(value, unit));
    EXPECT_EQ(value, 21.5);
    EXPECT_EQ(unit, 2);
    ASSERT_TRUE(info.GetHumidity(value));
    EXPECT_EQ(value, 40);
    ASSERT_TRUE(info.GetPpm(value));
    EXPECT_EQ(value, 0);
}

TEST(ObservationInfoTest, AssignmentCopiesEverything)
{
    DexObservationInfo source;
    source.SetId(CJovStringW(u"obs"));
    source.SetInstrumentId(CJovStringW(u"dev1"));
    source.SetPrismName(CJovStringW(u"Round"));
    source.SetSurveyConfig(CJovStringW(u"Std"));
    source.SetPrismConstant(-0.0344);
    source.SetBacksightPrismName(CJovStringW(u"Mini"));
    source.SetBacksightPrismConstant(0.0175);
    source.SetAdjustECRef(true);
    source.SetPressure(1013, 1);

    DexObservationInfo target;
    // Set in the target but not in the source, so the assignment has to clear it; merging the two
    // objects would leave 3 readable.
    target.SetPpm(3);
    target = source;
    EXPECT_EQ(target.GetId(), CJovStringW(u"obs"));
    EXPECT_EQ(target.GetInstrumentId(), CJovStringW(u"dev1"));
    EXPECT_EQ(target.GetPrismName(), CJovStringW(u"Round"));
    EXPECT_EQ(target.GetSurveyConfig(), CJovStringW(u"Std"));
    EXPECT_EQ(target.GetPrismConstant(), -0.0344);
    EXPECT_EQ(target.GetBacksightPrismName(), CJovStringW(u"Mini"));
    EXPECT_EQ(target.GetBacksightPrismConstant(), 0.0175);
    EXPECT_TRUE(target.GetAdjustECRef());
    double value = 0;
    int unit = 0;
    EXPECT_TRUE(target.GetPressure(value, unit));
    EXPECT_EQ(value, 1013);
    EXPECT_FALSE(target.GetPpm(value)); // presence bits are copied too
}

} // namespace
