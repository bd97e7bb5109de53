/*
 * Checks the arithmetic and ordering behind grouped reports. Apply combines a running total with
 * the next value of a group, and Less puts values of mixed kinds into one strict order. Report
 * rows form a tree that is sorted by a column of such values. The caller keeps the row count and
 * the summed weights and passes them in at every step, so the tests play that part themselves.
 */
#include "PresentationFixture.h"
#include "ReportTestHelpers.h"

#include "presentation/ReportAggregation.h"
#include "presentation/ReportRow.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace hl;
using namespace hl::presentation;
using namespace hl::presentation::test;

namespace {

// Stands for a missing weight; Apply takes either both weights or neither.
constexpr auto None = std::nullopt;

// One unweighted step: a is the total so far, b the next value, and count the number of rows
// including b.
Value Step(Report::Function f, int count, const Value& a, const Value& b)
{
    return Apply(f, count, None, None)(a, b);
}

TEST(ReportApply, CombinesPairsOfKinds)
{
    struct Case {
        const char* what;
        Report::Function f;
        int count;
        Value a;
        Value b;
        Value expected;
    };
    // An empty total takes over the first value whatever its kind, except that COUNT starts at 1.
    // The running mean moves by the difference over the count: 10 + (20 - 10) / 2 = 15. Pairs that
    // cannot be combined give an empty value instead of failing, such as two texts or a sum of
    // dates. Counting works on a number as total, so two durations give nothing there.
    const Case cases[] = {
        {"both empty", Report::SUM, 1, Value(), Value(), Value()},
        {"first value taken as it is", Report::AVERAGE, 3, Value(), Value(7.0), Value(7.0)},
        {"first text taken too", Report::SUM, 1, Value(), Text("a"), Text("a")},
        {"count starts at one", Report::COUNT, 1, Value(), Text("a"), Value(1.0)},
        {"empty leaves the total", Report::SUM, 2, Value(5.0), Value(), Value(5.0)},
        {"sum", Report::SUM, 2, Value(5.0), Value(3.0), Value(8.0)},
        {"running mean", Report::AVERAGE, 2, Value(10.0), Value(20.0), Value(15.0)},
        {"minimum", Report::MINIMUM, 2, Value(5.0), Value(3.0), Value(3.0)},
        {"maximum", Report::MAXIMUM, 2, Value(5.0), Value(3.0), Value(5.0)},
        {"count numbers", Report::COUNT, 2, Value(1.0), Value(9.0), Value(2.0)},
        {"count texts", Report::COUNT, 2, Value(1.0), Text("b"), Value(2.0)},
        {"two texts", Report::SUM, 2, Text("a"), Text("b"), Value()},
        {"two yes/no", Report::MAXIMUM, 2, Value(true), Value(false), Value()},
        {"date and number", Report::MINIMUM, 2, DateValue(2024, 1, 1), Value(1.0), Value()},
        {"mean of dates", Report::AVERAGE, 2, DateValue(2024, 1, 1), DateValue(2024, 1, 2), DateValue(2024, 1, 1, 12)},
        {"sum of dates", Report::SUM, 2, DateValue(2024, 1, 1), DateValue(2024, 1, 2), Value()},
        {"earliest date", Report::MINIMUM, 2, DateValue(2024, 1, 2), DateValue(2024, 1, 1), DateValue(2024, 1, 1)},
        {"latest date", Report::MAXIMUM, 2, DateValue(2024, 1, 2), DateValue(2024, 1, 1), DateValue(2024, 1, 2)},
        {"sum of durations", Report::SUM, 2, Seconds(60), Seconds(30), Seconds(90)},
        {"mean of durations", Report::AVERAGE, 2, Seconds(60), Seconds(30), Seconds(45)},
        {"count of durations is a number", Report::COUNT, 2, Seconds(60), Seconds(30), Value()},
        {"sum of quantities", Report::SUM, 2, Value(domain::Quantity(2.0, "m3")), Value(domain::Quantity(3.0, "m3")),
            Value(domain::Quantity(5.0, "m3"))},
        {"least quantity", Report::MINIMUM, 2, Value(domain::Quantity(2.0, "m3")),
            Value(domain::Quantity(3.0, "m3")), Value(domain::Quantity(2.0, "m3"))},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Step(c.f, c.count, c.a, c.b), c.expected) << c.what;
    }
}

// A number as total fails with a text as next value, where two texts would merely give an empty
// result. The second check never applies the function: a single weight already fails when it is
// made.
TEST(ReportApply, MixingNumbersWithOtherKindsFailsUnlessCounting)
{
    EXPECT_EQ(FailureText([] { Step(Report::SUM, 2, Value(1.0), Text("x")); }), "m_f == Report::COUNT");
    EXPECT_EQ(FailureText([] { Apply(Report::AVERAGE, 1, 1.0, None); }),
        "(m_weightA && m_weightB) || (!m_weightA && !m_weightB)");
}

// The empty value leaves the mean at 10 but still raises the count, so 20 enters as the third of
// three: 10 + (20 - 10) / 3 = 13.33, not the 15 of two filled rows.
TEST(ReportApply, AnEmptyValueCountsInTheMean)
{
    // 10, empty, 20 in one group.
    Value mean;
    const Value values[] = {Value(10.0), Value(), Value(20.0)};
    int count = 0;
    for (const Value& value : values) {
        mean = Step(Report::AVERAGE, ++count, mean, value);
    }
    EXPECT_NEAR(std::get<double>(mean), 10.0 + 10.0 / 3.0, 1e-12);
}

TEST(ReportApply, WeightedMeanWithTheSummedWeightFirst)
{
    // Rows (weight 1, value 10) and (weight 3, value 20): the accumulated
    // weight already holds the row's own weight when the value combines.
    Value mean = Apply(Report::AVERAGE, 1, 1.0, 1.0)(Value(), Value(10.0));
    // The summed weight is 1 + 3 = 4 and the row's own is 3, so the mean moves three quarters of
    // the way: 10 + (20 - 10) * 3 / 4 = 17.5.
    mean = Apply(Report::AVERAGE, 2, 4.0, 3.0)(mean, Value(20.0));
    EXPECT_DOUBLE_EQ(std::get<double>(mean), 17.5);

    // Zero weights: the first value, then 0; for quantities no value.
    EXPECT_EQ(Apply(Report::AVERAGE, 2, 0.0, 0.0)(Value(10.0), Value(20.0)), Value(0.0));
    // A row of weight 0 leaves the mean alone, while a summed weight of 0 with a row weight of 2
    // yields the row's value; neither may end in a division by zero.
    EXPECT_EQ(Apply(Report::AVERAGE, 2, 1.0, 0.0)(Value(10.0), Value(20.0)), Value(10.0));
    EXPECT_EQ(Apply(Report::AVERAGE, 2, 0.0, 2.0)(Value(10.0), Value(20.0)), Value(20.0));
    const Value q = Apply(Report::AVERAGE, 2, 0.0, 0.0)(
        Value(domain::Quantity(1.0, "m3")), Value(domain::Quantity(2.0, "m3")));
    // With zero weights a number becomes 0, but a quantity becomes invalid.
    EXPECT_FALSE(std::get<domain::Quantity>(q).IsValid());
    const Value weighted = Apply(Report::AVERAGE, 2, 4.0, 3.0)(
        Value(domain::Quantity(10.0, "m3")), Value(domain::Quantity(20.0, "m3")));
    EXPECT_DOUBLE_EQ(std::get<domain::Quantity>(weighted).GetAmount(), 17.5);
}

// The kind decides first, then the value. NaN sorts after the other numbers, texts compare with
// capitals first, so B comes before a, and an invalid quantity precedes a valid one.
TEST(ReportLess, OrdersKindsThenValues)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Each value orders before the next one.
    const Value ascending[] = {Value(), Value(false), Value(true), Value(-1.0), Value(2.0), Value(nan), Text("B"),
        Text("a"), Text("ab"), DateValue(2024, 1, 1), DateValue(2024, 1, 2), Seconds(1), Seconds(2),
        Value(static_cast<domain::Object*>(nullptr)), Value(serialization::Color(1)),
        Value(serialization::Color(2)), Value(domain::Quantity()), Value(domain::Quantity(1.0))};
    const std::size_t n = std::size(ascending);
    // Compares all 153 pairs of the 18 values in both directions, not just neighbours, because
    // sorting needs an order that is transitive and never true both ways.
    for (std::size_t i = 0; i < n; ++i) {
        EXPECT_FALSE(Less(ascending[i], ascending[i])) << i;
        for (std::size_t j = i + 1; j < n; ++j) {
            EXPECT_TRUE(Less(ascending[i], ascending[j])) << i << " before " << j;
            EXPECT_FALSE(Less(ascending[j], ascending[i])) << j << " not before " << i;
        }
    }
    // NaN is not equal to itself under ==, yet it has to be equivalent here, or every such row
    // would form a group of its own.
    EXPECT_TRUE(Equivalent(Value(nan), Value(nan)));
}

// A suite of its own, since GoogleTest does not allow plain tests and fixture tests to share one
// suite name.
struct ReportLessObjects : PresentationFixture {
};

TEST_F(ReportLessObjects, ObjectsByNameThenIdentity)
{
    domain::Object* rock = sample.rock;
    domain::Object* fill = sample.fill;
    Edit([&] {
        rock->SetName("Same");
        fill->SetName("Same");
    });
    // With equal names exactly one of the two directions must be true. Which one depends on the
    // objects' identity, so the test compares with Object::Less instead of fixing a result.
    EXPECT_NE(Less(Value(rock), Value(fill)), Less(Value(fill), Value(rock)));
    EXPECT_EQ(Less(Value(rock), Value(fill)), domain::Object::Less()(rock, fill));
    Edit([&] { fill->SetName("Alpha"); });
    EXPECT_TRUE(Less(Value(fill), Value(rock)));
    EXPECT_TRUE(Less(Value(static_cast<domain::Object*>(nullptr)), Value(fill)));
    EXPECT_FALSE(Less(Value(fill), Value(static_cast<domain::Object*>(nullptr))));
}

// Ordering has to give an answer even where quantities have no common unit or material, since a
// sort cannot stop halfway.
TEST_F(ReportLessObjects, QuantitiesThatDoNotCompareStillOrderWithoutThrowing)
{
    const Value rockCubic(domain::Quantity(10.0, sample.rock, "m3"));
    const Value rockTonnes(domain::Quantity(10.0, sample.rock, "t"));
    const Value rockPieces(domain::Quantity(1.0, sample.rock, "pcs"));
    const Value fillCubic(domain::Quantity(1.0, sample.fill, "m3"));
    // One t of rock is 0.5 m3: 10 t is less than 10 m3.
    EXPECT_TRUE(Less(rockTonnes, rockCubic));
    EXPECT_FALSE(Less(rockCubic, rockTonnes));
    // Units that do not convert order by their text; materials by identity.
    EXPECT_TRUE(Less(rockCubic, rockPieces));
    EXPECT_NO_THROW(Less(rockCubic, fillCubic));
    EXPECT_NE(Less(rockCubic, fillCubic), Less(fillCubic, rockCubic));
}

// Creating a row with a parent appends it to that parent's children, and SetParent moves it to the
// end of the new parent's list. Deleting a row also takes it out of its parent's list, so no
// dangling pointer stays behind.
TEST(ReportRow, ParentsOwnAndMoveTheirChildren)
{
    Report::Row root(nullptr);
    auto* a = new Report::Row(&root);
    auto* b = new Report::Row(&root);
    auto* c = new Report::Row(a);
    EXPECT_EQ(root.children, (std::vector<Report::Row*> {a, b}));
    c->SetParent(b);
    EXPECT_TRUE(a->children.empty());
    EXPECT_EQ(b->children, std::vector<Report::Row*> {c});
    EXPECT_EQ(c->parent, b);
    a->SetParent(b);
    EXPECT_EQ(root.children, std::vector<Report::Row*> {b});
    EXPECT_EQ(b->children, (std::vector<Report::Row*> {c, a}));
    delete c;
    EXPECT_EQ(b->children, std::vector<Report::Row*> {a});
}

// Rows are sorted by column 1, first ascending and then descending, at every level of the tree.
TEST(ReportRow, SortIsStableRecursiveAndPutsEmptyFirst)
{
    Report::Row root(nullptr);
    const auto add = [](Report::Row& parent, std::vector<Value> values) {
        auto* row = new Report::Row(&parent);
        row->values = std::move(values);
        return row;
    };
    Report::Row* x = add(root, {Text("x"), Value(2.0)});
    Report::Row* y = add(root, {Text("y"), Value(1.0)});
    Report::Row* z = add(root, {Text("z"), Value(2.0)});
    // Has no column 1 at all, which counts as an empty value and so sorts first when ascending.
    Report::Row* bare = add(root, {Text("bare")});
    Report::Row* inner1 = add(*x, {Text("i1"), Value(5.0)});
    Report::Row* inner2 = add(*x, {Text("i2"), Value(4.0)});

    // x and z are equal with 2.0 and keep the order in which they were added.
    root.Sort(1, true);
    EXPECT_EQ(root.children, (std::vector<Report::Row*> {bare, y, x, z}));
    EXPECT_EQ(x->children, (std::vector<Report::Row*> {inner2, inner1}));
    // Descending keeps equal rows in their previous order.
    root.Sort(1, false);
    EXPECT_EQ(root.children, (std::vector<Report::Row*> {x, z, y, bare}));
    EXPECT_EQ(x->children, (std::vector<Report::Row*> {inner1, inner2}));
}

} // namespace
