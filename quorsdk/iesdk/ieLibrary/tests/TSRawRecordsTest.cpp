/*
 * Checks how total station records find, lend and copy their data. A record answers from its own
 * values or borrows from the session and the setup it points to, and copying treats these
 * references differently from the parts a record owns. Whether a cloner is passed decides what
 * happens to measurements and to missing references, so several tests come in pairs. Later tests
 * build setups out of resections, reference lines and shots, which pass names between list and
 * shot, and the last one creates empty records by kind. Reports are counted by Checks(), of which
 * only differences are compared.
 */
#include "ieObjects/IEObsSession.h"
#include "ieObjects/IERawDataEquipment.h"
#include "ieObjects/IETSRawSights.h"
#include "ieObjects/IETSRawStn.h"

#include "TestCloner.h"
#include "jov_check_log.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace jov::ie;
using jov_text::CJovStringW;

// Derives pressure and PPM from the temperature, so one number tells whose weather came back: 30
// gives pressure 1030 and PPM 3. Humidity is 55 for everyone, because the record itself does not
// keep it.
DexTSWeatherInfo Weather(double temperature)
{
    DexTSWeatherInfo weather;
    weather.TypeSun = 1;
    weather.TypeWind = 2;
    weather.Temperature = temperature;
    weather.Pressure = 1000 + temperature;
    weather.Humidity = 55;
    weather.PPM = temperature / 10;
    return weather;
}

// Only the name varies and identifies the lender; the session text stays the same, to show that
// the other field travels with it.
DexTSSurveyorInfo Surveyor(const char16_t* name)
{
    DexTSSurveyorInfo surveyor;
    surveyor.Name = CJovStringW(name);
    surveyor.Session = CJovStringW(u"day");
    return surveyor;
}

DexTSSessionPattern Pattern(const char16_t* name)
{
    DexTSSessionPattern pattern;
    pattern.Name = CJovStringW(name);
    pattern.HorizSet = 2;
    pattern.ManualObservation = true;
    return pattern;
}

// A foresight taken from a setup within a session.
struct Job {
    // The foresight stores the addresses of its two neighbours. Being declared last, it is
    // destroyed first, so its references do not outlive what they point to.
    DexTSRawStn setup{-1};
    DexTsObsSession session;
    DexTSRawFS foresight{DexTSRawFS::MeasureSimpleShot, -1};

    // Links the records for the tests below. SetStation can refuse and is therefore checked here,
    // since a missing link would make the borrowing tests fail for the wrong reason.
    Job()
    {
        EXPECT_TRUE(foresight.SetStation(&setup));
        foresight.SetSession(&session);
    }
};

// --- the common part ------------------------------------------------------

TEST(TSRawDataTest, NewRecordHoldsTheDefaults)
{
    DexTSRawMlm record;
    EXPECT_EQ(record.GetRawDataKind(), IDexRawDataInterface::KindTotalStation);
    EXPECT_EQ(record.GetTSKind(), IDexTSRawDataInterface::KindMissingLine);
    EXPECT_EQ(record.GetTargetHeight(), 0.0);
    EXPECT_EQ(record.GetDepth(), 0.0);
    EXPECT_EQ(record.GetTSData(), nullptr);
    EXPECT_EQ(record.GetTSAveragedData(), nullptr);
    EXPECT_EQ(record.GetNameSource(), IDexTSRawDataInterface::NameFromDatabase);
    EXPECT_EQ(record.GetTime().GetTime(), 0);
    EXPECT_FALSE(record.GetExtraFlag());
    EXPECT_EQ(record.GetStation(), nullptr);
    EXPECT_EQ(record.GetSession(), nullptr);
    EXPECT_FALSE(record.GetCoordinatesPosition().IsValid());
    EXPECT_FALSE(record.GetSecondPosition().IsValid());
    // The getters fill an argument and report success. With nothing stored and nobody to borrow
    // from they return false and leave the argument as it was, so a caller has to test the result
    // before using the values.
    DexTSWeatherInfo weather;
    DexTSSurveyorInfo surveyor;
    DexTSSessionPattern pattern;
    EXPECT_FALSE(record.GetWeatherInfo(weather));
    EXPECT_FALSE(record.GetSurveyorInfo(surveyor));
    EXPECT_FALSE(record.GetSessionPattern(pattern));
    EXPECT_EQ(weather.Temperature, kNoTemperature); // untouched
}

TEST(TSRawDataTest, MeasurementIsAssignedOrCopiedIn)
{
    DexTSRawData data(DexTSRawData::ContentSlopeDistance);
    data.SetValue(2, 12.5);
    data.GetTexts1().push_back(CJovStringW(u"x"));

    DexTSRawBS record;
    record.SetTSData(data); // none yet: copy construction leaves the texts
    ASSERT_NE(record.GetTSData(), nullptr);
    EXPECT_NE(record.GetTSData(), &data);
    EXPECT_EQ(record.GetTSData()->GetValue(2), 12.5);
    EXPECT_TRUE(record.GetTSData()->GetTexts1().empty());

    // Once a measurement is held, setting it again writes into the same object. A pointer fetched
    // earlier stays valid and sees the new values, until the measurement is cleared.
    DexTSRawData* held = record.GetTSData();
    record.SetTSData(data); // one held: assignment takes the texts
    EXPECT_EQ(record.GetTSData(), held);
    EXPECT_EQ(held->GetTexts1().size(), 1u);

    record.SetTSAveragedData(data);
    ASSERT_NE(record.GetTSAveragedData(), nullptr);
    // The measured and the averaged data are separate objects, so clearing one must leave the
    // other.
    record.ClearTSData();
    EXPECT_EQ(record.GetTSData(), nullptr);
    EXPECT_NE(record.GetTSAveragedData(), nullptr);
    record.ClearTSAveragedData();
    EXPECT_EQ(record.GetTSAveragedData(), nullptr);
}

TEST(TSRawDataTest, ForesightBorrowsWeatherFromSessionThenSetup)
{
    Job job;
    DexTSWeatherInfo out;
    // Sources are added from the weakest to the strongest: setup, then session, then the record
    // itself. Each step must change the answer, which proves the order of the search as well as
    // the borrowing.
    EXPECT_FALSE(job.foresight.GetWeatherInfo(out));

    job.setup.SetWeatherInfo(Weather(10));
    ASSERT_TRUE(job.foresight.GetWeatherInfo(out));
    EXPECT_EQ(out.Temperature, 10);

    job.session.SetWeatherInfo(Weather(20));
    ASSERT_TRUE(job.foresight.GetWeatherInfo(out));
    EXPECT_EQ(out.Temperature, 20); // the session wins over the setup
    EXPECT_EQ(out.Humidity, 55);    // sessions hand out all six values

    job.foresight.SetWeatherInfo(Weather(30));
    DexTSWeatherInfo own;
    // A marker value: the record leaves humidity alone when it answers from its own weather, so -1
    // must survive the call. A caller reusing one structure may thus see the humidity of an
    // earlier answer.
    own.Humidity = -1;
    ASSERT_TRUE(job.foresight.GetWeatherInfo(own));
    EXPECT_EQ(own.Temperature, 30);
    EXPECT_EQ(own.Pressure, 1030);
    EXPECT_EQ(own.PPM, 3);
    EXPECT_EQ(own.TypeSun, 1);
    EXPECT_EQ(own.TypeWind, 2);
    EXPECT_EQ(own.Humidity, -1); // neither stored nor handed out by the record

    // Clearing the own weather uncovers the session's again. Borrowed values are looked up at each
    // call and were not stored in the record.
    job.foresight.ClearWeatherInfo();
    ASSERT_TRUE(job.foresight.GetWeatherInfo(out));
    EXPECT_EQ(out.Temperature, 20);
}

TEST(TSRawDataTest, SetupLendsWhatItsOwnSessionHas)
{
    Job job;
    DexTsObsSession setupSession;
    setupSession.SetSurveyorInfo(Surveyor(u"from the setup's session"));
    job.setup.SetSession(&setupSession);
    // Without a session of its own the foresight can get an answer only through its setup, which
    // in turn asks the session it belongs to. The search is thus a chain: foresight, setup,
    // setup's session.
    job.foresight.SetSession(nullptr);

    DexTSSurveyorInfo out;
    ASSERT_TRUE(job.foresight.GetSurveyorInfo(out));
    EXPECT_EQ(out.Name, CJovStringW(u"from the setup's session"));

    // Now both sessions have a surveyor. The one the foresight names directly comes before the one
    // behind the setup.
    job.foresight.SetSession(&job.session);
    job.session.SetSurveyorInfo(Surveyor(u"session"));
    ASSERT_TRUE(job.foresight.GetSurveyorInfo(out));
    EXPECT_EQ(out.Name, CJovStringW(u"session"));

    job.foresight.SetSurveyorInfo(Surveyor(u"own"));
    ASSERT_TRUE(job.foresight.GetSurveyorInfo(out));
    EXPECT_EQ(out.Name, CJovStringW(u"own"));
    EXPECT_EQ(out.Session, CJovStringW(u"day"));
}

TEST(TSRawDataTest, SessionPatternNeverComesFromTheSession)
{
    Job job;
    DexTSSessionPattern out;
    EXPECT_FALSE(job.foresight.GetSessionPattern(out));

    // The search for a pattern goes from the record straight to its setup. The session stays
    // attached during these steps, so it would show if it took part.
    job.setup.SetSessionPattern(Pattern(u"setup"));
    ASSERT_TRUE(job.foresight.GetSessionPattern(out));
    EXPECT_EQ(out.Name, CJovStringW(u"setup"));
    EXPECT_TRUE(out.ManualObservation);
    EXPECT_EQ(out.HorizSet, 2);

    job.foresight.SetSessionPattern(Pattern(u"own"));
    ASSERT_TRUE(job.foresight.GetSessionPattern(out));
    EXPECT_EQ(out.Name, CJovStringW(u"own"));

    // Both sources have to go before the call fails: clearing the own pattern alone would bring
    // the setup's back.
    job.foresight.ClearSessionPattern();
    job.foresight.SetStation(nullptr);
    EXPECT_FALSE(job.foresight.GetSessionPattern(out));
}

TEST(TSRawDataTest, ModelNameIsTheSessionEquipments)
{
    Job job;
    job.foresight.SetModelName(CJovStringW(u"own model"));
    EXPECT_EQ(job.foresight.GetModelName(), CJovStringW(u"own model")); // session without equipment

    DexOpticalRawDataEquipment instrument;
    instrument.SetModelName(CJovStringW(u"TS-60"));
    // Here the order is the reverse of the weather's: equipment in the session wins over the model
    // name stored in the record.
    job.session.SetFirstEquipment(&instrument);
    EXPECT_EQ(job.foresight.GetModelName(), CJovStringW(u"TS-60"));

    // The stored name was only hidden and not overwritten, so it returns once the session is gone.
    job.foresight.SetSession(nullptr);
    EXPECT_EQ(job.foresight.GetModelName(), CJovStringW(u"own model"));
}

TEST(TSRawDataTest, OnlyASetupIsTakenAsStation)
{
    DexTSRawStn setup(-1);
    DexTSRawFS foresight(0, -1);
    DexTSRawBS backsight;

    int before = Checks();
    // A foresight is no setup, so the call is refused, reports once and leaves the reference null.
    EXPECT_FALSE(backsight.SetStation(&foresight));
    EXPECT_EQ(Checks(), before + 1);
    EXPECT_EQ(backsight.GetStation(), nullptr);

    // Two records naming each other would lend their weather in a circle.
    ASSERT_TRUE(foresight.SetStation(&setup));
    EXPECT_FALSE(setup.SetStation(&foresight));
    EXPECT_EQ(setup.GetStation(), nullptr);
    DexTSWeatherInfo out;
    EXPECT_FALSE(foresight.GetWeatherInfo(out));

    EXPECT_TRUE(backsight.SetStation(&setup));
    EXPECT_EQ(backsight.GetStation(), &setup);
    // For records other than setups null is a valid argument that detaches the station, and it
    // counts as success.
    EXPECT_TRUE(backsight.SetStation(nullptr));
    EXPECT_EQ(backsight.GetStation(), nullptr);

    // The count is read afresh so that calls in between do not matter. A setup accepts no station
    // at all, not even null, and reports each attempt.
    before = Checks();
    EXPECT_FALSE(setup.SetStation(&setup));
    EXPECT_FALSE(setup.SetStation(nullptr));
    EXPECT_EQ(Checks(), before + 2);
}

TEST(TSRawDataTest, CopyWithoutClonerSharesReferencesAndKeepsMeasurements)
{
    Job job;
    DexTSRawFS& source = job.foresight;
    source.SetName(CJovStringW(u"P1"));
    source.SetId(CJovStringW(u"id1"));
    source.SetTargetHeight(1.6);
    source.SetDepth(0.3);
    source.SetNameSource(IDexTSRawDataInterface::NameGenerated);
    source.SetTime(CTime(1650000000));
    source.SetExtraFlag(true);
    source.SetModelName(CJovStringW(u"m"));
    source.SetCoordinates(DexPosition3D(1, 2, 3));
    // GetSecondPosition hands out a reference to the stored position, so assigning to it changes
    // the record.
    source.GetSecondPosition() = DexPosition3D(4, 5, 6);
    source.SetWeatherInfo(Weather(5));
    source.SetTSData(DexTSRawData(DexTSRawData::ContentAngles));

    DexTSRawFS target(0, -1);
    target.SetSurveyorInfo(Surveyor(u"dropped"));
    // Source and target get different content types, so the type found after the copy tells whose
    // measurement is there.
    const DexTSRawData kept(DexTSRawData::ContentOffset);
    target.SetTSData(kept);

    // Without a cloner the names, values and positions are copied, station and session are shared
    // by address, and the target's measurement is left untouched. The source's angles therefore do
    // not arrive.
    target.CopyFrom(source, nullptr);
    EXPECT_EQ(target.GetName(), CJovStringW(u"P1"));
    EXPECT_EQ(target.GetId(), CJovStringW(u"id1"));
    EXPECT_EQ(target.GetTargetHeight(), 1.6);
    EXPECT_EQ(target.GetDepth(), 0.3);
    EXPECT_EQ(target.GetNameSource(), IDexTSRawDataInterface::NameGenerated);
    EXPECT_EQ(target.GetTime().GetTime(), 1650000000);
    EXPECT_TRUE(target.GetExtraFlag());
    ASSERT_NE(target.GetCoordinates(), nullptr);
    EXPECT_EQ(target.GetCoordinates()->Z, 3);
    EXPECT_EQ(target.GetSecondPosition().Y, 5);
    EXPECT_EQ(target.GetStation(), &job.setup);
    EXPECT_EQ(target.GetSession(), &job.session);
    ASSERT_NE(target.GetTSData(), nullptr);
    EXPECT_EQ(target.GetTSData()->GetContentType(), DexTSRawData::ContentOffset); // stays

    // The source's own value records, not what it borrows: the surveyor is
    // gone although the record could borrow one.
    job.session.SetSurveyorInfo(Surveyor(u"session"));
    DexTSSurveyorInfo surveyor;
    ASSERT_TRUE(target.GetSurveyorInfo(surveyor));
    EXPECT_EQ(surveyor.Name, CJovStringW(u"session"));
    // With the session detached only the setup could lend a surveyor, and it has none. The call
    // fails, which proves that the target's former surveyor was removed by the copy and not merely
    // hidden.
    target.SetSession(nullptr);
    EXPECT_FALSE(target.GetSurveyorInfo(surveyor));

    // References are taken also when they are null.
    DexTSRawFS loose(0, -1);
    // Unlike a copy with a cloner, this one overwrites the target's station with the source's
    // null.
    target.CopyFrom(loose, nullptr);
    EXPECT_EQ(target.GetStation(), nullptr);
    EXPECT_EQ(target.GetSession(), nullptr);
}

TEST(TSRawDataTest, CopyWithClonerCopiesMeasurementsDeeply)
{
    DexTSRawStn setup(-1);
    DexTSRawBS source;
    DexTSRawData data(DexTSRawData::ContentSlopeDistance);
    data.SetValue(2, 44.1);
    source.SetTSData(data);

    DexTSRawBS target;
    ASSERT_TRUE(target.SetStation(&setup));
    target.SetTSAveragedData(data);

    jov::ie::test::TestCloner cloner;
    // With a cloner two rules turn round. Measurements now follow the source, as new objects or as
    // an absence, so the averaged data disappears; a station missing in the source leaves the
    // target's in place.
    target.CopyFrom(source, &cloner.Get());
    ASSERT_NE(target.GetTSData(), nullptr);
    EXPECT_NE(target.GetTSData(), source.GetTSData());
    EXPECT_EQ(target.GetTSData()->GetValue(2), 44.1);
    EXPECT_EQ(target.GetTSAveragedData(), nullptr); // the source has none
    EXPECT_EQ(target.GetStation(), &setup);         // the source has no setup
}

TEST(TSRawDataTest, CopyFromItselfKeepsEverything)
{
    DexTSRawSS sideshot(2);
    sideshot.SetWeatherInfo(Weather(8));
    sideshot.SetXYZ(DexTSRawData(DexTSRawData::ContentNorthEastHeight));
    sideshot.SetCoordinates(DexPosition3D(1, 1, 1));
    sideshot.AddImage(DexTSRawSS::ImageWideview, CJovStringW(u"w.jpg"));
    // A copy that clears the target before reading the source would lose the weather, the XYZ data
    // and the images here. One that appended images would end with two.
    sideshot.CopyFrom(sideshot, nullptr);

    DexTSWeatherInfo out;
    ASSERT_TRUE(sideshot.GetWeatherInfo(out));
    EXPECT_EQ(out.Temperature, 8);
    EXPECT_NE(sideshot.GetXYZ(), nullptr);
    EXPECT_NE(sideshot.GetCoordinates(), nullptr);
    EXPECT_EQ(sideshot.GetImageCount(DexTSRawSS::ImageWideview), 1);
}

// --- sights ---------------------------------------------------------------

TEST(TSRawSightsTest, KindsAndDefaults)
{
    DexTSRawBkb check;
    DexTSRawBS backsight;
    DexTSRawFS foresight(4, 7);
    DexTSRawSS sideshot(5);
    DexTSRawStakeout stakeout(3);

    // The kinds are compared with plain numbers, so renumbering the enumerators fails here even if
    // the names still match.
    EXPECT_EQ(check.GetTSKind(), 0);
    EXPECT_EQ(backsight.GetTSKind(), 1);
    EXPECT_EQ(foresight.GetTSKind(), 2);
    EXPECT_EQ(sideshot.GetTSKind(), 3);
    EXPECT_EQ(stakeout.GetTSKind(), 9);
    // The list needs its type spelled out, because the four addresses have different pointer types
    // and no common one could be deduced.
    for (const DexTSRawDataSightInterface* sight :
         std::initializer_list<const DexTSRawDataSightInterface*>{&check, &backsight, &foresight, &sideshot}) {
        EXPECT_EQ(sight->GetState(), IDexStateInterface::StateExisting);
        EXPECT_EQ(sight->GetXYZ(), nullptr);
        EXPECT_TRUE(sight->GetNote().IsEmpty());
    }
    EXPECT_EQ(check.GetBSPoint(), nullptr);
    EXPECT_FALSE(check.GetBkbFlag());
    EXPECT_EQ(foresight.GetTypeMeasure(), 4);
    EXPECT_EQ(foresight.GetKind(), 7);
    EXPECT_EQ(sideshot.GetTypeMeasure(), 5);
    // A sideshot is built from its measuring type alone, so its kind stays at -1.
    EXPECT_EQ(sideshot.GetKind(), -1);
    EXPECT_EQ(stakeout.GetKind(), 3);
    EXPECT_EQ(foresight.GetCoordinates(), nullptr);
    EXPECT_EQ(foresight.GetSecondRawData(), nullptr);
    EXPECT_EQ(foresight.GetPhotoNotes(), nullptr);
}

TEST(TSRawSightsTest, ForesightKeepsOneTimeForRecordAndHistory)
{
    // The foresight can be given a time as a raw record and as a job history entry. Both ways must
    // reach one stored value, otherwise the two views could disagree.
    DexTSRawFS foresight(0, 1);
    DexJobHistoryInterface& history = foresight;
    history.SetTime(CTime(1234));
    EXPECT_EQ(foresight.GetTime().GetTime(), 1234);
    IDexTimeInterface& asRecord = static_cast<IDexRawDataInterface&>(foresight);
    asRecord.SetTime(CTime(99));
    EXPECT_EQ(history.GetTime().GetTime(), 99);
}

TEST(TSRawSightsTest, ForesightCoordinatesNeedAllThree)
{
    DexTSRawFS foresight(0, -1);
    // A single unset component is enough to make GetCoordinates return null, so callers never
    // receive a half-filled position through it. The call replaces the whole position, and the
    // complete one below makes it available again.
    foresight.SetCoordinates(DexPosition3D(10, 20, kUnsetValue));
    EXPECT_EQ(foresight.GetCoordinates(), nullptr);
    foresight.SetCoordinates(DexPosition3D(10, 20, 30));
    ASSERT_NE(foresight.GetCoordinates(), nullptr);
    EXPECT_EQ(foresight.GetCoordinates()->X, 10);
}

TEST(TSRawSightsTest, BacksightSharesItsPointWithoutCloner)
{
    int pointStorage = 0; // the record only keeps the pointer
    // Nothing may read through this pointer, since no such object exists. The copy below passes a
    // null cloner and takes over just the address.
    auto* point = reinterpret_cast<DexObject*>(&pointStorage);
    DexTSRawBkb source;
    source.SetBSPoint(point);
    source.SetBkbFlag(true);
    source.SetNote(CJovStringW(u"check"));
    source.SetState(IDexStateInterface::StateDeleted);
    // In contrast to the TS data, the XYZ data is copied even without a cloner, and the target
    // gets an object of its own.
    source.SetXYZ(DexTSRawData(DexTSRawData::ContentNorthEastHeight));

    DexTSRawBkb target;
    target.CopyFrom(source, nullptr);
    EXPECT_EQ(target.GetBSPoint(), point);
    EXPECT_TRUE(target.GetBkbFlag());
    EXPECT_EQ(target.GetNote(), CJovStringW(u"check"));
    EXPECT_EQ(target.GetState(), IDexStateInterface::StateDeleted);
    ASSERT_NE(target.GetXYZ(), nullptr);
    EXPECT_NE(target.GetXYZ(), source.GetXYZ());
    EXPECT_EQ(target.GetXYZ()->GetContentType(), DexTSRawData::ContentNorthEastHeight);

    // A source without point or XYZ: the point stays, the XYZ goes.
    DexTSRawBkb bare;
    target.CopyFrom(bare, nullptr);
    EXPECT_EQ(target.GetBSPoint(), point);
    EXPECT_EQ(target.GetXYZ(), nullptr);
    EXPECT_EQ(target.GetState(), IDexStateInterface::StateExisting);
}

TEST(TSRawSightsTest, ForesightCopyAppendsCodesAndCopiesNotes)
{
    DexTSRawFS source(3, 2);
    source.AddCodeValues(std::make_unique<DexCodeValues>(nullptr));
    auto notes = std::make_unique<DexPhotoNotes>();
    auto note = std::make_unique<DexPhotoNote>();
    note->SetValue(DexPhotoNote::Azimuth, 45);
    notes->AddPhotoNote(std::move(note));
    source.SetPhotoNotes(std::move(notes));
    source.SetSecondRawData(DexTSRawData(DexTSRawData::ContentHorizDistance));

    DexTSRawFS target(1, 9);
    target.AddCodeValues(std::make_unique<DexCodeValues>(nullptr));
    // Codes are appended, one own and one copied making two, so copying into the same target again
    // would add them once more. The photo notes become a separate object with equal content.
    target.CopyFrom(source, nullptr);
    EXPECT_EQ(target.GetCodeValuesCount(), 2);
    ASSERT_NE(target.GetPhotoNotes(), nullptr);
    EXPECT_NE(target.GetPhotoNotes(), source.GetPhotoNotes());
    EXPECT_EQ(target.GetPhotoNotes()->GetPhotoNote(0)->GetValue(DexPhotoNote::Azimuth), 45);
    ASSERT_NE(target.GetSecondRawData(), nullptr);
    EXPECT_EQ(target.GetSecondRawData()->GetContentType(), DexTSRawData::ContentHorizDistance);
    // Fixed at construction.
    EXPECT_EQ(target.GetTypeMeasure(), 1);
    EXPECT_EQ(target.GetKind(), 9);

    // Notes the source lacks stay.
    DexTSRawFS bare(0, -1);
    target.CopyFrom(bare, nullptr);
    EXPECT_NE(target.GetPhotoNotes(), nullptr);
    // The second measurement follows the source even when the source has none, whereas the notes
    // stay.
    EXPECT_EQ(target.GetSecondRawData(), nullptr);
}

TEST(TSRawSightsTest, SideshotImagesByKind)
{
    DexTSRawSS sideshot(0);
    // Each kind has its own list in order of insertion. The index counts within the kind, so the
    // third image added is telescopic number 1.
    sideshot.AddImage(DexTSRawSS::ImageTelescopic, CJovStringW(u"t1"));
    sideshot.AddImage(DexTSRawSS::ImageWideview, CJovStringW(u"w1"));
    sideshot.AddImage(DexTSRawSS::ImageTelescopic, CJovStringW(u"t2"));
    EXPECT_EQ(sideshot.GetImageCount(DexTSRawSS::ImageTelescopic), 2);
    EXPECT_EQ(sideshot.GetImageCount(DexTSRawSS::ImageWideview), 1);
    EXPECT_EQ(sideshot.GetImage(DexTSRawSS::ImageTelescopic, 1), CJovStringW(u"t2"));

    // Five calls follow that break a rule: three use the unknown kind 2 and two an index outside
    // the single wideview image. Each reports once and gives a harmless result: nothing added, a
    // count of 0 or an empty text.
    const int before = Checks();
    sideshot.AddImage(2, CJovStringW(u"x"));
    EXPECT_EQ(sideshot.GetImageCount(2), 0);
    EXPECT_TRUE(sideshot.GetImage(2, 0).IsEmpty());
    EXPECT_TRUE(sideshot.GetImage(DexTSRawSS::ImageWideview, 1).IsEmpty());
    EXPECT_TRUE(sideshot.GetImage(DexTSRawSS::ImageWideview, -1).IsEmpty());
    EXPECT_EQ(Checks(), before + 5);
    EXPECT_EQ(sideshot.GetImageCount(DexTSRawSS::ImageWideview), 1);

    DexTSRawSS target(0);
    // Images are replaced by a copy, unlike code values: the target's one wideview image gives way
    // to w1 and the count stays 1.
    target.AddImage(DexTSRawSS::ImageWideview, CJovStringW(u"replaced"));
    target.CopyFrom(sideshot, nullptr);
    EXPECT_EQ(target.GetImageCount(DexTSRawSS::ImageWideview), 1);
    EXPECT_EQ(target.GetImage(DexTSRawSS::ImageWideview, 0), CJovStringW(u"w1"));
    EXPECT_EQ(target.GetImageCount(DexTSRawSS::ImageTelescopic), 2);
}

TEST(TSRawSightsTest, MissingLineAndStakeoutCopyTheirFields)
{
    DexTSRawMlm line;
    line.SetSecondPointName(CJovStringW(u"P9"));
    DexTSRawMlm lineCopy;
    lineCopy.CopyFrom(line, nullptr);
    EXPECT_EQ(lineCopy.GetSecondPointName(), CJovStringW(u"P9"));

    DexTSRawStakeout stakeout(-1);
    DexStation design(DexStation::DefaultPointFlags, DexStation::DefaultCoordinateKind);
    design.Set(100, 200, 5);
    stakeout.SetStakeoutStation(DexTSRawStakeout::PtlStation, design);
    stakeout.SetStakeoutStation(4, design); // ignored
    EXPECT_EQ(stakeout.GetStakeoutStation(DexTSRawStakeout::PtlStation).X, 100);
    EXPECT_FALSE(stakeout.GetStakeoutStation(DexTSRawStakeout::DesignStation).IsValid());
    EXPECT_EQ(stakeout.GetStakeoutStation(0).GetCoordinateKind(), 5);
    EXPECT_EQ(stakeout.GetStakeoutStation(0).GetPointFlags(), 2);

    DexTSRawStakeout copy(-1);
    copy.CopyFrom(stakeout, nullptr);
    EXPECT_EQ(copy.GetStakeoutStation(DexTSRawStakeout::PtlStation).Y, 200);
}

TEST(TSRawSightsTest, StakeoutStationOutsideTheGroupIsReported)
{
    DexTSRawStakeout stakeout(-1);
    DexStation first(DexStation::DefaultPointFlags, DexStation::DefaultCoordinateKind);
    first.Set(1, 2, 3);
    // Slot 0 gets a recognisable X, because it also serves as the answer for a bad index.
    stakeout.SetStakeoutStation(0, first);
    for (int index : {4, -1}) {
        const int before = Checks();
        // The getter returns a reference and so needs an existing object even for index 4 or -1;
        // it gives slot 0. The caller sees the mistake only through the report, not from the
        // station.
        const DexStation& given = stakeout.GetStakeoutStation(index);
        EXPECT_EQ(Checks(), before + 1) << index;
        EXPECT_EQ(&given, &stakeout.GetStakeoutStation(0));
        EXPECT_EQ(given.X, 1);
    }
}

// --- setups, resections, reference lines ------------------------------------

TEST(TSRawStnTest, ShotsAndListsNameEachOther)
{
    DexTSRawRefLine line;
    line.SetName(CJovStringW(u"RL1"));
    // The list has a name and the shot none, so the shot takes it over on being added.
    line.AddShot(std::make_unique<DexTSRawRefLineShot>());
    ASSERT_EQ(line.GetShotCount(), 1);
    EXPECT_EQ(line.GetShot(0)->GetName(), CJovStringW(u"RL1"));

    DexTSRawResection resection;
    // Here the name goes the other way: the resection is unnamed and takes P7 from its first shot.
    // When P8 arrives both sides have names and neither changes.
    auto p7 = std::make_unique<DexTSRawResShot>();
    p7->SetName(CJovStringW(u"P7"));
    resection.AddShot(std::move(p7));
    EXPECT_EQ(resection.GetName(), CJovStringW(u"P7"));
    auto p8 = std::make_unique<DexTSRawResShot>();
    p8->SetName(CJovStringW(u"P8"));
    resection.AddShot(std::move(p8));
    EXPECT_EQ(resection.GetName(), CJovStringW(u"P7"));
    EXPECT_EQ(resection.GetShot(1)->GetName(), CJovStringW(u"P8"));

    resection.AddShot(nullptr); // kept as it is
    EXPECT_EQ(resection.GetShotCount(), 3);
    // A stored null and an index outside the list give the same answer, so a loop up to
    // GetShotCount still has to test each shot.
    EXPECT_EQ(resection.GetShot(2), nullptr);
    EXPECT_EQ(resection.GetShot(3), nullptr);
    EXPECT_EQ(resection.GetShot(-1), nullptr);
}

TEST(TSRawStnTest, SetupDefaults)
{
    DexTSRawStn setup(4);
    EXPECT_EQ(setup.GetTSKind(), 8);
    EXPECT_EQ(setup.GetKind(), 4);
    EXPECT_EQ(setup.GetScale(), 1.0);
    EXPECT_EQ(setup.GetResectionCount(), 0);
    EXPECT_EQ(setup.GetResection(0), nullptr);
    EXPECT_EQ(setup.GetReferenceLine(), nullptr);
    EXPECT_EQ(setup.GetReferenceDirection(), nullptr);
    EXPECT_EQ(setup.GetAdditionalResectionData(), nullptr);

    DexTSRawRefLine line;
    EXPECT_EQ(line.GetHold(), DexTSRawRefLine::HoldCenter);
    DexTSRawResShot shot;
    EXPECT_EQ(shot.GetTSKind(), 5);
    EXPECT_EQ(shot.GetUsedData(), 0);
    // The default is 3 and not 0, unlike the used data. Tests of copying therefore set 1, which no
    // default could imitate.
    EXPECT_EQ(shot.GetUsedCoordinates(), 3);
    EXPECT_EQ(shot.GetCoordinates(), nullptr);
    const DexAdditionalResectionData data;
    EXPECT_EQ(data.TypeDimension, 1);
    EXPECT_EQ(data.Scale, 1.0);
    EXPECT_EQ(data.ScaleOpt, 0);
    EXPECT_FALSE(data.StdDeviation.IsValid());
}

TEST(TSRawStnTest, SetupCopyAppendsResectionsAndKeepsWhatTheSourceLacks)
{
    DexTSRawStn source(-1);
    source.SetNote(CJovStringW(u"on the pillar"));
    source.SetScale(0.9996);
    auto resection = std::make_unique<DexTSRawResection>();
    // Named before its shot is added, so the unnamed shot below takes R-src. In the other order
    // both would stay unnamed at that moment.
    resection->SetName(CJovStringW(u"R-src"));
    auto shot = std::make_unique<DexTSRawResShot>();
    shot->SetUsedData(4);
    shot->SetUsedCoordinates(1);
    shot->SetCoordinates(DexPosition3D(7, 8, 9));
    // The setter takes ownership of the residuals. The shot itself is moved into the resection
    // next, so its fields have to be filled before that.
    shot->SetHVSResiduals(std::make_unique<DexTSRawData>(DexTSRawData::ContentDeltas));
    resection->AddShot(std::move(shot));
    source.AddResection(std::move(resection));
    auto data = std::make_unique<DexAdditionalResectionData>();
    data->Orientation = 12.5;
    data->StdDeviation = DexPosition3D(0.001, 0.002, 0.003);
    data->ScaleOpt = 2;
    source.SetAdditionalResectionData(std::move(data));

    DexTSRawStn target(-1);
    auto ownLine = std::make_unique<DexTSRawRefLine>();
    ownLine->SetName(CJovStringW(u"own"));
    // Remembered before ownership moves to the setup, so the test can later tell the same line
    // from an equal new one.
    DexTSRawRefLine* keptLine = ownLine.get();
    target.SetReferenceLine(std::move(ownLine));
    auto ownResection = std::make_unique<DexTSRawResection>();
    ownResection->SetName(CJovStringW(u"R-own"));
    target.AddResection(std::move(ownResection));

    // Even without a cloner the owned parts are duplicated. Resections are appended behind the
    // target's own, so R-own keeps index 0 and R-src becomes 1, and a repeated copy would append
    // again. The reference line stays because the source has none.
    target.CopyFrom(source, nullptr);
    EXPECT_EQ(target.GetNote(), CJovStringW(u"on the pillar"));
    EXPECT_EQ(target.GetScale(), 0.9996);
    EXPECT_EQ(target.GetReferenceLine(), keptLine);
    ASSERT_EQ(target.GetResectionCount(), 2);
    EXPECT_EQ(target.GetResection(0)->GetName(), CJovStringW(u"R-own"));
    const DexTSRawResection* copied = target.GetResection(1);
    EXPECT_NE(copied, source.GetResection(0));
    EXPECT_EQ(copied->GetName(), CJovStringW(u"R-src"));
    ASSERT_EQ(copied->GetShotCount(), 1);
    const DexTSRawResShot* copiedShot = copied->GetShot(0);
    EXPECT_EQ(copiedShot->GetUsedData(), 4);
    EXPECT_EQ(copiedShot->GetUsedCoordinates(), 1);
    ASSERT_NE(copiedShot->GetCoordinates(), nullptr);
    EXPECT_EQ(copiedShot->GetCoordinates()->Y, 8);
    EXPECT_EQ(copiedShot->GetName(), CJovStringW(u"R-src")); // takes the list's name
    ASSERT_NE(copiedShot->GetHVSResiduals(), nullptr);
    EXPECT_EQ(copiedShot->GetHVSResiduals()->GetContentType(), DexTSRawData::ContentDeltas);
    ASSERT_NE(target.GetAdditionalResectionData(), nullptr);
    // Sharing the object would leave two setups owning it, so the copy must have its own.
    EXPECT_NE(target.GetAdditionalResectionData(), source.GetAdditionalResectionData());
    EXPECT_EQ(target.GetAdditionalResectionData()->Orientation, 12.5);
    EXPECT_EQ(target.GetAdditionalResectionData()->StdDeviation.Z, 0.003);
    EXPECT_EQ(target.GetAdditionalResectionData()->ScaleOpt, 2);
}

TEST(TSRawStnTest, SetupCopyReplacesLinesTheSourceHas)
{
    DexTSRawStn source(-1);
    auto line = std::make_unique<DexTSRawRefLine>();
    line->SetName(CJovStringW(u"RL"));
    line->SetHold(DexTSRawRefLine::HoldRight);
    auto lineShot = std::make_unique<DexTSRawRefLineShot>();
    lineShot->SetHorizontalOffset(0.5);
    lineShot->SetVerticalOffset(-0.25);
    lineShot->SetUsedData(1);
    line->AddShot(std::move(lineShot));
    source.SetReferenceLine(std::move(line));
    auto direction = std::make_unique<DexTSRawRefDirection>();
    auto directionShot = std::make_unique<DexTSRawRefDirectionShot>();
    directionShot->SetName(CJovStringW(u"D1"));
    directionShot->SetUsedData(1);
    // The direction was given no name and takes D1 from this shot. The copy has to end with the
    // same name.
    direction->AddShot(std::move(directionShot));
    source.SetReferenceDirection(std::move(direction));
    source.SetPhotoNotes(std::make_unique<DexPhotoNotes>());
    source.AddCodeValues(std::make_unique<DexCodeValues>(nullptr));

    DexTSRawStn target(-1);
    // The target starts with a line of its own, to show that a line in the source replaces it. Its
    // shots are not merged: exactly one is found afterwards.
    target.SetReferenceLine(std::make_unique<DexTSRawRefLine>());
    target.CopyFrom(source, nullptr);
    const DexTSRawRefLine* copiedLine = target.GetReferenceLine();
    ASSERT_NE(copiedLine, nullptr);
    EXPECT_NE(copiedLine, source.GetReferenceLine());
    EXPECT_EQ(copiedLine->GetName(), CJovStringW(u"RL"));
    EXPECT_EQ(copiedLine->GetHold(), DexTSRawRefLine::HoldRight);
    ASSERT_EQ(copiedLine->GetShotCount(), 1);
    EXPECT_EQ(copiedLine->GetShot(0)->GetHorizontalOffset(), 0.5);
    EXPECT_EQ(copiedLine->GetShot(0)->GetVerticalOffset(), -0.25);
    EXPECT_EQ(copiedLine->GetShot(0)->GetUsedData(), 1);
    const DexTSRawRefDirection* copiedDirection = target.GetReferenceDirection();
    ASSERT_NE(copiedDirection, nullptr);
    EXPECT_EQ(copiedDirection->GetName(), CJovStringW(u"D1")); // named by its shot
    EXPECT_EQ(copiedDirection->GetShot(0)->GetUsedData(), 1);
    EXPECT_EQ(copiedDirection->GetShot(0)->GetTSKind(), 7);
    EXPECT_NE(target.GetPhotoNotes(), nullptr);
    EXPECT_EQ(target.GetCodeValuesCount(), 1);
}

TEST(TSRawStnTest, CopyingASetupReportsNothing)
{
    DexTSRawStn source(-1);
    DexTSRawStn target(-1);
    // A setup reports a call of SetStation even with null, so copying one must not pass the
    // source's empty station through that setter.
    const int before = Checks();
    target.CopyFrom(source, nullptr);
    EXPECT_EQ(Checks(), before);
}

// A kind no record has.
class UnknownRecord : public IDexTSRawDataInterface {
public:
    // Overriding the kind is enough to make a usable object, and -1 lies outside the kinds the
    // records above return.
    int GetTSKind() const override { return -1; }
};

TEST(TSRawStnTest, EmptyRecordsByKind)
{
    DexTSRawBkb bkb;
    DexTSRawBS bs;
    DexTSRawFS fs(6, 11);
    DexTSRawSS ss(8);
    DexTSRawMlm mlm;
    DexTSRawResShot res;
    DexTSRawRefLineShot refLine;
    DexTSRawRefDirectionShot refDirection;
    DexTSRawStn stn(12);
    DexTSRawStakeout stakeout(13);
    // The models are passed through their common interface, so the function has to find the
    // concrete class by itself.
    const IDexTSRawDataInterface* models[] = {&bkb, &bs, &fs, &ss, &mlm, &res, &refLine, &refDirection, &stn, &stakeout};
    for (const auto* model : models) {
        // Gives the foresight a name before its turn. The record made from it must still be
        // unnamed, because the model supplies its kind and construction arguments but not its
        // contents.
        fs.SetName(CJovStringW(u"not copied"));
        const auto made = CreateEmptyTSRawData(model);
        ASSERT_NE(made, nullptr) << model->GetTSKind();
        EXPECT_EQ(made->GetTSKind(), model->GetTSKind());
        EXPECT_TRUE(made->GetName().IsEmpty());
    }

    // The models were built with different numbers, 6 and 11, 8, 12 and 13, so an argument that is
    // lost or swapped shows up. These values cannot be set later in the shown tests, which is why
    // they have to be passed on at creation.
    const auto foresight = CreateEmptyTSRawData(&fs);
    const auto* madeFs = dynamic_cast<const DexTSRawFS*>(foresight.get());
    ASSERT_NE(madeFs, nullptr);
    EXPECT_EQ(madeFs->GetTypeMeasure(), 6);
    EXPECT_EQ(madeFs->GetKind(), 11);
    const auto sideshot = CreateEmptyTSRawData(&ss);
    // A cast to a reference throws if the class is wrong, which fails the test without a separate
    // null check.
    EXPECT_EQ(dynamic_cast<const DexTSRawSS&>(*sideshot).GetTypeMeasure(), 8);
    const auto setup = CreateEmptyTSRawData(&stn);
    EXPECT_EQ(dynamic_cast<const DexTSRawStn&>(*setup).GetKind(), 12);
    const auto out = CreateEmptyTSRawData(&stakeout);
    EXPECT_EQ(dynamic_cast<const DexTSRawStakeout&>(*out).GetKind(), 13);

    // An unknown kind and a missing model both give null instead of some substitute record, so
    // callers have to test the result.
    const UnknownRecord unknown;
    EXPECT_EQ(CreateEmptyTSRawData(&unknown), nullptr);
    EXPECT_EQ(CreateEmptyTSRawData(nullptr), nullptr);
}

} // namespace
