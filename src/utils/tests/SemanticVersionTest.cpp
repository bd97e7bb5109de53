/*
 * Builds versions from texts and checks the parts read, their order and their equality.
 * Construction has three outcomes: a well-formed text gives its parts, a text of any other form
 * gives -1 for the three numbers without an exception, and a well-formed text with a number too
 * large for an int throws. Order and equality both ignore the build part, but equality compares
 * the pre-release as text, while the order looks at its identifiers one by one.
 */
#include "utils/SemanticVersion.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using hl::utils::SemanticVersion;

namespace {

// Uses the order alone, in both directions, so it can be checked against operator== separately.
bool SamePrecedence(const SemanticVersion& a, const SemanticVersion& b)
{
    return !(a < b) && !(b < a);
}

void ExpectUnparsed(const std::string& text)
{
    const SemanticVersion version(text);
    EXPECT_EQ(version.GetMajor(), -1) << text;
    EXPECT_EQ(version.GetMinor(), -1) << text;
    EXPECT_EQ(version.GetPatch(), -1) << text;
    EXPECT_EQ(version.GetPreRelease(), "") << text;
    EXPECT_EQ(version.GetBuild(), "") << text;
}

} // namespace

TEST(SemanticVersion, ReadsNumbersPreReleaseAndBuild)
{
    const SemanticVersion plain("1.2.3");
    EXPECT_EQ(plain.GetMajor(), 1);
    EXPECT_EQ(plain.GetMinor(), 2);
    EXPECT_EQ(plain.GetPatch(), 3);
    EXPECT_EQ(plain.GetPreRelease(), "");
    EXPECT_EQ(plain.GetBuild(), "");

    // 2147483647 is the largest 32-bit int and must still be read.
    const SemanticVersion full("10.0.2147483647-rc.1+build.5");
    EXPECT_EQ(full.GetMajor(), 10);
    EXPECT_EQ(full.GetMinor(), 0);
    EXPECT_EQ(full.GetPatch(), 2147483647);
    EXPECT_EQ(full.GetPreRelease(), "rc.1");
    EXPECT_EQ(full.GetBuild(), "build.5");

    // The first hyphen after the patch number opens the pre-release; later ones belong to it, and
    // those after the plus belong to the build.
    const SemanticVersion hyphens("1.0.0-x-y-z.--+b-1.0-a");
    EXPECT_EQ(hyphens.GetPreRelease(), "x-y-z.--");
    EXPECT_EQ(hyphens.GetBuild(), "b-1.0-a");
    // Leading zeros are fine in a build and, as the next line shows, in a pre-release identifier
    // that holds a letter. A purely numeric "01" is refused in the test below.
    EXPECT_EQ(SemanticVersion("1.0.0+001").GetBuild(), "001");
    EXPECT_EQ(SemanticVersion("1.0.0-0a.01b").GetPreRelease(), "0a.01b");
}

TEST(SemanticVersion, TextsThatAreNotVersionsGiveMinusOne)
{
    // The whole text has to match: a leading "v", a space at either end, a fourth number, a
    // leading zero or an empty identifier is enough to refuse it.
    for (const char* text : {"v1.2.3", "1.2", "01.2.3", "1.02.3", "1.2.03", "1.2.3 ", " 1.2.3", "1.2.3.4", "",
             "1.2.3-", "1.2.3+", "1.2.3-01", "1.2.3-a..b", "1.2.3-a.", "1.2.3+a..b", "1.2.3-a_b", "1.2.3+a+b",
             "1.2.3-é", "-1.2.3", "1.2.-3", "a.b.c"}) {
        ExpectUnparsed(text);
    }
}

TEST(SemanticVersion, NumberTooLargeForAnIntRaises)
{
    // Caught by hand instead of with EXPECT_THROW because the message is checked as well.
    try {
        SemanticVersion version("2147483648.0.0");
        FAIL() << "no exception";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "FromString failed");
    }
}

TEST(SemanticVersion, PrecedenceFollowsSemanticVersioning)
{
    // Identifiers that are not both numbers compare as byte strings: "-"
    // sorts before the digits, digits before the letters.
    const std::vector<std::string> ordered = {"0.9.9", "1.0.0--a", "1.0.0-1", "1.0.0-9", "1.0.0-10", "1.0.0-9a",
        "1.0.0-alpha", "1.0.0-alpha.1", "1.0.0-alpha.beta", "1.0.0-beta", "1.0.0-beta.2", "1.0.0-beta.11",
        "1.0.0-rc.1", "1.0.0", "1.0.1", "1.1.0", "1.10.0", "2.0.0", "10.0.0"};
    // Compares all pairs, both ways round and with themselves, so an order that holds just between
    // neighbours would fail. For example, 9 comes before 10 as a number, but 10 comes before "9a"
    // because the byte 1 is lower than 9.
    for (std::size_t i = 0; i < ordered.size(); ++i) {
        for (std::size_t j = 0; j < ordered.size(); ++j) {
            EXPECT_EQ(SemanticVersion(ordered[i]) < SemanticVersion(ordered[j]), i < j)
                << ordered[i] << " < " << ordered[j];
        }
    }
    // Numbers that do not fit 64 bits compare as texts; those that do, by value.
    EXPECT_TRUE(SemanticVersion("1.0.0-100000000000000000000") < SemanticVersion("1.0.0-99999999999999999999"));
    EXPECT_TRUE(SemanticVersion("1.0.0-9") < SemanticVersion("1.0.0-9223372036854775807"));
    // The two identifiers are the largest signed 64-bit value and the one after it; the order must
    // not turn over at that limit.
    EXPECT_TRUE(SemanticVersion("1.0.0-9223372036854775807") < SemanticVersion("1.0.0-9223372036854775808"));
    EXPECT_TRUE(SemanticVersion("1.0.0-1") < SemanticVersion("1.0.0-alpha"));
    // "10a" is not a number, so bytes are compared and 1 sorts before 9.
    EXPECT_TRUE(SemanticVersion("1.0.0-10a") < SemanticVersion("1.0.0-9"));
    EXPECT_FALSE(SemanticVersion("1.0.0-alpha") < SemanticVersion("1.0.0-1"));
    // "-5" reads as a number, so it is lower than "-3" by value.
    EXPECT_TRUE(SemanticVersion("1.0.0--5") < SemanticVersion("1.0.0--3"));
}

TEST(SemanticVersion, BuildMetadataAndUnparsedTextsHaveEqualPrecedence)
{
    EXPECT_TRUE(SamePrecedence(SemanticVersion("1.0.0+a"), SemanticVersion("1.0.0+b")));
    EXPECT_TRUE(SamePrecedence(SemanticVersion("1.0.0-rc.1+a"), SemanticVersion("1.0.0-rc.1")));
    // Both texts are stored as -1.-1.-1, so neither is lower than the other.
    EXPECT_TRUE(SamePrecedence(SemanticVersion("garbage"), SemanticVersion("v2")));
    EXPECT_TRUE(SemanticVersion("garbage") < SemanticVersion("0.0.0-0"));
    EXPECT_FALSE(SemanticVersion("0.0.0-0") < SemanticVersion("garbage"));
}

TEST(SemanticVersion, LongTextsFromAFeedAreHandled)
{
    // A matcher that recurses for each character could exhaust the stack on a text this long.
    const std::string longPreRelease(200000, 'a');
    const SemanticVersion version("1.2.3-" + longPreRelease);
    EXPECT_EQ(version.GetPreRelease(), longPreRelease);
    EXPECT_TRUE(version < SemanticVersion("1.2.3"));
    // The final character spoils the match after the long run has been read, so the refusal has to
    // cope with the length too.
    ExpectUnparsed("1.2.3-" + longPreRelease + "!");
}

TEST(SemanticVersion, EqualityIgnoresOnlyTheBuild)
{
    struct Case {
        const char* a;
        const char* b;
        bool equal;
    };
    const Case cases[] = {
        {"1.0.0+build.7", "1.0.0", true},
        {"2.1.0+5", "2.1.0+7", true},
        {"1.0.0-rc.1+a", "1.0.0-rc.1+b", true},
        {"1.0.0-rc.1", "1.0.0", false},
        {"1.0.0-rc.1", "1.0.0-rc.01a", false},
        // Identifiers that compare equal as numbers are still different texts.
        {"1.0.0-1", "1.0.0-1.0", false},
        {"1.0.1", "1.0.0", false},
        {"1.1.0", "1.0.0", false},
        {"2.0.0", "1.0.0", false},
        // Every text that is not a version is -1.-1.-1.
        {"v1.0.0", "1.0", true},
        {"01.0.0", "", true},
        {"", "0.0.0", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SemanticVersion(c.a) == SemanticVersion(c.b), c.equal) << c.a << " == " << c.b;
        EXPECT_EQ(SemanticVersion(c.b) == SemanticVersion(c.a), c.equal) << c.b << " == " << c.a;
        // Versions that are equal must also rank the same. The reverse is not tested here.
        if (c.equal) {
            EXPECT_TRUE(SamePrecedence(SemanticVersion(c.a), SemanticVersion(c.b))) << c.a << " ~ " << c.b;
        }
    }
}

TEST(SemanticVersion, UnparsedTextsAreBelowEveryVersion)
{
    // Parsed numbers are never negative, so the -1 of an unparsed text is below them at the major
    // number already, whatever the pre-release says.
    for (const char* unparsed : {"v1.0.0", "1.0", "01.0.0", ""}) {
        for (const char* version : {"0.0.0", "0.0.0-0", "1.0.0-alpha", "1.0.0"}) {
            EXPECT_TRUE(SemanticVersion(unparsed) < SemanticVersion(version)) << unparsed << " < " << version;
            EXPECT_FALSE(SemanticVersion(version) < SemanticVersion(unparsed)) << version << " < " << unparsed;
        }
    }
}

TEST(SemanticVersion, ShortStringHoldsTheThreeNumbers)
{
    struct Case {
        const char* text;
        const char* shortText;
    };
    // Pre-release and build are dropped. An unparsed version prints its three -1 values instead of
    // an empty text.
    const Case cases[] = {
        {"1.2.3-rc.1+7", "1.2.3"},
        {"1.2.3", "1.2.3"},
        {"0.0.0+build", "0.0.0"},
        {"2147483647.10.0-alpha", "2147483647.10.0"},
        {"v1.2.3", "-1.-1.-1"},
        {"", "-1.-1.-1"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SemanticVersion(c.text).ToShortString(), c.shortText) << c.text;
    }
}

TEST(SemanticVersion, TenDigitNumberRaisesInEveryPosition)
{
    // These numbers have as many digits as the largest int, so counting digits would not catch
    // them; the value has to be checked, for each of the three numbers.
    for (const char* text : {"9999999999.0.0", "1.9999999999.0", "1.0.9999999999-rc"}) {
        try {
            SemanticVersion version(text);
            ADD_FAILURE() << "no exception for " << text;
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), "FromString failed") << text;
        }
    }
}
