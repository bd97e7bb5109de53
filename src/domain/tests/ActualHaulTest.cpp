/*
 * Tests recorded hauls in a sample document: the values they keep, the input they refuse, their
 * tie to the material, and saving and reopening. The fixture creates each haul inside a document
 * edit, so undo and rollback are exercised along with the class itself.
 */
#include "SampleProject.h"

#include "domain/ActualHaul.h"
#include "utils/tests/ThrownText.h"

#include <boost/date_time/posix_time/posix_time_duration.hpp>
#include <gtest/gtest.h>

using namespace hl;
using namespace hl::domain;
using namespace hl::domain::test;
using hl::utils::test::ThrownText;

namespace {

// Members initialize in declaration order, and this one matters: sample must exist before
// MakeSampleDocument receives its address, and project refers into document.
struct ActualHaulFixture : ::testing::Test {
    SampleProject sample;
    std::unique_ptr<Document> document = MakeSampleDocument(&sample);
    Project& project = document->GetProject();
    const date::Date start = date::Date(2024, 5, 7, 8);
    const date::Date finish = date::Date(2024, 5, 7, 9);

    // The end points are fixed at (1, 2) and (300, 4), which the tests read back. An exception
    // from the constructor is expected to reach the caller through Edit; the refusal test relies
    // on that.
    ActualHaul* Make(double quantity, double distance, const date::Date& from, const date::Date& to)
    {
        ActualHaul* haul = nullptr;
        document->Edit("Import", [&] {
            haul = serialization::Create<ActualHaul>(
                project, geometry::Point(1.0, 2.0), geometry::Point(300.0, 4.0), quantity, *sample.rock, distance, from, to);
        });
        return haul;
    }

    std::size_t Count() { return FindObjects<ActualHaul>(document->GetManager()).size(); }
};

} // namespace

TEST_F(ActualHaulFixture, RecordedLoadKeepsItsValues)
{
    const ActualHaul* haul = Make(12.0, 0.0, start, finish);
    EXPECT_EQ(haul->parent(), &project);
    EXPECT_EQ(haul->from().x, 1.0);
    EXPECT_EQ(haul->to().x, 300.0);
    EXPECT_EQ(haul->material(), sample.rock);
    EXPECT_EQ(haul->quantity(), 12.0);
    EXPECT_EQ(haul->distance(), 0.0) << "a distance of 0 is accepted";
    EXPECT_FALSE(haul->IsCloneable());

    // The "_u" properties pair the number with a unit. The quantity also carries the material,
    // while the distance has none.
    const Quantity quantity = GetByName<Quantity>(*haul, "quantity_u");
    EXPECT_EQ(quantity.GetUnit(), "m3");
    EXPECT_EQ(quantity.GetMaterial(), sample.rock);
    const Quantity distance = GetByName<Quantity>(*haul, "distance_u");
    EXPECT_EQ(distance.GetUnit(), "m");
    EXPECT_EQ(distance.GetMaterial(), nullptr);

    // The recorded values cannot be set by name: each attempt has to return false, and the reads
    // after the edit confirm that quantity and start time are unchanged.
    document->Edit("Try", [&] {
        for (const char* property : {"quantity", "distance"}) {
            EXPECT_FALSE(SetByName(*const_cast<ActualHaul*>(haul), property, 5.0)) << property;
        }
        EXPECT_FALSE(SetByName(*const_cast<ActualHaul*>(haul), "startTime", finish));
    });
    EXPECT_EQ(haul->quantity(), 12.0);
    EXPECT_EQ(haul->startTime(), start);
}

TEST_F(ActualHaulFixture, RefusedValuesLeaveNothingBehind)
{
    const date::Date none;
    // One microsecond before start, to show that even the slightest reversal of the times is
    // refused.
    const date::Date earlier = start - date::TimeDuration(boost::posix_time::microseconds(1));
    struct Case {
        double quantity;
        double distance;
        date::Date start;
        date::Date finish;
        ExceptionCode code;
    };
    // The second case breaks two rules and expects NEGATIVE, so the distance is judged before the
    // quantity. The limits differ too: a distance of -1e-12 is already negative, while a quantity
    // of 1e-10 still counts as zero.
    const Case cases[] = {
        {10.0, -1e-12, start, finish, ExceptionCode::NEGATIVE},
        {0.0, -1.0, start, finish, ExceptionCode::NEGATIVE},
        {0.0, 5.0, start, finish, ExceptionCode::NEGATIVE_OR_ZERO},
        {1e-10, 5.0, start, finish, ExceptionCode::NEGATIVE_OR_ZERO},
        {-3.0, 5.0, start, finish, ExceptionCode::NEGATIVE_OR_ZERO},
        {10.0, 5.0, start, earlier, ExceptionCode::BEGIN_TIME_GREATER_THAN_END_TIME},
    };
    // The sample project has children of its own, so the count is compared with this one and not
    // with zero.
    const std::size_t children = project.children().size();
    for (const Case& c : cases) {
        EXPECT_EQ(CodeOf([&] { Make(c.quantity, c.distance, c.start, c.finish); }), c.code)
            << c.quantity << " " << c.distance;
    }
    // Giving just one of the two times is refused, whichever is missing; leaving out both is
    // accepted further down.
    EXPECT_EQ(ThrownText([&] { Make(10.0, 5.0, start, none); }), "Invalid timing");
    EXPECT_EQ(ThrownText([&] { Make(10.0, 5.0, none, finish); }), "Invalid timing");
    EXPECT_EQ(Count(), 0u);
    EXPECT_EQ(project.children().size(), children);

    EXPECT_NO_THROW(Make(10.0, 5.0, none, none)) << "a load without times";
    EXPECT_NO_THROW(Make(10.0, 5.0, start, start)) << "equal times";
}

// Destroying the material removes the haul in the same edit, so a single undo has to bring the
// haul back in a state that passes the checks.
TEST_F(ActualHaulFixture, GoesWithItsMaterial)
{
    Make(12.0, 40.0, start, finish);
    document->Edit("Delete rock", [&] { sample.rock->Destroy(); });
    EXPECT_EQ(Count(), 0u);
    document->Undo();
    EXPECT_EQ(Count(), 1u);
    ASSERT_NO_THROW(document->CheckObjects());
}

TEST_F(ActualHaulFixture, SavedOpenedAndReadFromOlderFields)
{
    const ActualHaul* haul = Make(12.5, 40.0, start, finish);
    const std::string saved = document->Save();
    // quantity_u is derived from the stored quantity and must not be written to the file.
    EXPECT_EQ(saved.find("<quantity_u"), std::string::npos);
    // Run on both the current and the older text, which must open to the same haul. The ASSERT
    // macros return from this lambda only, not from the whole test.
    const auto check = [&](const std::string& text) {
        const auto opened = Document::Open(text);
        const auto hauls = FindObjects<ActualHaul>(opened->GetManager());
        ASSERT_EQ(hauls.size(), 1u);
        const ActualHaul& copy = *hauls.front();
        EXPECT_EQ(copy.from().y, 2.0);
        EXPECT_EQ(copy.to().y, 4.0);
        ASSERT_NE(copy.material(), nullptr);
        EXPECT_EQ(copy.material()->GetName(), "Rock");
        EXPECT_EQ(copy.quantity(), 12.5);
        EXPECT_EQ(copy.distance(), 40.0);
        EXPECT_EQ(copy.startTime(), start);
        EXPECT_EQ(copy.finishTime(), finish);
    };
    check(saved);
    // Renames the elements to "materialType" and "amount", names for which UpdatePropertyName has
    // rules.
    const std::string older = EditObject(saved, haul->GetObjectId(), [](std::string element) {
        for (const auto& [from, to] : {std::pair<std::string, std::string> {"material", "materialType"}, {"quantity", "amount"}}) {
            for (const std::string tag : {"<", "</"}) {
                // An opening tag is searched with a following space and a closing one with ">", so
                // a longer name that merely begins the same is not hit. Only the name is replaced:
                // "<quantity " becomes "<amount ".
                const std::size_t at = element.find(tag + from + (tag == "<" ? " " : ">"));
                element.replace(at + tag.size(), from.size(), to);
            }
        }
        return element;
    });
    // Proves that the renaming took place; otherwise the last check could pass on unchanged text.
    ASSERT_NE(older.find("<amount "), std::string::npos);
    check(older);
}
