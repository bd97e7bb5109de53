/*
 * Checks station equations, which tie an internal distance to a back and an ahead station, and the
 * sets and dictionary that hold them. Equations are copied into a set, which screens them on
 * entry; Validate then sorts them, fills in missing backs and names, and refuses sets that do not
 * fit together. A dictionary takes over whole sets, refusing an empty one. The cases follow that
 * order, from single values to sets to the dictionary.
 */
#include "ieObjects/IEStaEquation.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace {

using namespace jov::ie;
using jov_text::CJovStringW;

// Builds an equation in which an omitted back or ahead stays unset, which differs from being set
// to 0. A null name leaves the name empty.
DexStaEquation Equation(double internal, std::optional<double> ahead, std::optional<double> back = {},
                        const char16_t* name = nullptr)
{
    DexStaEquation equation;
    equation.SetValue(DexStaEquation::Internal, internal);
    if (ahead)
        equation.SetValue(DexStaEquation::Ahead, *ahead);
    if (back)
        equation.SetValue(DexStaEquation::Back, *back);
    if (name)
        equation.SetName(CJovStringW(name));
    return equation;
}

TEST(StaEquationTest, ValuesAreGivenOneByOne)
{
    DexStaEquation equation;
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(equation.GetValue(i), 0.0);
        EXPECT_FALSE(equation.HasValue(i));
    }
    // Zero is a real station, so HasValue must follow whether a value was given and not whether it
    // differs from 0.
    equation.SetValue(DexStaEquation::Back, 0.0);
    EXPECT_TRUE(equation.HasValue(DexStaEquation::Back));
    EXPECT_FALSE(equation.HasValue(DexStaEquation::Ahead));
    // Indexes outside 0 to 2 are ignored on writing; on reading they give 0.0 and count as not
    // given.
    equation.SetValue(3, 5.0);
    equation.SetValue(-1, 5.0);
    EXPECT_EQ(equation.GetValue(3), 0.0);
    EXPECT_FALSE(equation.HasValue(3));
    EXPECT_FALSE(equation.HasValue(-1));

    equation.SetName(CJovStringW(u"E"));
    const auto clone = equation.Clone();
    EXPECT_EQ(clone->GetName(), CJovStringW(u"E"));
    EXPECT_TRUE(clone->HasValue(DexStaEquation::Back));
    EXPECT_FALSE(clone->HasValue(DexStaEquation::Internal));
}

TEST(StaEquationSetTest, AddNeedsInternalAndAheadAndOneEquationPerInternal)
{
    DexStaEquationSet set;
    EXPECT_FALSE(set.AddEquation(nullptr));
    // The back alone does not make up for a missing ahead, so this is refused even though internal
    // and back agree.
    const DexStaEquation noAhead = Equation(100, std::nullopt, 100);
    EXPECT_FALSE(set.AddEquation(&noAhead));
    DexStaEquation noInternal;
    noInternal.SetValue(DexStaEquation::Ahead, 1);
    EXPECT_FALSE(set.AddEquation(&noInternal));

    const DexStaEquation noBack = Equation(100, 1000);
    EXPECT_TRUE(set.AddEquation(&noBack));
    EXPECT_EQ(set.GetEquationCount(), 1);
    EXPECT_NE(set.GetEquation(0), &noBack); // a copy

    // Repeating an internal value with the same ahead reports success but adds nothing, and the
    // stored equation keeps its empty name instead of taking "other". A different ahead at that
    // internal value is a conflict and is refused.
    const DexStaEquation sameAhead = Equation(100, 1000, std::nullopt, u"other");
    EXPECT_TRUE(set.AddEquation(&sameAhead));
    const DexStaEquation otherAhead = Equation(100, 1001);
    EXPECT_FALSE(set.AddEquation(&otherAhead));
    EXPECT_EQ(set.GetEquationCount(), 1);
    EXPECT_TRUE(set.GetEquation(0)->GetName().IsEmpty());
    EXPECT_EQ(set.GetEquation(1), nullptr);
    EXPECT_EQ(set.GetEquation(-1), nullptr);
}

TEST(StaEquationSetTest, ValidateSortsAndCompletesTheBacks)
{
    DexStaEquationSet set;
    const DexStaEquation second = Equation(250, 2000);
    const DexStaEquation first = Equation(100, 1000);
    // Added in reverse order, so the results below depend on Validate sorting by internal value
    // before it works out the backs.
    set.AddEquation(&second);
    set.AddEquation(&first);
    ASSERT_TRUE(set.Validate());
    EXPECT_EQ(set.GetEquation(0)->GetValue(DexStaEquation::Internal), 100);
    // The first back equals its own internal value. Each later back is the previous ahead plus the
    // internal distance run: 1000 + (250 - 100) = 1150.
    EXPECT_EQ(set.GetEquation(0)->GetValue(DexStaEquation::Back), 100);
    EXPECT_EQ(set.GetEquation(1)->GetValue(DexStaEquation::Back), 1150);
    EXPECT_TRUE(set.GetEquation(1)->HasValue(DexStaEquation::Back));
}

TEST(StaEquationSetTest, GivenBacksMustContinueTheStations)
{
    struct Case {
        std::optional<double> firstBack;
        double secondBack;
        bool valid;
    };
    // With these equations the second back should be 1150. Being off by about 0.0001 is tolerated,
    // while 0.001 is refused.
    const Case cases[] = {
        {std::nullopt, 1150.00005, true},
        {std::nullopt, 1149.9999, true},
        {std::nullopt, 1150.001, false}, // misses the distance run
        {std::nullopt, 1000, false},     // does not go forward
        {std::nullopt, 900, false},
        {100, 1150, true},
        {99, 1150, false}, // the first back is its internal value or none
    };
    for (const auto& c : cases) {
        DexStaEquationSet set;
        const DexStaEquation first = Equation(100, 1000, c.firstBack);
        const DexStaEquation second = Equation(250, 2000, c.secondBack);
        set.AddEquation(&first);
        set.AddEquation(&second);
        // An absent first back is printed as -1 when a case fails.
        EXPECT_EQ(set.Validate(), c.valid) << c.secondBack << " " << c.firstBack.value_or(-1);
    }
}

TEST(StaEquationSetTest, UnnamedEquationsAreNumberedPastUsedNumbers)
{
    DexStaEquationSet set;
    // The names "1" and "3" are taken, so the two unnamed equations receive "2" and "4". Ahead
    // equals internal throughout, so the stations run on without a jump and names are the point at
    // issue.
    const DexStaEquation equations[] = {Equation(10, 10, std::nullopt, u"1"), Equation(20, 20),
                                        Equation(30, 30, std::nullopt, u"3"), Equation(40, 40)};
    for (const auto& equation : equations)
        set.AddEquation(&equation);
    ASSERT_TRUE(set.Validate());
    EXPECT_EQ(set.GetEquation(1)->GetName(), CJovStringW(u"2"));
    EXPECT_EQ(set.GetEquation(3)->GetName(), CJovStringW(u"4"));
}

TEST(StaEquationSetTest, RefusesRepeatedNamesAndEmptySets)
{
    DexStaEquationSet empty;
    // A set without equations is not valid, which is also why the dictionary refuses one.
    EXPECT_FALSE(empty.Validate());

    DexStaEquationSet set;
    const DexStaEquation a1 = Equation(10, 10, std::nullopt, u"A");
    // The internal values differ so that AddEquation lets both in; the repeated name is caught
    // later, by Validate.
    const DexStaEquation a2 = Equation(20, 20, std::nullopt, u"A");
    set.AddEquation(&a1);
    set.AddEquation(&a2);
    EXPECT_FALSE(set.Validate());

    DexStaEquationSet cased;
    // Names are compared with case, so "A" and "a" can stand in one set.
    const DexStaEquation lower = Equation(20, 20, std::nullopt, u"a");
    cased.AddEquation(&a1);
    cased.AddEquation(&lower);
    EXPECT_TRUE(cased.Validate());
}

TEST(StaEquationSetTest, CopyAppendsEquationsAtNewInternals)
{
    DexStaEquationSet source;
    source.SetName(CJovStringW(u"Main"));
    source.SetId(CJovStringW(u"se1"));
    const DexStaEquation a = Equation(100, 1000);
    const DexStaEquation b = Equation(200, 1200);
    source.AddEquation(&a);
    source.AddEquation(&b);

    DexStaEquationSet target;
    // This shares internal value 200 with the source but has another ahead. The copy skips the
    // source's equation there and appends the one at 100 behind it, so the target is left unsorted
    // until it is validated.
    const DexStaEquation held = Equation(200, 5000);
    target.AddEquation(&held);
    target.CopyFrom(source);
    EXPECT_EQ(target.GetName(), CJovStringW(u"Main"));
    EXPECT_EQ(target.GetId(), CJovStringW(u"se1"));
    ASSERT_EQ(target.GetEquationCount(), 2);
    EXPECT_EQ(target.GetEquation(0)->GetValue(DexStaEquation::Ahead), 5000); // kept
    EXPECT_EQ(target.GetEquation(1)->GetValue(DexStaEquation::Internal), 100);
}

TEST(StaEquationDictionaryTest, TakesValidSetsAndFindsTheLatestOfAName)
{
    DexStaEquationSetDictionary dictionary;
    EXPECT_FALSE(dictionary.Add(nullptr));
    auto empty = std::make_unique<DexStaEquationSet>();
    EXPECT_FALSE(dictionary.Add(std::move(empty)));
    EXPECT_NE(empty, nullptr); // refused: the caller keeps it

    // Zero for both values is enough for a valid set. The same equation can serve both sets
    // because each stores a copy.
    const DexStaEquation equation = Equation(0, 0);
    auto first = std::make_unique<DexStaEquationSet>();
    first->SetName(CJovStringW(u"Road"));
    first->AddEquation(&equation);
    // Ownership moves into the dictionary, so the raw pointer is kept to recognise the set
    // afterwards.
    DexStaEquationSet* firstKept = first.get();
    ASSERT_TRUE(dictionary.Add(std::move(first)));
    auto second = std::make_unique<DexStaEquationSet>();
    second->SetName(CJovStringW(u"Road"));
    second->AddEquation(&equation);
    DexStaEquationSet* secondKept = second.get();
    ASSERT_TRUE(dictionary.Add(std::move(second)));

    EXPECT_EQ(dictionary.GetCount(), 2);
    EXPECT_EQ(dictionary.GetSet(0), firstKept);
    // Both sets named Road stay in the dictionary and the later one wins the search. The match is
    // case-sensitive, and an empty name finds nothing.
    EXPECT_EQ(dictionary.FindByName(CJovStringW(u"Road")), secondKept);
    EXPECT_EQ(dictionary.FindByName(CJovStringW(u"road")), nullptr);
    EXPECT_EQ(dictionary.FindByName(CJovStringW()), nullptr);
    EXPECT_EQ(dictionary.GetSet(2), nullptr);
}

} // namespace
