/*
 * Checks the small records kept beside measured data: default values, access by index, ownership
 * of parts, and copying. The containers take their entries as unique_ptr and hand out plain
 * pointers, so the tests compare addresses to tell a real copy from a shared object. For job
 * history, HistoryCarrier supplies the time that the interface leaves to its subclass, and CopyTo
 * merges the parts a source has into a target. CountedUnits makes the destruction of replaced
 * parts visible.
 */
#include "ieObjects/IEHoleDictionary.h"
#include "ieObjects/IEJobHistory.h"
#include "ieObjects/IEPhotoNotes.h"
#include "ieObjects/IERawData.h"
#include "ieObjects/IERawNote.h"
#include "ieObjects/IETSRawData.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <memory>

namespace {

using namespace jov::ie;
using jov_text::CJovStringW;

TEST(ValueRecordsTest, Defaults)
{
    const DexTSWeatherInfo weather;
    // An unset temperature is -273, not 0, so it cannot be mistaken for a reading of 0 as the
    // other fields could.
    EXPECT_EQ(weather.Temperature, -273.0);
    EXPECT_EQ(weather.TypeSun, 0);
    EXPECT_EQ(weather.TypeWind, 0);
    EXPECT_EQ(weather.Pressure, 0.0);
    EXPECT_EQ(weather.Humidity, 0.0);
    EXPECT_EQ(weather.PPM, 0.0);

    const DexTSSurveyorInfo surveyor;
    EXPECT_TRUE(surveyor.Session.IsEmpty());
    EXPECT_TRUE(surveyor.SerialNumber.IsEmpty());
    EXPECT_TRUE(surveyor.Name.IsEmpty());
    EXPECT_EQ(surveyor.Date.GetTime(), 0);
    EXPECT_EQ(surveyor.TypeSurveyor, 0);

    const DexTSSessionPattern pattern;
    EXPECT_TRUE(pattern.Name.IsEmpty());
    EXPECT_EQ(pattern.MeasureDirection, 0);
    EXPECT_EQ(pattern.HorizSet, 0.0);
    EXPECT_EQ(pattern.SlopeDistanceShots, 0.0);
    EXPECT_EQ(pattern.BetweenSetsDiffLimit, 0);
    EXPECT_FALSE(pattern.ManualObservation);
}

TEST(PhotoNotesTest, ValuesByIndex)
{
    DexPhotoNote note;
    EXPECT_EQ(note.GetDataFolderSuffix(), CJovStringW(u".extdata"));
    // Runs one step past each end on purpose: -1 and 3 must read as 0.0, just like the unset
    // values at 0 to 2.
    for (int i = -1; i <= 3; ++i)
        EXPECT_EQ(note.GetValue(i), 0.0) << i;
    note.SetValue(DexPhotoNote::Azimuth, 123.5);
    note.SetValue(DexPhotoNote::TiltY, -2);
    // Writes to 3 and -1 must be dropped without touching a neighbour; the reads below still find
    // 123.5, 0.0 and -2 at indices 0 to 2.
    note.SetValue(3, 9);
    note.SetValue(-1, 9);
    EXPECT_EQ(note.GetValue(0), 123.5);
    EXPECT_EQ(note.GetValue(1), 0.0);
    EXPECT_EQ(note.GetValue(2), -2);
    EXPECT_EQ(note.GetValue(3), 0.0);
}

TEST(PhotoNotesTest, CloneOutlivesItsSource)
{
    auto source = std::make_unique<DexPhotoNotes>();
    for (const char16_t* name : {u"a.jpg", u"b.jpg"}) {
        auto note = std::make_unique<DexPhotoNote>();
        note->SetFileName(CJovStringW(name));
        note->SetValue(DexPhotoNote::TiltX, 4);
        EXPECT_TRUE(source->AddPhotoNote(std::move(note)));
    }
    // A null note is refused with false and does not count, so the list holds two entries and no
    // empty slot.
    EXPECT_FALSE(source->AddPhotoNote(nullptr));
    ASSERT_EQ(source->GetPhotoNoteCount(), 2);
    EXPECT_EQ(source->GetPhotoNote(2), nullptr);
    EXPECT_EQ(source->GetPhotoNote(-1), nullptr);

    std::unique_ptr<DexPhotoNotes> copy = source->Clone();
    ASSERT_EQ(copy->GetPhotoNoteCount(), 2);
    // Different addresses show that the notes themselves were cloned, not just the list of
    // pointers.
    for (int i = 0; i < 2; ++i)
        EXPECT_NE(copy->GetPhotoNote(i), source->GetPhotoNote(i));
    // Destroying the source before reading makes this a lifetime check: a copy that still pointed
    // at the source's notes would now read freed memory.
    source.reset();
    EXPECT_EQ(copy->GetPhotoNote(0)->GetFileName(), CJovStringW(u"a.jpg"));
    EXPECT_EQ(copy->GetPhotoNote(1)->GetFileName(), CJovStringW(u"b.jpg"));
    EXPECT_EQ(copy->GetPhotoNote(1)->GetValue(DexPhotoNote::TiltX), 4);
}

TEST(RawNoteTest, CopyFromWithoutClonerSharesTheSession)
{
    DexRawNote source;
    EXPECT_EQ(source.GetRawDataKind(), 3);
    EXPECT_EQ(source.GetSession(), nullptr);
    EXPECT_EQ(source.GetTime().GetTime(), 0);

    // Never dereferenced: the note only keeps the pointer.
    auto* session = reinterpret_cast<IDexObsSessionInterface*>(&source);
    source.SetSession(session);
    source.SetName(CJovStringW(u"gate left open"));
    source.SetId(CJovStringW(u"n1"));
    source.SetTime(CTime(1600000000));

    DexRawNote copy;
    // Without a cloner there is nothing to map the session to a copy, so the same pointer is taken
    // over along with the name, id and time.
    copy.CopyFrom(source);
    EXPECT_EQ(copy.GetName(), CJovStringW(u"gate left open"));
    EXPECT_EQ(copy.GetId(), CJovStringW(u"n1"));
    EXPECT_EQ(copy.GetTime().GetTime(), 1600000000);
    EXPECT_EQ(copy.GetSession(), session);

    DexRawNote loose;
    // An empty session is copied too: the pointer held so far is replaced by null instead of being
    // kept.
    copy.CopyFrom(loose);
    EXPECT_EQ(copy.GetSession(), nullptr);
}

TEST(RawDataTest, OwnsRecordsInOrder)
{
    DexRawData list;
    // Null is refused with false, so a stored record can be used without a null check; an index
    // outside the list still gives null.
    EXPECT_FALSE(list.AddRawData(nullptr));
    EXPECT_EQ(list.GetRawDataCount(), 0);

    auto first = std::make_unique<DexRawNote>();
    // The address has to be taken before the move, which leaves the local unique_ptr null.
    auto* firstAddress = first.get();
    EXPECT_TRUE(list.AddRawData(std::move(first)));
    EXPECT_TRUE(list.AddRawData(std::make_unique<DexRawNote>()));
    ASSERT_EQ(list.GetRawDataCount(), 2);
    EXPECT_EQ(list.GetRawData(0), firstAddress);
    EXPECT_EQ(list.GetRawData(0)->GetRawDataKind(), 3);
    EXPECT_EQ(list.GetRawData(2), nullptr);
    EXPECT_EQ(list.GetRawData(-1), nullptr);
}

TEST(HoleDictionaryTest, StartsEmpty)
{
    EXPECT_EQ(DexHoleDictionary().GetCount(), 0);
}

// A record carrying the entry supplies its time.
class HistoryCarrier : public DexJobHistoryInterface {
public:
    explicit HistoryCarrier(int kind) : DexJobHistoryInterface(kind) {}
    // Setting the time is left to this subclass, which simply stores it. That makes it possible to
    // check that CopyTo leaves the target's time alone.
    void SetTime(const CTime& time) override { m_time = time; }
    CTime GetTime() const override { return m_time; }

private:
    CTime m_time;
};

TEST(JobHistoryTest, PartDefaults)
{
    const DexJobHistoryUnits units;
    // The defaults differ by slot: 0, 3, 0, 1 for slots 0 to 3. Outside that range the result is
    // 0, which is also a normal value, so a caller cannot detect a bad index from it.
    EXPECT_EQ(units.GetUnit(0), 0);
    EXPECT_EQ(units.GetUnit(1), 3);
    EXPECT_EQ(units.GetUnit(2), 0);
    EXPECT_EQ(units.GetUnit(3), 1);
    EXPECT_EQ(units.GetUnit(4), 0);
    EXPECT_EQ(units.GetUnit(-1), 0);

    const DexCommonJobHistoryRecord common;
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(common.GetText(i).IsEmpty());
    EXPECT_EQ(common.GetValue(2), 0);

    const DexBackSightJobHistoryRecord backsight;
    // The back sight record builds its station with its own flags and kind, 2 and 5, so code that
    // replaces the station has to supply them again.
    EXPECT_EQ(backsight.GetStation().GetPointFlags(), 2);
    EXPECT_EQ(backsight.GetStation().GetCoordinateKind(), 5);
    EXPECT_EQ(backsight.GetValue(1), 0);

    HistoryCarrier entry(4);
    EXPECT_EQ(entry.GetKind(), 4);
    // A new entry has no parts at all, so each getter can return null until the matching setter
    // was called.
    EXPECT_EQ(entry.GetCommonRecord(), nullptr);
    EXPECT_EQ(entry.GetUnits(), nullptr);
    EXPECT_EQ(entry.GetBackSightRecord(), nullptr);
    EXPECT_EQ(entry.GetHistoryStation(), nullptr);
}

TEST(JobHistoryTest, CopyToCopiesOnlyThePartsTheSourceHas)
{
    HistoryCarrier target(-1);
    auto common = std::make_unique<DexCommonJobHistoryRecord>();
    common->SetText(0, CJovStringW(u"kept"));
    const DexCommonJobHistoryRecord* targetCommon = common.get();
    target.SetCommonRecord(std::move(common));
    target.SetTime(CTime(77));

    HistoryCarrier empty(4);
    // The source has no parts, so nothing may be cleared in the target; a null target is accepted
    // and ignored.
    empty.CopyTo(&target);
    empty.CopyTo(nullptr);
    EXPECT_EQ(target.GetCommonRecord(), targetCommon);
    EXPECT_EQ(target.GetUnits(), nullptr);

    HistoryCarrier source(4);
    source.SetUnits(std::make_unique<DexJobHistoryUnits>());
    source.SetTime(CTime(99));
    source.CopyTo(&target);
    ASSERT_NE(target.GetUnits(), nullptr);
    // The target must receive its own units object, since both entries own and later destroy
    // theirs.
    EXPECT_NE(target.GetUnits(), source.GetUnits());
    EXPECT_EQ(target.GetUnits()->GetUnit(0), 0);
    EXPECT_EQ(target.GetUnits()->GetUnit(1), 3);
    EXPECT_EQ(target.GetUnits()->GetUnit(2), 0);
    EXPECT_EQ(target.GetUnits()->GetUnit(3), 1);
    EXPECT_EQ(target.GetCommonRecord(), targetCommon);
    EXPECT_EQ(target.GetCommonRecord()->GetText(0), CJovStringW(u"kept"));
    EXPECT_EQ(target.GetBackSightRecord(), nullptr);
    // Kind and time belong to the target entry and not to its parts: they stay -1 and 77 although
    // the source has 4 and 99.
    EXPECT_EQ(target.GetKind(), -1);
    EXPECT_EQ(target.GetTime().GetTime(), 77);
}

TEST(JobHistoryTest, CopyToCopiesEveryPart)
{
    HistoryCarrier source(4);
    auto common = std::make_unique<DexCommonJobHistoryRecord>();
    common->SetText(3, CJovStringW(u"job"));
    common->SetValue(0, 11);
    source.SetCommonRecord(std::move(common));
    auto units = std::make_unique<DexJobHistoryUnits>();
    // Values set in this test differ from the defaults, here 8 instead of 0, so a part that was
    // newly built but not filled would be noticed.
    units->SetUnit(2, 8);
    source.SetUnits(std::move(units));
    auto backsight = std::make_unique<DexBackSightJobHistoryRecord>();
    backsight->GetStation().SetName(CJovStringW(u"BS1"));
    backsight->GetStation().Set(1, 2, 3);
    backsight->SetValue(1, 5);
    source.SetBackSightRecord(std::move(backsight));
    auto station = std::make_unique<DexStation>(0, 4);
    station->SetName(CJovStringW(u"ST"));
    station->SetGeoidHeight(9);
    source.SetHistoryStation(std::move(station));

    HistoryCarrier target(-1);
    source.CopyTo(&target);
    ASSERT_NE(target.GetCommonRecord(), nullptr);
    EXPECT_NE(target.GetCommonRecord(), source.GetCommonRecord());
    EXPECT_EQ(target.GetCommonRecord()->GetText(3), CJovStringW(u"job"));
    EXPECT_EQ(target.GetCommonRecord()->GetValue(0), 11);
    EXPECT_EQ(target.GetUnits()->GetUnit(2), 8);
    ASSERT_NE(target.GetBackSightRecord(), nullptr);
    EXPECT_EQ(target.GetBackSightRecord()->GetStation().GetName(), CJovStringW(u"BS1"));
    EXPECT_EQ(target.GetBackSightRecord()->GetStation().Z, 3);
    EXPECT_EQ(target.GetBackSightRecord()->GetValue(1), 5);
    ASSERT_NE(target.GetHistoryStation(), nullptr);
    EXPECT_NE(target.GetHistoryStation(), source.GetHistoryStation());
    EXPECT_EQ(target.GetHistoryStation()->GetName(), CJovStringW(u"ST"));
    EXPECT_EQ(target.GetHistoryStation()->GetCoordinateKind(), 4);
    EXPECT_EQ(target.GetHistoryStation()->GetGeoidHeight(), 9);

    // Copying onto itself replaces each part by an equal copy.
    source.CopyTo(&source);
    EXPECT_EQ(source.GetCommonRecord()->GetText(3), CJovStringW(u"job"));
    EXPECT_EQ(source.GetHistoryStation()->GetName(), CJovStringW(u"ST"));
}

// Counts its own destructions.
class CountedUnits : public DexJobHistoryUnits {
public:
    explicit CountedUnits(int& destroyed) : m_destroyed(destroyed) {}
    // The entry deletes its units through a pointer to the base class, so this runs only with a
    // virtual base destructor; override makes the compiler insist on that.
    ~CountedUnits() override { ++m_destroyed; }

private:
    // Refers to the test's own counter, which must outlive the object. The test therefore declares
    // the counter outside the block that holds the entry.
    int& m_destroyed;
};

TEST(JobHistoryTest, SettersOwnTheirParts)
{
    int destroyed = 0;
    {
        HistoryCarrier entry(4);
        entry.SetUnits(std::make_unique<CountedUnits>(destroyed));
        entry.SetUnits(std::make_unique<CountedUnits>(destroyed));
        EXPECT_EQ(destroyed, 1); // the replaced part

        // Handing back the part already held changes nothing.
        DexJobHistoryUnits* held = entry.GetUnits();
        // For a moment the entry and the argument both claim the same object. The setter has to
        // notice the equal address and give up one claim; a plain move assignment would delete the
        // object and keep its address.
        entry.SetUnits(std::unique_ptr<DexJobHistoryUnits>(held));
        EXPECT_EQ(entry.GetUnits(), held);
        EXPECT_EQ(destroyed, 1);

        // Null is a valid argument and means removing the part, which destroys it at once.
        entry.SetUnits(nullptr);
        EXPECT_EQ(destroyed, 2);
        EXPECT_EQ(entry.GetUnits(), nullptr);
        entry.SetUnits(std::make_unique<CountedUnits>(destroyed));
    }
    EXPECT_EQ(destroyed, 3); // the last one went with the entry
}

} // namespace
