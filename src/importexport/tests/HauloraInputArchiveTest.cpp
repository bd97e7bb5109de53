/*
 * Builds small archives in memory, stores them as files and reads them back through the real
 * reader to pin down the archive format. Good input goes through HauloraReading, which opens the
 * file, reads the snapshot and then compares it with the records read the way Import does. Bad
 * input goes through HauloraReadError, which runs the same two ways of reading and wants one and
 * the same message from both. A new case built on either helper therefore covers both reading
 * paths. Ids are derived by each archive object, so a record must be looked up with the archive
 * that read it.
 */
#include "importexport/HauloraInputArchive.h"

#include "HauloraImportFixture.h"
#include "HauloraTestFile.h"

#include "serialization/Snapshot.h"
#include "serialization/SnapshotObject.h"

#include <gtest/gtest.h>

#include <map>

namespace hl::importexport {
namespace {

using serialization::SnapshotField;
using test::HauloraArchiveWriter;
using test::HauloraBytes;
using test::HauloraErrorOf;
using test::HauloraRecord;
using test::HauloraTestFile;

// The fields of a stored object by id, walked rather than looked up: a
// lookup refuses the raw type 17.
std::map<std::string, const SnapshotField*> HauloraFieldsOf(const serialization::SnapshotObject& object)
{
    // The map points at the fields inside the object and copies none of them, so the object has to
    // outlive it.
    std::map<std::string, const SnapshotField*> fields;
    for (const auto& [fieldId, field] : object.GetFields()) {
        fields.emplace(fieldId, &field);
    }
    return fields;
}

// Import reads the records apart from the snapshot, and makes each a stored
// object when it is asked for: every one must come out as the snapshot has it.
void ExpectRecordsAsInSnapshot(HauloraInputArchive& archive, const std::string& path,
    const serialization::Snapshot& snapshot, const std::vector<std::uint64_t>& numbers)
{
    // Called after ReadSnapshot on the same archive, so a second pass over the file has to work on
    // a reader already used. The checks live in a void function because ASSERT macros return from
    // the function they stand in and cannot be used in a constructor.
    HauloraArchiveTestAccess::ReadRecords(archive, path);
    // The counts are compared first, as the loop below visits the given numbers and would not
    // notice a snapshot object nobody named. With the default empty list this holds for a file
    // without records only.
    ASSERT_EQ(numbers.size(), snapshot.GetObjects().size());
    for (const std::uint64_t number : numbers) {
        const auto& stored = snapshot.GetObject(archive.MakeObjectId(number));
        // Kept in a local because the object taken from it below is a reference and needs the
        // memento alive until the fields are compared.
        const auto memento = HauloraArchiveTestAccess::MakeMemento(archive, number);
        const serialization::SnapshotObject& made = memento->GetSnapshotObject();
        EXPECT_EQ(made.GetClassId(), stored.GetClassId()) << number;
        const auto expected = HauloraFieldsOf(stored);
        const auto actual = HauloraFieldsOf(made);
        // Equal counts, together with finding each expected id below, prove that both objects have
        // the same set of ids. Without this check a surplus field in the made object would go
        // unseen.
        ASSERT_EQ(actual.size(), expected.size()) << number;
        for (const auto& [fieldId, field] : expected) {
            const auto found = actual.find(fieldId);
            ASSERT_NE(found, actual.end()) << number << " " << fieldId;
            EXPECT_TRUE(*found->second == *field) << number << " " << fieldId;
        }
    }
}

// The numbers of the records the file holds, in their order.
std::vector<std::uint64_t> HauloraRecordNumbers(const HauloraArchiveWriter& writer)
{
    std::vector<std::uint64_t> numbers;
    for (const HauloraRecord& record : writer.Records()) {
        numbers.push_back(record.ObjectNumber());
    }
    return numbers;
}

// A reading of one file: the reader and the snapshot it read. With the
// numbers of its records, the records read as Import reads them must agree.
struct HauloraReading {
    // A caller passing bytes gives the record numbers itself. Leaving them out states that the
    // file has no records, and the comparison then fails for a file that has some.
    explicit HauloraReading(const std::string& bytes, const std::vector<std::uint64_t>& numbers = {})
        : file(bytes)
        , archive(file.Path())
    {
        archive.Open(file.Path());
        snapshot = archive.ReadSnapshot(0);
        ExpectRecordsAsInSnapshot(archive, file.Path(), *snapshot, numbers);
    }
    // The numbers come from the writer and not from what was read, so a record the reader lost
    // shows up as a wrong count.
    explicit HauloraReading(const HauloraArchiveWriter& writer)
        : HauloraReading(writer.File(), HauloraRecordNumbers(writer))
    {
    }

    // MakeObjectId turns the record number into the id this reader gave it; an id from another
    // archive object would not be found here, even for the same file.
    const serialization::SnapshotObject& Object(std::uint64_t number) const
    {
        return snapshot->GetObject(archive.MakeObjectId(number));
    }
    // The reference points into the snapshot this reading owns. An unknown id throws, which ends
    // the test as a failure and names the field, so callers need no null check.
    const SnapshotField& Field(std::uint64_t number, const std::string& id) const
    {
        // Walked rather than looked up: a lookup refuses the raw type 17.
        for (const auto& [fieldId, field] : Object(number).GetFields()) {
            if (fieldId == id) {
                return field;
            }
        }
        throw std::runtime_error("no field " + id);
    }

    // Members are built in this order, and the archive is constructed from the file's path, so the
    // file has to stay declared before it.
    HauloraTestFile file;
    HauloraInputArchive archive;
    std::unique_ptr<serialization::Snapshot> snapshot;
};

// The error reading the bytes of a whole file gives; reading its records
// as Import does fails alike.
std::string HauloraReadError(const std::string& bytes)
{
    const HauloraTestFile file(bytes);
    HauloraInputArchive archive(file.Path());
    // Open and ReadSnapshot share one capture because either may be the call that refuses the
    // file; callers compare the text and not the stage it came from.
    const std::string error = HauloraErrorOf([&] {
        archive.Open(file.Path());
        archive.ReadSnapshot(0);
    });
    // Uses the archive that has just failed, so ReadRecords must give the same message whatever
    // state the first attempt left behind.
    EXPECT_EQ(HauloraErrorOf([&] { HauloraArchiveTestAccess::ReadRecords(archive, file.Path()); }), error);
    return error;
}

std::string HauloraReadError(const HauloraArchiveWriter& writer)
{
    return HauloraReadError(writer.File());
}

// One record holding one field whose bytes (field number, code, payload) are given.
HauloraArchiveWriter HauloraWithField(const HauloraBytes& field)
{
    // The field goes in as raw bytes, so a test can announce lengths or codes that the writer's
    // typed methods would not produce.
    HauloraArchiveWriter writer;
    writer.Add(1, 7).RawBytes(field);
    return writer;
}

// The id, type and size one stored field must have.
struct HauloraExpectedField {
    const char* id;
    SnapshotField::Type type;
    // Bytes for plain values and strings, with no terminator counted, so "Road" has 4. For a
    // container it is the number of elements, so a vector of three strings has 3.
    std::uint64_t size;
};

// Checks the listed fields alone: a field left out of the list is not noticed, while a listed one
// the record lacks makes Field throw.
void ExpectHauloraFields(
    const HauloraReading& reading, std::uint64_t number, const std::vector<HauloraExpectedField>& fields)
{
    for (const HauloraExpectedField& e : fields) {
        const SnapshotField& field = reading.Field(number, e.id);
        EXPECT_EQ(field.GetType(), e.type) << e.id;
        EXPECT_EQ(field.GetSize(), e.size) << e.id;
    }
}

TEST(HauloraArchiveFormat, RefusesFilesItCannotRead)
{
    struct Case {
        const char* what;
        std::uint32_t blockSize;
        std::uint32_t version;
        std::uint32_t revision;
        const char* error;
    };
    // Each row changes one value of the accepted header 4096, 2051, 81005, so the message can be
    // traced to that value. Block sizes are tried on both sides of 4096, and revisions on both
    // sides of 81005: newer is refused just as older is.
    const Case cases[] = {
        {"block size 4095", 4095, 2051, 81005, "the archive's header is damaged: its block size is not the one the format has"},
        {"block size 4097", 4097, 2051, 81005, "the archive's header is damaged: its block size is not the one the format has"},
        {"older revision", 4096, 2051, 81004, "INVALID_FILE_VERSION"},
        {"newer revision", 4096, 2051, 81006, "INVALID_FILE_VERSION"},
        {"other version", 4096, 2050, 81005, "INVALID_FILE_VERSION"},
    };
    for (const Case& c : cases) {
        // A new writer for each row keeps one row's change from reaching the next.
        HauloraArchiveWriter writer;
        writer.blockSize = c.blockSize;
        writer.version = c.version;
        writer.revision = c.revision;
        EXPECT_EQ(HauloraReadError(writer), c.error) << c.what;
    }

    std::string wrongMagic = HauloraArchiveWriter().File();
    wrongMagic[0] = 'k';
    EXPECT_EQ(HauloraReadError(wrongMagic), "the file is no Haulora project archive");
    // The inner marker is altered before the stream is packed, so decompression succeeds and the
    // fault appears in the data. That separates this message from the one for a wrong first byte
    // of the file.
    const HauloraArchiveWriter plain;
    std::string wrongStreamMagic = plain.Stream();
    wrongStreamMagic[1] = 'o';
    EXPECT_EQ(HauloraReadError(plain.File(wrongStreamMagic)),
        "the archive's header is damaged: its data do not begin as a project's do");
    // Six bytes end before the header does, and running out of input is reported as such.
    EXPECT_EQ(HauloraReadError(std::string("KORVEX")), "the archive is cut short");
    std::string corrupt = plain.File();
    // A zlib header read as a big-endian 16-bit number must be a multiple of 31. Flipping the
    // lowest bit shifts it by one and breaks that: 0x789C is 30876 = 31 * 996, while 0x789D leaves
    // a remainder of 1.
    corrupt[34] = static_cast<char>(corrupt[34] ^ 1); // the zlib header's check bits
    EXPECT_EQ(HauloraReadError(corrupt), "the archive's compressed data are damaged");
    EXPECT_EQ(HauloraErrorOf([] { HauloraInputArchive("/no/such/file.hl5").Open("/no/such/file.hl5"); }),
        "the archive cannot be opened");
}

TEST(HauloraArchiveFormat, EndsAtTheZeroMarkerOnly)
{
    // An end marker with no record before it is a valid archive and gives an empty snapshot, not
    // an error.
    const HauloraReading empty {HauloraArchiveWriter()};
    EXPECT_TRUE(empty.snapshot->GetObjects().empty());

    // Whatever follows the compressed stream is never read.
    const HauloraReading trailing(HauloraArchiveWriter().File() + std::string(100, '\x7F'));
    EXPECT_TRUE(trailing.snapshot->GetObjects().empty());

    // The one record is whole, yet the stream stops without the marker. Accepting that would let a
    // file cut between two records pass as a smaller project.
    HauloraArchiveWriter unterminated;
    unterminated.Add(1, 7).Int(100, 5);
    unterminated.endMarker = false;
    EXPECT_EQ(HauloraReadError(unterminated), "the archive is cut short");

    // The two records differ in class, 7 and 8, but share number 1. The object id comes from the
    // number, so the second one collides.
    HauloraArchiveWriter twice;
    twice.Add(1, 7);
    twice.Add(1, 8);
    EXPECT_EQ(HauloraReadError(twice), "object already exists");
}

TEST(HauloraArchiveFormat, KeepsEveryRecordWholeHoweverLarge)
{
    // Payloads larger than one step of reading, many small records between
    // them, and a record whose last field runs past the size it gives.
    const auto pattern = [](std::size_t size, char first) {
        // The pattern repeats after 251 bytes, which fits no power-of-two block: byte 4096 is
        // first + 80, not first. A block dropped or repeated in one of the two readings therefore
        // changes the bytes compared.
        std::string bytes(size, '\0');
        for (std::size_t i = 0; i < size; ++i) {
            bytes[i] = static_cast<char>(first + i % 251);
        }
        return bytes;
    };
    HauloraArchiveWriter writer;
    // 3 << 20 is 3145728 bytes in a single field.
    writer.Add(1, 147).Text(100, "first").Binary(200, pattern(3 << 20, 'a'));
    // Numbers 10 to 30009 make 30000 records, and the last of them is checked below. They leave 1,
    // 2 and 3 free for the records around them.
    for (std::uint64_t number = 10; number < 30010; ++number) {
        writer.Add(number, 148)
            .Text(100, "Location " + std::to_string(number))
            .Int(300, static_cast<std::int32_t>(number))
            .Double(301, 0.5 * double(number))
            .Ref(216, 1);
    }
    // One byte of fields announced, nine read: the next record follows them.
    writer.Add(2, 7).Int(1, 5).SizeOverride(17);
    // The odd length, 1572871 bytes, puts the text behind it at an uneven offset, so the text
    // arrives whole only if the payload was consumed to the byte.
    writer.Add(3, 147).Binary(200, pattern((3 << 19) + 7, 'A')).Text(100, "last");

    const HauloraReading reading(writer);
    EXPECT_EQ(reading.Field(1, "200").GetSize(), std::uint64_t(3) << 20);
    EXPECT_EQ(reading.Field(3, "200").GetSize(), (std::uint64_t(3) << 19) + 7);
    EXPECT_EQ(serialization::ReadValue<std::int32_t>(reading.Field(2, "1")), 5);
    EXPECT_EQ(serialization::ReadValue<std::int32_t>(reading.Field(30009, "300")), 30009);
}

TEST(HauloraArchiveFormat, StoresScalarsUnderTheirFieldNumbers)
{
    HauloraArchiveWriter writer;
    // Codes 8 and 9 both hold four bytes and differ in the stored type. Code 18 has a length
    // before its bytes and code 17 has four bare bytes, yet both end as raw type 17, with sizes 3
    // and 4.
    writer.Add(3, 29)
        .Field(1, 8, HauloraBytes().U32(0xFFFFFFF0u))
        .Field(2, 9, HauloraBytes().I32(-5))
        .Field(3, 18, HauloraBytes().U32(3).Raw("abc"))
        .Field(4, 17, HauloraBytes().U32(0x01020304))
        .Text(5, "")
        .Text(6, "Road")
        .Int(7, 1)
        .Int(7, 2)
        .Ref(8, 0)
        .Ref(9, 77)
        .Double(10, 2.5);
    const HauloraReading reading(writer);
    ExpectHauloraFields(reading, 3, {
        {"1", SnapshotField::FT_UINT32, 4},
        {"2", SnapshotField::FT_INT32, 4},
        {"3", SnapshotField::Type(17), 3},
        {"4", SnapshotField::Type(17), 4},
        {"5", SnapshotField::FT_STRING, 0},
        {"6", SnapshotField::FT_STRING, 4},
        {"7", SnapshotField::FT_INT32, 4},
        {"7*", SnapshotField::FT_INT32, 4},
        {"8", SnapshotField::FT_UUID, 16},
        {"10", SnapshotField::FT_DOUBLE, 8},
    });
    EXPECT_EQ(serialization::ReadValue<std::int32_t>(reading.Field(3, "2")), -5);
    EXPECT_EQ(reading.Field(3, "6").GetString(), "Road");
    // A field number used twice in one record keeps both values: the second is stored under the
    // number with a star, so "7*" holds 2.
    EXPECT_EQ(serialization::ReadValue<std::int32_t>(reading.Field(3, "7*")), 2);
    // Reference 0 stands for no object and becomes the nil id, not an id derived from the number
    // 0.
    EXPECT_EQ(serialization::ReadValue<boost::uuids::uuid>(reading.Field(3, "8")), boost::uuids::uuid {});
    // A reference to a number no record has still names its derived id.
    EXPECT_EQ(serialization::ReadValue<boost::uuids::uuid>(reading.Field(3, "9")), reading.archive.MakeObjectId(77));
    EXPECT_EQ(reading.Object(3).GetClassId(), reading.archive.MakeClassId(29));

    // There is one starred name for a repeated number. The third value has no name left and the
    // file is refused rather than a value being overwritten.
    HauloraArchiveWriter thrice;
    thrice.Add(1, 7).Int(7, 1).Int(7, 2).Int(7, 3);
    EXPECT_EQ(HauloraReadError(thrice), "field already exists");
}

TEST(HauloraArchiveFormat, StoresContainersAsElementFields)
{
    HauloraArchiveWriter writer;
    // Code 20 writes its count, one element code and then bare elements, so field 2 is 3, 15 and
    // three strings. Codes 23 and 25 write a code before each element and can mix types, as field
    // 4 does with int32 9 and "x".
    writer.Add(1, 7)
        // An empty vector has no type code: the next field follows its count.
        .Field(1, 20, HauloraBytes().U32(0))
        .Field(2, 20, HauloraBytes().U32(3).U8(15).Text("a").Text("bc").Text(""))
        .Map(3, 7, 24, {{HauloraBytes().I32(0), HauloraBytes().U64(5)}, {HauloraBytes().I32(4), HauloraBytes().U64(0)}})
        .Field(4, 23, HauloraBytes().U32(2).U8(7).I32(9).U8(15).Text("x"))
        .Field(5, 25, HauloraBytes().U32(2).U8(13).F64(1.5).U8(1).U8(1))
        .Int(6, 42);
    const HauloraReading reading(writer);
    // The container's own field holds its count, and the elements are separate fields whose ids
    // add the index in brackets. A map entry is itself a container of two: 3[1][0] is the key 4
    // and 3[1][1] its reference 0.
    ExpectHauloraFields(reading, 1, {
        {"1", SnapshotField::FT_CONTAINER, 0},
        {"2", SnapshotField::FT_CONTAINER, 3},
        {"2[0]", SnapshotField::FT_STRING, 1},
        {"2[1]", SnapshotField::FT_STRING, 2},
        {"2[2]", SnapshotField::FT_STRING, 0},
        {"3", SnapshotField::FT_CONTAINER, 2},
        {"3[1]", SnapshotField::FT_CONTAINER, 2},
        {"3[1][0]", SnapshotField::FT_INT32, 4},
        {"3[1][1]", SnapshotField::FT_UUID, 16},
        {"4[0]", SnapshotField::FT_INT32, 4},
        {"4[1]", SnapshotField::FT_STRING, 1},
        {"5", SnapshotField::FT_CONTAINER, 2},
        {"5[0]", SnapshotField::FT_DOUBLE, 8},
        {"5[1]", SnapshotField::FT_BOOL, 1},
        {"6", SnapshotField::FT_INT32, 4},
    });
    // The plain field after the containers arrives intact only if the reader stopped at the right
    // byte in each of them.
    EXPECT_EQ(serialization::ReadValue<std::int32_t>(reading.Field(1, "6")), 42);
    EXPECT_EQ(serialization::ReadValue<boost::uuids::uuid>(reading.Field(1, "3[0][1]")), reading.archive.MakeObjectId(5));
}

TEST(HauloraArchiveFormat, RefusesMalformedContainers)
{
    struct Case {
        const char* what;
        HauloraBytes field;
        const char* error;
    };
    // An empty list is refused although an empty vector is allowed, and a pair must have exactly
    // two elements. Code 0 is an error both as a field's code and as a vector's element code,
    // whereas an unknown code is skipped.
    const Case cases[] = {
        {"empty list", HauloraBytes().U32(1).U8(23).U32(0), "size > 0"},
        {"pair of three", HauloraBytes().U32(1).U8(25).U32(3).U8(7).I32(1).U8(7).I32(2).U8(7).I32(3), "size == 2"},
        {"type code 0", HauloraBytes().U32(1).U8(0).I32(1), "type"},
        {"vector element of code 0", HauloraBytes().U32(1).U8(20).U32(1).U8(0), "type"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(HauloraReadError(HauloraWithField(c.field)), c.error) << c.what;
    }
}

TEST(HauloraArchiveFormat, ChecksLengthsAndCountsAgainstTheRecord)
{
    // Each announces more than its record holds, up to 4 GiB: refused before
    // anything is allocated or looped over.
    struct Case {
        const char* what;
        HauloraBytes field;
    };
    // Lengths have to be compared with the bytes left, not added to a position in 32 bits:
    // 0xFFFFFFFF plus the 9 bytes before it would wrap to 8 and seem to fit. The unknown code 14
    // is checked as well, although its content would be skipped.
    const Case cases[] = {
        {"string of 4 GiB", HauloraBytes().U32(1).U8(15).U32(0xFFFFFFFFu)},
        {"binary beyond the record", HauloraBytes().U32(1).U8(16).U32(100).Raw("short")},
        {"vector of 4 G elements", HauloraBytes().U32(1).U8(20).U32(0xFFFFFFFFu).U8(1).U8(1)},
        {"map of 4 G pairs", HauloraBytes().U32(1).U8(21).U32(0xFFFFFFFFu).U8(1).U8(1).U8(1).U8(1)},
        {"list of 4 G elements", HauloraBytes().U32(1).U8(23).U32(0xFFFFFFFFu).U8(1).U8(1)},
        {"unknown code of 4 GiB", HauloraBytes().U32(1).U8(14).U32(0xFFFFFFFFu)},
        {"string element beyond the record", HauloraBytes().U32(1).U8(20).U32(1).U8(15).U32(1000)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(HauloraReadError(HauloraWithField(c.field)), "the archive is cut short") << c.what;
    }

    // A record that claims more than the stream holds ends with the stream.
    HauloraArchiveWriter lying;
    // The record claims 0xFFFFFFFF bytes, so the field's 0x7FFFFFF0 fits inside it and a check
    // against the record's size alone would let it through. The stream itself has to set the
    // limit.
    lying.Add(1, 7).RawBytes(HauloraBytes().U32(1).U8(16).U32(0x7FFFFFF0u).Raw("abc")).SizeOverride(0xFFFFFFFFu);
    EXPECT_EQ(HauloraReadError(lying), "the archive is cut short");
}

TEST(HauloraArchiveFormat, SkipsCodesItDoesNotKnow)
{
    // The negative values become bytes with the top bit set: -1 is 0xFF and -128 is 0x80. They
    // must be taken as unknown codes like 14 or 100.
    for (const int code : {14, 19, 22, 26, 100, -1, -128}) {
        HauloraArchiveWriter writer;
        // An unknown code is followed by a length and that many bytes, here 4, which is what lets
        // the reader step over it to field 2.
        writer.Add(1, 7)
            .RawBytes(HauloraBytes().U32(1).U8(static_cast<std::uint8_t>(code)).U32(4).I32(-1))
            .Int(2, 11);
        const HauloraReading reading(writer);
        // A skipped field leaves nothing behind, not even an empty entry.
        EXPECT_EQ(reading.Object(1).GetField("1"), nullptr) << code;
        EXPECT_EQ(serialization::ReadValue<std::int32_t>(reading.Field(1, "2")), 11) << code;
    }
}

TEST(HauloraArchiveFormat, StopsNestingAtItsLimit)
{
    // Lists of one element each around one int32.
    const auto nested = [](int depth) {
        HauloraBytes bytes;
        // The field number comes once, then five bytes for each level. Depth 2 gives 1, 23, 1, 23,
        // 1, 7, 1, and the int32 ends up as field 1[0][0].
        bytes.U32(1);
        for (int level = 0; level < depth; ++level) {
            bytes.U8(23).U32(1);
        }
        return bytes.U8(7).I32(1);
    };
    // The limit is inclusive: MaxNesting levels are read down to the innermost value, and one more
    // is refused.
    const HauloraReading deepest(HauloraWithField(nested(HauloraInputArchive::MaxNesting)));
    std::string id = "1";
    for (int level = 0; level < HauloraInputArchive::MaxNesting; ++level) {
        id += "[0]";
    }
    EXPECT_EQ(deepest.Field(1, id).GetType(), SnapshotField::FT_INT32);
    EXPECT_EQ(HauloraReadError(HauloraWithField(nested(HauloraInputArchive::MaxNesting + 1))),
        "containers nested too deeply");
    // Deep enough to exhaust the stack without the limit.
    EXPECT_EQ(HauloraReadError(HauloraWithField(nested(100000))), "containers nested too deeply");
}

TEST(HauloraArchiveFormat, TwoReadingsDifferInIdsOnly)
{
    HauloraArchiveWriter writer;
    writer.Add(1, 29).Text(100, "Project").Ref(241, 2);
    writer.Add(2, 31).Text(100, "Name");
    const HauloraTestFile file(writer);
    HauloraInputArchive first(file.Path());
    HauloraInputArchive second(file.Path());
    first.Open(file.Path());
    second.Open(file.Path());
    const auto a = first.ReadSnapshot(0);
    const auto b = second.ReadSnapshot(0);
    // Ids depend on the archive object as well as on the number, so two readings of one file share
    // neither object nor class ids.
    EXPECT_NE(first.MakeObjectId(1), second.MakeObjectId(1));
    EXPECT_NE(first.MakeClassId(29), second.MakeClassId(29));
    for (const std::uint64_t number : {1, 2}) {
        const auto& x = a->GetObject(first.MakeObjectId(number));
        const auto& y = b->GetObject(second.MakeObjectId(number));
        // Equal counts plus the lookup of each field below show that both readings have the same
        // field ids.
        ASSERT_EQ(x.GetFieldCount(), y.GetFieldCount());
        for (const auto& [fieldId, field] : x.GetFields()) {
            // Looking up is enough here, since the records hold just text and references and no
            // raw type 17. Types and sizes are compared but not values, because the reference in
            // field 241 rightly differs between the readings.
            const SnapshotField* other = y.GetField(fieldId);
            ASSERT_NE(other, nullptr) << fieldId;
            EXPECT_EQ(other->GetType(), field.GetType()) << fieldId;
            EXPECT_EQ(other->GetSize(), field.GetSize()) << fieldId;
        }
    }
    // Inside one reading the reference must match the id that the same archive gave object 2, or
    // the two objects would come apart.
    EXPECT_EQ(serialization::ReadValue<boost::uuids::uuid>(*a->GetObject(first.MakeObjectId(1)).GetField("241")),
        first.MakeObjectId(2));
}

TEST(HauloraArchiveFormat, RecordsOfOneClassKeepTheirOwnFields)
{
    // Records of one class with more, fewer and other fields than the one
    // before: each keeps exactly its own, whatever room the last one took.
    HauloraArchiveWriter writer;
    // The longest plain record comes first, then one with a single field and one with none, so
    // anything left over from the record before would show as an extra field.
    writer.Add(1, 7).Int(1, 10).Int(2, 20).Int(3, 30).Text(4, "four").Double(5, 5.5);
    writer.Add(2, 7).Int(1, 11);
    writer.Add(3, 7);
    writer.Add(4, 7)
        .Int(1, 12)
        .Field(2, 20, HauloraBytes().U32(3).U8(7).I32(1).I32(2).I32(3))
        .Text(3, "three")
        .Ref(4, 1);
    writer.Add(5, 8).Bool(1, true);
    // Comes after a record of class 8 and lists field 9 before field 1, so neither a change of
    // class nor the order of the numbers may matter.
    writer.Add(6, 7).Int(9, 19).Int(1, 13);
    const HauloraReading reading(writer);
    // Container elements count as fields. Record 4 has 7: field 1, the vector with its three
    // elements, the text and the reference, 1 + 4 + 1 + 1.
    const std::map<std::uint64_t, std::size_t> counts = {{1, 5}, {2, 1}, {3, 0}, {4, 7}, {5, 1}, {6, 2}};
    for (const auto& [number, count] : counts) {
        EXPECT_EQ(reading.Object(number).GetFieldCount(), count) << number;
    }
    EXPECT_EQ(serialization::ReadValue<std::int32_t>(reading.Field(2, "1")), 11);
    EXPECT_EQ(serialization::ReadValue<std::int32_t>(reading.Field(4, "2[2]")), 3);
    EXPECT_EQ(reading.Field(4, "3").GetString(), "three");
    EXPECT_EQ(serialization::ReadValue<std::int32_t>(reading.Field(6, "9")), 19);
    EXPECT_EQ(reading.Object(6).GetClassId(), reading.Object(1).GetClassId());
    EXPECT_NE(reading.Object(5).GetClassId(), reading.Object(1).GetClassId());
    EXPECT_EQ(reading.Object(5).GetClassId(), reading.archive.MakeClassId(8));
}

} // namespace
} // namespace hl::importexport
