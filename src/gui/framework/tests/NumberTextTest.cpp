/*
 * Checks the conversions between values and text: numbers, percentages, quantities with units,
 * lists and data sizes. Several tests run a table of cases through one function and print the
 * input on failure, so that the failing row can be told from the others. The expected texts depend
 * on the default locale, which the fixture sets to English; some cases pass a German locale or set
 * one for a scope.
 */
#include "ValueTextTestSupport.h"

#include "domain/Quantity.h"
#include "gui/framework/NumberText.h"
#include "gui/framework/ValueTypes.h"

#include <QVariant>

#include <gtest/gtest.h>

#include <boost/numeric/conversion/cast.hpp>

#include <cstdint>
#include <limits>

namespace hl::gui {
namespace {

class NumberTextTest : public ::testing::Test {
protected:
    // Lives as long as one test, since gtest builds a new fixture for each; QLocale() in the tests
    // therefore means English unless an inner scope changes it.
    test::DefaultLocaleScope m_locale {test::EnglishLocale()};
};

struct NumberTextCase {
    double value;
    int decimals;
    bool compact;
    const char* text;
};

TEST_F(NumberTextTest, WritesNumbersWithoutGroupSeparators)
{
    // The compact form drops trailing zeros and shortens thousands and millions, so 1500 gives
    // "1.5 K", while 2e9 and 0.0000005 switch to an exponent. Without it the asked decimals are
    // kept: 12.5 with 2 gives "12.50".
    const NumberTextCase cases[] = {
        {12.5, 2, false, "12.50"},
        {12.5, 2, true, "12.5"},
        {12.0, 2, true, "12"},
        {100, 2, true, "100"},
        {1500, 2, true, "1.5 K"},
        {2500000, 2, true, "2.5 M"},
        {2000000, 2, true, "2 M"},
        {-1500, 2, true, "-1.5 K"},
        {2e9, 2, true, "2e+09"},
        {0.0000005, 2, true, "5e-07"},
        {0, 2, true, "0"},
        {1234567, 0, false, "1234567"},
        {1234567.25, 2, false, "1234567.25"},
        {0.1, SHORTEST_DECIMALS, false, "0.1"},
        // Without an open project the project's decimal places are 0.
        {12.4, PROJECT_DECIMALS, false, "12"},
    };
    for (const NumberTextCase& c : cases) {
        EXPECT_EQ(ToString(c.value, QLocale(), c.decimals, c.compact), QString::fromUtf8(c.text))
            << c.value << " decimals " << c.decimals << " compact " << c.compact;
    }
    EXPECT_EQ(ToString(1234567, QLocale()), "1234567");
    // The locale passed in decides the decimal sign, not the default one.
    EXPECT_EQ(ToString(1234567.5, test::GermanLocale(), 1, false), "1234567,5");
}

TEST_F(NumberTextTest, WritesQuantitiesWithTheirUnit)
{
    EXPECT_EQ(ToString(domain::Quantity(12.5, std::string("m3")), QLocale(), 1, false), "12.5 m3");
    // An empty unit leaves no trailing blank, and a default-constructed quantity gives an empty
    // text instead of "0".
    EXPECT_EQ(ToString(domain::Quantity(12.5, std::string()), QLocale(), 1, false), "12.5");
    EXPECT_EQ(ToString(domain::Quantity(), QLocale(), 1, false), "");
}

TEST_F(NumberTextTest, WritesAndReadsPercentages)
{
    // Halves are rounded away from zero: 12.5 percent gives 13 and -12.5 gives -13. A small
    // negative ratio must not come out as "-0%".
    const std::pair<double, const char*> cases[] = {
        {0.125, "13%"}, {-0.004, "0%"}, {0.256, "26%"}, {-0.125, "-13%"}, {1e10, "N/A %"}};
    for (const auto& [ratio, text] : cases) {
        EXPECT_EQ(ToPercentage(ratio), QString::fromUtf8(text)) << ratio;
    }
    bool ok = false;
    EXPECT_DOUBLE_EQ(FromPercentage("25 %", QLocale(), &ok), 0.25);
    EXPECT_TRUE(ok);
    // ok is still true from the call before, so the check below proves that a failure resets it.
    EXPECT_DOUBLE_EQ(FromPercentage("abc%", QLocale(), &ok), 0);
    EXPECT_FALSE(ok);
}

TEST_F(NumberTextTest, ReadsNumbersWithBlanksAndCommaDecimals)
{
    struct Case {
        QString text;
        QLocale locale;
        double value;
        bool ok;
    };
    // Blanks within the number are dropped, the no-break space U+00A0 among them, so the first row
    // reads as 12345.
    const Case cases[] = {
        {QString::fromUtf8(" 1 234\u00a05 "), QLocale(), 12345, true},
        {"1 234,5", test::GermanLocale(), 1234.5, true},
        // The fallback takes the comma as the decimal point.
        {"2,5", QLocale::c(), 2.5, true},
        {"abc", QLocale(), 0, false},
        {"", QLocale(), 0, false},
    };
    for (const Case& c : cases) {
        // Starts as the opposite of what is expected, so that a call which leaves the flag
        // untouched fails.
        bool ok = !c.ok;
        EXPECT_DOUBLE_EQ(ToDouble(c.text, c.locale, &ok), c.value) << c.text.toStdString();
        EXPECT_EQ(ok, c.ok) << c.text.toStdString();
    }
    EXPECT_DOUBLE_EQ(ToDouble("7", QLocale(), nullptr), 7);
}

TEST_F(NumberTextTest, ReadsQuantitiesWithOptionalUnits)
{
    struct Case {
        const char* text;
        bool valid;
        double amount;
        const char* unit;
    };
    // Blanks inside a unit are removed, so "12 t / m³" gives 12 and "t/m³". A number alone is
    // valid with an empty unit; a unit alone is not, and "°C" makes the whole text invalid.
    const Case cases[] = {
        {"12,5 m3", true, 12.5, "m3"},
        {"12 t / m³", true, 12, "t/m³"},
        {"4 h", true, 4, "h"},
        {"-3.5", true, -3.5, ""},
        {"m3", false, 0, ""},
        {"12 °C", false, 0, ""},
        {"", false, 0, ""},
    };
    for (const Case& c : cases) {
        const domain::Quantity quantity = ToQuantity(QString::fromUtf8(c.text));
        EXPECT_EQ(quantity.IsValid(), c.valid) << c.text;
        if (c.valid) {
            EXPECT_DOUBLE_EQ(quantity.GetAmount(), c.amount) << c.text;
            EXPECT_EQ(quantity.GetUnit(), c.unit) << c.text;
        }
    }
}

TEST_F(NumberTextTest, ReadsQuantitiesFromVariants)
{
    RegisterCustomTypes();
    const domain::Quantity fromNumber = ToQuantity(QVariant(3.0));
    EXPECT_TRUE(fromNumber.IsValid());
    EXPECT_DOUBLE_EQ(fromNumber.GetAmount(), 3);
    EXPECT_EQ(fromNumber.GetUnit(), "");

    const domain::Quantity fromText = ToQuantity(QVariant(QString("4 h")));
    EXPECT_DOUBLE_EQ(fromText.GetAmount(), 4);
    EXPECT_EQ(fromText.GetUnit(), "h");

    NumberItem item;
    item.value = 7;
    item.unit = " m 3";
    const domain::Quantity fromItem = ToQuantity(QVariant::fromValue(item));
    EXPECT_DOUBLE_EQ(fromItem.GetAmount(), 7);
    EXPECT_EQ(fromItem.GetUnit(), "m3");
    // An item left as constructed must give an invalid quantity, not zero.
    EXPECT_FALSE(ToQuantity(QVariant::fromValue(NumberItem())).IsValid());
}

TEST_F(NumberTextTest, SplitsListsKeepingCommaDecimals)
{
    EXPECT_EQ(SplitList("a; b,c"), QStringList({"a", "b", "c"}));
    EXPECT_EQ(SplitList("a,,b"), QStringList({"a", "", "b"}));
    // Under a comma-decimal locale "1,5; 2,5" is split at the semicolon alone, yet the commas in
    // "a, b ,c" still separate.
    test::DefaultLocaleScope german(test::GermanLocale());
    EXPECT_EQ(SplitList("1,5; 2,5"), QStringList({"1,5", "2,5"}));
    EXPECT_EQ(SplitList("a, b ,c"), QStringList({"a", "b", "c"}));
}

TEST_F(NumberTextTest, FormatsDataSizesAndRefusesCountsBeyondRange)
{
    EXPECT_EQ(FormatDataSize(2048), QLocale().formattedDataSize(2048, 0, QLocale::DataSizeTraditionalFormat));
    EXPECT_TRUE(FormatDataSize(3 * 1024 * 1024).startsWith("3 "));
    // The largest unsigned value does not fit the signed 64-bit count that QLocale formats, so it
    // must throw instead of turning negative.
    EXPECT_THROW(FormatDataSize(std::numeric_limits<std::uint64_t>::max()), boost::numeric::positive_overflow);
}

} // namespace
} // namespace hl::gui
