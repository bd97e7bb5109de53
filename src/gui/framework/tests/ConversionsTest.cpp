/*
 * Pins the conversions between the program's own values and Qt's types: dates, times of day,
 * colours, uuids, geometry, week days and variants. Bad input mostly gives an invalid or nil
 * result, while an impossible brightness range and a week day of zero throw. The variant tests
 * register the custom types first; the last one also makes a document, turns an object into an
 * item and finds the object again from that item.
 */
#include "ValueTextTestSupport.h"

#include "SampleProject.h"
#include "gui/framework/Conversions.h"
#include "gui/framework/ObjectLookup.h"
#include "gui/framework/ValueTypes.h"
#include "serialization/ObjectFactory.h"
#include "utils/Random.h"

#include <QPalette>

#include <boost/uuid/random_generator.hpp>

#include <gtest/gtest.h>

namespace hl::gui {
namespace {

TEST(ConversionsTest, DatesKeepTheirDayAcrossExclusiveEnds)
{
    const QDate day(2024, 5, 8);
    EXPECT_EQ(ToQDate(ToDate(day, true), true), day);
    // With an exclusive end, the last day 8 May is kept as midnight of 9 May; ToQDate takes the
    // day off again.
    EXPECT_EQ(ToDate(day, true), date::Date(2024, 5, 9));
    EXPECT_EQ(ToDate(day), date::Date(2024, 5, 8));
    EXPECT_FALSE(ToQDateTime(date::Date()).isValid());
    EXPECT_FALSE(ToDate(QDateTime()).IsValid());
    EXPECT_FALSE(ToDate(QDate()).IsValid());
    // A valid QDate, but one that Date does not accept, so the result is an invalid date.
    EXPECT_FALSE(ToDate(QDate(1990, 1, 1)).IsValid());
    const QDateTime utc = ToQDateTime(date::Date(2024, 5, 8, 10, 15));
    EXPECT_EQ(utc.timeSpec(), Qt::UTC);
    EXPECT_EQ(utc.time(), QTime(10, 15));
    EXPECT_EQ(ToDate(utc), date::Date(2024, 5, 8, 10, 15));
}

TEST(ConversionsTest, TimesOfDayWithinOneDay)
{
    EXPECT_EQ(ToQTime(date::TimeDuration::FromSeconds(3 * 3600 + 4 * 60 + 5)), QTime(3, 4, 5));
    // 24 hours is just past the last time a QTime can hold.
    EXPECT_FALSE(ToQTime(date::TimeDuration::FromHours(24.0)).isValid());
    EXPECT_FALSE(ToQTime(date::TimeDuration::FromSeconds(-1)).isValid());
    EXPECT_FALSE(ToQTime(date::TimeDuration()).isValid());
}

TEST(ConversionsTest, ColorsByKeywordAndHexadecimalName)
{
    // Cyan can be written as aqua too: ToString settles on one keyword while ToQColor reads
    // either. A colour without a keyword becomes hexadecimal.
    const std::pair<QColor, const char*> texts[] = {
        {QColor(0, 255, 255), "cyan"},
        {QColor(255, 0, 255), "magenta"},
        {QColor(128, 128, 128), "grey"},
        {QColor(0, 0, 0, 0), "transparent"},
        {QColor(1, 2, 3), "#010203"},
    };
    for (const auto& [color, text] : texts) {
        EXPECT_EQ(ToString(color), text) << text;
    }
    EXPECT_EQ(ToColor(QColor()).GetValue(), 0u);
    // The flag decides whether the alpha byte counts: with it 0 is transparent, without it opaque
    // black.
    EXPECT_EQ(ToQColor(serialization::Color(0), true), QColor(0, 0, 0, 0));
    EXPECT_EQ(ToQColor(serialization::Color(0), false), QColor(0, 0, 0));
    // Alpha goes into the top byte, followed by red, green and blue.
    EXPECT_EQ(ToColor(QColor(1, 2, 3, 4)).GetValue(), 0x04010203u);
    EXPECT_FALSE(ToQColor(QString("nocolour")).isValid());
    EXPECT_EQ(ToQColor(QString("#ff0000")), QColor(Qt::red));
    EXPECT_EQ(ToQColor(QString("aqua")), QColor(0, 255, 255));
    // 0.25 is the share of the first colour: red 255 * 0.25 = 63.75 becomes 64, blue 255 * 0.75 =
    // 191.25 becomes 191.
    EXPECT_EQ(BlendColors(QColor(255, 0, 0), QColor(0, 0, 255), 0.25), QColor(64, 0, 191));
    EXPECT_NEAR(MakeColor(Qt::red, 0.5).alphaF(), 0.5, 1e-4);
    QPalette palette;
    palette.setColor(QPalette::Highlight, Qt::blue);
    EXPECT_EQ(MakeHighlightColor(palette, 1.0), QColor(Qt::blue));
}

TEST(ConversionsTest, RandomColorsLieInTheBrightnessRange)
{
    utils::SetRandomSeed(7);
    const auto& named = GetNamedColors();
    EXPECT_EQ(std::count(named.begin(), named.end(), QColor(0, 0, 0, 0)), 0);
    for (int i = 0; i < 50; ++i) {
        const QColor color = MakeRandomColor(0.2, 0.5);
        // The weights add up to 1, which makes white 1.0 and puts 1.5 to 2.0 out of reach.
        const double brightness = 0.2126 * color.redF() + 0.7152 * color.greenF() + 0.0722 * color.blueF();
        EXPECT_GE(brightness, 0.2);
        EXPECT_LE(brightness, 0.5);
    }
    // No keyword colour is brighter than white: asking for one would draw for ever.
    EXPECT_THROW(MakeRandomColor(1.5, 2.0), std::runtime_error);
}

TEST(ConversionsTest, UuidTextsRoundTrip)
{
    const boost::uuids::uuid uuid = boost::uuids::random_generator()();
    const QString text = ToString(uuid);
    EXPECT_EQ(text.size(), 36);
    EXPECT_EQ(text, text.toLower());
    EXPECT_EQ(ToUuid(text), uuid);
    EXPECT_EQ(ToUuid(text.toUpper()), uuid);
    EXPECT_EQ(ToUuid("{" + text + "}"), uuid);
    // Hyphens may be missing altogether, but removing just the first one, at index 8, gives a nil
    // uuid.
    EXPECT_EQ(ToUuid(QString(text).remove('-')), uuid);
    EXPECT_TRUE(ToUuid(QString(text).remove(8, 1)).is_nil());
    EXPECT_TRUE(ToUuid(text + "x").is_nil());
    EXPECT_TRUE(ToUuid("{" + text).is_nil());
    EXPECT_EQ(ToUuid(ToQUuid(uuid)), uuid);
    EXPECT_EQ(ToQUuid(uuid).toString(QUuid::WithoutBraces), text);
}

TEST(ConversionsTest, PointsBoxesAndWeekDays)
{
    // A negative width runs leftwards from x 10 to 6, so the ends have to be swapped before the
    // box has a proper minimum.
    const geometry::Rectangle box = ToBox(QRectF(10, 5, -4, 2));
    EXPECT_DOUBLE_EQ(box.GetMin().x, 6);
    EXPECT_DOUBLE_EQ(box.GetMax().x, 10);
    EXPECT_EQ(ToQRectF(box), QRectF(6, 5, 4, 2));
    QPolygonF polygon;
    polygon << QPointF(1, 2) << QPointF(3, 4);
    EXPECT_EQ(ToQPolygonF(ToPoints(polygon)), polygon);
    EXPECT_EQ(ToWeekDay(Qt::Sunday), date::SUN);
    EXPECT_EQ(ToWeekDay(Qt::Monday), date::MON);
    EXPECT_EQ(ToQtDayOfWeek(date::SUN), Qt::Sunday);
    EXPECT_EQ(ToQtDayOfWeek(date::SAT), Qt::Saturday);
    EXPECT_THROW(ToWeekDay(static_cast<Qt::DayOfWeek>(0)), std::runtime_error);
    EXPECT_EQ(ToStdStrings({"a", "b"}), (std::vector<std::string> {"a", "b"}));
    EXPECT_EQ(ToSet({"a", "b", "a"}).size(), 2u);
}

TEST(ConversionsTest, ValuesBecomeVariants)
{
    RegisterCustomTypes();
    EXPECT_FALSE(ToQVariant(domain::Value()).isValid());
    EXPECT_EQ(ToQVariant(domain::Value(true)), QVariant(true));
    EXPECT_EQ(ToQVariant(domain::Value(std::string("ä"))), QVariant(QString::fromUtf8("ä")));
    EXPECT_EQ(ToQVariant(domain::Value(serialization::Color(0x80ff0000))).value<QColor>(), QColor(255, 0, 0, 128));
    // Unlike an empty value, an invalid quantity keeps its type: the variant is valid and holds a
    // NumberItem that is not.
    const QVariant invalidQuantity = ToQVariant(domain::Value(domain::Quantity()));
    ASSERT_EQ(invalidQuantity.userType(), qMetaTypeId<NumberItem>());
    EXPECT_FALSE(invalidQuantity.value<NumberItem>().IsValid());
    EXPECT_TRUE(invalidQuantity.value<NumberItem>().unit.isEmpty());
    const NumberItem quantity = ToQVariant(domain::Value(domain::Quantity(2.5, std::string("t")))).value<NumberItem>();
    EXPECT_EQ(quantity.value, 2.5);
    EXPECT_EQ(quantity.type, NumberItem::Quantity);
    EXPECT_EQ(quantity.unit, "t");
    EXPECT_EQ(quantity.decimals, -1);
    EXPECT_EQ(ToQVariant(domain::Value(date::TimeDuration::FromSeconds(86400))).toString(), "1 days");
}

TEST(ConversionsTest, ObjectsBecomeItemsAndAreFoundAgain)
{
    RegisterCustomTypes();
    domain::test::RegisterClasses();
    domain::test::Document document;
    domain::Material* material = nullptr;
    document.Edit("Material", [&] {
        material = serialization::Create<domain::Material>(static_cast<domain::Object*>(&document.GetProject()));
    });
    const QVariant item = ToQVariant(material);
    const ObjectItem read = item.value<ObjectItem>();
    EXPECT_EQ(read.classId, domain::Material::ClassId());
    EXPECT_EQ(read.objectId, material->GetObjectId());
    EXPECT_EQ(read.flags, 3);
    // The item is resolved within the given project and must lead back to the very same object,
    // not to a copy.
    EXPECT_EQ(ToObject(item, &document.GetProject()), material);
    EXPECT_EQ(FindObject(material->GetObjectId(), &document.GetProject()), material);
    // Without an open project and without a project argument.
    EXPECT_EQ(ToObject(item), nullptr);
    // A null object gives an item with a nil id instead of a failure; the cast picks the overload.
    EXPECT_TRUE(ToQVariant(static_cast<const domain::Object*>(nullptr)).value<ObjectItem>().objectId.is_nil());
}

} // namespace
} // namespace hl::gui
