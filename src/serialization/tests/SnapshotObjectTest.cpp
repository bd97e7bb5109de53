#include "ExpectFailure.h"

#include "serialization/Exception.h"
#include "serialization/SnapshotObject.h"

#include <boost/date_time/posix_time/posix_time_types.hpp>
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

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

// Objects of one shape (as many fields) are mostly read in one order: a
// look-up may start where the same look-up found its field in the object
// before. Objects that store the same ids in other orders, ids that agree in
// length, first and last letter, and absent ids of that form must still give
// the field of the exact id asked for, whatever was looked up before.
TEST(SnapshotObject, FieldsAreFoundWhateverOrderObjectsOfOneShapeStoreThem)
{
    const std::vector<std::vector<std::string>> orders {
        {"axb", "ayb", "azb", "c"}, {"c", "azb", "ayb", "axb"}, {"ayb", "c", "axb", "azb"}, {"axb", "ayb", "azb", "c"}};
    // Fields name their bytes without a copy.
    std::vector<std::uint8_t> bytes(orders.size() * orders[0].size());
    std::vector<SnapshotObject> objects;
    objects.reserve(orders.size());
    for (std::size_t k = 0; k < orders.size(); ++k) {
        objects.emplace_back(NumberedId(1), NumberedId(static_cast<unsigned char>(k + 2)), 1, created, created);
        for (std::size_t i = 0; i < orders[k].size(); ++i) {
            // Each field's byte is the id's middle letter and the object's number.
            const std::string& id = orders[k][i];
            std::uint8_t& byte = bytes[k * orders[k].size() + i];
            byte = static_cast<std::uint8_t>(id[id.size() / 2] + 10 * k);
            objects.back().AddField(SnapshotField(id, SnapshotField::FT_UINT8, &byte, 1));
        }
    }
    for (int round = 0; round < 3; ++round) {
        for (std::size_t k = 0; k < objects.size(); ++k) {
            for (const char* id : {"ayb", "c", "axb", "awb", "azb", "ayb"}) {
                SCOPED_TRACE(std::to_string(k) + " " + id);
                const SnapshotField* field = static_cast<const SnapshotObject&>(objects[k]).GetField(id);
                if (std::string(id) == "awb") {
                    EXPECT_EQ(field, nullptr);
                    continue;
                }
                ASSERT_NE(field, nullptr);
                EXPECT_EQ(field->GetId(), id);
                EXPECT_EQ(field->GetData()[0], static_cast<std::uint8_t>(id[std::strlen(id) / 2] + 10 * k));
            }
        }
    }
}

// Objects of many fields find them through an index of their places, which
// copies share: a field added to one copy, before or after the other first
// searched, must be found in that copy only, and every older field in both.
TEST(SnapshotObject, CopiesOfLargeObjectsFindOnlyTheirOwnFields)
{
    constexpr int count = 300;
    std::vector<std::uint8_t> bytes(count + 2);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        bytes[i] = static_cast<std::uint8_t>(i);
    }
    const auto element = [](int i) { return "children." + std::to_string(i); };
    SnapshotObject original(NumberedId(1), NumberedId(2), 1, created, created);
    for (int i = 0; i < count; ++i) {
        original.AddField(SnapshotField(element(i), SnapshotField::FT_UINT8, &bytes[i], 1));
    }
    const auto expectFields = [&](const SnapshotObject& object, int last, const std::vector<int>& absent) {
        for (int i = 0; i <= last; ++i) {
            const SnapshotField* field = object.GetField(element(i));
            ASSERT_NE(field, nullptr) << i;
            EXPECT_EQ(field->GetData()[0], bytes[i]) << i;
        }
        for (const int i : absent) {
            EXPECT_EQ(object.GetField(element(i)), nullptr) << i;
        }
    };
    expectFields(original, count - 1, {count, count + 1});

    SnapshotObject grown(original);
    grown.AddField(SnapshotField(element(count), SnapshotField::FT_UINT8, &bytes[count], 1));
    ExpectFailure([&] { grown.AddField(SnapshotField(element(7), SnapshotField::FT_UINT8, bytes.data(), 1)); },
        "field already exists");
    expectFields(grown, count, {count + 1});
    expectFields(original, count - 1, {count, count + 1});

    // The original grows after its copy first searched the shared index.
    SnapshotObject kept(original);
    expectFields(kept, count - 1, {count});
    original.AddField(SnapshotField(element(count + 1), SnapshotField::FT_UINT8, &bytes[count + 1], 1));
    EXPECT_EQ(original.GetField(element(count)), nullptr);
    ASSERT_NE(original.GetField(element(count + 1)), nullptr);
    expectFields(kept, count - 1, {count, count + 1});

    // A copy given to another object leaves it its own fields.
    SnapshotObject assigned(NumberedId(1), NumberedId(3), 1, created, created);
    assigned = grown;
    grown = SnapshotObject(NumberedId(1), NumberedId(4), 1, created, created);
    EXPECT_EQ(grown.GetField(element(0)), nullptr);
    expectFields(assigned, count, {count + 1});
    EXPECT_TRUE(assigned == SnapshotObject(assigned));
    EXPECT_FALSE(assigned == kept);
}

// A container of references is read in one walk where its elements follow
// it in their order, and by id where they stand elsewhere (a file lists the
// fields by id, so "m[10]" comes before "m[2]"): every layout must give the
// same ids, or refuse, as a look-up of each element by id would.
TEST(SnapshotObject, ReferenceIdsOfAContainerWhereverItsElementsStand)
{
    struct Stored {
        std::string id;
        SnapshotField::Type type;
        std::uint64_t size; // the count of a container, the bytes of others
        unsigned char value;
    };
    const auto element = [](std::string id, unsigned char value) {
        return Stored {std::move(id), SnapshotField::FT_UUID, 16, value};
    };
    const auto container = [](std::string id, std::uint64_t count) {
        return Stored {std::move(id), SnapshotField::FT_CONTAINER, count, 0};
    };
    const auto many = [&](std::size_t count, bool reversed) {
        std::vector<Stored> fields {Stored {"name", SnapshotField::FT_UINT8, 1, 0}, container("m", count)};
        for (std::size_t i = 0; i < count; ++i) {
            const std::size_t index = reversed ? count - 1 - i : i;
            fields.push_back(element("m[" + std::to_string(index) + "]", static_cast<unsigned char>(index + 1)));
        }
        return fields;
    };
    const auto idSorted = [&] {
        std::vector<Stored> fields {container("m", 12)};
        for (const int index : {0, 1, 10, 11, 2, 3, 4, 5, 6, 7, 8, 9}) {
            fields.push_back(element("m[" + std::to_string(index) + "]", static_cast<unsigned char>(index + 1)));
        }
        return fields;
    };
    enum class Result { Read, Refused, Raises };
    struct Case {
        const char* name;
        std::vector<Stored> fields;
        Result result;
        std::vector<unsigned char> values; // the ids' last bytes, when read
    };
    std::vector<unsigned char> hundred;
    for (int i = 1; i <= 100; ++i) {
        hundred.push_back(static_cast<unsigned char>(i));
    }
    const std::vector<Case> cases {
        {"in order after the container", {container("m", 3), element("m[0]", 5), element("m[1]", 6), element("m[2]", 7)},
            Result::Read, {5, 6, 7}},
        {"before the container", {element("m[0]", 5), element("m[1]", 6), container("m", 2)}, Result::Read, {5, 6}},
        {"in the order of their ids", idSorted(), Result::Read, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
        {"another field between", {container("m", 2), element("m[0]", 5), element("x", 9), element("m[1]", 6)},
            Result::Read, {5, 6}},
        {"another container's elements after it",
            {container("m", 3), element("m[0]", 5), element("n[1]", 8), element("mm[2]", 9), element("m[2]", 7),
                element("m[1]", 6)},
            Result::Read, {5, 6, 7}},
        {"fewer fields after it than elements", {element("x", 9), container("m", 2), element("m[0]", 5)},
            Result::Refused, {}},
        {"an element missing", {container("m", 3), element("m[0]", 5), element("m[2]", 7), element("m[3]", 8)},
            Result::Refused, {}},
        {"an element not an id",
            {container("m", 2), element("m[0]", 5), Stored {"m[1]", SnapshotField::FT_UINT8, 1, 6}}, Result::Refused,
            {}},
        {"an element not valid", {container("m", 2), element("m[0]", 5), Stored {"m[1]", SnapshotField::FT_UUID, 4, 6}},
            Result::Raises, {}},
        {"no elements", {container("m", 0), element("m[0]", 5)}, Result::Read, {}},
        {"a number, not a container", {Stored {"m", SnapshotField::FT_UINT8, 1, 1}, element("m[0]", 5)},
            Result::Refused, {}},
        {"no container", {element("m[0]", 5)}, Result::Refused, {}},
        {"many in order", many(100, false), Result::Read, hundred},
        {"many reversed", many(100, true), Result::Read, hundred},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Fields name their bytes without a copy.
        std::vector<std::array<std::uint8_t, 16>> bytes(c.fields.size());
        SnapshotObject object(NumberedId(1), NumberedId(2), 1, created, created);
        for (std::size_t i = 0; i < c.fields.size(); ++i) {
            const Stored& stored = c.fields[i];
            bytes[i].fill(0);
            bytes[i][15] = stored.value;
            const bool container = stored.type == SnapshotField::FT_CONTAINER;
            object.AddField(SnapshotField(stored.id, stored.type, container ? nullptr : bytes[i].data(), stored.size));
        }
        for (int round = 0; round < 2; ++round) {
            // Once as stored, once after the last element was looked up.
            std::vector<boost::uuids::uuid> ids;
            if (c.result == Result::Raises) {
                try {
                    object.ReadReferenceIds("m", ids);
                    FAIL() << "no exception";
                } catch (const Exception& e) {
                    EXPECT_EQ(e.GetCode(), ExceptionCode::InvalidFieldFormat);
                }
                continue;
            }
            ASSERT_EQ(object.ReadReferenceIds("m", ids), c.result == Result::Read) << round;
            if (c.result == Result::Read) {
                ASSERT_EQ(ids.size(), c.values.size()) << round;
                for (std::size_t i = 0; i < ids.size(); ++i) {
                    EXPECT_EQ(ids[i], NumberedId(c.values[i])) << round << " " << i;
                }
            }
            object.GetField("m[" + std::to_string(c.values.empty() ? 0 : c.values.size() - 1) + "]");
        }
    }
}
