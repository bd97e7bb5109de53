/*
 * Writes snapshots as XML and reads them back, and feeds the reader handwritten documents, both
 * valid and broken. The fixture builds a snapshot field by field, and its RoundTrip compares the
 * state read with the one written and then the text of a second write with the first. The other
 * tests mostly wrap field lines in Document or kHeader and look at the resulting snapshot or at
 * the exact message that ReadError returns. The later ones aim at reuse between objects of one
 * class, long tokens, limits on memory and depth, and a failing stream.
 */
#include "ProgressRecorder.h"

#include "serialization/Exception.h"
#include "serialization/OutputArchive.h"
#include "serialization/Snapshot.h"
#include "serialization/StringConversion.h"
#include "serialization/XmlInputArchive.h"
#include "serialization/XmlOutputArchive.h"
#include "utils/ProgressObserver.h"

#include <boost/date_time/posix_time/posix_time.hpp>
#include <boost/uuid/string_generator.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <limits>
#include <random>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

namespace hl::serialization {
namespace {

using boost::posix_time::ptime;
using boost::posix_time::time_duration;
using boost::posix_time::time_from_string;

// Both ids are also spelled out in the literal documents below, so a change here has to be made
// there too.
const boost::uuids::uuid kClass = boost::uuids::string_generator()("0c1f6a52-3d8e-4f43-9d7e-5a1b2c3d4e5f");
const boost::uuids::uuid kObject = boost::uuids::string_generator()("00000000-0000-4000-8000-000000000001");

// Returns the archive text of a snapshot. The callback gives the same class name for every class
// id, so all objects get the element hl__domain__Task and are told apart by their attributes.
std::string Write(const Snapshot& snapshot)
{
    std::ostringstream stream;
    XmlOutputArchive archive(
        stream, "Quorvane Project", "1.0", [](const boost::uuids::uuid&) { return std::string("hl::domain::Task"); });
    // The archive function takes ownership of what it writes; it gets a copy, so the caller can
    // still compare its own snapshot afterwards.
    WriteArchive(archive, std::make_unique<const Snapshot>(snapshot));
    return stream.str();
}

std::unique_ptr<Snapshot> Read(const std::string& text)
{
    std::istringstream stream(text);
    // The size passed along is the full byte count, the same number that the progress test divides
    // by.
    return XmlInputArchive(stream).ReadSnapshot(text.size());
}

// Turns the outcome of a read into a text to compare. A document that is accepted against
// expectation gives "no error", so the failing comparison says so plainly.
std::string ReadError(const std::string& text)
{
    try {
        Read(text);
    } catch (const std::exception& e) {
        return e.what();
    }
    return "no error";
}

const std::string kHeader = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                            "<Archive applicationName=\"Quorvane Project\" applicationVersion=\"1.0\" "
                            "libraryVersion=\"1\">\n";

// One object of kClass/kObject around the given field lines.
std::string Document(const std::string& fields)
{
    return kHeader
        + "  <hl__domain__Task classId=\"0c1f6a52-3d8e-4f43-9d7e-5a1b2c3d4e5f\" "
          "objectId=\"00000000-0000-4000-8000-000000000001\" version=\"1\" "
          "creationTime=\"2020-01-01T00:00:00\" modificationTime=\"2020-01-01T00:00:00\">\n"
        + fields + "  </hl__domain__Task>\n</Archive>\n";
}

// Returns the bytes of a field as a T, copied because the data pointer promises no alignment. The
// size check names the field if T does not have the width of its type.
template <class T>
T Value(const SnapshotField& field)
{
    T value{};
    EXPECT_EQ(field.GetSize(), sizeof(T)) << field.GetId();
    std::memcpy(&value, field.GetData(), sizeof(T));
    return value;
}

// Holds one snapshot that the Add helpers fill and RoundTrip sends through the archive. All
// helpers add to the same object, so field ids must differ within a test.
class XmlInputArchiveTest : public testing::Test {
protected:
    SnapshotObject& Object()
    {
        // The object is made on first use, so a test can add kObject itself with other times
        // instead of calling the helpers.
        if (!m_snapshot.HasObject(kObject)) {
            // The quarter second makes the object's times carry a fraction through the archive.
            const ptime time = time_from_string("2021-03-04 07:05:09.25");
            m_snapshot.AddObject(kClass, kObject, 7, time, time + boost::posix_time::hours(1));
        }
        return m_snapshot.GetObject(kObject);
    }

    template <class T>
    void Add(const std::string& id, SnapshotField::Type type, T value)
    {
        m_snapshot.AddField(Object(), id, type, sizeof(T), &value);
    }

    // A field whose bytes are those of the value text.
    void AddParsed(const std::string& id, SnapshotField::Type type, std::string_view text)
    {
        std::vector<std::uint8_t> buffer;
        const auto [bytes, size] = CopyParsedBuffer(buffer, text, type);
        m_snapshot.AddField(Object(), id, type, size, bytes);
    }

    // Takes the length from the view, so bytes of zero are allowed. A plain literal converts only
    // up to its first zero, which is why the callers with such bytes build a std::string of known
    // length.
    void AddBytes(const std::string& id, SnapshotField::Type type, std::string_view bytes)
    {
        m_snapshot.AddField(Object(), id, type, bytes.size(), bytes.data());
    }

    // Writes, reads, and checks that the state and a second write are the same.
    std::unique_ptr<Snapshot> RoundTrip()
    {
        const std::string text = Write(m_snapshot);
        auto read = Read(text);
        // The loop below visits only the objects that were written, so an extra one in the result
        // would show in this count alone.
        EXPECT_EQ(read->GetObjects().size(), m_snapshot.GetObjects().size());
        for (const auto& [id, object] : m_snapshot.GetObjects()) {
            EXPECT_TRUE(read->HasObject(id));
            // Keeps a missing object a reported failure instead of asking for an id that is not
            // there.
            if (read->HasObject(id)) {
                EXPECT_TRUE(read->GetObject(id) == object);
            }
        }
        // Equal objects do not prove equal text: a changed order or spelling would show only here.
        EXPECT_EQ(Write(*read), text);
        return read;
    }

    Snapshot m_snapshot{Snapshot::Tag{}, "full", nullptr, 1};
};

TEST_F(XmlInputArchiveTest, EveryFieldTypeRoundTripsByteExactly)
{
    using Limits64 = std::numeric_limits<std::int64_t>;
    Add<bool>("bool", SnapshotField::FT_BOOL, true);
    Add<std::uint8_t>("uint8", SnapshotField::FT_UINT8, 255);
    Add<std::int8_t>("int8", SnapshotField::FT_INT8, -128);
    Add<std::uint16_t>("uint16", SnapshotField::FT_UINT16, 65535);
    Add<std::int16_t>("int16", SnapshotField::FT_INT16, -32768);
    Add<std::uint32_t>("uint32", SnapshotField::FT_UINT32, 4294967295u);
    Add<std::int32_t>("int32", SnapshotField::FT_INT32, std::numeric_limits<std::int32_t>::min());
    Add<std::uint64_t>("uint64", SnapshotField::FT_UINT64, std::numeric_limits<std::uint64_t>::max());
    Add<std::int64_t>("int64", SnapshotField::FT_INT64, Limits64::min());
    // 0.1 has no exact binary form, so the text needs enough digits to find the same float again.
    Add<float>("float", SnapshotField::FT_FLOAT, 0.1f);
    Add<float>("floatMax", SnapshotField::FT_FLOAT, std::numeric_limits<float>::max());
    Add<double>("double", SnapshotField::FT_DOUBLE, 123456.7);
    Add<double>("doubleNegativeZero", SnapshotField::FT_DOUBLE, -0.0);
    // The smallest positive double, which a reader that rounds to zero would lose.
    Add<double>("doubleTiny", SnapshotField::FT_DOUBLE, std::numeric_limits<double>::denorm_min());
    Add<double>("doubleInf", SnapshotField::FT_DOUBLE, -std::numeric_limits<double>::infinity());
    AddBytes("string", SnapshotField::FT_STRING, "Straße <1> & \"2\" 'x' ✓\ttab\nline");
    AddBytes("emptyString", SnapshotField::FT_STRING, "");
    // The length is given because the first byte is zero; as a plain literal the value would be
    // empty.
    AddBytes("binary", SnapshotField::FT_BINARY, std::string("\0\x01\xff\r\n", 5));
    AddBytes("emptyBinary", SnapshotField::FT_BINARY, "");
    Add("uuid", SnapshotField::FT_UUID, kClass);
    AddParsed("date", SnapshotField::FT_DATE, "2099-12-31T23:59:59.000001");
    // An empty text means not-a-date-time here, unlike the empty string and the empty binary
    // above, whose values have no bytes.
    AddParsed("dateNotADateTime", SnapshotField::FT_DATE, "");
    AddParsed("datePlusInfinity", SnapshotField::FT_DATE, "+inf");
    AddParsed("dateMinusInfinity", SnapshotField::FT_DATE, "-inf");
    AddParsed("duration", SnapshotField::FT_DURATION, "-25:00:01.500000");
    AddParsed("durationNotADateTime", SnapshotField::FT_DURATION, "");
    // The longest durations that are not special values.
    Add<std::int64_t>("durationLongest", SnapshotField::FT_DURATION, Limits64::max() - 2);
    // The minimum itself stands for -infinity, as the maximum does for +infinity and the one below
    // it for not-a-date-time; these two fields are the neighbours of those values.
    Add<std::int64_t>("durationMostNegative", SnapshotField::FT_DURATION, Limits64::min() + 1);
    Add<std::uint32_t>("color", SnapshotField::FT_COLOR, 0x80ff0000u);
    m_snapshot.AddField(Object(), "null", SnapshotField::FT_NULL, 0, nullptr);
    m_snapshot.AddField(Object(), "emptyContainer", SnapshotField::FT_CONTAINER, 0, nullptr);
    // The size counts the direct elements only. Each element is a field of the object under an id
    // built from its container's: the second one, c[1], is a container again and holds c[1][0] and
    // c[1][1].
    m_snapshot.AddField(Object(), "c", SnapshotField::FT_CONTAINER, 2, nullptr);
    Add("c[0]", SnapshotField::FT_UUID, kObject);
    m_snapshot.AddField(Object(), "c[1]", SnapshotField::FT_CONTAINER, 2, nullptr);
    Add<std::uint64_t>("c[1][0]", SnapshotField::FT_UINT64, 2);
    Add<std::uint8_t>("c[1][1]", SnapshotField::FT_UINT8, 200);
    // Equality in RoundTrip has to go by the bytes, because as a number a NaN would differ from
    // itself.
    Add<double>("doubleNan", SnapshotField::FT_DOUBLE, std::numeric_limits<double>::quiet_NaN());

    auto read = RoundTrip();
    const SnapshotObject& object = read->GetObject(kObject);
    EXPECT_EQ(object.GetVersion(), 7);
    EXPECT_EQ(object.GetCreationTime(), time_from_string("2021-03-04 07:05:09.25"));
    // -0.0 equals 0.0 as a number, so the sign is looked at directly.
    EXPECT_TRUE(std::signbit(Value<double>(*object.GetField("doubleNegativeZero"))));
    EXPECT_TRUE(std::isnan(Value<double>(*object.GetField("doubleNan"))));
    EXPECT_EQ(object.GetField("null")->GetData(), nullptr);
    EXPECT_EQ(object.GetField("emptyContainer")->GetType(), SnapshotField::FT_CONTAINER);
    // Null and the empty container both have no content; the type is what keeps them apart.
    EXPECT_EQ(object.GetField("emptyContainer")->GetSize(), 0u);
    EXPECT_EQ(object.GetField("c")->GetSize(), 2u);
    EXPECT_EQ(Value<std::uint8_t>(*object.GetField("c[1][1]")), 200);
}

TEST_F(XmlInputArchiveTest, ObjectTimesRoundTripIncludingSpecialValues)
{
    // Creation takes the earlier infinity, because a modification time before the creation time is
    // refused.
    m_snapshot.AddObject(kClass, kObject, -1, ptime(boost::date_time::neg_infin), ptime(boost::date_time::pos_infin));
    const boost::uuids::uuid other = boost::uuids::string_generator()("00000000-0000-4000-8000-000000000002");
    m_snapshot.AddObject(kClass, other, 0, ptime(), ptime());
    auto read = RoundTrip();
    // Both times of this object are not-a-date-time, which must come back as such and not as some
    // default date.
    EXPECT_TRUE(read->GetObject(other).GetCreationTime().is_not_a_date_time());
    EXPECT_TRUE(read->GetObject(kObject).GetModificationTime().is_pos_infinity());
}

// Strings hold whatever the user typed or an importer brought in. They must
// survive a save and a reload, whatever their bytes.
TEST_F(XmlInputArchiveTest, StringsOfAnyBytesSurviveSaveAndReload)
{
    using namespace std::string_literals;
    // An XML parser turns a raw carriage return, alone or before a line feed, into a line feed, so
    // these cannot simply be written as they are.
    AddBytes("cr", SnapshotField::FT_STRING, "one\rtwo\r\nthree\n\r");
    // XML 1.0 allows none of these control characters, not even as references. The s suffix keeps
    // the zero byte and the text after it.
    AddBytes("control", SnapshotField::FT_STRING, "bell\x07 escape\x1b form\x0c nul\0end"s);
    // Single bytes above 0x7f are no valid UTF-8. The literal is split so that the escape does not
    // take the e as another hex digit.
    AddBytes("notUtf8", SnapshotField::FT_STRING, "Latin-1 Stra\xdf" "e \xff\xfe");
    // The three bytes are the UTF-8 pattern of U+D800, a surrogate, and the next field holds
    // U+FFFF; neither is a character that XML permits.
    AddBytes("surrogate", SnapshotField::FT_STRING, "\xed\xa0\x80");
    AddBytes("nonCharacter", SnapshotField::FT_STRING, "\xef\xbf\xbf");
    // Text that already looks like markup must be escaped once and unescaped once: &amp; may not
    // come back as a bare ampersand.
    AddBytes("entities", SnapshotField::FT_STRING, "&amp; is not &, <![CDATA[x]]> ]]>");
    std::string all;
    for (int c = 0; c < 256; ++c) {
        all += static_cast<char>(c);
    }
    AddBytes("allBytes", SnapshotField::FT_STRING, all);
    // std::mt19937 yields the same numbers everywhere for a given seed, so a failing string can be
    // produced again.
    std::mt19937 random(42);
    for (int i = 0; i < 50; ++i) {
        // Lengths run from 0 to 19, so empty strings can occur as well.
        std::string text(random() % 20, '\0');
        for (char& c : text) {
            // Mostly text, some control characters and high bytes.
            const unsigned r = random() % 100;
            // Below 70 gives a lower-case letter. 70 to 84 gives r % 32, that is the codes 6 to
            // 20, with tab, line feed and carriage return among them. The remaining 15 of 100 give
            // a byte from 0x80 to 0xff.
            c = static_cast<char>(r < 70 ? 'a' + r % 26 : r < 85 ? r % 32 : 0x80 + random() % 128);
        }
        AddBytes("random" + std::to_string(i), SnapshotField::FT_STRING, text);
    }
    RoundTrip();
}

// ":" and "_" sort apart, so the fields go out in the order of the ids they
// come back with; the file read back then writes the same bytes.
TEST_F(XmlInputArchiveTest, IdsWithColonsRewriteToTheSameBytes)
{
    Add<std::int32_t>("a:b", SnapshotField::FT_INT32, 1);
    Add<std::int32_t>("aA", SnapshotField::FT_INT32, 2);
    Add<std::int32_t>("a0", SnapshotField::FT_INT32, 3);
    const std::string text = Write(m_snapshot);
    // In ASCII ":" comes before "A" and "_" after it. By its original id a:b would precede aA, but
    // as a_b it has to follow; in the other order, the second write would move it.
    EXPECT_LT(text.find("<aA "), text.find("<a_b "));
    const auto read = Read(text);
    EXPECT_EQ(Value<std::int32_t>(*read->GetObject(kObject).GetField("a_b")), 1);
    EXPECT_EQ(Write(*read), text);
}

// Ids that an element name cannot carry as they are: a leading "_" is added
// and taken off again, ":" becomes "_" for good.
TEST_F(XmlInputArchiveTest, FieldIdsComeBackFromTheirElementNames)
{
    // An XML name may not start with a digit, so 1st gets an underscore. _x gets a second one,
    // because the reader takes one off. The underscores inside n__Name do not lead and stay.
    const struct {
        const char* id;
        const char* element;
        const char* readBack;
    } cases[] = {
        {"plain", "<plain ", "plain"},
        {"1st", "<_1st ", "1st"},
        {"_x", "<__x ", "_x"},
        {"a:b", "<a_b ", "a_b"},
        {"n::Name", "<n__Name ", "n__Name"},
    };
    for (const auto& c : cases) {
        Add<std::int32_t>(c.id, SnapshotField::FT_INT32, 5);
    }
    const std::string text = Write(m_snapshot);
    const auto read = Read(text);
    const SnapshotObject& object = read->GetObject(kObject);
    // No two cases may fall together under one id when read back.
    EXPECT_EQ(object.GetFieldCount(), std::size(cases));
    for (const auto& c : cases) {
        // The four blanks are the indentation of a field, so the match starts at the beginning of
        // the element and cannot hit the end of another.
        EXPECT_NE(text.find(std::string("    ") + c.element + "type=\"int32\">5</"), std::string::npos) << c.id;
        ASSERT_NE(object.GetField(c.readBack), nullptr) << c.id;
        EXPECT_EQ(Value<std::int32_t>(*object.GetField(c.readBack)), 5) << c.id;
    }
}

using test::ProgressRecorder;

// Progress counts the bytes read, in the reader's chunks of 1024.
TEST_F(XmlInputArchiveTest, ProgressCountsTheBytesRead)
{
    Add<std::int32_t>("value", SnapshotField::FT_INT32, 1);
    // Makes the file longer than two chunks and shorter than three; the assertions below guard
    // this, as the expected fractions hold only for that range.
    AddBytes("text", SnapshotField::FT_STRING, std::string(2500, 'x'));
    const std::string text = Write(m_snapshot);
    ASSERT_GT(text.size(), 2048u);
    ASSERT_LT(text.size(), 3072u);
    const double size = static_cast<double>(text.size());

    // Has to exist before the read, whose reports it collects.
    ProgressRecorder recorder;
    Read(text);
    // One report at the start, one after each full chunk, 1.0 after the short third one, and one
    // more 1.0 to finish.
    const std::vector<double> expected = {0.0, 1024 / size, 2048 / size, 1.0, 1.0};
    // Stops the test on a mismatch, so the loop cannot index past the recorded fractions.
    ASSERT_EQ(recorder.m_fractions.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_DOUBLE_EQ(recorder.m_fractions[i], expected[i]) << i;
    }
}

TEST(XmlInputArchive, ReadsContainersNullsUntypedFieldsAndPlainNames)
{
    // Elements in a container are numbered by position and their own names dropped: the inner c
    // becomes c[0] and other becomes c[1]. A field without a type is a string.
    const auto snapshot = Read(Document("    <c type=\"container\">\n"
                                        "      <c type=\"uuid\">{ABCDEF01-2345-6789-ABCD-EF0123456789}</c>\n"
                                        "      <other type=\"uuid\">abcdef0123456789abcdef0123456789</other>\n"
                                        "    </c>\n"
                                        "    <e type=\"container\"></e>\n"
                                        "    <n type=\"null\"></n>\n"
                                        "    <s>untyped</s>\n"
                                        "    <_1st type=\"int8\">-1</_1st>\n"
                                        "    <__x type=\"int8\">1</__x>\n"
                                        "    <a:b type=\"int8\">2</a:b>\n"
                                        "    <wasString type=\"string\"><x type=\"bool\">true</x></wasString>\n"));
    const SnapshotObject& object = snapshot->GetObject(kObject);
    EXPECT_EQ(object.GetClassId(), kClass);
    EXPECT_EQ(object.GetField("c")->GetType(), SnapshotField::FT_CONTAINER);
    EXPECT_EQ(object.GetField("c")->GetSize(), 2u);
    EXPECT_EQ(object.GetField("c[0]")->GetType(), SnapshotField::FT_UUID);
    // The undashed spelling is accepted in a file as well and gives the same sixteen bytes.
    EXPECT_EQ(Value<boost::uuids::uuid>(*object.GetField("c[1]")),
        boost::uuids::string_generator()("abcdef01-2345-6789-abcd-ef0123456789"));
    EXPECT_EQ(object.GetField("e")->GetSize(), 0u);
    EXPECT_EQ(object.GetField("n")->GetType(), SnapshotField::FT_NULL);
    EXPECT_EQ(object.GetField("n")->GetData(), nullptr);
    EXPECT_EQ(object.GetField("s")->GetType(), SnapshotField::FT_STRING);
    EXPECT_EQ(object.GetField("s")->GetString(), "untyped");
    // One leading underscore is taken off on reading, whereas the colon in a:b stays as it is:
    // only the writer replaces colons.
    EXPECT_NE(object.GetField("1st"), nullptr);
    EXPECT_NE(object.GetField("_x"), nullptr);
    EXPECT_NE(object.GetField("a:b"), nullptr);
    // The child element overrides the declared type string: the field becomes a container with
    // that child as its only element.
    EXPECT_EQ(object.GetField("wasString")->GetType(), SnapshotField::FT_CONTAINER);
    EXPECT_EQ(object.GetField("wasString")->GetSize(), 1u);
    EXPECT_EQ(Value<bool>(*object.GetField("wasString[0]")), true);
}

TEST(XmlInputArchive, RootAndObjectElementsOfAnyNameAndMissingAttributes)
{
    // Element names carry no meaning at these two levels; what counts are the classId and objectId
    // attributes. The unknown attribute extra is ignored.
    const auto snapshot = Read("<Whatever>\n"
                               "  <Thing classId=\"0c1f6a52-3d8e-4f43-9d7e-5a1b2c3d4e5f\" "
                               "objectId=\"00000000-0000-4000-8000-000000000001\" extra=\"1\"/>\n"
                               "</Whatever>");
    // Missing attributes get defaults: library version 1, object version -1 and times that are
    // not-a-date-time.
    EXPECT_EQ(snapshot->GetLibraryVersion(), 1);
    const SnapshotObject& object = snapshot->GetObject(kObject);
    EXPECT_EQ(object.GetVersion(), -1);
    EXPECT_TRUE(object.GetCreationTime().is_not_a_date_time());
    EXPECT_EQ(object.GetFieldCount(), 0u);
}

TEST(XmlInputArchive, LibraryVersionOtherThanOneIsUnsupported)
{
    // One below and one above the only version accepted.
    for (const char* version : {"0", "2"}) {
        try {
            Read(std::string("<Archive libraryVersion=\"") + version + "\"></Archive>");
            FAIL() << version;
        } catch (const Exception& e) {
            // The very exception of the callback, not a parse error.
            EXPECT_EQ(e.GetCode(), ExceptionCode::UnsupportedLibraryVersion);
        }
    }
}

TEST(XmlInputArchive, TruncatedFileIsAParseErrorNamingTheLine)
{
    const std::string text = Document("    <a type=\"int32\">1</a>\n");
    // Cut after the third line (declaration, root, object start tag).
    std::size_t cut = 0;
    for (int line = 0; line < 3; ++line) {
        cut = text.find('\n', cut) + 1;
    }
    EXPECT_EQ(ReadError(text.substr(0, cut)), "XML parse error (no element found at line 4)");
    EXPECT_EQ(ReadError(""), "XML parse error (no element found at line 1)");
    EXPECT_EQ(ReadError(kHeader + "</Other>"), "XML parse error (mismatched tag at line 3)");
    EXPECT_EQ(ReadError("<Archive/><Archive/>"), "XML parse error (junk after document element at line 1)");
}

TEST(XmlInputArchive, FieldAndObjectErrors)
{
    // Complete in itself and without fields; written twice, it gives the case of the repeated
    // object id.
    const std::string object = "  <T classId=\"0c1f6a52-3d8e-4f43-9d7e-5a1b2c3d4e5f\" "
                               "objectId=\"00000000-0000-4000-8000-000000000001\"/>\n";
    // The messages of the conversions and of the snapshot arrive as they are, without the "XML
    // parse error" wrapping that syntax errors get. Type names are case-sensitive, so Bool is
    // unknown. Base64 is refused as an encoding on an int32, and hex on a string.
    const std::pair<std::string, std::string> cases[] = {
        {Document("    <a type=\"int32\">abc</a>\n"), "FromString failed"},
        {Document("    <a type=\"int8\">128</a>\n"), "FromString failed"},
        {Document("    <a type=\"int32\">1</a>\n    <a type=\"int32\">2</a>\n"), "field already exists"},
        {kHeader + object + object + "</Archive>", "object already exists"},
        {Document("    <a type=\"Bool\">1</a>\n"), "false"},
        {Document("    <a type=\"null\">x</a>\n"), "type != SnapshotField::FT_NULL"},
        {Document("    <a type=\"uuid\">abc</a>\n"), "invalid uuid string"},
        {Document("    <a type=\"date\">2020-01-01</a>\n"), "invalid string position"},
        {Document("    <a type=\"color\">#</a>\n"), "ToColor failed"},
        {Document("    <a type=\"int32\" encoding=\"base64\">AQ==</a>\n"), "invalid field encoding (base64)"},
        {Document("    <a type=\"string\" encoding=\"hex\">01</a>\n"), "invalid field encoding (hex)"},
        {kHeader + "<T objectId=\"00000000-0000-4000-8000-000000000001\"/></Archive>", "class id cannot be null"},
        {kHeader + "<T classId=\"0c1f6a52-3d8e-4f43-9d7e-5a1b2c3d4e5f\"/></Archive>", "object id cannot be null"},
        {kHeader
                + "<T classId=\"0c1f6a52-3d8e-4f43-9d7e-5a1b2c3d4e5f\" "
                  "objectId=\"00000000-0000-4000-8000-000000000001\" "
                  "creationTime=\"2020-01-02T00:00:00\" modificationTime=\"2020-01-01T00:00:00\"/></Archive>",
            "mtime is before ctime"},
        {kHeader + "<T classId=\"x\"/></Archive>", "invalid uuid string"},
    };
    for (const auto& [text, message] : cases) {
        EXPECT_EQ(ReadError(text), message) << text;
    }
}

// The reader makes room for an object's fields from the last object of its
// class. Objects of one class with more fields, fewer, none and more than
// that room, between objects of another class, come back field for field and
// write the same bytes; a repeated field is refused in an object that
// follows a larger one of its class.
TEST(XmlInputArchive, ObjectsOfOneClassWithDifferentFieldCountsReadBackWhole)
{
    const boost::uuids::uuid otherClass = boost::uuids::string_generator()("7d2e4b61-8a1c-4e0f-b3d5-6c7a8b9c0d1e");
    const ptime time = time_from_string("2024-05-06 07:08:09");
    Snapshot source(Snapshot::Tag{}, "full", nullptr, 1);
    // Neighbouring counts jump both ways, such as 3 to 70, 1 to 0 and 130 to 2, so an object
    // follows both smaller and much larger ones. 64 and 65 lie on either side of a power of two.
    const std::size_t fieldCounts[] = {3, 70, 1, 0, 5, 130, 2, 64, 65};
    std::vector<boost::uuids::uuid> ids;
    for (std::size_t n = 0; n < std::size(fieldCounts); ++n) {
        for (const bool other : {false, true}) {
            boost::uuids::uuid id = kObject;
            // Gives 1 and 2 in the first round and 17 and 18 in the last, so the ids are distinct
            // and fit in one byte. The two classes alternate in id order.
            id.data[15] = static_cast<std::uint8_t>(2 * n + (other ? 1 : 0) + 1);
            SnapshotObject& object = source.AddObject(other ? otherClass : kClass, id, 1, time, time);
            // The other class takes the counts from the back: in the first round it has 65 fields
            // where kClass has 3. Room carried over from the wrong class would thus be the wrong
            // size.
            const std::size_t count = other ? fieldCounts[std::size(fieldCounts) - 1 - n] : fieldCounts[n];
            for (std::size_t f = 0; f < count; ++f) {
                // No count reaches 1000, so values of different rounds never coincide and a field
                // that landed in the wrong round's object is noticed.
                const auto value = static_cast<std::int32_t>(1000 * n + f);
                source.AddField(object, "f" + std::to_string(f), SnapshotField::FT_INT32, sizeof value, &value);
            }
            ids.push_back(id);
        }
    }
    const std::string text = Write(source);
    const auto read = Read(text);
    ASSERT_EQ(read->GetObjects().size(), ids.size());
    for (const auto& id : ids) {
        EXPECT_TRUE(read->GetObject(id) == source.GetObject(id)) << FormatUuid(id);
    }
    EXPECT_EQ(Write(*read), text);

    std::string larger;
    // Forty fields come first, so the object with the repeated field follows one of its class that
    // is much larger.
    for (int f = 0; f < 40; ++f) {
        larger += "    <f" + std::to_string(f) + " type=\"int32\">1</f" + std::to_string(f) + ">\n";
    }
    const std::string repeated = "  <T classId=\"0c1f6a52-3d8e-4f43-9d7e-5a1b2c3d4e5f\" "
                                 "objectId=\"00000000-0000-4000-8000-000000000002\">\n"
                                 "    <a type=\"int32\">1</a>\n    <b type=\"int32\">2</b>\n"
                                 "    <a type=\"int32\">3</a>\n  </T>\n";
    const std::string document = Document(larger);
    // Document has already closed the archive; its last closing tag is cut off so that the second
    // object can be put in before it.
    EXPECT_EQ(ReadError(document.substr(0, document.rfind("</Archive>")) + repeated + "</Archive>\n"),
        "field already exists");
}

// An object whose fields follow those of the object of its class read before
// takes that object's ids without searching its own: a repeated field must be
// refused wherever it comes, and fields that leave the order, or go past the
// earlier object's, must read back as written.
TEST(XmlInputArchive, FieldsFollowingTheLastObjectOfTheClassAreCheckedAndReadWhole)
{
    // Builds one object from a list of field names. The number becomes the last digit of the
    // object id, so it must be a single digit, and also sets the values: in object 2 the second
    // field holds 21. The name c is special and gives a container with the elements 7 and 8.
    const auto objectOf = [](int number, const std::vector<std::string>& names) {
        std::string text = "  <T classId=\"0c1f6a52-3d8e-4f43-9d7e-5a1b2c3d4e5f\" objectId=\"00000000-0000-4000-8000-00000000000"
            + std::to_string(number) + "\">\n";
        for (std::size_t i = 0; i < names.size(); ++i) {
            const std::string& name = names[i];
            if (name == "c") {
                text += "    <c type=\"container\"><e type=\"int32\">7</e><e type=\"int32\">8</e></c>\n";
            } else {
                text += "    <" + name + " type=\"int32\">" + std::to_string(10 * number + static_cast<int>(i)) + "</"
                    + name + ">\n";
            }
        }
        return text + "  </T>\n";
    };
    const std::vector<std::string> first {"a", "b", "c", "d"};
    // The second list is read right after an object with the fields a, b, c, d. The repeats cover
    // a field met again at once, after a later one, past the end of the first list, and under a
    // name such as x that the first list does not have.
    const struct {
        std::vector<std::string> second;
        bool repeats;
    } cases[] = {
        {{"a", "b", "c", "d"}, false},
        {{"a", "b", "x", "c", "d"}, false},
        {{"a", "b", "c", "d", "e", "f"}, false},
        {{"d", "c", "b", "a"}, false},
        {{"b", "b"}, true},
        {{"x", "b", "c", "d", "b"}, true},
        {{"a", "b", "a"}, true},
        {{"a", "b", "b"}, true},
        {{"b", "a", "b"}, true},
        {{"a", "c", "b", "c"}, true},
        {{"a", "b", "c", "d", "a"}, true},
        {{"a", "x", "c", "d", "x"}, true},
    };
    for (const auto& c : cases) {
        std::string trace;
        for (const std::string& name : c.second) {
            trace += name + " ";
        }
        SCOPED_TRACE(trace);
        // The third object has the second one's list again, so a list that left the first object's
        // order is also read after an object that has that same order.
        const std::string text = kHeader + objectOf(1, first) + objectOf(2, c.second) + objectOf(3, c.second) + "</Archive>\n";
        if (c.repeats) {
            EXPECT_EQ(ReadError(text), "field already exists");
            continue;
        }
        const auto snapshot = Read(text);
        for (const int number : {1, 2, 3}) {
            boost::uuids::uuid id = kObject;
            id.data[15] = static_cast<std::uint8_t>(number);
            const SnapshotObject& object = snapshot->GetObject(id);
            // Object 1 always has the first list, whatever the case does to the objects behind it.
            const std::vector<std::string>& names = number == 1 ? first : c.second;
            // The container's two elements are fields of the object as well.
            ASSERT_EQ(object.GetFieldCount(), names.size() + 2);
            for (std::size_t i = 0; i < names.size(); ++i) {
                const SnapshotField* field = object.GetField(names[i]);
                ASSERT_NE(field, nullptr) << names[i];
                // The id is compared as well as looked up, since it may have been taken over from
                // the earlier object.
                EXPECT_EQ(field->GetId(), names[i]);
                if (names[i] == "c") {
                    EXPECT_EQ(field->GetSize(), 2u);
                    ASSERT_NE(object.GetField("c[1]"), nullptr);
                    EXPECT_EQ(Value<std::int32_t>(*object.GetField("c[1]")), 8);
                } else {
                    // The value encodes object and position, so a field matched to the wrong name
                    // is noticed even though all have the same type.
                    EXPECT_EQ(Value<std::int32_t>(*field), 10 * number + static_cast<int>(i));
                }
            }
        }
    }
}

// Tokens much longer than a chunk: an attribute, a comment, a text and a
// Base64 value of 300,000 bytes each are read whole.
TEST(XmlInputArchive, LongTokensAreReadWhole)
{
    // Q is a valid Base64 digit and the length a multiple of four, so one token serves as
    // attribute, comment, text and binary value. It spans about 293 chunks of 1024 bytes.
    const std::string token(300000, 'Q');
    const std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Archive applicationName=\"" + token
        + "\" libraryVersion=\"1\">\n<!--" + token + "-->\n"
        + "  <T classId=\"0c1f6a52-3d8e-4f43-9d7e-5a1b2c3d4e5f\" objectId=\"00000000-0000-4000-8000-000000000001\">\n"
          "    <s type=\"string\">" + token + "</s>\n"
        + "    <b type=\"binary\">" + token + "</b>\n  </T>\n</Archive>\n";
    const auto snapshot = Read(text);
    const SnapshotObject& object = snapshot->GetObject(kObject);
    EXPECT_EQ(object.GetField("s")->GetString(), token);
    // Four characters stand for three bytes: 300000 characters give 225000 bytes, without padding.
    EXPECT_EQ(object.GetField("b")->GetSize(), token.size() / 4 * 3);
}

// Every element of a container repeats the ids of the containers around it.
// A small file of deep nesting and many bare elements would so claim memory
// many times its size and is refused; the same nesting as the writer puts it
// out, indented, is read.
TEST(XmlInputArchive, MemoryStaysInProportionToTheFileSize)
{
    std::string open;
    std::string close;
    // 99 levels give the innermost container an id of 295 characters, a c and 98 times [0]. Each
    // of the 20000 elements of four bytes below would need a longer id still: about 6 MB of ids
    // from some 80 KB of elements.
    for (int i = 0; i < 99; ++i) {
        open += "<c type=\"container\">";
        close += "</c>";
    }
    std::string bare;
    for (int i = 0; i < 20000; ++i) {
        bare += "<c/>";
    }
    // rfind with position 0 finds the text only at the very start, so this checks the beginning of
    // the message and leaves its rest open.
    EXPECT_EQ(ReadError(Document(open + bare + close + "\n")).rfind("archive needs too much memory for its size", 0),
        0u);

    Snapshot snapshot(Snapshot::Tag{}, "full", nullptr, 1);
    SnapshotObject& object = snapshot.AddObject(kClass, kObject, 1, ptime(), ptime());
    std::string id = "c";
    // Adds 98 containers of one element each, every one the only child of the one before. The id
    // then names the 99th, which gets the 2000 numbers.
    for (int level = 0; level < 98; ++level) {
        snapshot.AddField(object, id, SnapshotField::FT_CONTAINER, 1, nullptr);
        id += "[0]";
    }
    snapshot.AddField(object, id, SnapshotField::FT_CONTAINER, 2000, nullptr);
    for (int i = 0; i < 2000; ++i) {
        const std::int32_t value = i;
        snapshot.AddField(object, id + "[" + std::to_string(i) + "]", SnapshotField::FT_INT32, sizeof value, &value);
    }
    // The writer indents every element by its depth, so this file grows with the nesting just as
    // the ids do and stays within the limit.
    const std::string text = Write(snapshot);
    const auto read = Read(text);
    EXPECT_EQ(read->GetObject(kObject).GetFieldCount(), 99u + 2000u);
    EXPECT_EQ(Write(*read), text);
}

TEST(XmlInputArchive, DeepNestingIsRefused)
{
    std::string fields;
    // The <= opens one container more than the limit allows.
    for (std::size_t i = 0; i <= XmlInputArchive::MaxFieldDepth; ++i) {
        fields += "<c type=\"container\">";
    }
    for (std::size_t i = 0; i <= XmlInputArchive::MaxFieldDepth; ++i) {
        fields += "</c>";
    }
    // Compares only the start of the message.
    EXPECT_EQ(ReadError(Document(fields + "\n")).rfind("fields nested too deeply", 0), 0u);
}

// A stream buffer that delivers a prefix and then fails.
class BrokenBuffer : public std::streambuf {
public:
    explicit BrokenBuffer(std::string prefix)
        : m_prefix(std::move(prefix))
    {
        // The read area points into the member, not into the parameter, which is gone after
        // construction. The pointers hold only as long as m_prefix is neither changed nor moved.
        setg(m_prefix.data(), m_prefix.data(), m_prefix.data() + m_prefix.size());
    }

protected:
    // Called once the prefix is used up. The input functions of std::istream catch the exception
    // and set badbit, so the text "disk gone" does not reach the reader, which reports its own
    // message.
    int_type underflow() override { throw std::runtime_error("disk gone"); }

private:
    std::string m_prefix;
};

TEST(XmlInputArchive, StreamFailureIsReadError)
{
    // The blanks make the prefix longer than two chunks, so the failure comes in the middle of the
    // reading. What was delivered up to then is well-formed, so the error cannot come from the
    // parser.
    BrokenBuffer buffer(kHeader + std::string(3000, ' '));
    std::istream stream(&buffer);
    try {
        XmlInputArchive(stream).ReadSnapshot(0);
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "read error");
    }
}

} // namespace
} // namespace hl::serialization
