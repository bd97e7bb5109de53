/*
 * Covers amounts with a unit: conversion through the general unit table and through a material's
 * own table, comparison, arithmetic, and the helpers that link quantities to properties and their
 * unit suffix. A failed conversion gives a quantity without a value, and the operators differ in
 * what they make of that. The fixture supplies two materials, one with a unit and a conversion
 * table and one without.
 */
#include "SampleProject.h"

#include "domain/Exception.h"
#include "domain/Quantity.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace hl;
using namespace hl::domain;
using namespace hl::domain::test;

namespace {

// A material in m3 whose table says one t is 0.5 m3.
struct QuantityFixture : ::testing::Test {
    // The document owns both materials, so the raw pointers below are valid as long as it lives.
    // GoogleTest builds a new fixture for each test.
    Document document;
    Material* rock = nullptr;
    Material* other = nullptr;

    void SetUp() override
    {
        document.Edit("Materials", [&] {
            rock = serialization::Create<Material>(static_cast<Object*>(&document.GetProject()));
            rock->GetProperty("unit")->SetValue(std::any(std::string("m3")));
            rock->GetProperty("unitConversions")->SetValue(std::any(Material::UnitConversions {{"t", 0.5}}));
            other = serialization::Create<Material>(static_cast<Object*>(&document.GetProject()));
        });
    }
};

// The unit must match as exact text, while the amount may be off by rounding. Validity is asserted
// first, because a quantity without a value still returns 0 and an empty unit.
void ExpectQuantity(const Quantity& q, double amount, const std::string& unit)
{
    ASSERT_TRUE(q.IsValid()) << amount << " " << unit;
    EXPECT_NEAR(q.GetAmount(), amount, 1e-12);
    EXPECT_EQ(q.GetUnit(), unit);
}

} // namespace

TEST(Quantity, ConstructionAndValidity)
{
    const Quantity none;
    EXPECT_FALSE(none.IsValid());
    EXPECT_EQ(none.GetAmount(), 0.0);
    EXPECT_EQ(none.GetUnit(), "");
    // Zero is a value; only the default constructor gives a quantity without one.
    EXPECT_TRUE(Quantity(0.0).IsValid());
    EXPECT_EQ(Quantity(2.0, "km").GetUnit(), "km");
}

TEST(Quantity, ConvertsThroughTheUnitTable)
{
    ExpectQuantity(Quantity(1500.0, "m").ConvertTo("km"), 1.5, "km");
    // A bare number has no unit to convert from and simply takes on the target unit.
    ExpectQuantity(Quantity(5.0).ConvertTo("t"), 5.0, "t");
    ExpectQuantity(Quantity(5.0, "m3").ConvertTo("m3"), 5.0, "m3");
    // The two bytes are the superscript three in UTF-8. Unit names match regardless of case and of
    // this spelling.
    ExpectQuantity(Quantity(2.0, "M\xC2\xB3").ConvertTo("m3"), 2.0, "m3");
    EXPECT_FALSE(Quantity(2.0, "m").ConvertTo("t").IsValid()) << "across dimensions";
    // An empty target has no meaning without a material. With one it stands for the material's
    // unit, so 4 becomes 4 m3 in the fixture test below.
    EXPECT_FALSE(Quantity(2.0, "m").ConvertTo("").IsValid());
    EXPECT_FALSE(Quantity(2.0, "load").ConvertTo("m").IsValid());
    EXPECT_FALSE(Quantity().ConvertTo("m").IsValid());
}

TEST_F(QuantityFixture, ConvertsThroughTheMaterialTable)
{
    ExpectQuantity(Quantity(10.0, rock, "t").ConvertTo("m3"), 5.0, "m3");
    // A material without a unit text means the material's own unit: 5 m3 at 0.5 m3 per t are 10 t.
    ExpectQuantity(Quantity(5.0, rock).ConvertTo("t"), 10.0, "t");
    // Two tables in a row: 1000 kg are 1 t by the unit table, and 1 t is 0.5 m3 by the material's
    // table.
    ExpectQuantity(Quantity(1000.0, "kg").ConvertTo("m3", rock), 0.5, "m3");
    EXPECT_FALSE(Quantity(1.0, "yd3").ConvertTo("t", rock).IsValid());
    EXPECT_FALSE(Quantity(1.0, rock, "t").ConvertTo("m3", other).IsValid()) << "another material";
    const Quantity kept = Quantity(1.0, rock, "t").ConvertTo("t");
    EXPECT_EQ(kept.GetMaterial(), rock);
    ExpectQuantity(Quantity(4.0).ConvertTo("", rock), 4.0, "m3");
}

TEST_F(QuantityFixture, EqualityConvertsWithinATolerance)
{
    EXPECT_TRUE(Quantity() == Quantity());
    EXPECT_FALSE(Quantity() == Quantity(0.0));
    // A difference of 4e-9 lies within the tolerance, so equality is not exact.
    EXPECT_TRUE(Quantity(5.0, "m3") == Quantity(5.0 + 4e-9, "m3"));
    EXPECT_TRUE(Quantity(2.0, "km") == Quantity(2000.0, "m"));
    EXPECT_TRUE(Quantity(5.0, rock) == Quantity(10.0, rock, "t"));
    // A failed conversion enters the comparison as 0. Two zeros are therefore equal across
    // dimensions, while 5 m3 and 5 t are not.
    EXPECT_TRUE(Quantity(0.0, "m3") == Quantity(0.0, "t")) << "no conversion counts as 0";
    EXPECT_FALSE(Quantity(5.0, "m3") == Quantity(5.0, "t"));
    EXPECT_TRUE(Quantity(5.0) == Quantity(5.0, "m"));
}

TEST_F(QuantityFixture, OrderingConvertsAndRefusesIncompatibleUnits)
{
    // No value sorts before an amount, even before 0.
    EXPECT_TRUE(Quantity() < Quantity(0.0));
    EXPECT_FALSE(Quantity(0.0) < Quantity());
    EXPECT_TRUE(Quantity(5.0, "m3") < Quantity(6.0));
    EXPECT_TRUE(Quantity(1.5, "km") < Quantity(2000.0, "m"));
    EXPECT_TRUE(Quantity(4.0, rock) < Quantity(10.0, rock, "t"));
    // Unlike ==, the ordering throws when there is no conversion, as neither answer would be
    // right.
    EXPECT_EQ(CodeOf([] { (void)(Quantity(5.0, "m3") < Quantity(6.0, "t")); }), ExceptionCode::INCOMPATIBLE_UNITS);
    EXPECT_EQ(CodeOf([&] { (void)(Quantity(5.0, rock) < Quantity(6.0, other, "m3")); }),
        ExceptionCode::INCOMPATIBLE_UNITS);
}

TEST_F(QuantityFixture, Arithmetic)
{
    // The result takes the unit of the left operand: 500 m are added as 0.5 km.
    ExpectQuantity(Quantity(2.0, "km") + Quantity(500.0, "m"), 2.5, "km");
    ExpectQuantity(Quantity(2.0, "km") - Quantity(500.0, "m"), 1.5, "km");
    ExpectQuantity(Quantity(5.0, rock) + Quantity(2.0, rock, "t"), 6.0, "m3");
    // Sums across dimensions do not throw but lose their value, as does a sum with an operand that
    // has none.
    EXPECT_FALSE((Quantity(2.0, "km") + Quantity(5.0, "t")).IsValid());
    EXPECT_FALSE((Quantity(2.0, "km") + Quantity()).IsValid());
    ExpectQuantity(Quantity(2.0, "km") * 3.0, 6.0, "km");
    ExpectQuantity(3.0 * Quantity(2.0, "km"), 6.0, "km");
    ExpectQuantity(Quantity(3.0, "km") / 2.0, 1.5, "km");
    ExpectQuantity(-Quantity(3.0, "km"), -3.0, "km");
    EXPECT_FALSE((-Quantity()).IsValid());
    // The amount stays 0 and does not become NaN from dividing 0 by 0.
    EXPECT_EQ((Quantity() / 0.0).GetAmount(), 0.0) << "no value stays without an amount";
}

// operator< compares pairs for editors and filters; across units and bare
// numbers it is no strict weak order. QuantityOrder is, for any mix.
TEST_F(QuantityFixture, QuantityOrderIsAStrictWeakOrder)
{
    const std::vector<Quantity> values {Quantity(), Quantity(5.0), Quantity(2.0, "km"), Quantity(1500.0, "m"),
        Quantity(3.0, "t"), Quantity(2.0, rock), Quantity(2.0, rock, "t"), Quantity(7.0, "load"),
        Quantity(2000.0, "m"), Quantity(0.0), Quantity(1.0, "m3")};
    // The pairwise operator runs in a circle over these three.
    const Quantity bare(5.0);
    const Quantity km(2.0, "km");
    const Quantity m(1500.0, "m");
    // The bare 5 takes the unit of its partner: 1500 m is less than 2 km, 2 km is less than 5 read
    // as km, and 5 read as m is less than 1500 m.
    EXPECT_TRUE(m < km && km < bare && bare < m);

    const QuantityOrder less;
    // Tries all 11 x 11 x 11 combinations. std::sort requires these rules of its comparator, and
    // breaking them is undefined behaviour.
    for (const Quantity& a : values) {
        EXPECT_FALSE(less(a, a));
        for (const Quantity& b : values) {
            EXPECT_FALSE(less(a, b) && less(b, a));
            for (const Quantity& c : values) {
                if (less(a, b) && less(b, c)) {
                    EXPECT_TRUE(less(a, c));
                }
                // Equivalence has to carry over as well: if a ties with b and b with c, then a
                // must tie with c.
                const bool abEquivalent = !less(a, b) && !less(b, a);
                const bool bcEquivalent = !less(b, c) && !less(c, b);
                if (abEquivalent && bcEquivalent) {
                    EXPECT_TRUE(!less(a, c) && !less(c, a));
                }
            }
        }
    }
    std::vector<Quantity> sorted = values;
    std::sort(sorted.begin(), sorted.end(), less);
    EXPECT_FALSE(sorted.front().IsValid());
    EXPECT_TRUE(std::is_sorted(sorted.begin(), sorted.end(), less));
    EXPECT_TRUE(!less(Quantity(2.0, "km"), Quantity(2000.0, "m")) && !less(Quantity(2000.0, "m"), Quantity(2.0, "km")));
}

TEST(Quantity, PropertyValuesAndSuffixes)
{
    const std::any number(3);
    const std::any optional {std::optional<double>()};
    const std::any text(std::string("3"));
    // An int is accepted as a number, but the text "3" is not parsed. An empty optional and a null
    // pointer also give no value.
    EXPECT_EQ(ToQuantity(&number), Quantity(3.0));
    EXPECT_FALSE(ToQuantity(&optional).IsValid());
    EXPECT_FALSE(ToQuantity(&text).IsValid());
    EXPECT_FALSE(ToQuantity(nullptr).IsValid());

    EXPECT_EQ(AddUnitSuffix("maximumHaulDistance"), "maximumHaulDistance_u");
    // Adding the suffix twice changes nothing, so callers need not check for it first.
    EXPECT_EQ(AddUnitSuffix("maximumHaulDistance_u"), "maximumHaulDistance_u");
    EXPECT_EQ(RemoveUnitSuffix("maximumHaulDistance_u"), "maximumHaulDistance");
    EXPECT_EQ(RemoveUnitSuffix("u"), "u");
    // The suffix is cut off even when nothing is left in front of it.
    EXPECT_EQ(RemoveUnitSuffix("_u"), "");
    EXPECT_TRUE(HasUnitSuffix("width_u"));
    EXPECT_FALSE(HasUnitSuffix("width"));
}

TEST_F(QuantityFixture, UnitSources)
{
    EXPECT_EQ(GetLengthUnit(nullptr), "");
    EXPECT_EQ(GetMaterialUnit(nullptr), "");
    EXPECT_EQ(GetMaterialUnit(rock), "m3");
    document.Edit("Metres", [&] { document.GetProject().GetProperty("lengthUnit")->SetValue(std::any(std::string("m"))); });
    // The unit is a project setting and is reached here through an object of that project, the
    // material.
    EXPECT_EQ(GetLengthUnit(rock), "m");
}
