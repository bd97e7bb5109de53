/*
 * Checks observation sessions and the store that owns them. The store takes sessions by unique_ptr
 * and hands back raw pointers, lists them by id, and finds them by kind and by the key in their
 * surveyor info. The two session classes share one interface, and a data call meant for the other
 * kind fails and logs a check. The copy tests fix which parts of a target survive when the source
 * lacks them, which depends on whether a cloner is passed.
 */
#include "ieObjects/IEObsSession.h"
#include "ieObjects/IERawDataEquipment.h"

#include "TestCloner.h"
#include "jov_check_log.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace jov::ie;
using jov_text::CJovStringW;

// A null key leaves the session without any surveyor info, which is a different state from
// surveyor info with an empty key.
template <class Session>
std::unique_ptr<IDexObsSessionInterface> MakeSession(const char16_t* id, const char16_t* key = nullptr)
{
    auto session = std::make_unique<Session>();
    session->SetId(CJovStringW(id));
    if (key) {
        DexTSSurveyorInfo surveyor;
        surveyor.Session = CJovStringW(key);
        session->SetSurveyorInfo(surveyor);
    }
    return session;
}

// Reads the ids by index, so the result shows the order the store presents and not the order of
// addition.
std::vector<std::u16string> Ids(const DexObsSessionData& store)
{
    std::vector<std::u16string> ids;
    for (int i = 0; i < store.GetSessionCount(); ++i)
        ids.emplace_back(store.GetSession(i)->GetId().View());
    return ids;
}

// Digits compare as numbers, so "S2" comes before "S10", and case is ignored, since by character
// code "s1" would come after every "S". Of two equal ids the one added later is listed first.
TEST(ObsSessionStoreTest, SessionsSortNaturallyAndTheLaterOfEqualIdsFirst)
{
    DexObsSessionData store;
    // A null session is refused and takes no place: the list below has five entries for the five
    // real sessions.
    EXPECT_EQ(store.AddSession(nullptr), nullptr);
    store.AddSession(MakeSession<DexTsObsSession>(u"S10"));
    store.AddSession(MakeSession<DexTsObsSession>(u"S2"));
    auto* earlier = store.AddSession(MakeSession<DexTsObsSession>(u"S7"));
    auto* later = store.AddSession(MakeSession<DexGnssObsSession>(u"S7"));
    store.AddSession(MakeSession<DexTsObsSession>(u"s1"));

    EXPECT_EQ(Ids(store), (std::vector<std::u16string>{u"s1", u"S2", u"S7", u"S7", u"S10"}));
    EXPECT_EQ(store.GetSession(2), later);
    EXPECT_EQ(store.GetSession(3), earlier);
    // With five sessions the valid indexes are 0 to 4; one past the end and a negative index both
    // give null.
    EXPECT_EQ(store.GetSession(5), nullptr);
    EXPECT_EQ(store.GetSession(-1), nullptr);
}

// The key is compared with the Session text of the surveyor info, not with the session's id. Among
// sessions of the wanted kind with that key, the first added is returned.
TEST(ObsSessionStoreTest, FindsByExactKeyAndKindInOrderOfAddition)
{
    DexObsSessionData store;
    store.AddSession(MakeSession<DexTsObsSession>(u"A")); // no surveyor: never found
    auto* gnssFirst = store.AddSession(MakeSession<DexGnssObsSession>(u"B", u"day1"));
    auto* tsFirst = store.AddSession(MakeSession<DexTsObsSession>(u"C", u"day1"));
    // A second total-station session under "day1"; the lookup must keep answering with the one
    // added before it.
    store.AddSession(MakeSession<DexTsObsSession>(u"D", u"day1"));
    auto* onlyGnss = store.AddSession(MakeSession<DexGnssObsSession>(u"E", u"day2"));
    store.AddSession(MakeSession<DexTsObsSession>(u"F", u"day3"));

    EXPECT_EQ(store.FindSession(IDexObsSessionInterface::KindTotalStation, CJovStringW(u"day1")), tsFirst);
    EXPECT_EQ(store.FindSession(IDexObsSessionInterface::KindGnss, CJovStringW(u"day1")), gnssFirst);
    EXPECT_EQ(store.FindSession(IDexObsSessionInterface::KindGnss, CJovStringW(u"day2")), onlyGnss);
    // Only GNSS under day2, although a total-station session sits under a later key.
    EXPECT_EQ(store.FindSession(IDexObsSessionInterface::KindTotalStation, CJovStringW(u"day2")), nullptr);
    EXPECT_EQ(store.FindSession(IDexObsSessionInterface::KindTotalStation, CJovStringW(u"Day1")), nullptr);
    // An empty key finds nothing, not even session "A", which has no key at all.
    EXPECT_EQ(store.FindSession(IDexObsSessionInterface::KindTotalStation, CJovStringW()), nullptr);
    EXPECT_EQ(store.FindSession(IDexObsSessionInterface::KindTotalStation, CJovStringW(u"day")), nullptr);
    EXPECT_EQ(store.GetSessionCount(), 6);
}

// A true result from GetSessionValue does not mean that a value was set: a total-station session
// and a fresh GNSS session both return true and write -1.
TEST(ObsSessionTest, OnlyGnssSessionsHoldASessionValue)
{
    DexTsObsSession ts;
    int value = 5;
    EXPECT_FALSE(ts.SetSessionValue(3));
    EXPECT_TRUE(ts.GetSessionValue(value));
    // The 5 put in beforehand is overwritten, and the refused 3 has left no trace.
    EXPECT_EQ(value, -1);
    EXPECT_EQ(ts.GetSessionKind(), 0);

    DexGnssObsSession gnss;
    EXPECT_EQ(gnss.GetSessionKind(), 1);
    EXPECT_TRUE(gnss.GetSessionValue(value));
    EXPECT_EQ(value, -1);
    EXPECT_TRUE(gnss.SetSessionValue(3));
    EXPECT_TRUE(gnss.GetSessionValue(value));
    EXPECT_EQ(value, 3);
}

TEST(ObsSessionTest, TotalStationBlockNeedsAValue)
{
    DexTsObsSession session;
    IDexTsObsSessionDataInterface out;
    EXPECT_FALSE(session.GetTsData(out));

    const IDexTsObsSessionDataInterface empty;
    // Setting a block without a value returns false but still creates the session's block.
    // HasTsData is therefore true while GetTsData goes on returning false until a value arrives.
    EXPECT_FALSE(session.SetTsData(empty));
    EXPECT_TRUE(session.HasTsData()); // made all the same
    EXPECT_FALSE(session.GetTsData(out));
    EXPECT_FALSE(out.HasValue());

    IDexTsObsSessionDataInterface block;
    // The number is larger than 32 bits can hold, so a narrower type anywhere on the way would
    // change it.
    block.SetValue(1234567890123LL);
    EXPECT_TRUE(session.SetTsData(block));
    EXPECT_TRUE(session.GetTsData(out));
    EXPECT_EQ(out.GetValue(), 1234567890123LL);
}

TEST(ObsSessionTest, GnssBlockCopiesItsRecordOrDropsIt)
{
    DexGnssObsSession session;
    IDexGnssObsSessionDataInterface out;
    EXPECT_FALSE(session.GetGnssData(out));

    DexGnssObsSessionRecord record;
    record.Values[2] = 7;
    record.LongValue = -9;
    // A zero that was set must stay distinct from a value never given: entry 1 comes back present,
    // entry 0 absent.
    record.OptionalValues[1] = 0;
    IDexGnssObsSessionDataInterface in;
    in.SetRecord(record);
    EXPECT_TRUE(session.SetGnssData(in));
    // Clearing the input after the call shows that the session holds its own copy of the record.
    in.ClearRecord();

    ASSERT_TRUE(session.GetGnssData(out));
    ASSERT_NE(out.GetRecord(), nullptr);
    EXPECT_EQ(out.GetRecord()->Values[2], 7);
    EXPECT_EQ(out.GetRecord()->LongValue, -9);
    EXPECT_FALSE(out.GetRecord()->OptionalValues[0].has_value());
    EXPECT_TRUE(out.GetRecord()->OptionalValues[1].has_value());

    // A block without a record empties the session's record.
    EXPECT_TRUE(session.SetGnssData(in));
    // The read still succeeds because the block itself exists; the null record tells the caller
    // that it is empty. A total-station block without a value makes the read fail instead.
    EXPECT_TRUE(session.GetGnssData(out));
    EXPECT_EQ(out.GetRecord(), nullptr);

    out = out; // self-assignment keeps what is there
    EXPECT_EQ(out.GetRecord(), nullptr);
}

// Each session kind is asked for the other kind's data, both reading and writing. All four calls
// must return false and raise the check named beside them.
TEST(ObsSessionTest, BlockOfTheOtherKindIsReportedWithItsLine)
{
    DexGnssObsSession gnss;
    DexTsObsSession ts;
    IDexTsObsSessionDataInterface tsBlock;
    tsBlock.SetValue(1);
    IDexGnssObsSessionDataInterface gnssBlock;

    struct Case {
        const char* line;
        // Each lambda has its own type, so std::function is what lets them share one table. They
        // capture the locals by reference and must run inside this test.
        std::function<bool()> call;
    };
    const Case cases[] = {
        {"IEObsSession:137", [&] { return gnss.GetTsData(tsBlock); }},
        {"IEObsSession:147", [&] { return gnss.SetTsData(tsBlock); }},
        {"IEObsSession:142", [&] { return ts.GetGnssData(gnssBlock); }},
        {"IEObsSession:152", [&] { return ts.SetGnssData(gnssBlock); }},
    };
    for (const auto& c : cases) {
        // The count is compared with its value just before the call, so checks logged earlier do
        // not disturb the result.
        const int before = Checks(c.line);
        EXPECT_FALSE(c.call()) << c.line;
        EXPECT_EQ(Checks(c.line), before + 1) << c.line;
    }
}

// Until info has been set, the getters return false, and the weather getter leaves the caller's
// struct as it was.
TEST(ObsSessionTest, WeatherAndSurveyorGiveAllTheirValues)
{
    DexTsObsSession session;
    DexTSWeatherInfo weather;
    weather.Temperature = 12;
    EXPECT_FALSE(session.GetWeatherInfo(weather));
    EXPECT_EQ(weather.Temperature, 12); // untouched
    DexTSSurveyorInfo surveyor;
    EXPECT_FALSE(session.GetSurveyorInfo(surveyor));

    DexTSWeatherInfo given;
    given.TypeSun = 1;
    given.TypeWind = 2;
    given.Temperature = 21.5;
    given.Pressure = 1013;
    given.Humidity = 64;
    given.PPM = 3.2;
    session.SetWeatherInfo(given);
    ASSERT_TRUE(session.GetWeatherInfo(weather));
    EXPECT_EQ(weather.Humidity, 64);
    EXPECT_EQ(weather.PPM, 3.2);
    EXPECT_EQ(weather.TypeWind, 2);

    DexTSSurveyorInfo person;
    person.Name = CJovStringW(u"Ann");
    person.SerialNumber = CJovStringW(u"SN9");
    person.TypeSurveyor = 2;
    // CTime holds whole seconds since 1970, so the value can be compared exactly, with no time
    // zone involved.
    person.Date = CTime(1700000000);
    session.SetSurveyorInfo(person);
    ASSERT_TRUE(session.GetSurveyorInfo(surveyor));
    EXPECT_EQ(surveyor.Name, CJovStringW(u"Ann"));
    EXPECT_EQ(surveyor.SerialNumber, CJovStringW(u"SN9"));
    EXPECT_EQ(surveyor.TypeSurveyor, 2);
    EXPECT_EQ(surveyor.Date.GetTime(), 1700000000);
}

// Id and session value are taken over, and weather is copied because the source has it. Surveyor
// info and the data block stay, since the source has neither. Equipment follows another rule that
// depends on the cloner.
TEST(ObsSessionTest, CopyTakesWhatTheSourceHasAndKeepsTheRest)
{
    // The sessions refer to the equipment by plain pointer. Declared first, these objects are
    // destroyed last and outlive both sessions.
    DexOpticalRawDataEquipment instrument;
    DexControllerRawDataEquipment controller;
    DexGnssObsSession source;
    source.SetId(CJovStringW(u"G1"));
    source.SetSessionValue(8);
    source.SetFirstEquipment(&instrument);
    DexTSWeatherInfo weather;
    weather.Humidity = 40;
    source.SetWeatherInfo(weather);

    DexGnssObsSession target;
    DexTSSurveyorInfo keptSurveyor;
    keptSurveyor.Name = CJovStringW(u"kept");
    target.SetSurveyorInfo(keptSurveyor);
    target.SetSecondEquipment(&controller);
    DexGnssObsSessionRecord record;
    record.Values[0] = 5;
    IDexGnssObsSessionDataInterface block;
    block.SetRecord(record);
    target.SetGnssData(block);

    target.CopyFrom(source, nullptr);
    EXPECT_EQ(target.GetId(), CJovStringW(u"G1"));
    int value = 0;
    target.GetSessionValue(value);
    EXPECT_EQ(value, 8);
    DexTSWeatherInfo outWeather;
    ASSERT_TRUE(target.GetWeatherInfo(outWeather));
    EXPECT_EQ(outWeather.Humidity, 40);
    DexTSSurveyorInfo outSurveyor;
    ASSERT_TRUE(target.GetSurveyorInfo(outSurveyor)); // the source had none
    EXPECT_EQ(outSurveyor.Name, CJovStringW(u"kept"));
    // A source without a data block leaves the target's.
    IDexGnssObsSessionDataInterface outBlock;
    ASSERT_TRUE(target.GetGnssData(outBlock));
    EXPECT_EQ(outBlock.GetRecord()->Values[0], 5);
    // Without a cloner the equipment references are taken as they are, null too.
    EXPECT_EQ(target.GetFirstEquipment(), &instrument);
    // The target had the controller here, and the source's null replaced it.
    EXPECT_EQ(target.GetSecondEquipment(), nullptr);
}

// Clone is reached through the interface, so it must keep the concrete kind as well as the data
// that only this kind holds.
TEST(ObsSessionTest, CopyOfATotalStationSessionTakesItsBlock)
{
    DexTsObsSession source;
    IDexTsObsSessionDataInterface block;
    block.SetValue(77);
    source.SetTsData(block);
    source.SetId(CJovStringW(u"T"));

    const auto clone = source.Clone();
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->GetSessionKind(), 0);
    EXPECT_EQ(clone->GetId(), CJovStringW(u"T"));
    IDexTsObsSessionDataInterface out;
    ASSERT_TRUE(clone->GetTsData(out));
    EXPECT_EQ(out.GetValue(), 77);

    DexGnssObsSession gnss;
    gnss.SetSessionValue(4);
    const auto gnssClone = gnss.Clone();
    // Starts at 0 so that the 4 can only come from the clone.
    int value = 0;
    gnssClone->GetSessionValue(value);
    EXPECT_EQ(gnssClone->GetSessionKind(), 1);
    EXPECT_EQ(value, 4);
}

// With a cloner, null equipment in the source leaves the target's in place. Without one, the same
// null overwrites it, as the copy test above shows.
TEST(ObsSessionTest, CopyWithClonerKeepsEquipmentTheSourceLacks)
{
    DexControllerRawDataEquipment controller;
    DexTsObsSession source;
    DexTsObsSession target;
    target.SetFirstEquipment(&controller);
    jov::ie::test::TestCloner cloner;
    target.CopyFrom(source, &cloner.Get());
    EXPECT_EQ(target.GetFirstEquipment(), &controller);
}

} // namespace
