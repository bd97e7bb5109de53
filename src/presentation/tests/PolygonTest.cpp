/*
 * Checks the editing of a polygon's points: the list operations and their index limits, when a
 * change is signalled, and how points survive cloning, saving and undo. Each test creates its own
 * polygon in the fixture's view through Make and changes it within transactions, then compares the
 * whole point list, so a disturbed neighbour shows up as well.
 */
#include "DrawingFixture.h"

#include "presentation/Polygon.h"

#include <gtest/gtest.h>

namespace hl::presentation::test {
namespace {

using Points = Polygon::Points;

class PolygonTest : public DrawingFixture {
protected:
    // Creates the polygon as its own history step, so a later Undo takes back the edit under test
    // and not the creation.
    Polygon* Make(const Points& points)
    {
        Polygon* polygon = nullptr;
        Edit([&] { polygon = serialization::Create<Polygon>(points, *view); });
        return polygon;
    }

    const Points triangle {{0, 0}, {1, 0}, {0, 1}};
    const Points square {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
};

// The cases run in order on one polygon, and each expected list builds on the one before;
// reordering or removing a case changes those after it.
TEST_F(PolygonTest, PointOperationsEditTheListInPlace)
{
    Polygon* polygon = Make(square);
    struct Case {
        const char* name;
        std::function<void()> edit;
        Points expected;
    };
    // The first removal leaves three points. From then on RemovePoint does nothing, and the count
    // is looked at before the index, so even 99 passes without an error. Inserting at an index
    // equal to the count, here 4, appends.
    const std::vector<Case> cases {
        {"remove first", [&] { polygon->RemovePoint(0); }, {{1, 0}, {1, 1}, {0, 1}}},
        {"remove on a triangle", [&] { polygon->RemovePoint(0); }, {{1, 0}, {1, 1}, {0, 1}}},
        {"remove far out of range on a triangle", [&] { polygon->RemovePoint(99); }, {{1, 0}, {1, 1}, {0, 1}}},
        {"add", [&] { polygon->AddPoint(5, 5); }, {{1, 0}, {1, 1}, {0, 1}, {5, 5}}},
        {"insert at count appends", [&] { polygon->InsertPoint(4, 6, 6); }, {{1, 0}, {1, 1}, {0, 1}, {5, 5}, {6, 6}}},
        {"insert first", [&] { polygon->InsertPoint(0, 7, 7); }, {{7, 7}, {1, 0}, {1, 1}, {0, 1}, {5, 5}, {6, 6}}},
        {"set", [&] { polygon->SetPoint(1, 2, 2); }, {{7, 7}, {2, 2}, {1, 1}, {0, 1}, {5, 5}, {6, 6}}},
    };
    for (const Case& c : cases) {
        Edit(c.edit);
        EXPECT_EQ(polygon->points(), c.expected) << c.name;
    }
}

// For four points, index 4 is the first bad one for removing and setting, while inserting still
// allows it and fails from 5. Negative indices fail in the number conversion for the first two,
// but in the range check for inserting, hence the different texts.
TEST_F(PolygonTest, BadIndicesAreRefusedAndKeepEveryPoint)
{
    Polygon* polygon = Make(square);
    const struct {
        const char* name;
        std::function<void()> edit;
        std::string error;
    } cases[] = {
        {"remove count", [&] { polygon->RemovePoint(4); }, "index < ToInt(p.size())"},
        {"remove negative", [&] { polygon->RemovePoint(-1); }, "bad numeric conversion: negative overflow"},
        {"set count", [&] { polygon->SetPoint(4, 0, 0); }, "index < ToInt(p.size())"},
        {"set negative", [&] { polygon->SetPoint(-1, 0, 0); }, "bad numeric conversion: negative overflow"},
        {"insert beyond count", [&] { polygon->InsertPoint(5, 0, 0); }, "index >= 0 && index <= ToInt(p.size())"},
        {"insert negative", [&] { polygon->InsertPoint(-1, 0, 0); }, "index >= 0 && index <= ToInt(p.size())"},
    };
    for (const auto& c : cases) {
        Try([&] { EXPECT_EQ(ErrorOf(c.edit), c.error) << c.name; });
        EXPECT_EQ(polygon->points(), square) << c.name;
    }
    // Outside a transaction even a valid change is refused, and the list stays as it was.
    EXPECT_EQ(ErrorOf([&] { polygon->AddPoint(1, 1); }), "no active transaction during NotifyChange");
    EXPECT_EQ(polygon->points(), square);
}

// The minimum of three points guards removal only; a polygon may be created empty and hold a
// single point.
TEST_F(PolygonTest, AddOnAnEmptyPolygonGivesOnePoint)
{
    Polygon* polygon = Make({});
    Edit([&] { polygon->AddPoint(1, 2); });
    EXPECT_EQ(polygon->points(), (Points {{1, 2}}));
}

TEST_F(PolygonTest, PointsWithinTheToleranceAreNoChange)
{
    Polygon* polygon = Make(triangle);
    // The counter shares its name with the signals namespace. The next line still compiles,
    // because a name before :: is looked up without regard to variables.
    int signals = 0;
    signals::Observer observer;
    polygon->GetProperty("points")->GetChangedSignal().Connect(observer, [&] { ++signals; });
    // A shift of 1e-12 counts as equal, so no signal is sent; the shift to 0.5 below sends exactly
    // one.
    Edit([&] { polygon->SetPoints({{1e-12, 0}, {1, 0}, {0, 1}}); });
    EXPECT_EQ(signals, 0);
    Edit([&] { polygon->SetPoints({{0.5, 0}, {1, 0}, {0, 1}}); });
    EXPECT_EQ(signals, 1);
    Edit([&] { polygon->SetPoint(0, 0.25, 0); });
    EXPECT_EQ(signals, 2);
}

// Moving the copy's first point must not touch the original, which still starts at (0, 0). Both
// are then looked up in the reopened document, to show that each was saved with its own list.
TEST_F(PolygonTest, CloneHasItsOwnPointsAndSavingKeepsThem)
{
    Polygon* polygon = Make(square);
    Polygon* copy = nullptr;
    Edit([&] {
        copy = static_cast<Polygon*>(polygon->Clone());
        copy->SetPoint(0, 9, 9);
    });
    EXPECT_EQ(polygon->points(), square);
    auto reopened = OpenDocument(document->Save());
    EXPECT_EQ(Find(*reopened, *polygon)->points(), square);
    EXPECT_EQ(Find(*reopened, *copy)->points().front(), geometry::Point(9, 9));
    reopened->CheckObjects();
}

// Index 2 lies in the middle of the list, so the undo has to bring the point back at its old place
// and not just at the end.
TEST_F(PolygonTest, UndoRestoresThePoints)
{
    Polygon* polygon = Make(square);
    Edit([&] { polygon->RemovePoint(2); });
    EXPECT_EQ(polygon->points().size(), 3u);
    document->Undo();
    EXPECT_EQ(polygon->points(), square);
}

} // namespace
} // namespace hl::presentation::test
