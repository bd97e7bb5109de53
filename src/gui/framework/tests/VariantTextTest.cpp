/*
 * Checks both directions between a variant and its text. ToString picks the text by the variant's
 * type, with the help of a locale, an option map and, for object items, the project in which they
 * are looked up. FromString needs a target type, which it takes from a sample variant or from an
 * explicit type id, and answers with an invalid variant when the text does not fit. The fixed
 * locale keeps the expected texts the same on every machine.
 */
#include "ValueTextTestSupport.h"

#include "SampleProject.h"
#include "gui/framework/Conversions.h"
#include "gui/framework/VariantText.h"
#include "serialization/ObjectFactory.h"

#include <QColor>
#include <QDateTime>
#include <QFont>

#include <gtest/gtest.h>

namespace hl::gui {
namespace {

class VariantTextTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // QFont needs a gui application, so it is made before a test body builds its first font.
        test::EnsureGuiApplication();
        RegisterCustomTypes();
    }

    test::DefaultLocaleScope m_locale {test::EnglishLocale()};
};

// Builds a NumberItem in one expression for the tables below. The default of -1 for the decimals
// is also what a default-constructed item holds.
NumberItem MakeNumberItem(std::optional<double> value, NumberItem::Type type, int decimals = -1, QString unit = {})
{
    NumberItem item;
    item.value = value;
    item.type = type;
    item.decimals = decimals;
    item.unit = std::move(unit);
    return item;
}

TEST_F(VariantTextTest, TextsOfPlainAndCustomValues)
{
    const OptionMap noOptions;
    OptionItem option {2, {{1, "one"}, {2, "two"}}};
    // The key -1 names none of the options, so the text "typed" is shown instead. Compare the item
    // with key 5 in the table: it has no such text and comes out empty.
    OptionItem freeText {-1, {{1, "one"}}, OptionItem::Text, "typed"};
    MultiOptionItem multi;
    multi.options = {{1, "a"}, {2, "b2"}, {3, "b10"}};
    // Selected in the order 3, 1, 2 but expected as "a; b2; b10", so the order of insertion must
    // not show in the text.
    multi.selected = {{3, "b10"}, {1, "a"}, {2, "b2"}};
    // Some expectations are easy to break: a plain int has no group separator although the locale
    // has one, a plain double of 2.4 is rounded to "2", and 0.125 is 12.5 percent, rounded up to
    // "13%". Both durations are 48 hours: 172800 seconds is twice 86400.
    const std::pair<QVariant, const char*> cases[] = {
        {QVariant(), ""},
        {QVariant(true), "Yes"},
        {QVariant(false), "No"},
        {QVariant::fromValue(std::optional<bool>()), ""},
        {QVariant::fromValue(std::optional<bool>(false)), "No"},
        {QVariant(12345), "12345"},
        {QVariant(2.4), "2"},
        {QVariant(QString("text")), "text"},
        {QVariant(QStringList({"a", "b"})), "a; b"},
        {QVariant(QColor(0, 255, 255)), "cyan"},
        {QVariant(QFont("Serif")), "Serif"},
        {QVariant::fromValue(option), "two"},
        {QVariant::fromValue(OptionItem {5, {{1, "one"}}}), ""},
        {QVariant::fromValue(freeText), "typed"},
        {QVariant::fromValue(HierarchyItem {"row"}), "row"},
        {QVariant::fromValue(SymbolItem {"*"}), "*"},
        {QVariant::fromValue(multi), "a; b2; b10"},
        {QVariant::fromValue(MakeNumberItem(std::nullopt, NumberItem::Number)), ""},
        {QVariant::fromValue(MakeNumberItem(2.6, NumberItem::Integer)), "3"},
        {QVariant::fromValue(MakeNumberItem(0.125, NumberItem::Percentage)), "13%"},
        {QVariant::fromValue(MakeNumberItem(1.5, NumberItem::Quantity, 1, "m3")), "1.5 m3"},
        {QVariant::fromValue(MakeNumberItem(1.25, NumberItem::UnsignedNumber, 2)), "1.25"},
        {QVariant::fromValue(date::Date()), ""},
        {QVariant::fromValue(date::TimeDuration::FromSeconds(172800)), "2 days"},
        {QVariant::fromValue(boost::posix_time::time_duration(48, 0, 0)), "2 days"},
        {QVariant::fromValue(TimeItem {}), ""},
        {QVariant::fromValue(WorkDateItem {.date = date::Date(2024, 5, 8), .format = "yyyy-MM-dd"}),
            "2024-05-08"},
    };
    for (const auto& [value, text] : cases) {
        EXPECT_EQ(ToString(value, QLocale(), noOptions), QString::fromUtf8(text)) << value.typeName();
    }
    // With an option map a plain int is taken as a key: 2 shows its option's text, and 3, which
    // has none, shows nothing rather than the digit.
    EXPECT_EQ(ToString(QVariant(3), QLocale(), {{1, "one"}, {2, "two"}}), "");
    EXPECT_EQ(ToString(QVariant(2), QLocale(), {{1, "one"}, {2, "two"}}), "two");
    // The expected text comes from QLocale as well, since the short time format belongs to Qt's
    // locale data. The item holds 27000 seconds after midnight, which is 7:30.
    EXPECT_EQ(ToString(QVariant::fromValue(TimeItem {date::TimeDuration::FromSeconds(7 * 3600 + 30 * 60)})),
        QLocale().toString(QTime(7, 30), QLocale::ShortFormat));
    // A type without a text form throws instead of giving an empty text, and so does a number item
    // whose type value is unknown.
    EXPECT_THROW(ToString(QVariant(QSize(1, 2))), std::runtime_error);
    EXPECT_THROW(ToString(QVariant::fromValue(MakeNumberItem(1, static_cast<NumberItem::Type>(8)))), std::runtime_error);
}

TEST_F(VariantTextTest, ObjectItemsShowNamesOrTheNoneText)
{
    // The classes are registered before the document and its material are created.
    domain::test::RegisterClasses();
    domain::test::Document document;
    domain::Material* material = nullptr;
    document.Edit("Material", [&] {
        material = serialization::Create<domain::Material>(static_cast<domain::Object*>(&document.GetProject()));
        material->SetName("Gravel");
    });
    const domain::Project* project = &document.GetProject();
    const QVariant item = ToQVariant(material);
    EXPECT_EQ(ToString(item, QLocale(), {}, project), "Gravel");
    document.Edit("Remove", [&] { material->Destroy(); });
    // The item was made before the removal and still refers to the material. It is no longer found
    // in the project, so the none text takes the place of the name.
    EXPECT_EQ(ToString(item, QLocale(), {}, project), "(None)");
    EXPECT_EQ(ToString(item, QLocale(), {}, project, "nothing"), "nothing");
    ObjectItem withOwnText = item.value<ObjectItem>();
    // The item's own none text wins over the one passed in, which in turn wins over the default
    // "(None)".
    withOwnText.noneText = "own";
    EXPECT_EQ(ToString(QVariant::fromValue(withOwnText), QLocale(), {}, project, "nothing"), "own");
}

TEST_F(VariantTextTest, ReadsTextsBackIntoTheirTypes)
{
    // The second argument gives only the type to read; its value is no fallback, as the invalid
    // result for "maybe" shows. Case does not matter.
    EXPECT_EQ(FromString("TRUE", QVariant(false)), QVariant(true));
    EXPECT_EQ(FromString("Yes", QVariant(false)), QVariant(true));
    // Texts that do not read as the type give no value: the cell keeps its own.
    EXPECT_FALSE(FromString("maybe", QVariant(true)).isValid());
    EXPECT_EQ(FromString("12", QVariant(0)), QVariant(12));
    EXPECT_FALSE(FromString("x", QVariant(5)).isValid());
    EXPECT_EQ(FromString("2.5", QVariant(0.0)), QVariant(2.5));
    EXPECT_EQ(FromString("a; b", QVariant(QStringList())), QVariant(QStringList({"a", "b"})));
    EXPECT_EQ(FromString("cyan", QVariant(QColor())).value<QColor>(), QColor(0, 255, 255));
    EXPECT_EQ(FromString("7:30", QVariant(QTime())), QVariant(QTime(7, 30)));
    EXPECT_EQ(FromString("2024-05-08", QVariant(QDate())), QVariant(QDate(2024, 5, 8)));
    // A type that cannot be read gives an invalid variant here, where ToString throws.
    EXPECT_FALSE(FromString("x", QVariant(QSize())).isValid());

    // The sample variant is invalid, so the type comes from the explicit id. Unwrapping turns a
    // refused text into nullopt, just like an empty one, which is why "perhaps" is checked on the
    // variant itself.
    const auto optional = [](const char* text) {
        return FromString(text, QVariant(), qMetaTypeId<std::optional<bool>>()).value<std::optional<bool>>();
    };
    EXPECT_EQ(optional("no"), std::optional<bool>(false));
    EXPECT_EQ(optional("1"), std::optional<bool>(true));
    EXPECT_EQ(optional(""), std::nullopt);
    EXPECT_FALSE(FromString("perhaps", QVariant(), qMetaTypeId<std::optional<bool>>()).isValid());

    // Keys 2 and 3 share the text "two", and the last of them, 3, is the one expected.
    const OptionItem option {1, {{1, "one"}, {2, "two"}, {3, "two"}}};
    EXPECT_EQ(FromString("two", QVariant::fromValue(option)).value<OptionItem>().value, 3);
    EXPECT_FALSE(FromString("three", QVariant::fromValue(option)).isValid());

    EXPECT_EQ(FromString("1h 30m", QVariant::fromValue(date::TimeDuration())).value<date::TimeDuration>(),
        date::TimeDuration::FromSeconds(5400));
    // The dot separates hours and minutes: 7.30 is 7 * 3600 + 30 * 60 = 27000 seconds, not 7.3
    // hours, which would be 26280.
    EXPECT_EQ(FromString("7.30", QVariant::fromValue(TimeItem {})).value<TimeItem>().time,
        date::TimeDuration::FromSeconds(27000));
    // Only the text is replaced; the 3 is carried over from the sample item.
    EXPECT_EQ(FromString("new", QVariant::fromValue(HierarchyItem {"old", 3})).value<HierarchyItem>(),
        (HierarchyItem {"new", 3}));
}

TEST_F(VariantTextTest, NumberItemsReadByTheirType)
{
    // An unreadable text would come out of this helper as a default item, so refusal is tested
    // directly on the variant below.
    const auto read = [](const char* text, const QVariant& like) {
        return FromString(text, like, qMetaTypeId<NumberItem>()).value<NumberItem>();
    };
    EXPECT_FALSE(FromString("abc", QVariant::fromValue(MakeNumberItem(std::nullopt, NumberItem::Integer))).isValid());
    EXPECT_EQ(read("42", QVariant::fromValue(MakeNumberItem(1, NumberItem::Integer))).value, 42.0);
    EXPECT_EQ(read("25%", QVariant::fromValue(MakeNumberItem(1, NumberItem::Percentage))).value, 0.25);
    // The unit typed replaces the sample's "m3", while the two decimals, which the text does not
    // state, are kept from the sample.
    const NumberItem quantity = read("3 t", QVariant::fromValue(MakeNumberItem(1, NumberItem::Quantity, 2, "m3")));
    EXPECT_EQ(quantity.value, 3.0);
    EXPECT_EQ(quantity.unit, "t");
    EXPECT_EQ(quantity.decimals, 2);

    // Without a sample the text decides the type: a bare number, a percent sign or a trailing
    // unit.
    EXPECT_EQ(read("2.5", QVariant()).type, NumberItem::Number);
    const NumberItem percentage = read("40%", QVariant());
    EXPECT_EQ(percentage.type, NumberItem::Percentage);
    EXPECT_EQ(percentage.value, 0.4);
    const NumberItem guessedQuantity = read("5 m3", QVariant());
    EXPECT_EQ(guessedQuantity.type, NumberItem::Quantity);
    EXPECT_EQ(guessedQuantity.unit, "m3");
}

TEST_F(VariantTextTest, MultiOptionTextsReadBack)
{
    MultiOptionItem item;
    item.options = {{1, "a"}, {2, "b2"}, {3, "b10"}};
    item.selected = item.options;
    const QVariant value = QVariant::fromValue(item);
    const QString text = ToString(value);
    EXPECT_EQ(text, "a; b2; b10");
    EXPECT_EQ(FromString(text, value).value<MultiOptionItem>().selected, item.options);
    // The part before the colon finds the option, here key 2, and the whole part including the
    // amount is kept as its text.
    const OptionMap withAmount = FromString("b2: 4.5", value).value<MultiOptionItem>().selected;
    EXPECT_EQ(withAmount, (OptionMap {{2, "b2: 4.5"}}));
    // A part that names no option is refused, not dropped.
    EXPECT_FALSE(FromString("b2: 4.5; x", value).isValid());
}

} // namespace
} // namespace hl::gui
