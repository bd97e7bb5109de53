/*
 * Checks the XML text that XmlOutputArchive produces from a Snapshot, mostly by comparing it byte
 * for byte with literals or by matching the message of the exception it throws. A typical test
 * fills the fixture's snapshot through the Add helpers, then calls Write, which hands a copy to
 * WriteArchive and returns the text. ClassName is the lookup that turns class ids into names, so
 * most tests do not depend on registered classes. Some tests feed the text to XmlInputArchive,
 * because the writer must refuse or encode what the reader could not restore. The tests of the
 * static text functions need no fixture.
 */
#include "ProgressRecorder.h"

#include "serialization/Exception.h"
#include "serialization/OutputArchive.h"
#include "serialization/Snapshot.h"
#include "serialization/XmlInputArchive.h"
#include "serialization/XmlOutputArchive.h"
#include "utils/ProgressObserver.h"

#include <boost/date_time/posix_time/posix_time.hpp>
#include <boost/uuid/string_generator.hpp>
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <sstream>
#include <streambuf>
#include <string>
#include <thread>
#include <vector>

namespace hl::serialization {
namespace {

using boost::posix_time::ptime;
using boost::posix_time::time_from_string;

// The three ids stand for the three answers of the lookup below that do not throw. Their text also
// appears in the expected classId attributes, so an id and the literals that quote it must change
// together.
const boost::uuids::uuid kTaskClass = boost::uuids::string_generator()("0c1f6a52-3d8e-4f43-9d7e-5a1b2c3d4e5f");
const boost::uuids::uuid kLocationClass = boost::uuids::string_generator()("1c1f6a52-3d8e-4f43-9d7e-5a1b2c3d4e5f");
const boost::uuids::uuid kHiddenClass = boost::uuids::string_generator()("2c1f6a52-3d8e-4f43-9d7e-5a1b2c3d4e5f");

// Puts the low byte of n last and the next byte first, so a test can choose the sort position by
// the high byte. Id(0x201) prints as 02000000-0000-0000-0000-000000000001. Values from 0 to 0xffff
// give distinct ids; higher bits are dropped.
boost::uuids::uuid Id(int n)
{
    boost::uuids::uuid id{};
    id.data[15] = static_cast<std::uint8_t>(n);
    id.data[0] = static_cast<std::uint8_t>(n >> 8);
    return id;
}

// Passed to the archive as its class lookup. A name is written as the element name, an empty
// string makes the archive leave the object out, and an exception aborts the write.
std::string ClassName(const boost::uuids::uuid& classId)
{
    if (classId == kTaskClass) {
        return "hl::domain::Task";
    }
    if (classId == kLocationClass) {
        return "hl::domain::Location";
    }
    if (classId == kHiddenClass) {
        return "";
    }
    throw std::runtime_error("unknown class id");
}

class XmlOutputArchiveTest : public testing::Test {
protected:
    // Both times are fixed so that the expected text can be a literal. The extra 250 ms shows both
    // forms of a time: no fraction when it is zero, otherwise six digits, as in 07:05:09.250000.
    SnapshotObject& AddObject(int id, const boost::uuids::uuid& classId = kTaskClass)
    {
        const ptime time = time_from_string("2021-03-04 07:05:09");
        return m_snapshot.AddObject(classId, Id(id), 1, time, time + boost::posix_time::milliseconds(250));
    }

    // The payload size comes from T and not from the field type, so callers spell out T where the
    // literal's own type would have another size. The two can also be made to disagree on purpose,
    // as the invalid field test does.
    template <class T>
    void AddValue(SnapshotObject& object, const std::string& id, SnapshotField::Type type, T value)
    {
        m_snapshot.AddField(object, id, type, sizeof(T), &value);
    }

    // The size is the length of the view, with no terminating null counted.
    void AddString(SnapshotObject& object, const std::string& id, std::string_view text)
    {
        m_snapshot.AddField(object, id, SnapshotField::FT_STRING, text.size(), text.data());
    }

    // Writes a copy, so m_snapshot stays as it is and a test can change it and call this again.
    // Exceptions from the archive pass through to the test.
    std::string Write(std::string applicationName = "Quorvane Project")
    {
        std::ostringstream stream;
        XmlOutputArchive archive(stream, std::move(applicationName), "1.2.3", &ClassName);
        WriteArchive(archive, std::make_unique<const Snapshot>(m_snapshot));
        return stream.str();
    }

    // The test framework builds a new fixture for each test, so every test starts with no objects.
    Snapshot m_snapshot{Snapshot::Tag{}, "full", nullptr, 1};
};

// Holds the default application name and the version used in Write. Changing either there without
// changing this text breaks each comparison with the whole document.
const std::string kWrittenHeader = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                            "<Archive applicationName=\"Quorvane Project\" applicationVersion=\"1.2.3\" "
                            "libraryVersion=\"1\">\n";
const std::string kFooter = "</Archive>\n";

TEST_F(XmlOutputArchiveTest, EmptySnapshotIsDeclarationRootStartAndEnd)
{
    EXPECT_EQ(Write(), kWrittenHeader + kFooter);
}

// Objects and fields are added out of order on purpose. Among the fields, "Z" (0x5a) comes before
// "a" (0x61), and a prefix comes before the longer id. The location has no fields, so its element
// closes itself, while the task gets a separate end tag.
TEST_F(XmlOutputArchiveTest, ObjectsSortedByIdWithAttributesInOrderAndFieldsSortedByBytes)
{
    SnapshotObject& task = AddObject(0x201);
    AddValue<std::int32_t>(task, "abc", SnapshotField::FT_INT32, 3);
    AddValue<std::int32_t>(task, "a", SnapshotField::FT_INT32, 1);
    AddValue<std::int32_t>(task, "Z", SnapshotField::FT_INT32, -1);
    AddValue<std::int32_t>(task, "ab", SnapshotField::FT_INT32, 2);
    AddObject(0x102, kLocationClass);

    const std::string times = "creationTime=\"2021-03-04T07:05:09\" modificationTime=\"2021-03-04T07:05:09.250000\"";
    EXPECT_EQ(Write(),
        kWrittenHeader
            + "  <hl__domain__Location classId=\"1c1f6a52-3d8e-4f43-9d7e-5a1b2c3d4e5f\" "
              "objectId=\"01000000-0000-0000-0000-000000000002\" version=\"1\" "
            + times + "/>\n"
            + "  <hl__domain__Task classId=\"0c1f6a52-3d8e-4f43-9d7e-5a1b2c3d4e5f\" "
              "objectId=\"02000000-0000-0000-0000-000000000001\" version=\"1\" "
            + times + ">\n"
            + "    <Z type=\"int32\">-1</Z>\n"
              "    <a type=\"int32\">1</a>\n"
              "    <ab type=\"int32\">2</ab>\n"
              "    <abc type=\"int32\">3</abc>\n"
              "  </hl__domain__Task>\n"
            + kFooter);
}

TEST_F(XmlOutputArchiveTest, ContainersNestOneLevelDeeperWithTheContainersName)
{
    SnapshotObject& task = AddObject(1);
    // For a container the size argument is the number of elements and there is no data. The
    // elements are fields of their own, whose ids append the index to the id of the container.
    m_snapshot.AddField(task, "c", SnapshotField::FT_CONTAINER, 2, nullptr);
    AddValue(task, "c[0]", SnapshotField::FT_UUID, Id(7));
    m_snapshot.AddField(task, "c[1]", SnapshotField::FT_CONTAINER, 1, nullptr);
    AddValue<std::uint8_t>(task, "c[1][0]", SnapshotField::FT_UINT8, 200);
    m_snapshot.AddField(task, "empty", SnapshotField::FT_CONTAINER, 0, nullptr);
    m_snapshot.AddField(task, "nothing", SnapshotField::FT_NULL, 0, nullptr);
    // The leading underscore is doubled in the element name. The field still sorts first, since
    // "_" (0x5f) is below "c" (0x63).
    AddValue<std::uint32_t>(task, "_color", SnapshotField::FT_COLOR, 0xffff0000u);

    const std::string text = Write();
    // The search starts behind the header, so the first match is the end of the object's start
    // tag. Adding 2 skips the bracket and the line break, and the body begins with the first
    // field.
    const std::string body = text.substr(text.find(">\n", kWrittenHeader.size()) + 2);
    EXPECT_EQ(body,
        "    <__color type=\"color\">#ffff0000</__color>\n"
        "    <c type=\"container\">\n"
        "      <c type=\"uuid\">00000000-0000-0000-0000-000000000007</c>\n"
        "      <c type=\"container\">\n"
        "        <c type=\"uint8\">200</c>\n"
        "      </c>\n"
        "    </c>\n"
        "    <empty type=\"container\"></empty>\n"
        "    <nothing type=\"null\"></nothing>\n"
        "  </hl__domain__Task>\n"
            + kFooter);
}

// The byte order of the ids, not the sign of a char: 7f.. before 80.. before ff..
TEST_F(XmlOutputArchiveTest, ObjectsSortByUnsignedIdBytes)
{
    // Added in descending order, so that keeping the insertion order would fail as well. With
    // signed bytes, 80 and ff would be negative and come before 00.
    AddObject(0xff01);
    AddObject(0x8001);
    AddObject(0x7f01);
    AddObject(0x0001);
    const std::string text = Write();
    const std::size_t positions[] = {text.find("objectId=\"00000000-"), text.find("objectId=\"7f000000-"),
        text.find("objectId=\"80000000-"), text.find("objectId=\"ff000000-")};
    for (std::size_t i = 0; i < std::size(positions); ++i) {
        // The check for npos has to come first: npos is the largest size_t, so a missing last
        // object would otherwise pass the comparison below.
        ASSERT_NE(positions[i], std::string::npos) << i;
        if (i > 0) {
            EXPECT_LT(positions[i - 1], positions[i]) << i;
        }
    }
}

using test::ProgressRecorder;

// One step per stored object, also for an object that is left out.
TEST_F(XmlOutputArchiveTest, ProgressAdvancesOneStepPerObject)
{
    AddObject(1);
    AddObject(2, kHiddenClass);
    AddObject(3, kLocationClass);
    // Nothing is passed to Write, so the recorder must already be alive when the write runs.
    ProgressRecorder recorder;
    Write();
    // Three objects give steps of a third, with 0.0 reported before the first one. The second 1.0
    // is a closing report after the last object.
    const std::vector<double> expected = {0.0, 1.0 / 3, 2.0 / 3, 1.0, 1.0};
    ASSERT_EQ(recorder.m_fractions.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_DOUBLE_EQ(recorder.m_fractions[i], expected[i]) << i;
    }
}

TEST_F(XmlOutputArchiveTest, ObjectOfAClassWithoutElementNameIsLeftOut)
{
    AddObject(1, kHiddenClass);
    EXPECT_EQ(Write(), kWrittenHeader + kFooter);
}

// A null child number stands for the place in the children of the object
// listing it, written as an int32; a stored number is written as it is, and
// a null one no list names stays null. Another field of that name inside a
// container, and a null number under another name, are written as they are.
TEST_F(XmlOutputArchiveTest, NullChildNumbersAreWrittenAsThePlacesInTheListingObject)
{
    // The places follow the order of the list and not of the ids: object 4 has place 0, object 2
    // place 1 and object 3 place 2. The second list starts again at 0, which gives object 5 the
    // same number as object 4.
    SnapshotObject& owner = AddObject(1);
    m_snapshot.AddField(owner, "children", SnapshotField::FT_CONTAINER, 3, nullptr);
    AddValue(owner, "children[0]", SnapshotField::FT_UUID, Id(4));
    AddValue(owner, "children[1]", SnapshotField::FT_UUID, Id(2));
    AddValue(owner, "children[2]", SnapshotField::FT_UUID, Id(3));
    SnapshotObject& other = AddObject(9);
    m_snapshot.AddField(other, "children", SnapshotField::FT_CONTAINER, 1, nullptr);
    AddValue(other, "children[0]", SnapshotField::FT_UUID, Id(5));
    // Listed, numbered by the place.
    m_snapshot.AddField(AddObject(2), "childIndex", SnapshotField::FT_NULL, 0, nullptr);
    // Listed, with a number of its own (written as stored, not the place 2).
    AddValue(AddObject(3), "childIndex", SnapshotField::FT_INT32, std::int32_t {-1});
    m_snapshot.AddField(AddObject(4), "childIndex", SnapshotField::FT_NULL, 0, nullptr);
    m_snapshot.AddField(AddObject(5), "childIndex", SnapshotField::FT_NULL, 0, nullptr);
    // In no list.
    m_snapshot.AddField(AddObject(6), "childIndex", SnapshotField::FT_NULL, 0, nullptr);
    // Here childIndex is a container, and its element gets the same element name once the index is
    // dropped. Neither may be taken for a child number, although the inner one is null.
    SnapshotObject& nested = AddObject(7);
    m_snapshot.AddField(nested, "childIndex", SnapshotField::FT_CONTAINER, 1, nullptr);
    m_snapshot.AddField(nested, "childIndex[0]", SnapshotField::FT_NULL, 0, nullptr);
    m_snapshot.AddField(AddObject(8), "place", SnapshotField::FT_NULL, 0, nullptr);
    const std::string text = Write();
    // Returns the text from the field's start tag up to the object's end tag. It therefore
    // includes the line break and indentation before that end tag, which is why the expected
    // strings end in "\n  ". The field must be the last one in its object, and the id a single
    // digit to fit the uuid literal.
    const auto fieldOf = [&text](int id, const std::string& field) {
        const std::string objectId = "objectId=\"00000000-0000-0000-0000-00000000000" + std::to_string(id) + "\"";
        const std::size_t start = text.find(objectId);
        if (start == std::string::npos) {
            return std::string("no object");
        }
        // The search may run on into a later object, so a hit behind this object's end tag counts
        // as no field.
        const std::size_t at = text.find("<" + field, start);
        const std::size_t end = text.find("</hl__domain__Task>", start);
        return at == std::string::npos || at > end ? std::string("no field") : text.substr(at, end - at);
    };
    const struct {
        int id;
        const char* field;
        std::string written;
    } cases[] = {
        {2, "childIndex", "<childIndex type=\"int32\">1</childIndex>\n  "},
        {3, "childIndex", "<childIndex type=\"int32\">-1</childIndex>\n  "},
        {4, "childIndex", "<childIndex type=\"int32\">0</childIndex>\n  "},
        {5, "childIndex", "<childIndex type=\"int32\">0</childIndex>\n  "},
        {6, "childIndex", "<childIndex type=\"null\"></childIndex>\n  "},
        {7, "childIndex",
            "<childIndex type=\"container\">\n      <childIndex type=\"null\"></childIndex>\n    </childIndex>\n  "},
        {8, "place", "<place type=\"null\"></place>\n  "},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(fieldOf(c.id, c.field), c.written) << "object " << c.id;
    }
    // Read back, the file writes the same bytes again.
    std::istringstream in(text);
    XmlInputArchive reader(in);
    std::unique_ptr<Snapshot> read = reader.ReadSnapshot(text.size());
    // A number at its place reads as null again; any other stays a number.
    const struct {
        int id;
        SnapshotField::Type type;
    } readBack[] = {{2, SnapshotField::FT_NULL}, {3, SnapshotField::FT_INT32}, {4, SnapshotField::FT_NULL},
        {5, SnapshotField::FT_NULL}, {6, SnapshotField::FT_NULL}};
    // Object 2 was written as 1, which is its place, so it comes back as null. Object 3 holds -1
    // at place 2 and stays an int32.
    for (const auto& r : readBack) {
        const SnapshotField* number = read->GetObject(Id(r.id)).GetField("childIndex");
        // An assertion that ends the test, since the pointer is dereferenced on the next line.
        ASSERT_NE(number, nullptr) << "object " << r.id;
        EXPECT_EQ(number->GetType(), r.type) << "object " << r.id;
    }
    std::ostringstream again;
    XmlOutputArchive archive(again, "Quorvane Project", "1.2.3", &ClassName);
    // Gives the snapshot away, so read and the field pointers taken from it must not be used after
    // this.
    WriteArchive(archive, std::unique_ptr<const Snapshot>(std::move(read)));
    EXPECT_EQ(again.str(), text);
}

// Each colon becomes an underscore, and index parts at the end are dropped. A leading digit gets
// an underscore in front, and a leading underscore is doubled, so that "1st" and "_1st" stay apart
// as "_1st" and "__1st".
TEST(XmlOutputArchiveText, MakeElementName)
{
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},
        {"name", "name"},
        {"Name2", "Name2"},
        {"hl::domain::Task", "hl__domain__Task"},
        {"1st", "_1st"},
        {"_x", "__x"},
        {"points[3]", "points"},
        {"points[3][0]", "points"},
        {"a.b-c", "a.b-c"},
    };
    for (const auto& [id, name] : cases) {
        EXPECT_EQ(XmlOutputArchive::MakeElementName(id), name) << id;
    }
}

TEST(XmlOutputArchiveText, EscapeKeepsPlainTextAndEncodesEntitiesAndCarriageReturn)
{
    EXPECT_EQ(XmlOutputArchive::Escape("plain text\tand\nlines, Straße ✓"), "plain text\tand\nlines, Straße ✓");
    EXPECT_EQ(XmlOutputArchive::Escape("<a href=\"x\">&'</a>"), "&lt;a href=&quot;x&quot;&gt;&amp;&apos;&lt;/a&gt;");
    // An XML parser turns a carriage return followed by a line feed into a single line feed. Only
    // the character reference brings the carriage return back.
    EXPECT_EQ(XmlOutputArchive::Escape("a\r\nb"), "a&#13;\nb");
}

TEST(XmlOutputArchiveText, IsXmlText)
{
    using namespace std::string_literals;
    // The entry with an embedded null needs the s suffix: built from a plain literal, the string
    // would end at the null and hold just "a". Byte sequences at the edges of the permitted ranges
    // stand on both sides, such as U+10FFFF accepted and the next code point refused.
    const std::pair<std::string, bool> cases[] = {
        {"", true},
        {"tab\tlf\ncr\r", true},
        {"Straße ✓ 😀", true},
        {"\xEF\xBF\xBD", true}, // U+FFFD
        {"\xEE\x80\x80", true}, // U+E000
        {"\xF4\x8F\xBF\xBF", true}, // U+10FFFF
        {"a\0b"s, false},
        {"bell\x07", false},
        {"\x1F", false},
        {"\x7F", true},
        {"\x80", false}, // stray continuation byte
        {"\xC3", false}, // cut sequence
        {"\xC0\xAF", false}, // overlong "/"
        {"\xE0\x80\xAF", false}, // overlong
        {"\xED\xA0\x80", false}, // surrogate
        {"\xEF\xBF\xBE", false}, // U+FFFE
        {"\xEF\xBF\xBF", false}, // U+FFFF
        {"\xF4\x90\x80\x80", false}, // beyond U+10FFFF
        {"\xFF", false},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(XmlOutputArchive::IsXmlText(text), expected) << testing::PrintToString(text);
    }
}

// Base64 is used for text that XML has no way to express, such as the control character 0x07.
// Markup characters and carriage returns stay readable through escaping and get no encoding
// attribute.
TEST_F(XmlOutputArchiveTest, StringsThatXmlCannotCarryAreWrittenAsBase64)
{
    SnapshotObject& task = AddObject(1);
    AddString(task, "plain", "a < b & \"c\"");
    AddString(task, "cr", "one\r\ntwo");
    AddString(task, "bell", "ring\x07");
    const std::string text = Write();
    EXPECT_NE(text.find("<plain type=\"string\">a &lt; b &amp; &quot;c&quot;</plain>\n"), std::string::npos);
    EXPECT_NE(text.find("<cr type=\"string\">one&#13;\ntwo</cr>\n"), std::string::npos);
    EXPECT_NE(text.find("<bell type=\"string\" encoding=\"base64\">cmluZwc=</bell>\n"), std::string::npos);
}

// Unlike a string field, the name in the root attribute has no base64 form to fall back on, so a
// control character in it makes the write throw.
TEST_F(XmlOutputArchiveTest, ApplicationNameIsEscapedAndMustBeXmlText)
{
    EXPECT_NE(Write("A & B \"<1>\"").find("applicationName=\"A &amp; B &quot;&lt;1&gt;&quot;\""), std::string::npos);
    EXPECT_THROW(Write("bad\x01name"), std::runtime_error);
}

// What the reader could not take back must fail the save.
TEST_F(XmlOutputArchiveTest, RefusesWhatCannotBeReadBack)
{
    struct Case {
        std::string fieldId;
        std::string message;
    };
    // A blank, a slash, a letter outside ASCII and text behind an index. The message quotes the
    // field id as it was stored.
    const Case cases[] = {
        {"has blank", "invalid element name (has blank)"},
        {"custom/name", "invalid element name (custom/name)"},
        {"Straße", "invalid element name (Straße)"},
        {"a[0]b", "invalid element name (a[0]b)"},
    };
    for (const Case& c : cases) {
        // A new snapshot for each case keeps the bad field of one case from causing the failure of
        // the next.
        Snapshot snapshot(Snapshot::Tag{}, "", nullptr, 1);
        SnapshotObject& object = snapshot.AddObject(kTaskClass, Id(1), 1, ptime(), ptime());
        snapshot.AddField(object, c.fieldId, SnapshotField::FT_NULL, 0, nullptr);
        std::ostringstream stream;
        XmlOutputArchive archive(stream, "app", "1", &ClassName);
        try {
            WriteArchive(archive, std::make_unique<const Snapshot>(snapshot));
            // Records the failure without leaving the test, so the remaining cases still run.
            ADD_FAILURE() << c.fieldId;
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(e.what(), c.message);
        }
    }
}

// Both ids turn into the element name a_b, and a reader could not tell which field was meant. The
// message names the element and not the two ids.
TEST_F(XmlOutputArchiveTest, IdsThatWouldComeBackAsOneFail)
{
    SnapshotObject& task = AddObject(1);
    AddValue<std::int32_t>(task, "a:b", SnapshotField::FT_INT32, 1);
    AddValue<std::int32_t>(task, "a_b", SnapshotField::FT_INT32, 2);
    try {
        Write();
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "duplicate field element (a_b)");
    }
}

// The container announces two elements but only index 0 exists. The write looks for index 1 and
// reports container and index as c:1.
TEST_F(XmlOutputArchiveTest, MissingContainerElementFails)
{
    SnapshotObject& task = AddObject(1);
    m_snapshot.AddField(task, "c", SnapshotField::FT_CONTAINER, 2, nullptr);
    AddValue<std::int32_t>(task, "c[0]", SnapshotField::FT_INT32, 1);
    try {
        Write();
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "subfield not found (c:1)");
    }
}

TEST_F(XmlOutputArchiveTest, InvalidFieldFailsWithInvalidFieldFormat)
{
    SnapshotObject& task = AddObject(1);
    // Four bytes stored under a type that takes two. The mismatch is reported as the library's own
    // Exception with a code, so the test checks the code and not a message.
    AddValue<std::uint32_t>(task, "short", SnapshotField::FT_UINT16, 7);
    try {
        Write();
        FAIL();
    } catch (const Exception& e) {
        EXPECT_EQ(e.GetCode(), ExceptionCode::InvalidFieldFormat);
    }
}

TEST_F(XmlOutputArchiveTest, NestingDeeperThanTheReaderTakesFails)
{
    SnapshotObject& task = AddObject(1);
    std::string id = "c";
    // Adds one container less than the limit, and the null field below them is the deepest level.
    // With a limit of 3 this gives c, c[0] and c[0][0], so the number of fields equals the depth.
    for (std::size_t depth = 1; depth < XmlInputArchive::MaxFieldDepth; ++depth) {
        m_snapshot.AddField(task, id, SnapshotField::FT_CONTAINER, 1, nullptr);
        id += "[0]";
    }
    m_snapshot.AddField(task, id, SnapshotField::FT_NULL, 0, nullptr);
    const std::string text = Write();
    std::istringstream in(text);
    EXPECT_EQ(XmlInputArchive(in).ReadSnapshot(text.size())->GetObject(Id(1)).GetFieldCount(),
        XmlInputArchive::MaxFieldDepth);

    // Turns the innermost null into a container with one element, which takes the nesting one
    // level past the limit. SetField takes the data before the size, the reverse of AddField.
    m_snapshot.SetField(*m_snapshot.GetObject(Id(1)).GetField(id), SnapshotField::FT_CONTAINER, nullptr, 1);
    m_snapshot.AddField(m_snapshot.GetObject(Id(1)), id + "[0]", SnapshotField::FT_NULL, 0, nullptr);
    try {
        Write();
        FAIL();
    } catch (const std::runtime_error& e) {
        // Searching backwards from position 0 can only match at the start, so this tests a prefix.
        // The rest of the message depends on the limit.
        EXPECT_EQ(std::string(e.what()).rfind("fields nested too deeply (c[0]", 0), 0u) << e.what();
    }
}

// The exception comes from ClassName and must reach the caller of WriteArchive.
TEST_F(XmlOutputArchiveTest, UnknownClassFailsThroughTheLookup)
{
    m_snapshot.AddObject(boost::uuids::string_generator()("9c1f6a52-3d8e-4f43-9d7e-5a1b2c3d4e5f"), Id(1), 1,
        ptime(), ptime());
    EXPECT_THROW(Write(), std::runtime_error);
}

TEST_F(XmlOutputArchiveTest, ClassNamesComeFromTheObjectFactoryByDefault)
{
    m_snapshot.AddObject(boost::uuids::string_generator()("9c1f6a52-3d8e-4f43-9d7e-5a1b2c3d4e5f"), Id(1), 1,
        ptime(), ptime());
    std::ostringstream stream;
    // Without the fourth argument the archive uses its default lookup. The test relies on this
    // class id not being registered.
    XmlOutputArchive archive(stream, "app", "1");
    try {
        WriteArchive(archive, std::make_unique<const Snapshot>(m_snapshot));
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "unknown class id");
    }
}

// A stream buffer that takes a fixed number of bytes and then refuses.
class FullBuffer : public std::streambuf {
public:
    // The buffer never sets up a put area, so each character written singly reaches overflow and
    // each block reaches xsputn. Both draw on the same remaining room, and no bytes are kept.
    explicit FullBuffer(std::size_t room)
        : m_room(room)
    {
    }

protected:
    int_type overflow(int_type c) override
    {
        if (m_room == 0) {
            return traits_type::eof();
        }
        --m_room;
        // Returning c itself could look like end of file for one value; not_eof rules that out.
        return traits_type::not_eof(c);
    }
    std::streamsize xsputn(const char* /*s*/, std::streamsize n) override
    {
        // Takes what still fits and returns that count. A count below n is how the stream learns
        // of the failure.
        const auto taken = std::min<std::streamsize>(n, static_cast<std::streamsize>(m_room));
        m_room -= static_cast<std::size_t>(taken);
        return taken;
    }

private:
    std::size_t m_room;
};

TEST_F(XmlOutputArchiveTest, StreamFailureIsWriteError)
{
    SnapshotObject& task = AddObject(1);
    AddString(task, "name", "x");
    // The sizes cut the text at different points: before the first byte, inside the root start
    // tag, and twice inside the object's start tag. All must stay below the length of the whole
    // text, which is a little under 400 bytes, or nothing would fail.
    for (const std::size_t room : {0, 50, 200, 300}) {
        FullBuffer buffer(room);
        std::ostream stream(&buffer);
        XmlOutputArchive archive(stream, "app", "1", &ClassName);
        try {
            WriteArchive(archive, std::make_unique<const Snapshot>(m_snapshot));
            FAIL() << room;
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), "write error");
        }
    }
}

// The document saves on a worker thread while the gui goes on committing
// into its own snapshot: the archive writes the copy it was handed.
TEST_F(XmlOutputArchiveTest, WriteOnAnotherThreadGivesTheStateOfTheCopy)
{
    for (int i = 0; i < 2000; ++i) {
        SnapshotObject& object = AddObject(i + 1);
        AddString(object, "name", "object " + std::to_string(i));
        AddValue<double>(object, "x", SnapshotField::FT_DOUBLE, i * 0.5);
    }
    // Taken before the thread starts, while the snapshot still has the state that the copy will
    // have.
    const std::string expected = Write();

    std::ostringstream stream;
    XmlOutputArchive archive(stream, "Quorvane Project", "1.2.3", &ClassName);
    // The copy must be complete before the thread exists, because this thread changes m_snapshot
    // while the other one writes.
    auto copy = std::make_unique<const Snapshot>(m_snapshot);
    std::atomic<bool> started = false;
    std::thread writer([&] {
        started = true;
        WriteArchive(archive, std::move(copy));
    });
    // Waits until the writer thread is running, so that the changes below can overlap with the
    // write. The flag does not tell how far the write has come.
    while (!started) {
        std::this_thread::yield();
    }
    // Meanwhile the original changes: new objects, new fields, objects removed.
    for (int i = 0; i < 2000; ++i) {
        // The new ids run from 5000 to 6999 and the removed ones from 1 to 2000, so the two ranges
        // never meet.
        AddString(AddObject(5000 + i), "name", "late");
        m_snapshot.RemoveObject(Id(i + 1));
    }
    // The stream belongs to the writer until the join; reading it earlier would be a data race.
    writer.join();

    EXPECT_EQ(stream.str(), expected);
    // Shows that the changes do alter the output, without which the comparison above would prove
    // nothing.
    EXPECT_NE(Write(), expected);
}

} // namespace
} // namespace hl::serialization
