#include "ExpectFailure.h"

#include "serialization/Exception.h"
#include "serialization/SnapshotObject.h"

#include <boost/date_time/posix_time/posix_time_types.hpp>
#include <gtest/gtest.h>

#include <functional>

using hl::serialization::test::ExpectFailure;

using namespace hl::serialization;
using boost::posix_time::microseconds;
using boost::posix_time::ptime;

namespace {

boost::uuids::uuid NumberedId(unsigned char last)
{
    boost::uuids::uuid id{};
    id.data[15] = last;
    return id;
}

const ptime created(boost::gregorian::date(2021, 3, 4));

} // namespace

TEST(SnapshotObject, ConstructorChecksIdsAndTimesInOrder)
{
    const boost::uuids::uuid nil{};
    ExpectFailure([&] { SnapshotObject(nil, nil, 1, created, created - microseconds(1)); }, "class id cannot be null");
    ExpectFailure([&] { SnapshotObject(NumberedId(1), nil, 1, created, created); }, "object id cannot be null");
    ExpectFailure(
        [&] { SnapshotObject(NumberedId(1), NumberedId(2), 1, created, created - microseconds(1)); }, "mtime is before ctime");
    const SnapshotObject same(NumberedId(1), NumberedId(2), 3, created, created);
    EXPECT_EQ(same.GetVersion(), 3);
    EXPECT_EQ(same.GetModificationTime(), created);
}

TEST(SnapshotObject, SpecialTimesCompareByTickCount)
{
    // Not-a-date-time lies just below +infinity in tick order.
    const ptime notADateTime(boost::posix_time::not_a_date_time);
    EXPECT_NO_THROW(SnapshotObject(NumberedId(1), NumberedId(2), 1, created, notADateTime));
    ExpectFailure([&] { SnapshotObject(NumberedId(1), NumberedId(2), 1, notADateTime, created); }, "mtime is before ctime");
    EXPECT_NO_THROW(
        SnapshotObject(NumberedId(1), NumberedId(2), 1, ptime(boost::posix_time::neg_infin), ptime(boost::posix_time::pos_infin)));
}

TEST(SnapshotObject, FieldsAreUniqueAndCheckedOnLookup)
{
    SnapshotObject object(NumberedId(1), NumberedId(2), 1, created, created);
    const std::uint8_t bytes[4] = {};
    object.AddField(SnapshotField("a", SnapshotField::FT_UINT16, bytes, 2));
    ExpectFailure([&] { object.AddField(SnapshotField("a", SnapshotField::FT_UINT8, bytes, 1)); }, "field already exists");
    object.AddField(SnapshotField("bad", SnapshotField::FT_UINT16, bytes, 4));
    object.AddField(SnapshotField("badType", static_cast<SnapshotField::Type>(8), bytes, 4));

    ASSERT_NE(object.GetField("a"), nullptr);
    EXPECT_EQ(object.GetField("missing"), nullptr);
    for (const char* id : {"bad", "badType"}) {
        try {
            object.GetField(id);
            FAIL() << id;
        } catch (const Exception& e) {
            EXPECT_EQ(e.GetCode(), ExceptionCode::InvalidFieldFormat);
        }
    }
}

TEST(SnapshotObject, EqualityComparesEverything)
{
    const std::uint8_t one[1] = {1};
    const std::uint8_t two[1] = {2};
    SnapshotObject a(NumberedId(1), NumberedId(2), 1, created, created);
    SnapshotObject b(NumberedId(1), NumberedId(2), 1, created, created);
    a.AddField(SnapshotField("x", SnapshotField::FT_UINT8, one, 1));
    b.AddField(SnapshotField("x", SnapshotField::FT_UINT8, one, 1));
    EXPECT_TRUE(a == b);
    b.SetModificationTime(created + microseconds(1));
    EXPECT_FALSE(a == b);
    SnapshotObject c(NumberedId(1), NumberedId(2), 1, created, created);
    c.AddField(SnapshotField("x", SnapshotField::FT_UINT8, two, 1));
    EXPECT_FALSE(a == c);
    SnapshotObject d(NumberedId(1), NumberedId(2), 2, created, created);
    d.AddField(SnapshotField("x", SnapshotField::FT_UINT8, one, 1));
    EXPECT_FALSE(a == d);
}
