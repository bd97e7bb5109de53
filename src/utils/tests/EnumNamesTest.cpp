/*
 * Checks the lookups between enumerators and names, and the completeness checks on name tables,
 * partly at compile time through static_assert. Each sample enumeration has its own EnumNames
 * overload; two of the tables are deliberately faulty, so that the checks have something to
 * refuse.
 */
#include "utils/EnumNames.h"

#include <gtest/gtest.h>

#include <array>

namespace sample {

enum class Direction { Up, Down, Left, Right };

constexpr auto EnumNames(Direction)
{
    using enum Direction;
    return std::to_array<hl::utils::EnumName<Direction>>({{Up, "Up"}, {Down, "Down"}, {Left, "Left"}, {Right, "Right"}});
}

// An enumeration nested in its class declares its table as a friend.
class Shape {
public:
    enum class Kind { Circle = 1, Square = 2, Polygon = 4 };

    // Defined inside the class, this friend is visible only to argument-dependent lookup, that is,
    // to a call with a Kind argument.
    friend constexpr auto EnumNames(Kind)
    {
        using enum Kind;
        return std::to_array<hl::utils::EnumName<Kind>>({{Circle, "Circle"}, {Square, "Square"}, {Polygon, "Polygon"}});
    }
};

enum class Gappy { A, B, C };

constexpr auto EnumNames(Gappy)
{
    // B has no entry, which leaves a gap at value 1 between A (0) and C (2).
    return std::to_array<hl::utils::EnumName<Gappy>>({{Gappy::A, "A"}, {Gappy::C, "C"}});
}

enum class Doubled { A, B };

constexpr auto EnumNames(Doubled)
{
    // Both values are covered, but they share one name, so a lookup of "A" could not tell them
    // apart.
    return std::to_array<hl::utils::EnumName<Doubled>>({{Doubled::A, "A"}, {Doubled::B, "A"}});
}

} // namespace sample

using namespace hl::utils;
using sample::Direction;
using sample::Shape;

static_assert(NamesCoverRange(Direction::Up, Direction::Right));
static_assert(AreEnumNamesUnique<Shape::Kind>());
static_assert(GetEnumName(Direction::Left) == "Left");

TEST(EnumNames, NamesAndLooksUpEnumerators)
{
    EXPECT_EQ(GetEnumName(Direction::Down), "Down");
    EXPECT_EQ(GetEnumName(Shape::Kind::Polygon), "Polygon");
    // The cast is well defined because a scoped enumeration has int as its underlying type; no
    // entry has the value 17, so the name is empty.
    EXPECT_EQ(GetEnumName(static_cast<Direction>(17)), "");

    EXPECT_EQ(FindEnumByName<Direction>("Right"), Direction::Right);
    EXPECT_EQ(FindEnumByName<Shape::Kind>("Square"), Shape::Kind::Square);
    EXPECT_EQ(FindEnumByName<Direction>("right"), std::nullopt);
    EXPECT_EQ(FindEnumByName<Direction>(""), std::nullopt);
}

TEST(EnumNames, CompletenessChecksCatchGapsAndDuplicates)
{
    EXPECT_FALSE(NamesCoverRange(sample::Gappy::A, sample::Gappy::C));
    // The table also names Right, which lies beyond the range: a table larger than its range is
    // refused, too.
    EXPECT_FALSE(NamesCoverRange(Direction::Up, Direction::Left));
    EXPECT_FALSE(NamesCoverRange(Direction::Right, Direction::Up));
    EXPECT_FALSE(NamesCoverRange(sample::Doubled::A, sample::Doubled::B));
    EXPECT_FALSE(AreEnumNamesUnique<sample::Doubled>());
    // The values are 1, 2 and 4, so the range from 1 to 4 contains 3, which has no name.
    EXPECT_FALSE(NamesCoverRange(Shape::Kind::Circle, Shape::Kind::Polygon));
}
