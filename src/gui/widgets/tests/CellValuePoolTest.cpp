/*
 * Tests that CellValuePool gives equal cell values one shared block of memory and keeps values
 * apart that differ in a field. Sharing is seen from outside, by comparing the addresses of the
 * data behind two variants or two strings. The item helpers make a fresh value on each call, so
 * two values start out in separate blocks and come to share one only through the pool.
 */
#include "gui/framework/ValueTypes.h"
#include "gui/widgets/CellValuePool.h"
#include "date/Date.h"
#include "date/TimeDuration.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace hl::gui {
namespace {

// Two calendars told apart by their addresses alone: the pool never reads them.
const domain::Calendar* CalendarAt(int which)
{
    // Static, so an address stays the same through the whole run; which may be 0 or 1. The
    // pointers must not be followed, as no Calendar lies there.
    static const double storage[2] = {};
    return reinterpret_cast<const domain::Calendar*>(&storage[which]);
}

bool SharesBlock(const QVariant& a, const QVariant& b)
{
    // Meant for types that QVariant keeps in a heap block its copies share. A small value held
    // inside the variant has another address in each variant, equal or not.
    return a.constData() == b.constData();
}

WorkDateItem StartOfMarch()
{
    WorkDateItem item;
    item.date = date::Date(2027, 3, 1, 7);
    item.calendar = CalendarAt(0);
    item.type = WorkDateItem::Start;
    item.format = QStringLiteral("dd.MM.yyyy");
    return item;
}

NumberItem PoolQuantity(std::optional<double> value)
{
    NumberItem item;
    item.value = value;
    item.type = NumberItem::Quantity;
    item.unit = QStringLiteral("m3");
    return item;
}

TEST(CellValuePoolTest, EqualValuesShareOneBlockAndKeepTheirValue)
{
    CellValuePool pool;
    const QVariant first = pool.Share(QVariant::fromValue(StartOfMarch()));
    const QVariant second = pool.Share(QVariant::fromValue(StartOfMarch()));
    EXPECT_TRUE(SharesBlock(first, second));
    EXPECT_EQ(second.value<WorkDateItem>().date, StartOfMarch().date);
    EXPECT_EQ(second.value<WorkDateItem>().format, StartOfMarch().format);

    WorkTimeDurationItem duration;
    duration.duration = date::TimeDuration::FromHours(8);
    duration.calendar = CalendarAt(0);
    // Both temporaries live to the end of the statement, so the first result is still held when
    // the second is made and compared.
    EXPECT_TRUE(SharesBlock(pool.Share(QVariant::fromValue(duration)), pool.Share(QVariant::fromValue(duration))));
    EXPECT_TRUE(SharesBlock(
        pool.Share(QVariant::fromValue(PoolQuantity(12.5))), pool.Share(QVariant::fromValue(PoolQuantity(12.5)))));
    // Having no number is a value too, and is shared like one.
    EXPECT_TRUE(SharesBlock(
        pool.Share(QVariant::fromValue(PoolQuantity(std::nullopt))), pool.Share(QVariant::fromValue(PoolQuantity(std::nullopt)))));
}

// Values their types call equal but that a cell shows, edits or converts
// differently stay apart: one field differs in each.
TEST(CellValuePoolTest, ValuesDifferingInAnyFieldStayApart)
{
    struct Case {
        const char* name;
        std::function<QVariant()> base;
        std::function<QVariant()> changed;
    };
    const auto date = [](const std::function<void(WorkDateItem&)>& change) {
        // Takes change by copy, as the function returned outlives the argument. The base cases
        // pass a change that does nothing.
        return [change] {
            WorkDateItem item = StartOfMarch();
            change(item);
            return QVariant::fromValue(item);
        };
    };
    const auto duration = [](double hours, int calendar) {
        return [hours, calendar] {
            WorkTimeDurationItem item;
            item.duration = date::TimeDuration::FromHours(hours);
            item.calendar = CalendarAt(calendar);
            return QVariant::fromValue(item);
        };
    };
    const auto number = [](const std::function<void(NumberItem&)>& change) {
        return [change] {
            // Starts from 0.0 so that the negative zero case differs in the sign alone: 0.0 ==
            // -0.0 holds, yet the two must stay apart.
            NumberItem item = PoolQuantity(0.0);
            change(item);
            return QVariant::fromValue(item);
        };
    };
    // The format is changed in two ways: "dd.MM.yy" is shorter, while "MM.dd.yyyy" has the same
    // ten characters, which a comparison of lengths would miss.
    const std::vector<Case> cases {
        {"date", date([](WorkDateItem&) {}), date([](WorkDateItem& i) { i.date = date::Date(2027, 3, 1, 8); })},
        {"date not set", date([](WorkDateItem&) {}), date([](WorkDateItem& i) { i.date = date::Date(); })},
        {"calendar", date([](WorkDateItem&) {}), date([](WorkDateItem& i) { i.calendar = CalendarAt(1); })},
        {"type", date([](WorkDateItem&) {}), date([](WorkDateItem& i) { i.type = WorkDateItem::Finish; })},
        {"local time", date([](WorkDateItem&) {}), date([](WorkDateItem& i) { i.localTime = true; })},
        {"format", date([](WorkDateItem&) {}), date([](WorkDateItem& i) { i.format = QStringLiteral("dd.MM.yy"); })},
        {"format of equal length", date([](WorkDateItem&) {}),
            date([](WorkDateItem& i) { i.format = QStringLiteral("MM.dd.yyyy"); })},
        {"default date", date([](WorkDateItem&) {}),
            date([](WorkDateItem& i) { i.defaultDate = date::Date(2027, 1, 1); })},
        {"duration", duration(8, 0), duration(9, 0)},
        // Durations compare equal across calendars, but count their work time by them.
        {"duration's calendar", duration(8, 0), duration(8, 1)},
        {"number", number([](NumberItem&) {}), number([](NumberItem& i) { i.value = 1.0; })},
        {"negative zero", number([](NumberItem&) {}), number([](NumberItem& i) { i.value = -0.0; })},
        {"no number", number([](NumberItem&) {}), number([](NumberItem& i) { i.value.reset(); })},
        {"number type", number([](NumberItem&) {}), number([](NumberItem& i) { i.type = NumberItem::Number; })},
        {"decimals", number([](NumberItem&) {}), number([](NumberItem& i) { i.decimals = 2; })},
        {"nullable", number([](NumberItem&) {}), number([](NumberItem& i) { i.nullable = true; })},
        {"unit", number([](NumberItem&) {}), number([](NumberItem& i) { i.unit = QStringLiteral("m2"); })},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CellValuePool pool;
        const QVariant base = pool.Share(c.base());
        const QVariant changed = pool.Share(c.changed());
        // The two checks after this one show that the pool does share both values, so they stay
        // apart for their difference and not because nothing is shared.
        EXPECT_FALSE(SharesBlock(base, changed));
        EXPECT_TRUE(SharesBlock(base, pool.Share(c.base())));
        EXPECT_TRUE(SharesBlock(changed, pool.Share(c.changed())));
    }
}

TEST(CellValuePoolTest, ListTextsShareEarlierEqualTexts)
{
    CellValuePool pool;
    // fromStdString allocates new characters, so the text equal to it in the list below starts at
    // another address.
    const QString name = pool.ShareText(QString::fromStdString(std::string("Cut 12")));
    const QVariant list = pool.Share(QStringList {QStringLiteral("Fill 3"), QString::fromStdString("Cut 12")});
    ASSERT_EQ(list.userType(), QMetaType::QStringList);
    const QStringList texts = list.toStringList();
    EXPECT_EQ(texts, (QStringList {QStringLiteral("Fill 3"), QStringLiteral("Cut 12")}));
    // Copying the list out of the variant does not copy its characters, so the addresses still
    // tell whether they are shared.
    EXPECT_EQ(texts.at(1).constData(), name.constData());
    // A later name takes the text a list gave first.
    EXPECT_EQ(pool.ShareText(QStringLiteral("Fill 3")).constData(), texts.at(0).constData());
    // An empty list stays one.
    const QVariant empty = pool.Share(QStringList());
    // The type is checked as well, since an invalid variant would also give an empty list.
    EXPECT_EQ(empty.userType(), QMetaType::QStringList);
    EXPECT_TRUE(empty.toStringList().isEmpty());
}

TEST(CellValuePoolTest, OtherValuesPassAndClearedPoolSharesNothing)
{
    CellValuePool pool;
    // Plain texts, invalid variants and integers have to come out of the pool as they went in.
    const QVariant text = pool.Share(QStringLiteral("Haul road"));
    EXPECT_EQ(text, QVariant(QStringLiteral("Haul road")));
    EXPECT_FALSE(pool.Share(QVariant()).isValid());
    EXPECT_EQ(pool.Share(QVariant(3)), QVariant(3));

    const QVariant kept = pool.Share(QVariant::fromValue(StartOfMarch()));
    EXPECT_GT(pool.GetSize(), 0u);
    pool.Clear();
    EXPECT_EQ(pool.GetSize(), 0u);
    // kept still holds the old block, so its address cannot be given to the new one, and a
    // difference here really means a new block.
    EXPECT_FALSE(SharesBlock(kept, pool.Share(QVariant::fromValue(StartOfMarch()))));
    // What a cell kept stays whole after the pool went.
    EXPECT_EQ(kept.value<WorkDateItem>().format, QStringLiteral("dd.MM.yyyy"));
}

} // namespace
} // namespace hl::gui
