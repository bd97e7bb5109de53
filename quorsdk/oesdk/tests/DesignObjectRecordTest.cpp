// Design objects and design object sets: ids, paths, labels, colours,
// members and their property lists.
#include "FakeSites.h"
#include "SiteRecordTestSupport.h"

#include "vr2/DesignObject.h"
#include "vr2/DesignObjectSet.h"
#include "vr2/Region.h"

#include <gtest/gtest.h>

namespace oesdk_test {

using namespace jov::cloud::vr2;

namespace {

// The id doubles as the name and the design type is fixed, so objects built here differ in id,
// path and archived flag alone.
boost::shared_ptr<DesignObject> MakeDesignObjectForTest(const std::u16string& id, std::vector<std::u16string> path,
                                                        bool archived = false)
{
    auto object = boost::make_shared<DesignObject>();
    object->id = id;
    object->name = id;
    object->designType = u"Roads";
    object->path = std::move(path);
    object->archived = archived;
    return object;
}

// Reads the chosen value out of each entry, keeping the list's order. An entry that holds
// something other than a jov_option_string makes the cast throw boost::bad_any_cast, which fails
// the calling test.
std::vector<std::u16string> DesignMemberValues(const jov_properties& members)
{
    std::vector<std::u16string> values;
    for (const jov_property& item : members.items)
        values.push_back(boost::any_cast<const jov_option_string&>(item.value).value);
    return values;
}

} // namespace

// Checks when EnsureId builds an id, keeps the one present or fails. An id needs both a design
// type and a name.
TEST(DesignObjectRecord, IdFromDesignTypeAndName)
{
    struct DesignIdCase
    {
        std::u16string designType;
        std::u16string name;
        bool force;
        std::u16string id;
        bool result;
    };
    // With force on, T and N give the long id, while leaving either part empty returns false and
    // clears the id. With force off an id already present stays as it is and the call still
    // succeeds.
    const DesignIdCase cases[] = {
        {u"T", u"N", true, u"strategy:unique_by_design_type_by_name:design_type:T:name:N", true},
        {u"T", u"", true, u"", false},
        {u"", u"N", true, u"", false},
        {u"T", u"N", false, u"kept", true},
    };
    for (const DesignIdCase& c : cases) {
        DesignObject object;
        // Starting from a non-empty id makes a cleared id tell apart from an untouched one.
        object.id = u"kept";
        object.designType = c.designType;
        object.name = c.name;
        EXPECT_EQ(object.EnsureId(c.force), c.result);
        EXPECT_EQ(object.id, c.id);
    }

    // Without a design type no id can be made, so writing the record fails and leaves a bare
    // object. The flag starts out true so that the false seen afterwards must come from the write.
    DesignObject untyped;
    untyped.name = u"N";
    bool written = true;
    const std::string text = RecordToJsonText(untyped, nullptr, &written);
    EXPECT_FALSE(written);
    EXPECT_EQ(text, "{}");
}

// GetPath joins the segments with the given separator after cutting one character off each, except
// the second, which is taken whole.
TEST(DesignObjectRecord, PathTextDropsTheFirstCharacterOfAllButTheSecondSegment)
{
    // In the first row "/a" and "/c" lose their slash and "b" stays. In the third row "x" loses
    // its one character, and no separator is put before "y" because the text is still empty. An
    // empty first segment has nothing to lose and gives the same result.
    const std::pair<std::vector<std::u16string>, std::u16string> cases[] = {
        {{u"/a", u"b", u"/c"}, u"a>b>c"},
        {{u"/a"}, u"a"},
        {{u"x", u"y"}, u"y"},
        {{}, u""},
        {{u"", u"b"}, u"b"},
    };
    for (const auto& [path, text] : cases) {
        DesignObject object;
        object.path = path;
        EXPECT_EQ(object.GetPath(nullptr, u">"), text);
    }
}

// The length of the path decides the label: three segments give design type and count, two give
// the name.
TEST(DesignObjectRecord, LabelAndOrderByDesignTypeOnLongPaths)
{
    DesignObject object;
    object.name = u"N";
    object.designType = u"T";
    object.count = 3;
    object.path = {u"/a", u"b", u"/c"};
    EXPECT_EQ(object.GetLabel(), u"T (3)");
    // This copy has its own path, so it keeps three segments when the original loses one further
    // down.
    DesignObject other = object;
    other.name = u"M";
    other.at = 99;
    // On long paths the differing name and at value do not count, because both records still have
    // the label "T (3)".
    EXPECT_EQ(object.Compare(other), 0);
    other.designType = u"U";
    EXPECT_EQ(object.Compare(other), -1);
    EXPECT_EQ(other.Compare(object), 1);
    // Two segments remain, which switches this record's label from "T (3)" to its name.
    object.path.pop_back();
    EXPECT_EQ(object.GetLabel(), u"N");
    // A short path orders by label: "N" before "U (3)".
    EXPECT_LT(object.Compare(other), 0);
}

// Reads a record, checks how odd values are converted, and shows how far a failed read gets before
// it throws.
TEST(DesignObjectRecord, ReadAndWrittenBack)
{
    DesignObject object;
    ASSERT_TRUE(RecordFromJsonText(object, R"({"_id":"d1","name":"N","designType":"T","count":2.9,)"
                                           R"("doFileUUID":"f1","importUUID":"i1","importFileUUID":"f2","path":["/a",5]})"));
    // The count 2.9 is cut to 2, not rounded, and the number 5 in the path becomes an empty text
    // instead of being dropped, so later segments keep their position.
    EXPECT_EQ(object.count, 2);
    EXPECT_EQ(object.path, (std::vector<std::u16string>{u"/a", u""}));
    EXPECT_EQ(object.GetSubType(), u"T");
    const std::string text = RecordToJsonText(object);
    // The fragment is matched as one piece, so it fixes the order of the members as well as their
    // values.
    EXPECT_NE(text.find(R"("name":"N","designType":"T","count":2,"doFileUUID":"f1","importFileUUID":"f2","path":["/a",""])"),
              std::string::npos)
        << text;
    // importUUID is accepted in the input but is not written back.
    EXPECT_EQ(text.find("importUUID"), std::string::npos);

    const DesignObject before = object;
    // This text has no name, and the read throws before the design type is replaced.
    EXPECT_THROW(RecordFromJsonText(object, R"({"_id":"d2","designType":"X","count":1})"), std::runtime_error);
    EXPECT_EQ(object.designType, u"T");
    // Here the count is missing. The name comes earlier in the reading order and has already
    // become M when the read throws, while the count keeps its 2. A caller that catches the
    // exception therefore holds a partly updated record.
    EXPECT_THROW(RecordFromJsonText(object, R"({"_id":"d2","name":"M","designType":"X"})"), std::runtime_error);
    EXPECT_EQ(object.name, u"M");
    EXPECT_EQ(object.count, 2);
}

// The count entry exists only for a count other than zero, so the index of a later entry depends
// on it.
TEST(DesignObjectRecord, CountZeroLeavesCountOut)
{
    DesignObject object;
    object.name = u"N";
    object.path = {u"/a", u"b"};
    jov_properties list;
    EXPECT_EQ(object.GetProperties(list, nullptr), 3);
    EXPECT_EQ(boost::any_cast<std::u16string>(list.items[2].key), u"Path");
    EXPECT_EQ(boost::any_cast<std::u16string>(list.items[2].value), u"a>b");
    object.count = 4;
    // The same list is filled again and its old entries are replaced: index 2 held Path before and
    // holds the count now.
    EXPECT_EQ(object.GetProperties(list, nullptr), 4);
    EXPECT_TRUE(list.items[2].readOnly);
    EXPECT_EQ(boost::any_cast<const jov_scalar_value<std::int32_t>&>(list.items[2].value).value, 4);

    // Only the name is read back.
    jov_properties edited;
    // The other three entries stay empty, which shows that applying the list does not try to read
    // them.
    edited.items.resize(4);
    edited.items[0].value = std::u16string(u"");
    EXPECT_EQ(object.SetProperties(edited), u"A value is required for Name");
    // The empty name is stored even though the call returns an error text.
    EXPECT_EQ(object.name, u"");
}

// Turns text into a colour number and back. Red sits in the lowest byte of the number and blue in
// the third, the reverse of the order in the text.
TEST(DesignObjectSetRecord, ColourTextBothWays)
{
    struct DesignColourCase
    {
        std::u16string text;
        std::uint32_t colour;
        std::u16string written;
    };
    // "#007fff" has red 00, green 7f and blue ff, giving 0xFF7F00. The first character is dropped
    // whatever it is, so "123456" is read as 23456. Text without hex digits gives black. Leading
    // blanks, 0x and a minus sign are accepted, and "#1ff0000" keeps its low 24 bits. "#1ff0000ab"
    // needs more than 32 bits and ends as white, not as its last six digits.
    const DesignColourCase cases[] = {
        {u"#007fff", 0xFF7F00u, u"#007fff"}, {u"#FF0000", 0xFFu, u"#ff0000"},   {u"123456", 0x563402u, u"#023456"},
        {u"#zz", 0u, u"#000000"},            {u"#", 0u, u"#000000"},            {u"# 0x00ff00", 0x00FF00u, u"#00ff00"},
        {u"#-1", 0xFFFFFFu, u"#ffffff"},     {u"#1ff0000", 0xFFu, u"#ff0000"},  {u"#1ff0000ab", 0xFFFFFFu, u"#ffffff"},
    };
    for (const DesignColourCase& c : cases) {
        EXPECT_EQ(ParseDesignSetColour(c.text), c.colour) << jov::cloud::ToUtf8(c.text);
        EXPECT_EQ(RegionColourText(ParseDesignSetColour(c.text)), c.written) << jov::cloud::ToUtf8(c.text);
    }
}

// Covers the defaults of a new set, the reset of members that a text leaves out, and the name as
// the one that must be there.
TEST(DesignObjectSetRecord, ReadAndWritten)
{
    DesignObjectSet set;
    EXPECT_EQ(set.colour, 0xFF7F00u);
    set.id = u"s1";
    EXPECT_NE(RecordToJsonText(set).find(R"("name":"","color":"#007fff","designObjects":[])"), std::string::npos)
        << RecordToJsonText(set);
    ASSERT_TRUE(RecordFromJsonText(set, R"({"_id":"s1","name":"S","color":"#FF0000","designObjects":["a",3]})"));
    EXPECT_EQ(set.colour, 0xFFu);
    EXPECT_EQ(set.designObjects, (std::vector<std::u16string>{u"a", u""}));
    // A text without colour and members puts the default colour back and empties the list; values
    // from the previous read do not survive.
    ASSERT_TRUE(RecordFromJsonText(set, R"({"_id":"s1","name":"S"})"));
    EXPECT_EQ(set.colour, 0xFF7F00u);
    EXPECT_TRUE(set.designObjects.empty());
    // The missing name throws before the colour is taken over, so black never reaches the set.
    EXPECT_THROW(RecordFromJsonText(set, R"({"_id":"s1","color":"#000000"})"), std::runtime_error);
    EXPECT_EQ(set.colour, 0xFF7F00u);
}

// The member list offers the site's unarchived design objects and shows the set's members sorted
// by path text.
TEST(DesignObjectSetProperties, MembersAmongTheSitesDesignObjects)
{
    FakeSites sites;
    sites.Add(MakeDesignObjectForTest(u"b", {u"/b"}));
    sites.Add(MakeDesignObjectForTest(u"a", {u"/a"}));
    sites.Add(MakeDesignObjectForTest(u"a2", {u"/a"}));
    sites.Add(MakeDesignObjectForTest(u"old", {u"/c"}, true));
    DesignObjectSet set;
    set.name = u"S";
    // Sorting compares "a" for a2 and a with "b" for b. The two equal ones stay in the order they
    // have here, a2 before a, although the site lists a first.
    set.designObjects = {u"b", u"a2", u"old", u"missing", u"a"};
    jov_properties list;
    ASSERT_EQ(set.GetProperties(list, &sites), 2);
    const auto& members = boost::any_cast<const jov_properties&>(list.items[1].value);
    // Same path text keeps the set's order; archived and unknown ones dropped.
    EXPECT_EQ(DesignMemberValues(members), (std::vector<std::u16string>{u"a2", u"a", u"b"}));
    EXPECT_TRUE(members.items[0].readOnly);
    // A template stored under an object's id is a whole property and can be edited, unlike the
    // entries already in the list.
    EXPECT_FALSE(boost::any_cast<const jov_property&>(members.templates.at(u"a")).readOnly);
    // Four fits the three unarchived objects plus the template under the empty key, which the next
    // test finds even without a site.
    EXPECT_EQ(members.templates.size(), 4u);
    EXPECT_EQ(members.extra2, 0);

    // Applying the list unchanged still changes the set: it takes over the shown order and loses
    // the archived and unknown ids.
    EXPECT_EQ(set.SetProperties(list), u"");
    EXPECT_EQ(set.designObjects, (std::vector<std::u16string>{u"a2", u"a", u"b"}));
}

// An empty member list could mean that the user removed everything or that there was nothing to
// show. The template under the empty key tells them apart: when it has no options, applying the
// list leaves the members alone.
TEST(DesignObjectSetProperties, WithoutDesignObjectsToChooseTheMembersStay)
{
    DesignObjectSet set;
    set.name = u"S";
    set.designObjects = {u"x", u"y"};
    jov_properties list;
    set.GetProperties(list, nullptr);
    const auto& members = boost::any_cast<const jov_properties&>(list.items[1].value);
    EXPECT_TRUE(members.items.empty());
    ASSERT_EQ(members.templates.size(), 1u);
    EXPECT_TRUE(boost::any_cast<const jov_option_string&>(members.templates.at(u"")).options.empty());
    EXPECT_EQ(set.SetProperties(list), u"");
    EXPECT_EQ(set.designObjects, (std::vector<std::u16string>{u"x", u"y"}));
}

// Members must be held as jov_option_string. Plain text in that place throws, and by then the name
// has already been applied.
TEST(DesignObjectSetProperties, AMemberHoldingTextThrowsAfterTheName)
{
    FakeSites sites;
    sites.Add(MakeDesignObjectForTest(u"a", {u"/a"}));
    DesignObjectSet set;
    set.name = u"S";
    set.designObjects = {u"a"};
    jov_properties list;
    set.GetProperties(list, &sites);
    list.items[0].value = std::u16string(u"Renamed");
    // The reference cast edits the nested list in place; a cast by value would change a copy and
    // leave the list as it was.
    boost::any_cast<jov_properties&>(list.items[1].value).items[0].value = std::u16string(u"a");
    EXPECT_THROW(set.SetProperties(list), boost::bad_any_cast);
    EXPECT_EQ(set.name, u"Renamed");
    EXPECT_FALSE(set.RefreshProperties(list, &sites));
}

} // namespace oesdk_test
