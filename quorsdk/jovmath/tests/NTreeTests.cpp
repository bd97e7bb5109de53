/*
 * Exercises an octree and a quadtree that store integer indices and read the coordinates from an
 * owner object through a pointer. A typical test puts a point into the owner, passes the returned
 * index to Insert, and then checks FindPoint, the root box, the leaf counts or the pool counters.
 * The owner has to hold the point before Insert is called, and its entry has to stay in place
 * while the tree still refers to that index. Removing or clearing therefore changes the tree and
 * leaves the owner's list as it was.
 */
#include "ntree/Octree.h"
#include "ntree/Quadtree.h"
#include "surface/TCoords3.h"

#include <gtest/gtest.h>

#include <limits>
#include <random>
#include <vector>

namespace {

using jov_math::Octree;
using jov_math::Quadtree;
using jov_math::TCoords3;

// Declare it before the tree in a test: the tree is handed its address, and locals are destroyed
// in reverse order, so the owner then outlives the tree.
struct PointList
{
    std::vector<TCoords3> points;
    int GetPointCount() const { return static_cast<int>(points.size()); }
    // There is no bounds check here, and the reference points into the vector, so a later Add may
    // invalidate it.
    const TCoords3& GetPoint(int i) const { return points[i]; }
    // The returned index is the one the tree stores. Coordinates come in by value, so passing
    // those of a point already in the list is fine even if push_back reallocates.
    int Add(double x, double y, double z)
    {
        points.push_back({x, y, z});
        return GetPointCount() - 1;
    }
};

// Adds count random points in [lo, hi)^3 to the owner and inserts each.
template <class Tree>
void InsertRandomPoints(PointList& owner, Tree& tree, int count, unsigned seed, double lo, double hi)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> coord(lo, hi);
    for (int i = 0; i < count; ++i) {
        // Separate declarators are evaluated in order, which fixes the draws as x, y, z. As
        // arguments of a single call their order would be unspecified.
        const double x = coord(random), y = coord(random), z = coord(random);
        // A failing ASSERT leaves this helper, not the calling test, which then goes on with fewer
        // points.
        ASSERT_TRUE(tree.Insert(owner.Add(x, y, z)));
    }
}

// Compares exactly: the expected corners are small whole numbers, which a double holds without
// rounding.
void ExpectBox(const Octree<PointList>& tree, std::array<double, 3> lo, std::array<double, 3> hi)
{
    for (int a = 0; a < 3; ++a) {
        EXPECT_EQ(tree.GetBoxMin(a), lo[a]) << "axis " << a;
        EXPECT_EQ(tree.GetBoxMax(a), hi[a]) << "axis " << a;
    }
}

TEST(OctreeTests, RootCellStartsAroundTheFloorOfTheFirstPointAndGrowsByDoubling)
{
    PointList owner;
    Octree<PointList> tree(&owner);
    ASSERT_TRUE(tree.Insert(owner.Add(10.7, -3.2, 5.0)));
    // The floor of the point is (10, -4, 5), and the box reaches 2 to each side of it. The edge of
    // 4 is four times the root step of 1.
    ExpectBox(tree, {8, -6, 3}, {12, -2, 7});
    EXPECT_EQ(tree.GetRootStep(), 1.0);

    ASSERT_TRUE(tree.Insert(owner.Add(15, 0, 0)));
    // The edge doubles from 4 to 8, and each axis grows toward the new point: x and y keep their
    // minimum, while z keeps its maximum of 7 and extends down to -1.
    ExpectBox(tree, {8, -6, -1}, {16, 2, 7});
    EXPECT_EQ(tree.GetRootStep(), 2.0);

    EXPECT_EQ(tree.FindPoint({10.7, -3.2, 5.0}), 0);
    EXPECT_EQ(tree.FindPoint({15, 0, 0}), 1);
}

TEST(OctreeTests, FindsEveryInsertedPointExactlyAndNothingElse)
{
    PointList owner;
    Octree<PointList> tree(&owner);
    InsertRandomPoints(owner, tree, 5000, 7, -1000, 1000);
    for (int i = 0; i < 5000; ++i)
        ASSERT_EQ(tree.FindPoint(owner.points[i]), i);
    for (int i = 0; i < 200; ++i) {
        TCoords3 p = owner.points[i];
        // Moves z by the smallest possible amount, so a lookup with any tolerance would still
        // answer i here.
        p.z = std::nextafter(p.z, 1e300);
        EXPECT_EQ(tree.FindPoint(p), -1);
    }
    // Outside the root cell.
    EXPECT_EQ(tree.FindPoint({1e6, 0, 0}), -1);
}

TEST(OctreeTests, ElevenPointsInOneCellSplitTheLeaf)
{
    PointList owner;
    Octree<PointList> tree(&owner);
    for (int i = 0; i < 11; ++i)
        ASSERT_TRUE(tree.Insert(owner.Add(0.1 * i, 0.05 * i, 0.01 * i)));
    for (int i = 0; i < 11; ++i) {
        EXPECT_EQ(tree.FindPoint(owner.points[i]), i);
        // The default capacity is 10, so the eleventh insert has to divide the cell, and the
        // entries must remain findable after being handed down.
        EXPECT_LE(tree.GetLeafCountAt(owner.points[i]), 10);
    }
}

TEST(QuadtreeTests, ElevenPointsWithTheSamePositionStayInOneLeaf)
{
    PointList owner;
    Quadtree<PointList> tree(&owner);
    for (int i = 0; i < 11; ++i)
        ASSERT_TRUE(tree.Insert(owner.Add(3.5, 4.5, i)));
    // Eleven coincident points exceed the capacity of 10 and no split can part them. The expected
    // count is entries plus capacity, 11 + 10 = 21; with a capacity of 4 and six points, a later
    // test expects 6 + 4 = 10.
    EXPECT_EQ(tree.GetLeafCountAt({3.5, 4.5, 0}), 21);
    // Only x and y count in the quadtree.
    EXPECT_GE(tree.FindPoint({3.5, 4.5, 99}), 0);
    // A different point in the same cell still gets a leaf of its own.
    ASSERT_TRUE(tree.Insert(owner.Add(3.75, 4.5, 0)));
    EXPECT_EQ(tree.FindPoint({3.75, 4.5, 0}), 11);
    EXPECT_EQ(tree.GetLeafCountAt({3.5, 4.5, 0}), 21);
}

TEST(OctreeTests, UnknownPointInsideTheRootCellAnswersMinusOne)
{
    PointList owner;
    Octree<PointList> tree(&owner);
    tree.Insert(owner.Add(1, 1, 1));
    tree.Insert(owner.Add(2, 2, 2));
    EXPECT_EQ(tree.FindPoint({1.5, 1.5, 1.5}), -1);
    // The search starts afresh afterwards.
    EXPECT_EQ(tree.FindPoint({2, 2, 2}), 1);
}

TEST(OctreeTests, RemovingTheOnlyPointFreesTheRoot)
{
    PointList owner;
    Octree<PointList> tree(&owner);
    tree.Insert(owner.Add(10.7, -3.2, 5.0));
    // The second argument of Remove is the replacement index; -1 deletes the entry.
    ASSERT_TRUE(tree.Remove(0, -1));
    EXPECT_TRUE(tree.IsEmpty());
    EXPECT_EQ(tree.FindPoint({10.7, -3.2, 5.0}), -1);
    EXPECT_EQ(tree.GetNodePool().GetInUseCount(), 0);
    EXPECT_EQ(tree.GetEntryPool().GetInUseCount(), 0);

    // The next point starts a new root around itself.
    ASSERT_TRUE(tree.Insert(owner.Add(-50.5, 0, 0)));
    // The floor of -50.5 is -51, and 2 to each side gives -53 to -49. The point has index 1
    // because the owner still holds the removed one at 0.
    EXPECT_EQ(tree.GetBoxMin(0), -53);
    EXPECT_EQ(tree.GetBoxMax(0), -49);
    EXPECT_EQ(tree.FindPoint({-50.5, 0, 0}), 1);
}

TEST(OctreeTests, RemoveAndRekeyKeepTheOthersFindable)
{
    PointList owner;
    Octree<PointList> tree(&owner);
    InsertRandomPoints(owner, tree, 2000, 3, 0, 100);
    for (int i = 0; i < 2000; i += 2)
        ASSERT_TRUE(tree.Remove(i, -1)) << i;
    // Index 0 is still valid in the owner but has left the tree, so a second removal answers
    // false.
    EXPECT_FALSE(tree.Remove(0, -1));
    for (int i = 0; i < 2000; ++i)
        EXPECT_EQ(tree.FindPoint(owner.points[i]), i % 2 ? i : -1);

    // Re-keying changes the index only (here to a copy of the same point).
    const int copy = owner.Add(owner.points[1].x, owner.points[1].y, owner.points[1].z);
    // The replacement has the same coordinates, so the entry already sits in the leaf where a
    // search for them ends.
    ASSERT_TRUE(tree.Remove(1, copy));
    EXPECT_EQ(tree.FindPoint(owner.points[1]), copy);
    EXPECT_EQ(tree.FindPoint(owner.points[3]), 3);

    for (int i = 3; i < 2000; i += 2)
        ASSERT_TRUE(tree.Remove(i, -1));
    ASSERT_TRUE(tree.Remove(copy, -1));
    EXPECT_TRUE(tree.IsEmpty());
    EXPECT_EQ(tree.GetNodePool().GetInUseCount(), 0);
    EXPECT_EQ(tree.GetEntryPool().GetInUseCount(), 0);
    EXPECT_EQ(tree.GetChildPool().GetInUseCount(), 0);
}

TEST(OctreeTests, RemovingFromAnUnsplittableLeafKeepsItsCountRight)
{
    PointList owner;
    Quadtree<PointList> tree(&owner, 4);
    for (int i = 0; i < 6; ++i)
        tree.Insert(owner.Add(1, 1, i));
    EXPECT_EQ(tree.GetLeafCountAt({1, 1, 0}), 10);
    for (int i = 0; i < 5; ++i)
        ASSERT_TRUE(tree.Remove(i, -1));
    // After five removals one entry is left and the count is a plain 1: the added capacity is gone
    // once the leaf fits again.
    EXPECT_EQ(tree.GetLeafCountAt({1, 1, 0}), 1);
    EXPECT_EQ(tree.FindPoint({1, 1, 0}), 5);
}

TEST(OctreeTests, LeafCapacityIsGivenAtConstructionAndClearEmptiesTheTree)
{
    PointList owner;
    Octree<PointList> tree(&owner, 16);
    EXPECT_EQ(tree.GetCapacity(), 16);
    for (int i = 0; i < 16; ++i)
        tree.Insert(owner.Add(0.01 * i, 0, 0));
    // Sixteen entries exactly fill the leaf without dividing it; the seventeenth insert below
    // forces the split.
    EXPECT_EQ(tree.GetLeafCountAt({0, 0, 0}), 16);
    tree.Insert(owner.Add(0.005, 0, 0));
    EXPECT_LE(tree.GetLeafCountAt({0, 0, 0}), 16);
    for (int i = 0; i < 17; ++i)
        EXPECT_EQ(tree.FindPoint(owner.points[i]), i);

    tree.Clear();
    EXPECT_TRUE(tree.IsEmpty());
    EXPECT_EQ(tree.FindPoint({0, 0, 0}), -1);
    EXPECT_EQ(tree.GetNodePool().GetInUseCount(), 0);
    EXPECT_EQ(tree.GetEntryPool().GetInUseCount(), 0);
    // Index 5 can be inserted again because Clear left the owner's points alone.
    ASSERT_TRUE(tree.Insert(5));
    EXPECT_EQ(tree.FindPoint(owner.points[5]), 5);
}

TEST(OctreeTests, IndexOutsideTheOwnersListIsRefused)
{
    PointList owner;
    Octree<PointList> tree(&owner);
    owner.Add(1, 2, 3);
    // The owner holds one point, so 0 is the sole valid index; 1 is the first one past the end.
    EXPECT_FALSE(tree.Insert(1));
    EXPECT_FALSE(tree.Insert(-1));
    EXPECT_TRUE(tree.IsEmpty());
    EXPECT_FALSE(tree.Remove(-1, -1));
}

TEST(QuadtreeTests, CellThatCannotBeDividedKeepsItsEntriesInsteadOfSplittingForever)
{
    // So far from the origin that halving the cells soon stops moving their
    // centres: both points would stay on one side of every centre.
    PointList owner;
    Quadtree<PointList> tree(&owner, 1);
    // At this size neighbouring doubles lie 2^40 or more apart. The two y values differ by just
    // that one step, and the x values are equal.
    owner.Add(-0x1.0000000000001p+93, -0x1.fffffffffffffp+92, 0);
    owner.Add(-0x1.0000000000001p+93, -0x1p+93, 0);
    ASSERT_TRUE(tree.Insert(0));
    ASSERT_TRUE(tree.Insert(1));
    EXPECT_EQ(tree.GetEntryPool().GetInUseCount(), 2);
}

TEST(OctreeTests, WildCoordinatesFailInsteadOfGrowingForever)
{
    PointList owner;
    Octree<PointList> tree(&owner);
    ASSERT_TRUE(tree.Insert(owner.Add(0, 0, 0)));
    // No finite box contains infinity, however often it doubles, and comparisons with NaN are
    // false. Both inserts must fail and leave the root step at 1.
    EXPECT_FALSE(tree.Insert(owner.Add(std::numeric_limits<double>::infinity(), 0, 0)));
    EXPECT_FALSE(tree.Insert(owner.Add(std::numeric_limits<double>::quiet_NaN(), 0, 0)));
    EXPECT_EQ(tree.FindPoint({0, 0, 0}), 0);
    EXPECT_EQ(tree.GetRootStep(), 1.0);
}

TEST(OctreeTests, OwnersWithOtherPointTypesWork)
{
    struct Position
    {
        double X, Y, Z;
    };
    struct Positions
    {
        std::vector<Position> list;
        int GetPointCount() const { return static_cast<int>(list.size()); }
        const Position& GetPoint(int i) const { return list[i]; }
    };
    // Points 0 and 2 coincide, so the octree is asked for the unique point 1. Without z all three
    // coincide, hence the looser check on the quadtree.
    Positions owner{{{1, 2, 3}, {1, 2, 4}, {1, 2, 3}}};
    Octree<Positions, Position> tree(&owner, 16);
    Quadtree<Positions, Position> flat(&owner);
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(tree.Insert(i));
        ASSERT_TRUE(flat.Insert(i));
    }
    EXPECT_EQ(tree.FindPoint({1, 2, 4}), 1);
    EXPECT_EQ(tree.FindPoint({1, 2, 5}), -1);
    EXPECT_GE(flat.FindPoint({1, 2, 99}), 0);
}

TEST(OctreeTests, NodesComeFromFewBlocks)
{
    PointList owner;
    Octree<PointList> tree(&owner);
    InsertRandomPoints(owner, tree, 20000, 11, 0, 1000);
    EXPECT_EQ(tree.GetEntryPool().GetInUseCount(), 20000);
    // Integer division gives 78, plus 1 is 79: the number of blocks of 255 entries needed for
    // 20000, as 78 * 255 = 19890 falls short.
    EXPECT_LE(tree.GetEntryPool().GetBlockCount(), 20000 / 255 + 1);
}

} // namespace
