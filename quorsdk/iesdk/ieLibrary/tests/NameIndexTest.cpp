// The dictionaries that find records by name keep finding them after a
// record listed in them is renamed, in the order their lookups promise.

#include "ieObjects/IEAlignmentPartsDictionary.h"
#include "ieObjects/IEBlockDefinition.h"
#include "ieObjects/IEStaEquation.h"

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace jov::ie;
using jov_text::CJovStringW;

// The parts are renamed through raw pointers kept by the test, so no call tells the dictionary
// about it. A lookup must still answer from the names the parts carry at that moment.
TEST(NameIndexTest, AlignmentPartsAreFoundByTheirNameAfterARename)
{
    DexAlignmentPartsDictionary dictionary;
    IDexAlignmentPart* parts[3] = {};
    for (int i = 0; i < 3; ++i) {
        auto part = std::make_unique<DexHorizontalAlignment>();
        part->SetName(CJovStringW(i == 0 ? u"A" : i == 1 ? u"B" : u"C"));
        // The address is taken before the move, since the unique_ptr is empty once AddPart has
        // taken it.
        parts[i] = part.get();
        dictionary.AddPart(std::move(part));
    }
    // This lookup runs before the first rename, so an index filled here and not refreshed would
    // give stale answers below.
    ASSERT_EQ(dictionary.FindPart(IDexAlignmentPart::KindHorizontal, CJovStringW(u"B")), parts[1]);

    parts[1]->SetName(CJovStringW(u"D"));
    EXPECT_EQ(dictionary.FindPart(IDexAlignmentPart::KindHorizontal, CJovStringW(u"B")), nullptr);
    EXPECT_EQ(dictionary.FindPart(IDexAlignmentPart::KindHorizontal, CJovStringW(u"D")), parts[1]);
    // Renamed to an earlier record's name, the earlier one is still the first.
    parts[2]->SetName(CJovStringW(u"A"));
    EXPECT_EQ(dictionary.FindPart(IDexAlignmentPart::KindHorizontal, CJovStringW(u"A")), parts[0]);
    // With the first holder of "A" renamed away, the lookup must fall through to parts[2], which
    // took that name while parts[0] still had it. An index that dropped the second holder of a
    // name would return null here.
    parts[0]->SetName(CJovStringW(u"Z"));
    EXPECT_EQ(dictionary.FindPart(IDexAlignmentPart::KindHorizontal, CJovStringW(u"A")), parts[2]);
    // Parts added after a lookup are found too.
    auto late = std::make_unique<DexHorizontalAlignment>();
    late->SetName(CJovStringW(u"E"));
    IDexAlignmentPart* lateKept = late.get();
    dictionary.AddPart(std::move(late));
    EXPECT_EQ(dictionary.FindPart(IDexAlignmentPart::KindHorizontal, CJovStringW(u"E")), lateKept);
}

TEST(NameIndexTest, BlockDefinitionsAreFoundExactlyOrIgnoringCaseAfterARename)
{
    DexBlockDefinitionsDictionary dictionary;
    auto kerb = boost::make_shared<DexBlockDefinition>();
    kerb->SetName(CJovStringW(u"Kerb"));
    auto tree = boost::make_shared<DexBlockDefinition>();
    tree->SetName(CJovStringW(u"Tree"));
    ASSERT_TRUE(dictionary.AddBlockDefinition(kerb, false));
    ASSERT_TRUE(dictionary.AddBlockDefinition(tree, false));
    // A definition that was never given a name is refused.
    EXPECT_FALSE(dictionary.AddBlockDefinition(boost::make_shared<DexBlockDefinition>(), false));
    auto twin = boost::make_shared<DexBlockDefinition>();
    twin->SetName(CJovStringW(u"KERB"));
    // "KERB" and "Kerb" differ in case alone, so passing true makes the new one a duplicate and
    // the add fails.
    EXPECT_FALSE(dictionary.AddBlockDefinition(twin, true));

    EXPECT_EQ(dictionary.FindBlockDefinition(CJovStringW(u"kerb"), true), kerb);
    EXPECT_EQ(dictionary.FindBlockDefinition(CJovStringW(u"kerb"), false), nullptr);
    // The test and the dictionary share the definition, so this rename reaches the stored record
    // without another call to the dictionary.
    tree->SetName(CJovStringW(u"Oak"));
    EXPECT_EQ(dictionary.FindBlockDefinition(CJovStringW(u"Tree"), false), nullptr);
    EXPECT_EQ(dictionary.FindBlockDefinition(CJovStringW(u"OAK"), true), tree);
    EXPECT_EQ(dictionary.FindBlockDefinition(CJovStringW(u"Oak"), false), tree);
    EXPECT_EQ(dictionary.FindBlockDefinition(CJovStringW(), false), nullptr);
}

// The rule for duplicates is the reverse of the one for alignment parts: there the first holder of
// a name is found, here the last one added.
TEST(NameIndexTest, TheLastStationEquationSetOfANameWinsAfterARename)
{
    DexStaEquationSetDictionary dictionary;
    DexStaEquationSet* sets[2] = {};
    for (int i = 0; i < 2; ++i) {
        auto set = std::make_unique<DexStaEquationSet>();
        set->SetName(CJovStringW(i == 0 ? u"S" : u"T"));
        DexStaEquation equation;
        equation.SetValue(DexStaEquation::Internal, 50);
        equation.SetValue(DexStaEquation::Ahead, 150);
        set->AddEquation(&equation);
        sets[i] = set.get();
        ASSERT_TRUE(dictionary.Add(std::move(set)));
    }
    EXPECT_EQ(dictionary.FindByName(CJovStringW(u"S")), sets[0]);
    // Both sets are now named "S", and the answer moves from sets[0] to sets[1], although sets[0]
    // did not change.
    sets[1]->SetName(CJovStringW(u"S"));
    EXPECT_EQ(dictionary.FindByName(CJovStringW(u"S")), sets[1]);
    EXPECT_EQ(dictionary.FindByName(CJovStringW(u"T")), nullptr);
    EXPECT_EQ(dictionary.FindByName(CJovStringW()), nullptr);
}

// Parts added between look-ups, as a reader adds them, through several
// growths of the index: each is found, a twin name finds the first, and a
// name nobody has is not found.
TEST(NameIndexTest, AlignmentPartsAddedOneByOneAreFoundThroughGrowth)
{
    DexAlignmentPartsDictionary dictionary;
    std::vector<IDexAlignmentPart*> parts;
    // Writes i in base 26 after "CL", lowest digit first: 7 gives "CLhaa" and 703 gives "CLbbb".
    // The last digit stays within the alphabet up to 17575, so the 1500 names are distinct.
    const auto nameOf = [](int i) { return CJovStringW(std::u16string(u"CL") + char16_t(u'a' + i % 26) +
                                                       char16_t(u'a' + i / 26 % 26) + char16_t(u'a' + i / 676)); };
    for (int i = 0; i < 1500; ++i) {
        // Asking for the name just before it is added means a miss must not be remembered: the
        // same name has to be found in the final pass.
        EXPECT_EQ(dictionary.FindPart(IDexAlignmentPart::KindHorizontal, nameOf(i)), nullptr) << i;
        auto part = std::make_unique<DexHorizontalAlignment>();
        part->SetName(nameOf(i));
        parts.push_back(part.get());
        dictionary.AddPart(std::move(part));
    }
    auto twin = std::make_unique<DexHorizontalAlignment>();
    twin->SetName(nameOf(7));
    dictionary.AddPart(std::move(twin));
    for (int i = 0; i < 1500; ++i) {
        // For i = 7 two parts share the name, and the one added in the loop must win over the twin
        // added last.
        EXPECT_EQ(dictionary.FindPart(IDexAlignmentPart::KindHorizontal, nameOf(i)), parts[std::size_t(i)]) << i;
    }
    // "CL" begins every stored name but equals none, so a prefix match would fail here.
    EXPECT_EQ(dictionary.FindPart(IDexAlignmentPart::KindHorizontal, CJovStringW(u"CL")), nullptr);
    // The name exists among horizontal parts, but the kind must match as well.
    EXPECT_EQ(dictionary.FindPart(IDexAlignmentPart::KindVertical, nameOf(3)), nullptr);
}

} // namespace
