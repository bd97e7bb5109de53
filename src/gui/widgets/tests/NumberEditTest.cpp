/*
 * Types or sets text in a number edit and checks what it then shows, which values it reads back
 * and how it steps, with a last test for unit names. The table tests build a fresh edit for each
 * case, so no text or format leaks from one case into the next. The fixture makes the C locale the
 * default for every test built on it, which keeps the expected decimal point independent of the
 * machine; two tests nest a German locale inside it.
 */
#include "DocumentTestSupport.h"

#include "gui/widgets/NumberEdit.h"
#include "gui/widgets/UnitTranslator.h"
#include "domain/Quantity.h"

#include <QLineEdit>
#include <QLocale>
#include <QTest>

#include <gtest/gtest.h>

#include <stdexcept>

namespace hl::gui {
namespace {

// The application's default locale for one test.
class ScopedNumberLocale {
public:
    // m_previous is initialized before this body runs, so it has already taken the old default
    // when the new one is set.
    explicit ScopedNumberLocale(const QLocale& locale) { QLocale::setDefault(locale); }
    // Puts back the default found at construction, so nested instances must end in reverse order,
    // as locals and members do.
    ~ScopedNumberLocale() { QLocale::setDefault(m_previous); }

private:
    // A default-constructed QLocale is the current default locale; an initializer with any other
    // locale would break the restoring.
    QLocale m_previous;
};

class NumberEditTest : public ::testing::Test {
protected:
    // What the line edit holds after typing the text into an empty edit.
    static QString Typed(NumberEdit& edit, const QString& text)
    {
        // Typing inserts into what is there, so leftover text would change the result.
        edit.Clear();
        // The keys arrive one at a time: a refused character is dropped and those after it are
        // still tried.
        QTest::keyClicks(edit.findChild<QLineEdit*>(), text);
        return edit.findChild<QLineEdit*>()->text();
    }

    test::DocumentTestAccount m_account;
    // Declared after m_account, so it is destroyed first and the locale is back before the account
    // goes.
    ScopedNumberLocale m_locale {QLocale::c()};
};

TEST_F(NumberEditTest, TypingAcceptsOnlyTheFormatsText)
{
    struct Case {
        NumberEdit::Format format;
        QString typed;
        QString shown;
    };
    // Refused characters vanish without ending the input. In "1.2.3" the second point is dropped
    // and the 3 still lands, giving "1.23"; as an integer, "-12.5" loses its point and becomes
    // "-125". Both comma and point pass as decimal separator, even in the C locale.
    const std::vector<Case> cases = {
        {NumberEdit::Double, "-1 234,5", "-1 234,5"},
        {NumberEdit::Double, "+0.25", "+0.25"},
        {NumberEdit::Double, "12abc", "12"},
        {NumberEdit::Double, "1.2.3", "1.23"},
        {NumberEdit::NonNegativeDouble, "-5", "5"},
        {NumberEdit::Percentage, "-12,5%", "-12,5%"},
        {NumberEdit::NonNegativePercentage, "-12%x", "12%"},
        {NumberEdit::Integer, "-12.5", "-125"},
        {NumberEdit::NonNegativeInteger, "+7", "7"},
        {NumberEdit::Quantity, "-12.5 m3", "-12.5 m3"},
        {NumberEdit::Quantity, "12 t / m\u00b3", "12 t / m\u00b3"},
        {NumberEdit::NonNegativeQuantity, "-3 kg", "3 kg"},
    };
    for (const Case& c : cases) {
        NumberEdit edit;
        edit.SetFormat(c.format, true);
        EXPECT_EQ(Typed(edit, c.typed), c.shown) << c.format << " " << c.typed.toStdString();
    }
}

TEST_F(NumberEditTest, ButtonsByFormat)
{
    NumberEdit edit;
    EXPECT_EQ(edit.buttonSymbols(), QAbstractSpinBox::NoButtons);
    EXPECT_EQ(edit.GetFormat(), NumberEdit::Double);
    edit.SetFormat(NumberEdit::Integer, false);
    EXPECT_EQ(edit.buttonSymbols(), QAbstractSpinBox::UpDownArrows);
}

TEST_F(NumberEditTest, ReadsInTheLocale)
{
    ScopedNumberLocale german(QLocale(QLocale::German, QLocale::Germany));
    NumberEdit edit;
    Typed(edit, "1 234,5");
    EXPECT_EQ(edit.GetValue(), 1234.5);
    // The whole number is rounded, not cut: 1234.5 gives 1235.
    EXPECT_EQ(edit.GetInt(), 1235);
    // A no-break space between the digit groups reads like the plain space typed above.
    edit.findChild<QLineEdit*>()->setText(QString("1\u00a0234,5"));
    EXPECT_EQ(edit.GetValue(), 1234.5);
}

TEST_F(NumberEditTest, EmptyTextHasNoValue)
{
    NumberEdit edit;
    EXPECT_FALSE(edit.GetValue().has_value());
    EXPECT_FALSE(edit.GetInt().has_value());
    EXPECT_FALSE(edit.GetPercentage().has_value());
    EXPECT_FALSE(edit.GetQuantity().IsValid());
    edit.SetDecimals(2);
    // Stepping from an empty edit counts from zero: 0 + 1, shown with the two decimals just set.
    edit.stepBy(1);
    EXPECT_EQ(edit.GetText(), "1.00");
}

TEST_F(NumberEditTest, Stepping)
{
    struct Case {
        NumberEdit::Format format;
        QString text;
        int steps;
        QString shown;
        NumberEdit::Format after;
    };
    // A step that would fall below zero in a non-negative format is dropped whole, not clamped:
    // 0.5 - 1 leaves "0.5" and the format as it was. A step that succeeds turns NonNegativeInteger
    // into Integer, because the format is not fixed here. Percentages step by one point and
    // quantities keep their unit.
    const std::vector<Case> cases = {
        {NumberEdit::NonNegativeInteger, "0", -1, "0", NumberEdit::NonNegativeInteger},
        {NumberEdit::NonNegativeInteger, "0", 1, "1", NumberEdit::Integer},
        {NumberEdit::Integer, "0", -2, "-2", NumberEdit::Integer},
        {NumberEdit::Percentage, "50%", 1, "51%", NumberEdit::Percentage},
        {NumberEdit::NonNegativePercentage, "0%", -1, "0%", NumberEdit::NonNegativePercentage},
        {NumberEdit::NonNegativeDouble, "0.5", -1, "0.5", NumberEdit::NonNegativeDouble},
        {NumberEdit::Double, "2", 3, "5", NumberEdit::Double},
        {NumberEdit::Quantity, "2 m3", 1, "3 m3", NumberEdit::Quantity},
        {NumberEdit::NonNegativeQuantity, "0 t", -1, "0 t", NumberEdit::NonNegativeQuantity},
        {NumberEdit::Quantity, "", 1, "1", NumberEdit::Quantity},
    };
    for (const Case& c : cases) {
        NumberEdit edit;
        edit.SetFormat(c.format, false);
        edit.findChild<QLineEdit*>()->setText(c.text);
        edit.stepBy(c.steps);
        EXPECT_EQ(edit.GetText(), c.shown) << c.format << " " << c.text.toStdString();
        EXPECT_EQ(edit.GetFormat(), c.after) << c.format << " " << c.text.toStdString();
    }
    NumberEdit edit;
    EXPECT_EQ(edit.stepEnabled(), QAbstractSpinBox::StepUpEnabled | QAbstractSpinBox::StepDownEnabled);
}

TEST_F(NumberEditTest, Percentages)
{
    NumberEdit edit;
    // The setter takes a fraction, so 0.5 shows as 50%, and it switches the unfixed format to
    // Percentage.
    edit.SetPercentage(0.5);
    EXPECT_EQ(edit.GetText(), "50%");
    EXPECT_EQ(edit.GetFormat(), NumberEdit::Percentage);
    edit.findChild<QLineEdit*>()->setText("12,5%");
    EXPECT_DOUBLE_EQ(edit.GetPercentage().value(), 0.125);
    edit.SetPercentage(0.125);
    // 0.125 is 12.5%, and without decimals the half rounds up to 13.
    EXPECT_EQ(edit.GetText(), "13%");
}

TEST_F(NumberEditTest, Quantities)
{
    struct Case {
        QString text;
        bool valid;
        double amount;
        std::string unit;
    };
    // Spaces inside a unit are removed, so "m / s" reads as "m/s". A number without a unit is
    // valid, a unit without a number is not; for invalid cases the amount and unit given here are
    // not compared.
    const std::vector<Case> cases = {
        {"12.5 m / s", true, 12.5, "m/s"},
        {"12.5", true, 12.5, ""},
        {"-3,25 m\u00b3", true, -3.25, "m\u00b3"},
        {"m3", false, 0, ""},
        {"", false, 0, ""},
    };
    for (const Case& c : cases) {
        NumberEdit edit;
        edit.findChild<QLineEdit*>()->setText(c.text);
        const domain::Quantity quantity = edit.GetQuantity();
        EXPECT_EQ(quantity.IsValid(), c.valid) << c.text.toStdString();
        if (c.valid) {
            EXPECT_DOUBLE_EQ(quantity.GetAmount(), c.amount);
            EXPECT_EQ(quantity.GetUnit(), c.unit);
        }
    }
}

TEST_F(NumberEditTest, SettersShowDecimalsWithoutGroupSeparators)
{
    NumberEdit edit;
    edit.SetValue(2.75);
    EXPECT_EQ(edit.GetText(), "3") << "no project: no decimals";
    edit.SetDecimals(2);
    edit.SetValue(2.75);
    EXPECT_EQ(edit.GetText(), "2.75");
    edit.SetValue(12345);
    EXPECT_EQ(edit.GetText(), "12345.00");
    edit.SetInt(-7);
    EXPECT_EQ(edit.GetText(), "-7");
    EXPECT_EQ(edit.GetFormat(), NumberEdit::Integer);
    // A default-constructed quantity empties the edit instead of showing a zero.
    edit.SetQuantity(domain::Quantity());
    EXPECT_EQ(edit.GetText(), "");

    // The edit was created under the C locale, yet the next value appears with a comma: the
    // default locale counts when the value is set, not when the edit is made.
    ScopedNumberLocale german(QLocale(QLocale::German, QLocale::Germany));
    edit.SetValue(12345.5);
    EXPECT_EQ(edit.GetText(), "12345,50");
}

TEST_F(NumberEditTest, FixedFormatStaysThroughSetters)
{
    NumberEdit edit;
    edit.SetDecimals(1);
    // With true the format is fixed, and the setter below leaves it alone. Passing false for the
    // same format releases it, after which the same call moves it to Quantity.
    edit.SetFormat(NumberEdit::NonNegativeQuantity, true);
    edit.SetQuantity(4.5, "m3");
    EXPECT_EQ(edit.GetText(), "4.5 m3");
    EXPECT_EQ(edit.GetFormat(), NumberEdit::NonNegativeQuantity);
    edit.SetFormat(NumberEdit::NonNegativeQuantity, false);
    edit.SetQuantity(4.5, "m3");
    EXPECT_EQ(edit.GetFormat(), NumberEdit::Quantity);
}

TEST(UnitTranslatorTest, NamesEveryUnit)
{
    const UnitTranslator translator;
    // The position is the unit's value plus one: -1 is "invalid", 0 is "millimeter" and 33 is
    // "short ton". A new unit needs its name at the matching place here and new bounds in both
    // loops below.
    const QStringList expected = {"invalid", "millimeter", "centimeter", "meter", "kilometer", "square millimeter",
        "square centimeter", "square meter", "square kilometer", "are", "hectare", "cubic millimeter",
        "cubic centimeter", "cubic meter", "cubic kilometer", "kilogram", "metric ton", "inch", "foot", "yard", "mile",
        "square inch", "square foot", "square yard", "square mile", "cubic inch", "cubic foot", "cubic yard",
        "cubic mile", "pound", "long ton", "US survey foot", "square US survey foot", "cubic US survey foot",
        "short ton"};
    for (int value = -1; value <= 33; ++value) {
        EXPECT_EQ(translator.GetString(static_cast<utils::Unit>(value)), expected[value + 1]) << value;
    }
    // The nearest values outside the range on either side must throw; the failure inside the try
    // is reached when nothing was thrown.
    for (int value : {-2, 34}) {
        try {
            translator.GetString(static_cast<utils::Unit>(value));
            ADD_FAILURE() << value;
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), "false");
        }
    }
}

} // namespace
} // namespace hl::gui
