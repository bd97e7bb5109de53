/*
 * Checks how composite values turn into indexed fields and back: sequences, maps, sets, tuples,
 * variants, optionals and interval containers. A test mostly stores through one memento, looks at
 * the raw fields by ids such as "nested[1][1]", then reads through a restoring memento over the
 * same object. Damaged or partial data is built by hand with StoreContainer, which writes a count,
 * and StoreField, which writes single elements, so that the two can disagree. The later tests pin
 * down that a wrong count neither loses elements that exist nor costs time or memory in proportion
 * to it.
 */
#include "ExpectFailure.h"
#include "MementoTestAccess.h"

#include "serialization/Exception.h"
#include "serialization/FieldValue.h"
#include "serialization/Memento.h"
#include "serialization/MementoIntervals.h"

#include <boost/container_hash/hash.hpp>
#include <gtest/gtest.h>

#include <functional>
#include <limits>

using namespace hl::serialization;
using hl::serialization::test::ExpectInvalidFieldFormat;

namespace {

class MementoCompositeTest : public ::testing::Test, protected MementoFixtureBase {
};

} // namespace

TEST_F(MementoCompositeTest, SequencesAreContainersOfIndexedElements)
{
    Memento store = Storing();
    store.Set("empty", std::vector<int>());
    store.Set("list", std::list<std::string>{"a", "b"});
    store.Set("nested", std::vector<std::vector<double>>{{1.0}, {2.0, 3.0}});
    EXPECT_EQ(Field("empty").GetType(), SnapshotField::FT_CONTAINER);
    EXPECT_EQ(Field("empty").GetSize(), 0u);
    // The container field carries the count alone; with a count of zero no element field exists,
    // and looking one up gives null.
    EXPECT_EQ(m_object.GetField("empty[0]"), nullptr);
    EXPECT_EQ(Field("list[1]").GetString(), "b");
    EXPECT_EQ(Field("nested[1]").GetSize(), 2u);
    EXPECT_EQ(FieldValueAs<double>("nested[1][1]"), 3.0);

    const Memento memento = Restoring();
    // Filled beforehand, so that an empty result proves the read replaced the old content instead
    // of leaving it or adding to it.
    std::vector<int> target{1, 2, 3};
    EXPECT_TRUE(memento.Get("empty", target));
    EXPECT_TRUE(target.empty());
    EXPECT_EQ(memento.Get<std::list<std::string>>("list"), (std::list<std::string>{"a", "b"}));
    EXPECT_EQ(memento.Get<std::vector<std::vector<double>>>("nested"), (std::vector<std::vector<double>>{{1.0}, {2.0, 3.0}}));
    // An absent field is told apart from an empty container: the read returns false and the target
    // keeps its 7.
    std::vector<int> untouched{7};
    EXPECT_FALSE(memento.Get("absent", untouched));
    EXPECT_EQ(untouched, std::vector<int>{7});
}

TEST_F(MementoCompositeTest, MissingElementsAreSkipped)
{
    Memento store = Storing();
    // The count says 3 but index 1 is never stored. The result closes the gap, so 30 moves from
    // index 2 to position 1: a vector does not keep stored indices when elements are missing.
    store.StoreContainer("v", 3);
    store.StoreField("v[0]", 10);
    store.StoreField("v[2]", 30);
    EXPECT_EQ(Restoring().Get<std::vector<int>>("v"), (std::vector<int>{10, 30}));
}

TEST_F(MementoCompositeTest, MapsKeepTheFirstEntryOfAKey)
{
    Memento store = Storing();
    store.Set("m", std::map<int, unsigned int>{{1, 10}, {2, 20}});
    // Written by hand because a map cannot hold key 4 twice. On reading, (4, 1) and (5, 2) go in,
    // then (4, 3) meets an existing key and is dropped, so 4 keeps the value 1.
    store.StoreContainer("dup", 3);
    store.StoreField("dup[0]", std::pair<int, int>(4, 1));
    store.StoreField("dup[1]", std::pair<int, int>(5, 2));
    store.StoreField("dup[2]", std::pair<int, int>(4, 3));
    // A sequence of pairs has the same stored shape as a map, so a multimap can read it. Both
    // entries of key 1 survive in stored order, 5 before 7, while key 0 moves to the front.
    store.Set("multi", std::vector<std::pair<int, int>>{{1, 5}, {1, 7}, {0, 9}});
    // Each map entry is itself a container of two: element 0 is the key and element 1 the value.
    EXPECT_EQ(Field("m[1]").GetSize(), 2u);
    EXPECT_EQ(FieldValueAs<int>("m[1][0]"), 2);

    const Memento memento = Restoring();
    std::map<int, unsigned int> target{{7, 7}};
    ASSERT_TRUE(memento.Get("m", target));
    EXPECT_EQ(target, (std::map<int, unsigned int>{{1, 10}, {2, 20}}));
    EXPECT_EQ((memento.Get<std::map<int, int>>("dup")), (std::map<int, int>{{4, 1}, {5, 2}}));

    const auto multi = memento.Get<std::multimap<int, int>>("multi");
    const std::vector<std::pair<const int, int>> expected{{0, 9}, {1, 5}, {1, 7}};
    // The form with four iterators also compares the lengths, so an extra or lost entry fails as
    // well.
    EXPECT_TRUE(std::equal(multi.begin(), multi.end(), expected.begin(), expected.end()));
}

TEST_F(MementoCompositeTest, UnorderedContainersAreStoredSortedByKey)
{
    const boost::uuids::uuid nil{};
    boost::uuids::uuid low{};
    low.data[0] = 0x01;
    boost::uuids::uuid high{};
    // The first byte 0xf0 also shows that bytes compare as unsigned: taken as signed it would be
    // -16 and sort before the nil id.
    high.data[0] = 0xf0;
    std::unordered_set<boost::uuids::uuid, boost::hash<boost::uuids::uuid>> ids{high, nil, low};
    // Text sorts by character code, not alphabetically: "B" (66) comes before "a" (97), and "a"
    // comes before the longer "ab".
    std::unordered_map<std::string, std::string> texts{{"b", "2"}, {"ab", "1"}, {"a", "0"}, {"B", "3"}};
    Memento store = Storing();
    store.Set("ids", ids);
    store.Set("texts", texts);
    EXPECT_EQ(FieldValueAs<boost::uuids::uuid>("ids[0]"), nil);
    EXPECT_EQ(FieldValueAs<boost::uuids::uuid>("ids[1]"), low);
    EXPECT_EQ(FieldValueAs<boost::uuids::uuid>("ids[2]"), high);
    EXPECT_EQ(Field("texts[0][0]").GetString(), "B");
    EXPECT_EQ(Field("texts[1][0]").GetString(), "a");
    EXPECT_EQ(Field("texts[2][0]").GetString(), "ab");
    EXPECT_EQ(Field("texts[3][0]").GetString(), "b");

    // Composite keys sort element by element.
    std::unordered_map<std::pair<std::string, std::string>, double, boost::hash<std::pair<std::string, std::string>>>
        pairs{{{"b", "a"}, 1.0}, {{"a", "z"}, 2.0}, {{"a", "b"}, 3.0}};
    // Stored order is (1, 2), (1, 9), (2, 1): the second number decides only where the first ones
    // are equal.
    std::unordered_set<std::tuple<int, int>, boost::hash<std::tuple<int, int>>> tuples{{2, 1}, {1, 9}, {1, 2}};
    store.Set("pairs", pairs);
    store.Set("tuples", tuples);
    // The path reads entry 0, its key, the key's second text. The sorted keys are (a, b), (a, z),
    // (b, a), so the entry inserted last is stored first.
    EXPECT_EQ(Field("pairs[0][0][1]").GetString(), "b");
    EXPECT_EQ(Field("pairs[1][0][1]").GetString(), "z");
    EXPECT_EQ(Field("pairs[2][0][0]").GetString(), "b");
    EXPECT_EQ(FieldValueAs<int>("tuples[0][1]"), 2);
    EXPECT_EQ(FieldValueAs<int>("tuples[1][1]"), 9);
    EXPECT_EQ(FieldValueAs<int>("tuples[2][0]"), 2);

    const Memento memento = Restoring();
    EXPECT_EQ(memento.Get<decltype(pairs)>("pairs"), pairs);
    EXPECT_EQ(memento.Get<decltype(tuples)>("tuples"), tuples);
    EXPECT_EQ(memento.Get<decltype(ids)>("ids"), ids);
    EXPECT_EQ(memento.Get<decltype(texts)>("texts"), texts);
    // The fields do not tie the data to the kind of container that wrote them: what an unordered
    // set stored, an ordered set reads.
    EXPECT_EQ(memento.Get<std::set<boost::uuids::uuid>>("ids").size(), 3u);
}

TEST_F(MementoCompositeTest, TuplesFollowTheTupleRule)
{
    Memento store = Storing();
    store.Set("pair", std::pair<double, double>(1.5, 2.5));
    store.Set("triple", std::tuple<double, double, double>(1, 2, 3));
    store.StoreContainer("single", 1);
    store.StoreField("single[0]", 8);
    EXPECT_EQ(Field("pair").GetType(), SnapshotField::FT_CONTAINER);
    EXPECT_EQ(Field("pair").GetSize(), 2u);

    const Memento memento = Restoring();
    double a = 0;
    double b = 0;
    // The target is a tuple of references, so the read writes straight into a and b.
    EXPECT_TRUE(memento.RestoreField("pair", std::tie(a, b)));
    EXPECT_EQ(a, 1.5);
    EXPECT_EQ(b, 2.5);
    // Three stored elements do not fit a pair. Too many elements are an error, whereas too few, as
    // in the next case, are accepted.
    std::pair<double, double> pair{-1, -1};
    ExpectInvalidFieldFormat([&] { memento.Get("triple", pair); });
    // With one element stored, the first member becomes 8 and the second keeps the -1 it had
    // before the read.
    std::pair<int, int> partial{-1, -1};
    EXPECT_TRUE(memento.Get("single", partial));
    EXPECT_EQ(partial, (std::pair<int, int>{8, -1}));
    // Inside a container the element starts from zero.
    store.StoreContainer("pairs", 1);
    store.StoreContainer("pairs[0]", 1);
    store.StoreField("pairs[0][0]", 6);
    // The same short pair gives 0 here, not -1, because the vector makes a fresh element and there
    // is no earlier value to keep. The fields were stored after the reading memento was made, and
    // it still finds them.
    EXPECT_EQ((memento.Get<std::vector<std::pair<int, int>>>("pairs")), (std::vector<std::pair<int, int>>{{6, 0}}));
}

TEST_F(MementoCompositeTest, VariantsStoreIndexThenValue)
{
    Memento store = Storing();
    store.Set("p", FieldValue(std::uint8_t{200}));
    store.Set("d", FieldValue(2.5));
    // A plain field, without the container of index and value, is also readable as a variant and
    // takes the field's own type.
    store.StoreField("plain", 2.5);
    store.StoreContainer("badIndex", 2);
    // Index 17 is refused although a value follows it.
    store.StoreField("badIndex[0]", std::uint64_t{17});
    store.StoreField("badIndex[1]", 1);
    store.StoreContainer("noValue", 2);
    // The count claims two elements, but the value at index 1 is missing, and alternative 5 cannot
    // be restored without one.
    store.StoreField("noValue[0]", std::uint64_t{5});

    EXPECT_EQ(Field("p").GetType(), SnapshotField::FT_CONTAINER);
    EXPECT_EQ(Field("p").GetSize(), 2u);
    EXPECT_EQ(Field("p[0]").GetType(), SnapshotField::FT_UINT64);
    // The stored index is the alternative's position in FieldValue, 2 for an 8-bit unsigned number
    // and 10 for a double. Moving alternatives around would therefore change what data already
    // stored means.
    EXPECT_EQ(FieldValueAs<std::uint64_t>("p[0]"), 2u);
    EXPECT_EQ(Field("p[1]").GetType(), SnapshotField::FT_UINT8);
    EXPECT_EQ(FieldValueAs<std::uint8_t>("p[1]"), 200);
    EXPECT_EQ(FieldValueAs<std::uint64_t>("d[0]"), 10u);

    const Memento memento = Restoring();
    EXPECT_EQ(memento.Get<FieldValue>("p"), FieldValue(std::uint8_t{200}));
    EXPECT_EQ(memento.Get<FieldValue>("plain"), FieldValue(2.5));
    FieldValue value = std::string("kept");
    ExpectInvalidFieldFormat([&] { memento.Get("badIndex", value); });
    ExpectInvalidFieldFormat([&] { memento.Get("noValue", value); });
    // Neither failed read has touched the target: the variant is replaced only when both index and
    // value could be read.
    EXPECT_EQ(value, FieldValue(std::string("kept")));

    // A variant with an empty alternative, like the domain's value type.
    using Value = std::variant<std::monostate, double, std::string>;
    store.Set("empty", Value());
    // The empty alternative has no content of its own, yet a bool field is stored in its place.
    EXPECT_EQ(Field("empty[1]").GetType(), SnapshotField::FT_BOOL);
    // Starting from another alternative makes sure that index 0 can only come from the read.
    Value restored = 1.0;
    ASSERT_TRUE(memento.Get("empty", restored));
    EXPECT_EQ(restored.index(), 0u);

    // An empty value written without its content element reads the same;
    // any other alternative needs its content.
    store.StoreContainer("bare", 1);
    store.StoreField("bare[0]", std::uint64_t{0});
    store.StoreContainer("bareNumber", 1);
    store.StoreField("bareNumber[0]", std::uint64_t{1});
    restored = 1.0;
    ASSERT_TRUE(memento.Get("bare", restored));
    EXPECT_EQ(restored.index(), 0u);
    restored = 1.0;
    ExpectInvalidFieldFormat([&] { memento.Get("bareNumber", restored); });
    EXPECT_EQ(restored, Value(1.0));
}

TEST_F(MementoCompositeTest, ArraysOfOptionalIntervalSets)
{
    using Days = std::array<std::optional<boost::icl::interval_set<int>>, 7>;
    boost::icl::interval_set<int> hours;
    hours.add(boost::icl::interval<int>::right_open(8, 12));
    hours.add(boost::icl::interval<int>::right_open(13, 17));
    Memento store = Storing();
    // Three slots are claimed for an array of seven, and each shows another case: slot 0 has a
    // value, slot 1 a field without a value, slot 2 no field.
    store.StoreContainer("days", 3);
    store.StoreField("days[0]", hours);
    store.StoreField("days[1]");
    // Only slot 0 is given; the other six are empty optionals, and each is still stored as a null
    // field, which makes the size 7.
    store.Set("all", Days{hours});
    EXPECT_EQ(Field("all").GetSize(), 7u);
    EXPECT_EQ(Field("days[0]").GetSize(), 2u);
    // The path reads slot 0, its second interval, the lower bound: 13 from the interval 13 to 17.
    EXPECT_EQ(FieldValueAs<int>("days[0][1][0]"), 13);
    EXPECT_EQ(Field("all[6]").GetType(), SnapshotField::FT_NULL);

    const Memento memento = Restoring();
    boost::icl::interval_set<int> other;
    other.add(boost::icl::interval<int>::right_open(1, 2));
    Days days;
    // Every slot gets a value that is not stored anywhere, so the checks can tell a slot that was
    // emptied from one that was left alone.
    days.fill(other);
    ASSERT_TRUE(memento.Get("days", days));
    EXPECT_EQ(days[0], hours);
    EXPECT_FALSE(days[1]);
    EXPECT_EQ(days[2], other) << "slot without a stored element keeps its value";
    for (std::size_t i = 3; i < 7; ++i) {
        EXPECT_EQ(days[i], other) << "slot " << i << " lies beyond the stored count";
    }
    EXPECT_EQ(memento.Get<Days>("all")[0], hours);
}

TEST_F(MementoCompositeTest, SplitIntervalMapsAddUp)
{
    Memento store = Storing();
    store.StoreContainer("m", 2);
    // The two stored ranges overlap between 5 and 10. Reading adds them up, giving 1 up to 5, 1 +
    // 2 = 3 up to 10 and 2 up to 15, hence three segments.
    store.StoreField("m[0]", std::tuple<double, double, double>(0, 10, 1));
    store.StoreField("m[1]", std::tuple<double, double, double>(5, 15, 2));
    const Memento memento = Restoring();
    boost::icl::split_interval_map<double, double> map;
    ASSERT_TRUE(memento.Get("m", map));
    EXPECT_EQ(map(2.0), 1.0);
    EXPECT_EQ(map(7.0), 3.0);
    EXPECT_EQ(map(12.0), 2.0);
    EXPECT_EQ(boost::icl::interval_count(map), 3u);

    boost::icl::split_interval_map<double, double> copy;
    // Storing the summed map writes its three separate segments, which no longer overlap, so
    // reading them back adds nothing twice.
    Storing().StoreField("copy", map);
    ASSERT_TRUE(memento.Get("copy", copy));
    EXPECT_EQ(copy, map);
}

TEST_F(MementoCompositeTest, DamagedCountsStayBounded)
{
    Memento store = Storing();
    // Reserving room for this count would fail, and looping up to it would never end.
    store.StoreContainer("huge", std::numeric_limits<std::uint64_t>::max());
    store.StoreField("huge[0]", 1);
    store.StoreField("number", std::uint64_t{1} << 62);
    store.StoreField("number[3]", 4);
    // These two ids resemble elements of "number" but are not spelled as an element id is, so
    // neither 5 nor 6 may turn up in the result.
    store.StoreField("number[03]", 5);
    store.StoreField("number[1]x", 6);
    const Memento memento = Restoring();
    // A count beyond what the object can hold finds the elements that exist,
    // as any other count with missing elements does.
    std::vector<int> values{9};
    ASSERT_TRUE(memento.Get("huge", values));
    EXPECT_EQ(values, std::vector<int>{1});
    std::any any;
    ASSERT_TRUE(memento.Get("huge", any));
    EXPECT_TRUE(AreEqual(any, std::any(std::vector<std::any>{1})));
    // A plain number taken as a count finds only the element fields that exist.
    EXPECT_EQ(memento.Get<std::vector<int>>("number"), std::vector<int>{4});
}

// A container whose count exceeds the fields of a small object (10 claimed
// by an object of 6 fields) still restores the elements it has.
TEST_F(MementoCompositeTest, ContainerCountBeyondTheObjectsFieldsKeepsFoundElements)
{
    Snapshot snapshot(Snapshot::Tag{}, "", nullptr, 1);
    const boost::posix_time::ptime time(boost::gregorian::date(2020, 1, 1));
    SnapshotObject& small = snapshot.AddObject(MakeId(1), MakeId(3), 1, time, time);
    Memento store = MementoTestAccess::Make(snapshot, small, Memento::STORE);
    store.StoreContainer("v", 10);
    store.StoreField("v[3]", 7);
    store.StoreContainer("m", 8);
    store.StoreField("m[2]", std::pair<int, int>(1, 2));
    // The fields are "v", "v[3]", "m", "m[2]" and the pair's two members, so both claimed counts,
    // 10 and 8, are larger than the whole object.
    ASSERT_EQ(small.GetFieldCount(), 6u);
    const Memento memento = MementoTestAccess::Make(snapshot, small, Memento::RESTORE);
    std::vector<int> values{9, 9};
    ASSERT_TRUE(memento.Get("v", values));
    EXPECT_EQ(values, std::vector<int>{7});
    EXPECT_EQ((memento.Get<std::map<int, int>>("m")), (std::map<int, int>{{1, 2}}));
}

// Many numbers that each claim about as many elements as the object has
// fields: every element read must not walk all those indices (a file of a few
// megabytes would otherwise keep the reader busy for hours).
TEST_F(MementoCompositeTest, NumbersTakenAsCountsCostNoLoopOverMissingElements)
{
    constexpr std::uint32_t count = 20000;
    Memento store = Storing();
    store.StoreContainer("outer", count);
    for (std::uint32_t i = 0; i < count; ++i) {
        // Each element is a plain number, which the inner vector takes as its count. Trying every
        // index would mean 20000 × 20000, or 400 million, lookups.
        store.StoreField(MakeIndexedFieldId("outer", i), count);
    }
    store.StoreField("outer[7][3]", 5);
    Memento memento = Restoring();
    const auto outer = memento.Get<std::vector<std::vector<int>>>("outer");
    ASSERT_EQ(outer.size(), count);
    EXPECT_EQ(outer[7], std::vector<int>{5});
    EXPECT_TRUE(outer[8].empty());

    // Fields added through the same memento are seen by its next read.
    memento.StoreField("outer[7][1]", 4);
    // The 4 was stored last but comes first: elements are read in the order of their indices, 1
    // before 3, not in the order of storing.
    EXPECT_EQ(memento.Get<std::vector<int>>("outer[7]"), (std::vector<int>{4, 5}));
}
