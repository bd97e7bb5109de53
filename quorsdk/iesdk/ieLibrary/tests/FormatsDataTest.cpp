/*
 * Pins the contents and the lookup rules of the table of file formats and data types that
 * DexFormatsData::Instance hands out. Tests on that shared registry only read it; those that need
 * a second build or an unusual row make objects of their own. Expected ids, counts and texts are
 * written out as literals, so a deliberate change to the table needs matching changes here.
 * Position in the table matters as well, because rows can share an extension and the lookup then
 * settles on an earlier one.
 */
#include "ieDefinitions/IEFormatsData.h"

#include "jov_check_log.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <clocale>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

using jov::ie::DexFormat;
using jov::ie::DexFormatsData;
using jov_text::CJovStringW;

// Keeps the UTF-16 units as they are, without any conversion, and copies them so that the result
// may outlive a temporary returned by a getter.
std::u16string Text(const CJovStringW& text)
{
    return std::u16string(text.View());
}

// Throwing on null makes gtest fail the running test with a message, where binding a reference to
// a null pointer would be undefined behaviour. A gtest ASSERT cannot be used here because the
// function returns a value.
DexFormatsData& Registry()
{
    DexFormatsData* registry = DexFormatsData::Instance();
    if (registry == nullptr)
        throw std::logic_error("no registry");
    return *registry;
}

// Builds a row outside the registry for the extension and group mask rules. The remaining
// arguments are fillers on which those tests do not depend.
DexFormat MakeFormat(const char16_t* extensions, std::uint64_t groupMask = 0)
{
    return DexFormat(7, CJovStringW(u"Key"), CJovStringW(u"Name"), 2, {}, {}, {}, CJovStringW(extensions), {},
                     groupMask, 0, 0, 0, {}, -1);
}

// Runs first in its own process under CTest: several threads make the
// registry's first call together and must all see one complete registry.
TEST(FormatsDataTest, FirstCallsFromManyThreadsBuildOneRegistry)
{
    // The vectors get their full size before any thread starts, and each thread writes only to its
    // own element, so no lock is needed.
    std::vector<DexFormatsData*> seen(8, nullptr);
    std::vector<std::size_t> counts(8, 0);
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < seen.size(); ++i) {
        // The index is captured by value because the loop changes it while the threads run.
        // Everything else may be captured by reference, as all threads are joined before the
        // vectors go out of scope.
        threads.emplace_back([&, i] {
            seen[i] = DexFormatsData::Instance();
            // The sizes are read at once inside the thread. A registry handed out before it was
            // filled would show here as fewer than 223 formats and 32 data types, even if it were
            // complete by the time of the join.
            counts[i] = seen[i]->GetFormats().size() + seen[i]->GetDataTypes().size();
        });
    }
    for (auto& thread : threads)
        thread.join();
    for (std::size_t i = 0; i < seen.size(); ++i) {
        EXPECT_EQ(seen[i], seen[0]);
        EXPECT_EQ(counts[i], 223u + 32u);
    }
    EXPECT_EQ(DexFormatsData::Instance(), seen[0]);
}

TEST(FormatsDataTest, DataTypesAreListedInBuildOrder)
{
    const auto& types = Registry().GetDataTypes();
    const std::vector<int> expectedIds = {0,  2,  3,  11, 1,  18, 5,  6,  7,  9,  12, 14, 15, 13, 16, 10,
                                          17, 19, 20, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 34, 35, 36};
    ASSERT_EQ(types.size(), expectedIds.size());
    std::set<int> exportOnly;
    for (std::size_t i = 0; i < types.size(); ++i) {
        EXPECT_EQ(types[i]->Id, expectedIds[i]) << i;
        // Mode 1 marks types that can only be exported; 0, which some formats use for import only,
        // must not occur among data types.
        EXPECT_NE(types[i]->GetMode(), 0) << i;
        if (types[i]->GetMode() == 1)
            exportOnly.insert(types[i]->Id);
    }
    EXPECT_EQ(exportOnly, (std::set<int>{13, 16, 19, 35}));
    // The index is a position in the build order, not an id: position 17 holds id 19, position 18
    // holds id 20 and position 31 holds id 36.
    EXPECT_EQ(Text(types[17]->GetDisplayName()), u"Stake Reports");
    EXPECT_EQ(Text(types[18]->GetDisplayName()), u"Stake Report Configs");
    EXPECT_EQ(Text(types[31]->GetDisplayName()), u"Multiple");
}

TEST(FormatsDataTest, DataTypeGroupsAnswerOnlyTheirBit)
{
    std::map<std::u16string, const jov::ie::DexDataType*> byName;
    for (const auto* type : Registry().GetDataTypes())
        byName[Text(type->GetDisplayName())] = type;
    // The number is the single bit to which the type answers. With -1 the comparison below is
    // false for all 64 bits, so Points must answer to none, while Lines and Areas share bit 0.
    const std::map<std::u16string, int> groupBit = {{u"Points", -1}, {u"Lines", 0}, {u"Areas", 0},
                                                    {u"Scanning Data", 1}, {u"Roads", 2}, {u"Roads Survey", 2}};
    for (const auto& [name, bit] : groupBit) {
        // Checked first because operator[] would insert a null pointer for a missing name, and the
        // loop below would then call through it.
        ASSERT_TRUE(byName.count(name)) << std::string(name.begin(), name.end());
        for (unsigned n = 0; n < 64; ++n)
            EXPECT_EQ(byName[name]->SupportsDataType(n), int(n) == bit) << n;
    }
}

// A rebuild on a list that is not empty leaves the list as built and
// reports the unexpected count.
TEST(FormatsDataTest, SecondDataTypeBuildIsReported)
{
    // A registry of its own keeps the double build away from the shared one, whose counts other
    // tests rely on.
    DexFormatsData registry;
    registry.InitDataTypes();
    // Taken after the first build, so that only lines logged by the second one are counted.
    const int before = CountLogLines("IEFormatsData.cpp:");
    registry.InitDataTypes();
    // The second build appends instead of replacing: 32 + 32 = 64.
    EXPECT_EQ(registry.GetDataTypes().size(), 64u);
    EXPECT_EQ(CountLogLines("IEFormatsData.cpp:"), before + 1);
    EXPECT_TRUE(registry.GetFormats().empty());
}

// The shape of the whole table as the format catalogue describes it; a row
// lost, doubled or changed in one of these columns shows here.
TEST(FormatsDataTest, FormatTableHasTheCataloguedShape)
{
    const auto& formats = Registry().GetFormats();
    ASSERT_EQ(formats.size(), 223u);
    std::set<int> ids;
    std::map<std::u16string, int> keys;
    int emptyExtensions = 0, barEndedFilters = 0, emptyFilters = 0, groupRows = 0, fakes = 0;
    int linearNotSetOnly = 0, linearNone = 0, angleNotSetOnly = 0, angleNone = 0;
    std::map<int, int> flagRows;
    std::map<int, int> limits;
    for (const DexFormat* format : formats) {
        ASSERT_NE(format, nullptr);
        ids.insert(format->Id);
        ++keys[Text(format->Key)];
        // A bool added to an int counts as 0 or 1, so each of these sums is the number of rows
        // that meet the condition.
        emptyExtensions += format->DefaultExtensions.IsEmpty();
        const std::u16string filter = Text(format->Filter);
        barEndedFilters += !filter.empty() && filter.back() == u'|';
        emptyFilters += filter.empty();
        groupRows += format->GroupMask == 1;
        EXPECT_LE(format->GroupMask, 1u);
        fakes += format->IsFake();
        // Equality, not a bit test: only rows whose mask consists of this one bit are counted, and
        // rows with a mask of 0 are counted separately.
        linearNotSetOnly += format->LinearUnits == (1ull << 27);
        linearNone += format->LinearUnits == 0;
        angleNotSetOnly += format->AngleUnits == (1ull << 6);
        angleNone += format->AngleUnits == 0;
        for (int flag = 0; flag < DexFormat::FeatureCount; ++flag)
            flagRows[flag] += format->HasFeature(flag);
        // A limit of -1 means that the row has none, so only the exceptions are collected.
        if (format->Limit != -1)
            limits[format->Id] = format->Limit;
        EXPECT_GE(format->GetMode(), 0);
        EXPECT_LE(format->GetMode(), 2);
        // Rows that can only be exported have no import module. The two keys named here are
        // excepted and are not checked.
        if (format->GetMode() == 1 && format->Key != CJovStringW(u"GnssProDlf") && format->Key != CJovStringW(u"DWG"))
            EXPECT_TRUE(format->ImportModule.IsEmpty()) << format->Id;
    }
    // One less than the 223 rows, so exactly one id is used twice. The figure also fits the range:
    // ids run from 1 to 235, and the 13 missing ones below leave 222.
    EXPECT_EQ(ids.size(), 222u);
    EXPECT_EQ(*ids.begin(), 1);
    EXPECT_EQ(*ids.rbegin(), 235);
    for (int missing : {42, 43, 44, 45, 53, 54, 139, 141, 185, 187, 190, 196, 222})
        EXPECT_EQ(ids.count(missing), 0u) << missing;
    std::set<std::u16string> repeated;
    for (const auto& [key, count] : keys)
        if (count > 1)
            repeated.insert(key);
    EXPECT_EQ(repeated, (std::set<std::u16string>{u"TextCustom", u"DWG", u"KML", u"ApaRaw", u"CustomGNSS",
                                                  u"GnssProDlf", u"GSI"}));
    EXPECT_EQ(keys[u"TextCustom"], 3);
    EXPECT_EQ(emptyExtensions, 27);
    // Together with the 4 empty filters this makes 215 rows; the other 8 have a filter that does
    // not end in a bar, as row 221 does.
    EXPECT_EQ(barEndedFilters, 211);
    EXPECT_EQ(emptyFilters, 4);
    EXPECT_EQ(groupRows, 31);
    EXPECT_EQ(fakes, 1);
    EXPECT_EQ(linearNotSetOnly, 77);
    EXPECT_EQ(linearNone, 23);
    EXPECT_EQ(angleNotSetOnly, 14);
    EXPECT_EQ(angleNone, 106);
    EXPECT_EQ(flagRows[10], 32);
    EXPECT_EQ(flagRows[56], 11);
    EXPECT_EQ(flagRows[76], 8);
    EXPECT_EQ(flagRows[60], 0);
    EXPECT_EQ(limits, (std::map<int, int>{{32, 10}, {33, 10}, {34, 10}, {126, 10}, {146, 12}}));
}

TEST(FormatsDataTest, RowsGivenInFull)
{
    const DexFormat* olxml = Registry().FindFormatById(178);
    ASSERT_NE(olxml, nullptr);
    EXPECT_EQ(Registry().GetFormats()[0], olxml);
    EXPECT_EQ(Text(olxml->Key), u"OlXML");
    EXPECT_EQ(Text(olxml->GetDisplayName()), u"Ostrel XML (*.oxl)");
    EXPECT_EQ(Text(olxml->TypeLabel), u"OLXML");
    EXPECT_EQ(Text(olxml->Filter), u"OLXML Files (*.oxl)|");
    EXPECT_EQ(olxml->GetMode(), 2);
    EXPECT_FALSE(olxml->ExportModule.IsEmpty());
    EXPECT_FALSE(olxml->ImportModule.IsEmpty());
    EXPECT_EQ(olxml->LinearUnits, 0b111u);
    EXPECT_EQ(olxml->AngleUnits, 0b1000u);
    // Every data type but job history, grids and photo notes, and bits 8 and 21.
    EXPECT_EQ(std::popcount(olxml->DataTypes), 31);
    // Of the 32 data type ids, 16, 30 and 35 are left out, which leaves 29. Bits 8 and 21 match no
    // listed data type and bring the number of set bits to the 31 expected above.
    for (int bit : {8, 21, 36})
        EXPECT_TRUE((olxml->DataTypes >> bit) & 1) << bit;
    for (int bit : {16, 30, 35})
        EXPECT_FALSE((olxml->DataTypes >> bit) & 1) << bit;
    EXPECT_EQ(olxml->Features.count(), 24u);

    const DexFormat* package = Registry().FindFormatById(179);
    const DexFormat* settings = Registry().FindFormatById(195);
    ASSERT_NE(package, nullptr);
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(Text(package->GetDisplayName()), u"Ostrel XML package (*.oxlzip)");
    EXPECT_EQ(Text(package->Filter), u"OLXML package Files (*.oxlzip)|");
    EXPECT_EQ(package->DataTypes, olxml->DataTypes);
    // Mode 0 is import only, which is why the export module has to be empty. Apart from that the
    // row shares its features with the other two but carries a single data type.
    EXPECT_EQ(settings->GetMode(), 0);
    EXPECT_TRUE(settings->ExportModule.IsEmpty());
    EXPECT_EQ(settings->DataTypes, 1ull << 14);
    EXPECT_EQ(settings->Features, olxml->Features);
    EXPECT_EQ(package->Features, olxml->Features);

    const DexFormat* jqx = Registry().FindFormatById(186);
    ASSERT_NE(jqx, nullptr);
    EXPECT_EQ(Text(jqx->GetDisplayName()), u"QUORVANE JQX (*.jqx)");
    EXPECT_EQ(Text(jqx->Key), u"QuorvaneJqx");
    EXPECT_EQ(jqx->GetMode(), 0);
    EXPECT_EQ(jqx->AngleUnits, 0b1110u);
    const DexFormat* dc = Registry().FindFormatById(108);
    ASSERT_NE(dc, nullptr);
    EXPECT_EQ(Text(dc->Key), u"QuorvaneDC");
    EXPECT_EQ(Text(dc->DefaultExtensions), u"dc");
    const DexFormat* tin = Registry().FindFormatById(109);
    ASSERT_NE(tin, nullptr);
    EXPECT_EQ(Text(tin->Key), u"QuorvaneTinModel");
    EXPECT_EQ(Text(tin->DefaultExtensions), u"ttm");

    // The three text rows: 199 is the placeholder copy of 28.
    const DexFormat* text = Registry().FindFormatById(28);
    const DexFormat* fake = Registry().FindFormatById(199);
    const DexFormat* csv = Registry().FindFormatById(221);
    // All three pointers are used below, so the test has to stop here if one of them is null.
    ASSERT_TRUE(text && fake && csv);
    EXPECT_TRUE(fake->IsFake());
    EXPECT_FALSE(text->IsFake());
    EXPECT_EQ(fake->GetDisplayName(), text->GetDisplayName());
    EXPECT_EQ(fake->Filter, text->Filter);
    EXPECT_EQ(fake->Features, text->Features);
    EXPECT_EQ(Text(text->Filter), u"Quorvane Text Custom (*.txt;*.csv)|Text Files (*.txt)|CSV Files (*.csv)|");
    EXPECT_EQ(Text(csv->GetDisplayName()), u"Quorvane Text CSV Custom (*.csv)");
    EXPECT_EQ(Text(csv->Filter), u"CSV Files (*.csv)");
    EXPECT_EQ(csv->DataTypes, text->DataTypes);
}

TEST(FormatsDataTest, FindFormatById)
{
    // Positions count from 1, so the first row has position 1 and the comparison below subtracts
    // one.
    const struct {
        int id;
        const char16_t* key; // null: no row
        std::size_t position;
    } cases[] = {
        {178, u"OlXML", 1}, {23, u"CadLegacy", 36}, {2, u"OFJob", 30}, {199, u"TextCustom", 6},
        {225, u"IN2", 223}, {42, nullptr, 0},       {0, nullptr, 0},   {-1, nullptr, 0},
    };
    const auto& formats = Registry().GetFormats();
    for (const auto& c : cases) {
        DexFormat* found = Registry().FindFormatById(c.id);
        if (c.key == nullptr) {
            EXPECT_EQ(found, nullptr) << c.id;
            continue;
        }
        ASSERT_NE(found, nullptr) << c.id;
        EXPECT_EQ(Text(found->Key), c.key);
        // The pointer is compared as well as the key, because a key such as TextCustom occurs in
        // several rows and would not tell them apart.
        EXPECT_EQ(formats[c.position - 1], found) << c.id;
        EXPECT_TRUE(found->HasId(c.id));
        // Ids end at 235, so an id raised by 1000 cannot belong to this row or to another one.
        EXPECT_FALSE(found->HasId(c.id + 1000));
    }
    EXPECT_TRUE(Registry().FindFormatById(199)->IsFake());
}

TEST(FormatsDataTest, FindFormatByExtension)
{
    // The flag says whether the given text includes the dot, and text and flag have to agree:
    // "oxl" with a dot expected finds nothing, nor does ".oxl" without. The empty text finds row 2
    // either way, as a missing extension gets no dot, while a lone "." matches nothing. Blanks are
    // not trimmed. ".csv" leads to row 221 although the filter of row 28 lists *.csv too.
    const struct {
        const char16_t* extension;
        bool withDot;
        int id; // 0: no row
    } cases[] = {
        {u".oxl", true, 178},    {u".OXL", true, 178},   {u".Oxl", true, 178},    {u"oxl", true, 0},
        {u"oxl", false, 178},    {u".oxl", false, 0},    {u".oxlzip", true, 179}, {u".OXLZIP", true, 179},
        {u".csv", true, 221},    {u".txt", true, 28},    {u"", true, 2},          {u"", false, 2},
        {u".jqx", true, 186},    {u".dc", true, 108},    {u".ttm", true, 109},    {u".xml", true, 52},
        {u".str", true, 191},    {u".MIF", true, 49},    {u".kml", true, 194},    {u".", true, 0},
        {u".oxl ", true, 0},     {u".ox", true, 0},      {u"..oxl", true, 0},     {u".zz", true, 0},
    };
    for (const auto& c : cases) {
        const DexFormat* found = Registry().FindFormatByExtension(CJovStringW(c.extension), c.withDot);
        // Narrowing one unit at a time is enough for a label, since the extensions in this table
        // are plain ASCII.
        const std::string label = std::string(c.extension, c.extension + std::char_traits<char16_t>::length(c.extension)) +
                                  (c.withDot ? " with dot" : " without dot");
        if (c.id == 0) {
            EXPECT_EQ(found, nullptr) << label;
        } else {
            ASSERT_NE(found, nullptr) << label;
            EXPECT_EQ(found->Id, c.id) << label;
        }
    }
    // Every row's own extension finds that row or an earlier one with the
    // same extension in another case.
    const auto& formats = Registry().GetFormats();
    for (std::size_t i = 0; i < formats.size(); ++i) {
        const DexFormat* found = Registry().FindFormatByExtension(formats[i]->GetDefaultExtension(true), true);
        ASSERT_NE(found, nullptr) << formats[i]->Id;
        EXPECT_TRUE(found->HasDefaultExtension(formats[i]->DefaultExtensionView())) << formats[i]->Id;
        // Of several rows with one extension only the earliest can be reached this way. The 27
        // rows without an extension, for example, all lead to row 2.
        EXPECT_LE(std::find(formats.begin(), formats.end(), found) - formats.begin(), std::ptrdiff_t(i));
    }
}

// Lower-casing must not depend on the process's locale, and must not stop
// at ASCII.
TEST(FormatsDataTest, ExtensionsCompareWithoutLocale)
{
    // Copied into a string because the pointer returned by setlocale may become invalid with the
    // next call.
    const std::string saved = std::setlocale(LC_ALL, nullptr);
    for (const char* locale : {"C", "C.UTF-8", "tr_TR.UTF-8"}) {
        if (std::setlocale(LC_ALL, locale) == nullptr)
            continue;
        const DexFormat* found = Registry().FindFormatByExtension(CJovStringW(u".MIF"), true);
        ASSERT_NE(found, nullptr) << locale;
        EXPECT_EQ(found->Id, 49) << locale;
        // A-umlaut is U+00C4 and its small form U+00E4, both outside ASCII, so folding only A to Z
        // would miss the first match. The accent still counts, so "arm" differs, and a mere
        // beginning such as the two letters below is no match.
        const DexFormat umlaut = MakeFormat(u"\u00C4rm");
        EXPECT_TRUE(umlaut.HasDefaultExtension(u"\u00E4RM")) << locale;
        EXPECT_TRUE(umlaut.HasDefaultExtension(u"\u00C4rm")) << locale;
        EXPECT_FALSE(umlaut.HasDefaultExtension(u"arm")) << locale;
        EXPECT_FALSE(umlaut.HasDefaultExtension(u"\u00E4r")) << locale;
    }
    // The locale belongs to the whole process and has to be put back for the tests that follow.
    std::setlocale(LC_ALL, saved.c_str());
}

TEST(FormatsDataTest, DefaultExtension)
{
    // The default is the first non-empty piece between the bars, so "|a|b" and "||a" both give
    // "a". If there is no such piece, the result stays empty even when a dot is asked for. A "*"
    // is treated as ordinary text.
    const struct {
        const char16_t* extensions;
        const char16_t* plain;
        const char16_t* dotted;
    } cases[] = {
        {u"oxl", u"oxl", u".oxl"}, {u"txt|csv", u"txt", u".txt"}, {u"|a|b", u"a", u".a"}, {u"||a", u"a", u".a"},
        {u"", u"", u""},           {u"|", u"", u""},              {u"||", u"", u""},       {u"*", u"*", u".*"},
    };
    for (const auto& c : cases) {
        const DexFormat format = MakeFormat(c.extensions);
        EXPECT_EQ(Text(format.GetDefaultExtension(false)), c.plain);
        EXPECT_EQ(Text(format.GetDefaultExtension(true)), c.dotted);
    }
    // A whole single extension shares the row's text instead of copying it.
    const DexFormat single = MakeFormat(u"oxl");
    EXPECT_EQ(single.GetDefaultExtension(false).GetString(), single.DefaultExtensions.GetString());
}

TEST(FormatsDataTest, FeatureFlags)
{
    for (int id : {178, 179, 195}) {
        const DexFormat* format = Registry().FindFormatById(id);
        ASSERT_NE(format, nullptr);
        for (int flag : {10, 56, 76})
            EXPECT_TRUE(format->HasFeature(flag)) << id << " " << flag;
        EXPECT_FALSE(format->HasFeature(77));
        EXPECT_FALSE(format->HasFeature(0));
    }
    const DexFormat* format = Registry().FindFormatById(178);
    // Valid flags run from 0 to 77, so 78 is the first number past the end. Negative numbers must
    // be refused too, not counted back from the end.
    for (int flag : {78, 100, -1, -78}) {
        try {
            // Only the exception matters here; the failure on the next line is reached when none
            // is thrown.
            format->HasFeature(flag);
            ADD_FAILURE() << "no error for " << flag;
        } catch (const std::out_of_range& error) {
            EXPECT_STREQ(error.what(), "invalid bitset position");
        }
    }
    // Flag 77 is within range on a row that sets it.
    DexFormat::FeatureSet last;
    last.set(77);
    const DexFormat withLast(1, {}, {}, 2, {}, {}, {}, {}, {}, 0, 0, 0, 0, last, -1);
    EXPECT_TRUE(withLast.HasFeature(77));
    // Flags that are only carried by some rows.
    std::set<int> with56;
    for (const DexFormat* row : Registry().GetFormats())
        if (row->HasFeature(56))
            with56.insert(row->Id);
    // Eleven ids, the same number as the rows counted for flag 56 in the table test, so no two of
    // those rows share an id. The eight ids for flag 76 agree with their count in the same way.
    EXPECT_EQ(with56, (std::set<int>{178, 179, 195, 211, 212, 46, 21, 22, 24, 25, 140}));
    std::set<int> with76;
    for (const DexFormat* row : Registry().GetFormats())
        if (row->HasFeature(76))
            with76.insert(row->Id);
    EXPECT_EQ(with76, (std::set<int>{178, 179, 195, 2, 5, 47, 48, 147}));
}

TEST(FormatsDataTest, SupportsDataTypeTestsTheGroupMask)
{
    // The answer comes from the group mask, which is 1 for this row, and not from the data types
    // it carries: bit 0 is set, bit 1 is not.
    EXPECT_TRUE(Registry().FindFormatById(178)->SupportsDataType(0));
    EXPECT_FALSE(Registry().FindFormatById(178)->SupportsDataType(1));
    // Row 28 carries points, but its group mask is 0.
    EXPECT_TRUE(Registry().FindFormatById(28)->DataTypes & 1);
    EXPECT_FALSE(Registry().FindFormatById(28)->SupportsDataType(0));
    // Bit numbers are taken modulo 64.
    const DexFormat row = MakeFormat(u"a", (1ull << 63) | 1);
    // Shifting a 64-bit value by 64 or more is undefined in C++, so the number has to be reduced
    // first. 64 becomes 0 and ~0u, which is 4294967295, becomes 63; both bits are set. 65 becomes
    // 1, which is not.
    EXPECT_TRUE(row.SupportsDataType(64));
    EXPECT_TRUE(row.SupportsDataType(63));
    EXPECT_TRUE(row.SupportsDataType(~0u));
    EXPECT_FALSE(row.SupportsDataType(65));
}

} // namespace
