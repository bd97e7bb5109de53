#include "jovtext/jov_compare.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

using jov_text::CompareNatural;
using jov_text::CompareNoCase;
using jov_text::FoldCase;

namespace {

int Natural(const std::u16string& a, const std::u16string& b)
{
    return CompareNatural(static_cast<int>(a.size()), a.data(), static_cast<int>(b.size()), b.data());
}

int Sign(int value)
{
    return (value > 0) - (value < 0);
}

TEST(FoldCase, HoldsExactlyTheUnicode51LowercaseMappings)
{
    int mapped = 0;
    for (int unit = 0; unit <= 0xFFFF; ++unit)
        mapped += FoldCase(static_cast<char16_t>(unit)) != unit;
    EXPECT_EQ(mapped, 983);

    EXPECT_EQ(FoldCase(u'A'), u'a');
    EXPECT_EQ(FoldCase(u'z'), u'z');
    EXPECT_EQ(FoldCase(u'\u00C4'), u'\u00E4');
    EXPECT_EQ(FoldCase(u'\u0130'), u'i');      // capital I with dot above
    EXPECT_EQ(FoldCase(u'\u0391'), u'\u03B1'); // Greek alpha
    EXPECT_EQ(FoldCase(u'\u042F'), u'\u044F'); // Cyrillic ya
    EXPECT_EQ(FoldCase(u'\u1E9E'), u'\u00DF'); // capital sharp s, new in 5.1
    EXPECT_EQ(FoldCase(u'\uFF21'), u'\uFF41'); // fullwidth A
    // Mappings of later Unicode versions are not in the table.
    EXPECT_EQ(FoldCase(u'\u2C70'), u'\u2C70');
    EXPECT_EQ(FoldCase(u'\u13A0'), u'\u13A0'); // Cherokee
    EXPECT_EQ(FoldCase(u'\uA7AA'), u'\uA7AA');
    // No folding of surrogates, lowercase letters or the title-case forms' targets.
    EXPECT_EQ(FoldCase(u'\xD801'), u'\xD801');
    EXPECT_EQ(FoldCase(u'\u00DF'), u'\u00DF');
    EXPECT_EQ(FoldCase(u'\u01C5'), u'\u01C6');
}

TEST(CompareNoCase, EqualAcrossLetterCase)
{
    EXPECT_EQ(CompareNoCase(u"Hello World", u"hELLO wORLD"), 0);
    EXPECT_EQ(CompareNoCase(u"\u0391\u0392\u0393", u"\u03B1\u03B2\u03B3"), 0);
    EXPECT_EQ(CompareNoCase(u"\u041C\u0418\u0420", u"\u043C\u0438\u0440"), 0);
    EXPECT_EQ(CompareNoCase(u"\u0130", u"i"), 0);
    EXPECT_EQ(CompareNoCase(u"", u""), 0);
}

TEST(CompareNoCase, OrdersByFoldedUnitsThenLength)
{
    EXPECT_LT(CompareNoCase(u"apple", u"Banana"), 0);
    EXPECT_GT(CompareNoCase(u"B", u"a"), 0);
    EXPECT_EQ(CompareNoCase(u"a", u"c"), u'a' - u'c');
    EXPECT_LT(CompareNoCase(u"abc", u"ABCD"), 0);
    EXPECT_GT(CompareNoCase(u"ABCD", u"abc"), 0);
    EXPECT_LT(CompareNoCase(u"[", u"a"), 0); // 'A' folds to 'a', above '['
}

TEST(CompareNoCase, NullSortsFirst)
{
    EXPECT_EQ(CompareNoCase(nullptr, nullptr), 0);
    EXPECT_LT(CompareNoCase(nullptr, u""), 0);
    EXPECT_GT(CompareNoCase(u"", nullptr), 0);
}

TEST(CompareNatural, NumbersCompareByValue)
{
    struct Case {
        const char16_t* a;
        const char16_t* b;
        int sign;
    };
    const Case cases[] = {
        {u"a2", u"a10", -1},
        {u"p99", u"p100", -1},
        {u"a01", u"a1", -1},
        {u"file01.txt", u"file1.txt", -1},
        {u"p007", u"p7", -1},
        {u"x", u"x1", -1},
        {u"A1", u"a1", 0},
        {u"0", u"00", 1},
        {u"a10b", u"a10c", -1},
        {u"a10b2", u"a10b10", -1},
        {u"v1.10", u"v1.9", 1},
        {u"12", u"12", 0},
        {u"abc", u"ABD", -1},
        {u"a", u"", 1},
        {u"", u"", 0},
        {u"0a", u"a", -1}, // a digit sorts before a letter
        {u"x10y", u"x10", 1},
        {u"x100", u"x10y", 1},
        {u"a001b", u"a01b", -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Sign(Natural(c.a, c.b)), c.sign) << std::string(c.a, c.a + std::char_traits<char16_t>::length(c.a));
        EXPECT_EQ(Sign(Natural(c.b, c.a)), -c.sign) << "reversed";
    }
}

TEST(CompareNatural, SortsNamesAsPeopleExpect)
{
    std::vector<std::u16string> names = {u"Task 10", u"task 2", u"Task 1", u"Task 02", u"task 1a", u"Task"};
    std::sort(names.begin(), names.end(), [](const auto& a, const auto& b) { return Natural(a, b) < 0; });
    const std::vector<std::u16string> expected = {u"Task", u"Task 1", u"task 1a", u"Task 02", u"task 2", u"Task 10"};
    EXPECT_EQ(names, expected);
}

TEST(CompareNatural, UsesTheGivenLengthsNotTerminators)
{
    const char16_t a[] = u"a10xyz";
    const char16_t b[] = u"a9";
    EXPECT_GT(CompareNatural(3, a, 2, b), 0);
    EXPECT_EQ(CompareNatural(2, a, 2, u"A1"), 0);
}

// The natural order walked one unit at a time, as its rules read; the
// library's version takes shortcuts and must agree on every pair.
int NaturalOneUnitAtATime(int la, const char16_t* a, int lb, const char16_t* b)
{
    const auto digit = [](char16_t u) { return u >= u'0' && u <= u'9'; };
    const auto skipZeros = [&](const char16_t* t, int n, int& pos) {
        int end = pos;
        while (end < n && t[end] == u'0')
            ++end;
        if (end == n || !digit(t[end]))
            --end;
        const int skipped = end - pos;
        pos = end;
        return skipped;
    };
    int i = 0, j = 0, firstDiff = 0, zeroDiff = 0, runA = 0, runB = 0, totalA = 0, totalB = 0;
    bool inNumber = false;
    while (i < la && j < lb) {
        if (!inNumber) {
            if (digit(a[i]))
                totalA += runA = skipZeros(a, la, i);
            if (digit(b[j]))
                totalB += runB = skipZeros(b, lb, j);
        }
        const bool da = digit(a[i]), db = digit(b[j]);
        const int ca = da ? a[i] : FoldCase(a[i]);
        const int cb = db ? b[j] : FoldCase(b[j]);
        if (inNumber) {
            if (da && db) {
                if (firstDiff == 0)
                    firstDiff = ca - cb;
            } else if (da) {
                return 1;
            } else if (db) {
                return -1;
            } else {
                if (firstDiff != 0)
                    return firstDiff;
                if (zeroDiff != 0)
                    return zeroDiff;
                if (ca != cb)
                    return ca - cb;
                inNumber = false;
            }
        } else if (da && db) {
            inNumber = true;
            if (firstDiff == 0)
                firstDiff = ca - cb;
            zeroDiff = runB - runA;
        } else if (ca != cb) {
            return ca - cb;
        }
        ++i;
        ++j;
    }
    const int restA = la - totalA, restB = lb - totalB;
    if (inNumber) {
        if (restB < restA && i < la && digit(a[i]))
            return 1;
        if (restA < restB && j < lb && digit(b[j]))
            return -1;
        if (firstDiff != 0)
            return firstDiff;
        if (runB != runA)
            return runB - runA;
    }
    return restA - restB;
}

TEST(CompareNatural, AgreesWithTheUnitByUnitRulesOnRandomTexts)
{
    const char16_t alphabet[] = u"0019aAb.\u00C4\u00E4";
    std::mt19937 random(2024);
    const auto text = [&] {
        std::u16string t(random() % 21, u' ');
        for (auto& u : t)
            u = alphabet[random() % 10];
        return t;
    };
    for (int n = 0; n < 200000; ++n) {
        const std::u16string a = text();
        const std::u16string b = random() % 3 == 0 ? a.substr(0, random() % (a.size() + 1)) + text() : text();
        ASSERT_EQ(Natural(a, b), NaturalOneUnitAtATime(int(a.size()), a.data(), int(b.size()), b.data()))
            << std::string(a.begin(), a.end()) << " / " << std::string(b.begin(), b.end());
    }
}

} // namespace
