/*
 * Tests the codes attached to survey objects and the library entries they refer to. A code holds
 * values by attribute index and points at an entry that supplies names, types and defaults, so
 * several codes can share one entry and see attributes added through any of them. The entries
 * belong to the caller or to a library and must outlive the codes that use them. Some tests also
 * read a running count of logged checks before and after a call, and skip that comparison when the
 * first reading is negative.
 */
#include "ieObjects/IECodesDataInterface.h"
#include "ieObjects/IEDataDictionary.h"
#include "ieObjects/IELayer.h"

#include "jov_check_log.h"
#include "jovtext/jov_numbers.h"

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace jov::ie;
using jov_text::CJovStringW;

// An entry of attributes "A0".."A{n-1}", each defaulting to "d<i>".
std::unique_ptr<DexCodeDescription> EntryWithAttributes(const char16_t* code, int count)
{
    auto entry = std::make_unique<DexCodeDescription>(code);
    for (int i = 0; i < count; ++i) {
        auto attribute = std::make_unique<DexAttributeDescription>(
            CJovStringW(u"A") + jov_text::IntToString(i), DexAttributeDescription::TypeString);
        // The defaults differ by index, so a value read from the wrong slot is noticed.
        attribute->SetDefaultValue(CJovStringW(u"d") + jov_text::IntToString(i));
        entry->AddAttribute(std::move(attribute));
    }
    return entry;
}

TEST(CodeValuesTest, SettingALaterAttributeFillsTheGap)
{
    // Declared before the code, which keeps only a plain pointer to it, so that the entry is
    // destroyed last.
    auto entry = EntryWithAttributes(u"TREE", 5);
    DexCodeValues code(entry.get());
    // "A3" is attribute 3, so the list grows to four values, with fillers at 0 to 2 that count as
    // not set.
    code.SetValueText(u"A3", u"oak");

    ASSERT_EQ(code.GetAttribValueCount(), 4);
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(code.HasValue(i)) << i;
        // A filler reads as its attribute's default, for example "d1" at index 1.
        EXPECT_EQ(code.GetValueText(i), CJovStringW(u"d") + jov_text::IntToString(i));
    }
    EXPECT_TRUE(code.HasValue(3));
    EXPECT_EQ(code.GetValueText(3), CJovStringW(u"oak"));
    // Attribute 4 has the default "d4", yet the text is empty: defaults answer only for slots the
    // code holds, and its list ends at 3.
    EXPECT_TRUE(code.GetValueText(4).IsEmpty());
    EXPECT_TRUE(code.GetValueText(-1).IsEmpty());
    EXPECT_FALSE(code.HasValue(4));

    // Overwriting keeps one entry; an earlier attribute lands in its filler.
    code.SetValueText(u"A3", u"ash");
    code.SetValueText(u"A1", u"x");
    // "A1" turned the filler at index 1 into a real value, so the count stays at 4.
    EXPECT_EQ(code.GetAttribValueCount(), 4);
    EXPECT_EQ(code.GetValueText(3), CJovStringW(u"ash"));
    EXPECT_EQ(code.GetValueText(1), CJovStringW(u"x"));
    EXPECT_TRUE(code.HasValue(1));
    EXPECT_EQ(entry->GetAttributeCount(), 5);
}

TEST(CodeValuesTest, UnknownNameExtendsTheSharedEntry)
{
    auto entry = EntryWithAttributes(u"TREE", 2);
    DexCodeValues code(entry.get());
    code.SetValueText(u"a0", u"case differs"); // names compare exactly
    // "a0" matches neither "A0" nor "A1", so an attribute of that name is appended to the entry at
    // index 2, as a string of length 255. The code then holds fillers at 0 and 1 and the value at
    // 2.
    ASSERT_EQ(entry->GetAttributeCount(), 3);
    const DexAttributeDescription* added = entry->GetAttribute(2);
    EXPECT_EQ(added->GetName(), CJovStringW(u"a0"));
    EXPECT_EQ(added->GetType(), DexAttributeDescription::TypeString);
    EXPECT_EQ(added->GetTextLength(), 255);
    ASSERT_EQ(code.GetAttribValueCount(), 3);
    EXPECT_TRUE(code.HasValue(2));
    EXPECT_EQ(code.GetValueText(2), CJovStringW(u"case differs"));

    // A second code of the same entry sees the new attribute.
    DexCodeValues other(entry.get());
    // The name is found now, so the entry keeps its three attributes and only this code's own list
    // grows.
    other.SetValueText(u"a0", u"again");
    EXPECT_EQ(entry->GetAttributeCount(), 3);
    EXPECT_EQ(other.GetAttribValueCount(), 3);
}

TEST(CodeValuesTest, UnresolvedEntryTakesNoValues)
{
    // Without an entry a name cannot be turned into an index, so the values are dropped.
    DexCodeValues code(nullptr);
    const int before = Checks();
    code.SetValueText(u"A0", u"lost");
    DexAttribValue number;
    number.Kind = DexAttribValue::KindReal;
    number.Number = 1;
    code.SetValue(u"A0", number);
    EXPECT_EQ(code.GetAttribValueCount(), 0);
    EXPECT_FALSE(code.HasValue(0));
    if (before >= 0)
        EXPECT_EQ(Checks(), before + 2);
}

TEST(CodeValuesTest, NumbersAsText)
{
    // Kind 1 cuts towards zero, so 2.9 gives "2" and -2.9 gives "-2", and it covers exactly the
    // 32-bit range: 2147483647 is written, 2147483648 is not. Values outside it, NaN and the
    // infinities give empty text. Kind 2 writes a real without needless zeros, 3.0 as "3". DBL_MAX
    // gives empty text in both kinds.
    const struct {
        int kind;
        double number;
        const char16_t* text;
    } cases[] = {
        {1, 2.9, u"2"},
        {1, -2.9, u"-2"},
        {1, 2147483647.0, u"2147483647"},
        {1, -2147483648.0, u"-2147483648"},
        {1, 2147483648.0, u""},
        {1, -2147483649.0, u""},
        {1, std::numeric_limits<double>::quiet_NaN(), u""},
        {1, std::numeric_limits<double>::infinity(), u""},
        {1, -std::numeric_limits<double>::infinity(), u""},
        {1, DBL_MAX, u""},
        {2, 2.5, u"2.5"},
        {2, 3.0, u"3"},
        {2, DBL_MAX, u""},
    };
    auto entry = EntryWithAttributes(u"P", 1);
    for (const auto& c : cases) {
        // A new code for each row, so a row that should give empty text cannot pass or fail on an
        // earlier value.
        DexCodeValues code(entry.get());
        DexAttribValue value;
        value.Kind = c.kind;
        value.Number = c.number;
        // The text member must not be used when the kind is a number.
        value.Text = u"ignored";
        code.SetValue(u"A0", value);
        EXPECT_EQ(code.GetValueText(0), CJovStringW(c.text)) << c.kind << " " << c.number;
    }
}

TEST(CodeValuesTest, CodeStringsAndControlCodes)
{
    // Code strings and control codes do not depend on an entry, so a null one serves here. An
    // equal string is not added twice, but one differing in case counts as another.
    DexCodeValues code(nullptr);
    code.AddCodeString(u"a");
    code.AddCodeString(u"a");
    EXPECT_EQ(code.GetCodeStringCount(), 1);
    code.AddCodeString(u"A");
    ASSERT_EQ(code.GetCodeStringCount(), 2);
    EXPECT_EQ(code.GetCodeString(1), CJovStringW(u"A"));

    const int before = Checks();
    // An index outside the list gives an empty string and logs one check, on either side of the
    // range.
    EXPECT_TRUE(code.GetCodeString(2).IsEmpty());
    EXPECT_TRUE(code.GetCodeString(-1).IsEmpty());
    if (before >= 0)
        EXPECT_EQ(Checks(), before + 2);

    // There are three slots, 0 to 2. Writes to 3 and -1 are dropped, and reading there, or from a
    // slot never set, gives empty text.
    code.SetControlCode(0, u"BEGIN");
    code.SetControlCode(2, u"CLOSE");
    code.SetControlCode(3, u"lost");
    code.SetControlCode(-1, u"lost");
    EXPECT_EQ(code.GetControlCode(0), CJovStringW(u"BEGIN"));
    EXPECT_TRUE(code.GetControlCode(1).IsEmpty());
    EXPECT_EQ(code.GetControlCode(2), CJovStringW(u"CLOSE"));
    EXPECT_TRUE(code.GetControlCode(3).IsEmpty());
    EXPECT_TRUE(code.GetControlCode(-1).IsEmpty());
}

TEST(CodesDataInterfaceTest, CopyAppendsAfterOwnCodesAndSharesEntries)
{
    // Both entries are declared ahead of the interfaces whose codes point at them, so they are
    // destroyed after those.
    auto tree = EntryWithAttributes(u"TREE", 3);
    auto kerb = EntryWithAttributes(u"KERB", 0);

    DexCodesDataInterface source;
    auto code = std::make_unique<DexCodeValues>(tree.get());
    // Setting only the last attribute leaves fillers at 0 and 1, so the copy has to bring over the
    // unset state as well as the value.
    code->SetValueText(u"A2", u"tall");
    code->AddCodeString(u"TR");
    code->SetControlCode(1, u"END");
    source.AddCodeValues(std::move(code));

    DexCodesDataInterface target;
    target.AddCodeValues(std::make_unique<DexCodeValues>(kerb.get()));
    // The null cloner makes new code values but keeps their pointers to the same entries. The
    // target's own code stays at 0 and the copy comes at 1.
    target.CopyCodesFrom(source, nullptr);

    ASSERT_EQ(target.GetCodeValuesCount(), 2);
    EXPECT_EQ(target.GetCodeValues(0)->GetCodeDescription(), kerb.get());
    const DexCodeValues* copy = target.GetCodeValues(1);
    EXPECT_NE(copy, source.GetCodeValues(0));
    EXPECT_EQ(copy->GetCodeDescription(), tree.get());
    EXPECT_EQ(copy->GetAttribValueCount(), 3);
    EXPECT_FALSE(copy->HasValue(1));
    EXPECT_TRUE(copy->HasValue(2));
    EXPECT_EQ(copy->GetValueText(2), CJovStringW(u"tall"));
    EXPECT_EQ(copy->GetCodeString(0), CJovStringW(u"TR"));
    EXPECT_EQ(copy->GetControlCode(1), CJovStringW(u"END"));
    EXPECT_EQ(target.GetCodeValues(2), nullptr);
    EXPECT_EQ(target.GetCodeValues(-1), nullptr);

    // Copying from itself doubles the list once and ends.
    target.CopyCodesFrom(target, nullptr);
    // Two codes become four: only those held before the call are copied.
    EXPECT_EQ(target.GetCodeValuesCount(), 4);
}

// --- library entries ------------------------------------------------------

TEST(CodeDescriptionTest, Defaults)
{
    DexCodeDescription entry(u"FENCE");
    EXPECT_EQ(entry.GetName(), CJovStringW(u"FENCE"));
    EXPECT_EQ(entry.GetTypeCode(), 4);
    EXPECT_EQ(entry.GetAttribPrompt(), 3);
    EXPECT_EQ(entry.GetDtmFlag(), 2);
    EXPECT_EQ(entry.GetLayer(), nullptr);
    EXPECT_EQ(entry.GetAttributeCount(), 0);
    EXPECT_EQ(entry.GetAttribute(0), nullptr);
    // The range runs one past each end of the valid kinds 0 to 2, so both empty slots and invalid
    // kinds must give null.
    for (int kind = -1; kind <= 3; ++kind)
        EXPECT_EQ(entry.GetDrawProperties(kind), nullptr);
    // Properties for a kind that does not exist are handed back to the caller, so a result that is
    // not null means they were refused.
    EXPECT_NE(entry.SetDrawProperties(3, std::make_unique<DexDrawAreaProperties>()), nullptr);
}

TEST(AttributeDescriptionTest, TextLengthFollowsTheType)
{
    // Indexed by attribute type, 0 to 5.
    const int lengths[] = {255, 10, 10, 18, 255, 19};
    for (int type = 0; type < 6; ++type)
        EXPECT_EQ(DexAttributeDescription(u"x", type).GetTextLength(), lengths[type]) << type;

    DexAttributeDescription attribute(u"height", DexAttributeDescription::TypeString);
    attribute.SetTextLength(40);
    // Changing the type sets the length anew, so the 40 given before is lost and becomes 18. A
    // length of one's own therefore has to be set after the type.
    attribute.SetType(DexAttributeDescription::TypeReal);
    EXPECT_EQ(attribute.GetTextLength(), 18);
    EXPECT_EQ(attribute.GetFractLength(), 18);
    EXPECT_TRUE(attribute.IsNullable());
    EXPECT_FALSE(attribute.IsAlphaSorted());

    const int before = Checks();
    // An unknown type is kept as given, but the length falls back to 255 and one check is logged.
    attribute.SetType(9);
    EXPECT_EQ(attribute.GetType(), 9);
    EXPECT_EQ(attribute.GetTextLength(), 255);
    if (before >= 0)
        EXPECT_EQ(Checks(), before + 1);
}

TEST(CodeDescriptionTest, CopyWithoutClonerOwnsItsOwnProperties)
{
    // Owned by neither entry: both point at it after the copy.
    DexLayer layer;
    auto source = EntryWithAttributes(u"WALL", 2);
    source->GetAttribute(1)->SetType(DexAttributeDescription::TypeList);
    source->GetAttribute(1)->AddListValue(u"brick");
    source->SetId(u"c7");
    source->SetDescription(u"garden wall");
    source->SetTypeCode(1);
    source->SetAttribPrompt(0);
    source->SetDtmFlag(1);
    source->SetLayer(&layer);
    source->SetDrawProperties(1, std::make_unique<DexDrawLineProperties>());

    DexCodeDescription target(u"OLD");
    // The target starts with an attribute and with properties of a kind the source lacks, to show
    // that the copy treats the two differently.
    target.AddAttribute(std::make_unique<DexAttributeDescription>(u"own", 2));
    target.SetDrawProperties(0, std::make_unique<DexDrawPointProperties>());
    target.CopyFrom(*source, nullptr);

    EXPECT_EQ(target.GetName(), CJovStringW(u"WALL"));
    EXPECT_EQ(target.GetId(), CJovStringW(u"c7"));
    EXPECT_EQ(target.GetDescription(), CJovStringW(u"garden wall"));
    EXPECT_EQ(target.GetTypeCode(), 1);
    EXPECT_EQ(target.GetAttribPrompt(), 0);
    EXPECT_EQ(target.GetDtmFlag(), 1);
    EXPECT_EQ(target.GetLayer(), &layer);
    // Attributes are appended, one own plus two copied, so attribute 1 of the source becomes
    // attribute 2 here.
    ASSERT_EQ(target.GetAttributeCount(), 3);
    EXPECT_EQ(target.GetAttribute(0)->GetName(), CJovStringW(u"own"));
    EXPECT_EQ(target.GetAttribute(2)->GetType(), DexAttributeDescription::TypeList);
    EXPECT_EQ(target.GetAttribute(2)->GetListValue(0), CJovStringW(u"brick"));
    EXPECT_NE(target.GetAttribute(2), source->GetAttribute(1));
    // Draw properties are replaced as a set: the source has none for kind 0, so the target's own
    // are gone.
    EXPECT_EQ(target.GetDrawProperties(0), nullptr);
    ASSERT_NE(target.GetDrawProperties(1), nullptr);
    // Each entry owns its properties, so the copy needs an object of its own; a shared one would
    // be deleted twice.
    EXPECT_NE(target.GetDrawProperties(1), source->GetDrawProperties(1));
}

// --- library --------------------------------------------------------------

TEST(CodeLibraryTest, EntriesInCodeOrder)
{
    DexCodeLibrary library;
    // The position of the walk is kept inside the library, so a new walk has to begin with a
    // reset. On an empty library the first step already gives null.
    library.ResetIteration();
    EXPECT_EQ(library.GetNextEntry(), nullptr);

    for (const char16_t* code : {u"B", u"a", u"A"})
        EXPECT_EQ(library.InsertEntry(std::make_unique<DexCodeDescription>(code)), nullptr);

    std::vector<CJovStringW> walked;
    library.ResetIteration();
    while (DexCodeDescription* entry = library.GetNextEntry())
        walked.push_back(entry->GetName());
    // The order is that of the character values, not of insertion: "A" is 65, "B" 66 and "a" 97,
    // so capitals come before small letters.
    EXPECT_EQ(walked, (std::vector<CJovStringW>{u"A", u"B", u"a"}));
    EXPECT_EQ(library.GetNextEntry(), nullptr);

    ASSERT_NE(library.FindEntry(u"a"), nullptr);
    EXPECT_EQ(library.FindEntry(u"a")->GetName(), CJovStringW(u"a"));
    EXPECT_EQ(library.FindEntry(u"b"), nullptr);
    EXPECT_EQ(library.FindEntry(u""), nullptr);

    // A code already present is handed back and the first entry stays.
    DexCodeDescription* first = library.FindEntry(u"B");
    auto second = std::make_unique<DexCodeDescription>(u"B");
    // Taken before the move, to show that the refused entry comes back as the same object.
    DexCodeDescription* secondEntry = second.get();
    auto refused = library.InsertEntry(std::move(second));
    EXPECT_EQ(refused.get(), secondEntry);
    EXPECT_EQ(library.FindEntry(u"B"), first);
    EXPECT_EQ(library.GetEntryCount(), 3);
}

TEST(QuickCodesTest, QuickCodesAndGroups)
{
    DexCodeDescription entry(u"TREE");
    DexQuickCode withEntry(&entry);
    // A quick code made from an entry starts with one code for it that holds no values yet; made
    // from null it has no code at all.
    ASSERT_EQ(withEntry.GetCodeValuesCount(), 1);
    EXPECT_EQ(withEntry.GetCodeValues(0)->GetCodeDescription(), &entry);
    EXPECT_EQ(withEntry.GetCodeValues(0)->GetAttribValueCount(), 0);
    DexQuickCode empty(nullptr);
    EXPECT_EQ(empty.GetCodeValuesCount(), 0);
    EXPECT_EQ(empty.GetRow(), 0);
    EXPECT_EQ(empty.GetColumn(), 0);

    auto group = boost::make_shared<DexQuickCodesGroup>(u"Favourites", true);
    EXPECT_TRUE(group->IsDefault());
    EXPECT_EQ(group->GetName(), CJovStringW(u"Favourites"));
    auto quick = boost::make_shared<DexQuickCode>(&entry);
    quick->SetRow(2);
    quick->SetColumn(3);
    // The group shares the quick code, so the same pointer is read back, and an index on either
    // side of the range gives null.
    group->AddQuickCode(quick);
    EXPECT_EQ(group->GetQuickCodeCount(), 1);
    EXPECT_EQ(group->GetQuickCode(0), quick);
    EXPECT_EQ(group->GetQuickCode(1), nullptr);
    EXPECT_EQ(group->GetQuickCode(-1), nullptr);

    DexCodeLibrary library;
    // The library shares the group in the same way, without copying it.
    library.AddQuickCodesGroup(group);
    EXPECT_EQ(library.GetQuickCodesGroupCount(), 1);
    EXPECT_EQ(library.GetQuickCodesGroup(0), group);
    EXPECT_EQ(library.GetQuickCodesGroup(1), nullptr);
}

} // namespace
