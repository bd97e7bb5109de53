/*
 * Turns a snapshot into XML text on a stream. WriteHeader opens the root element, WriteSnapshot
 * sends the objects out in id order and WriteFooter closes the root and flushes, so the calls must
 * come in that order. For each object WriteObject selects, checks and sorts the top-level fields,
 * and WriteField writes them, calling itself for the elements of a container. Tags are put
 * together in the shared m_line, which has to be written out before a nested call clears it.
 * Errors surface as exceptions, and text already sent stays in the stream.
 */
#include "serialization/XmlOutputArchive.h"

#include "serialization/ChildPlaces.h"
#include "serialization/Exception.h"
#include "serialization/Memento.h"
#include "serialization/ObjectFactory.h"
#include "serialization/Snapshot.h"
#include "serialization/SnapshotField.h"
#include "serialization/SnapshotObject.h"
#include "serialization/StringConversion.h"
#include "serialization/XmlInputArchive.h"
#include "utils/Exception.h"
#include "utils/ProgressScope.h"
#include "utils/StringConversion.h"

#include <boost/format.hpp>

#include <algorithm>
#include <utility>
#include <vector>

namespace hl::serialization {

namespace {

constexpr std::string_view kDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
constexpr std::string_view kRootName = "Archive";

// Compares ranges directly because std::isalpha depends on the locale and is undefined for
// negative char values.
bool IsAsciiLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// Names are kept to the ASCII part of what XML accepts: the ids and class
// names of this program are ASCII, and a name the parser would refuse must
// fail the save rather than give a file that cannot be opened again.
bool IsWritableElementName(std::string_view name)
{
    // The empty test comes first, since front() on an empty view is undefined.
    if (name.empty() || !(IsAsciiLetter(name.front()) || name.front() == '_')) {
        return false;
    }
    return std::all_of(name.begin(), name.end(), [](char c) {
        return IsAsciiLetter(c) || (c >= '0' && c <= '9') || c == '_' || c == '-' || c == '.';
    });
}

// The field id the reader makes of a top-level field element's name.
std::string_view ReadBackId(std::string_view elementName)
{
    // Takes off a single "_": "_1a" gives "1a", while "__x" gives "_x".
    if (!elementName.empty() && elementName.front() == '_') {
        elementName.remove_prefix(1);
    }
    return elementName;
}

// Tests the last character, so an id like "a[0]b" does not count as an element and goes on to the
// read-back check in WriteObject, which refuses it.
bool IsContainerElementId(std::string_view id)
{
    return !id.empty() && id.back() == ']';
}

} // namespace

// The lambda runs when a class is first met during writing, not during construction.
XmlOutputArchive::XmlOutputArchive(std::ostream& stream, std::string applicationName, std::string applicationVersion)
    : XmlOutputArchive(stream, std::move(applicationName), std::move(applicationVersion),
        [](const boost::uuids::uuid& classId) { return std::string(ObjectFactory::GetInstance().GetClassName(classId)); })
{
}

// The stream is held by reference and must outlive the archive.
XmlOutputArchive::XmlOutputArchive(std::ostream& stream, std::string applicationName, std::string applicationVersion,
    ClassNameLookup classNameLookup)
    : m_stream(stream)
    , m_applicationName(std::move(applicationName))
    , m_applicationVersion(std::move(applicationVersion))
    , m_classNameLookup(std::move(classNameLookup))
{
    // Tests the member, because the parameter has been moved from by now.
    HL_ASSERT(m_classNameLookup);
}

void XmlOutputArchive::WriteHeader(int libraryVersion)
{
    // Not indented: an XML declaration has to be the very first thing in a document.
    Write(kDeclaration, false);
    m_line.clear();
    m_line += '<';
    m_line += kRootName;
    WriteEscapedAttribute("applicationName", m_applicationName);
    WriteEscapedAttribute("applicationVersion", m_applicationVersion);
    m_line += " libraryVersion=\"";
    m_line += utils::ToString(libraryVersion);
    m_line += "\">\n";
    Write(m_line, false);
}

void XmlOutputArchive::WriteSnapshot(const Snapshot& snapshot)
{
    const auto& objects = snapshot.GetObjects();
    utils::ProgressScope progress(objects.size());
    // Hash order must not reach the file: objects go out sorted by id, which
    // compares the bytes as unsigned numbers like the text forms do.
    std::vector<const SnapshotObject*> sorted;
    sorted.reserve(objects.size());
    for (const auto& [id, object] : objects) {
        // The pointers refer to the snapshot's own objects, which must stay unchanged until the
        // loop below is done.
        sorted.push_back(&object);
    }
    std::sort(sorted.begin(), sorted.end(),
        [](const SnapshotObject* a, const SnapshotObject* b) { return a->GetObjectId() < b->GetObjectId(); });
    // Set before the loop because WriteField reaches FindPlace through it. Places found for an
    // earlier snapshot are dropped so that they cannot be used for this one.
    m_snapshot = &snapshot;
    m_places.clear();
    m_placesFound = false;
    for (const SnapshotObject* object : sorted) {
        WriteObject(*object);
        progress.Advance(1);
    }
    m_snapshot = nullptr;
}

std::int64_t XmlOutputArchive::FindPlace(const boost::uuids::uuid& objectId)
{
    if (!m_snapshot) {
        return -1;
    }
    // A flag rather than a test for an empty map, so that a snapshot without listed children is
    // walked once and not again on each call.
    if (!m_placesFound) {
        m_placesFound = true;
        ForEachListedChild(*m_snapshot, [this](const boost::uuids::uuid& childId, std::uint64_t place) {
            // emplace keeps the first place if a child is listed more than once.
            m_places.emplace(childId, static_cast<std::int64_t>(place));
        });
    }
    const auto found = m_places.find(objectId);
    return found != m_places.end() ? found->second : -1;
}

void XmlOutputArchive::WriteFooter()
{
    m_line.clear();
    m_line += "</";
    m_line += kRootName;
    m_line += ">\n";
    Write(m_line, false);
    // A buffered stream may only fail when its last bytes go out.
    m_stream.flush();
    CheckStream();
}

void XmlOutputArchive::WriteObject(const SnapshotObject& object)
{
    const std::string& elementName = GetElementName(object.GetClassId());
    // An empty class name gives an empty element name, and such an object is left out of the file
    // without an error.
    if (elementName.empty()) {
        return;
    }

    std::vector<const SnapshotField*> fields;
    fields.reserve(object.GetFieldCount());
    bool renamed = false;
    for (const auto& [id, field] : object.GetFields()) {
        if (IsContainerElementId(id)) {
            continue; // written inside its container
        }
        if (!field.IsValid()) {
            HL_THROW(Exception(ExceptionCode::InvalidFieldFormat));
        }
        // The reader takes the id from the element name. Only ":" may change
        // on the way (it is written as "_"); anything else, such as a "["
        // inside the id, would come back as another field.
        const std::string name = MakeElementName(id);
        // With "a:b" the name is "a_b", which differs from the id but equals the expected form, so
        // the field counts as renamed. With "a[b" the name is "a", which matches neither, and the
        // save fails. An empty id passes here and is refused in WriteField.
        if (ReadBackId(name) != id) {
            std::string expected = id;
            std::replace(expected.begin(), expected.end(), ':', '_');
            if (ReadBackId(name) != expected) {
                HL_THROW_MESSAGE((boost::format("invalid element name (%1%)") % id).str());
            }
            renamed = true;
        }
        fields.push_back(&field);
    }
    if (!renamed) {
        std::sort(fields.begin(), fields.end(),
            [](const SnapshotField* a, const SnapshotField* b) { return a->GetId() < b->GetId(); });
    } else {
        // Sorted by the ids they come back with, so that the file read back
        // writes the same bytes (':' and '_' sort apart). "a:b" and "a_b"
        // would come back as one id.
        std::vector<std::pair<std::string, const SnapshotField*>> named;
        named.reserve(fields.size());
        for (const SnapshotField* field : fields) {
            // ReadBackId returns a view into the temporary name. The pair copies it into its own
            // string before the temporary goes away at the end of the statement.
            named.emplace_back(ReadBackId(MakeElementName(field->GetId())), field);
        }
        // For example, "a:b" sorts before "aAb", but its read-back form "a_b" sorts after it.
        // Equal names end up side by side, so comparing each with the one before finds any
        // duplicate.
        std::sort(named.begin(), named.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        for (std::size_t i = 0; i < named.size(); ++i) {
            if (i > 0 && named[i].first == named[i - 1].first) {
                HL_THROW_MESSAGE((boost::format("duplicate field element (%1%)") % named[i].first).str());
            }
            fields[i] = named[i].second;
        }
    }

    // Objects stand at level 1 (two blanks), their fields at level 2 (four blanks), and container
    // elements one level deeper each time.
    ++m_level;
    m_line.clear();
    m_line += '<';
    m_line += elementName;
    m_line += " classId=\"";
    m_line += FormatUuid(object.GetClassId());
    m_line += "\" objectId=\"";
    m_line += FormatUuid(object.GetObjectId());
    m_line += "\" version=\"";
    m_line += utils::ToString(object.GetVersion());
    m_line += "\" creationTime=\"";
    m_line += FormatDate(object.GetCreationTime());
    m_line += "\" modificationTime=\"";
    m_line += FormatDate(object.GetModificationTime());
    m_line += fields.empty() ? "\"/>\n" : "\">\n";
    Write(m_line, true);
    if (!fields.empty()) {
        for (const SnapshotField* field : fields) {
            WriteField(object, *field);
        }
        // Built afresh, as the WriteField calls have overwritten m_line.
        m_line.clear();
        m_line += "</";
        m_line += elementName;
        m_line += ">\n";
        Write(m_line, true);
    }
    --m_level;
}

void XmlOutputArchive::WriteField(const SnapshotObject& object, const SnapshotField& field)
{
    const std::string elementName = MakeElementName(field.GetId());
    // Catches ids that survive the read-back check but are no valid names, such as "a b", and also
    // checks container elements, which WriteObject skips.
    if (!IsWritableElementName(elementName)) {
        HL_THROW_MESSAGE((boost::format("invalid element name (%1%)") % field.GetId()).str());
    }
    // The depth counts the fields already open: a field inside 99 others is written, one inside
    // 100 is refused.
    if (m_fieldDepth >= XmlInputArchive::MaxFieldDepth) {
        HL_THROW_MESSAGE((boost::format("fields nested too deeply (%1%)") % field.GetId()).str());
    }
    if (m_fieldDepth == 0 && field.GetType() == SnapshotField::FT_NULL && field.GetId() == ChildNumberFieldId()) {
        // Place 0 is a valid result. With -1 the field falls through and is written as an ordinary
        // null.
        if (const std::int64_t place = FindPlace(object.GetObjectId()); place >= 0) {
            ++m_level;
            m_line.clear();
            m_line += '<';
            m_line += elementName;
            m_line += " type=\"";
            m_line += SnapshotField::ToString(SnapshotField::FT_INT32);
            m_line += "\">";
            m_line += utils::ToString(place);
            m_line += "</";
            m_line += elementName;
            m_line += ">\n";
            Write(m_line, true);
            --m_level;
            return;
        }
    }
    ++m_fieldDepth;
    ++m_level;
    const SnapshotField::Type type = field.GetType();
    const bool hasElements = type == SnapshotField::FT_CONTAINER && field.GetSize() > 0;
    const bool base64 = type == SnapshotField::FT_STRING && !IsXmlText(field.GetString());

    m_line.clear();
    m_line += '<';
    m_line += elementName;
    m_line += " type=\"";
    m_line += SnapshotField::ToString(type);
    m_line += base64 ? "\" encoding=\"base64\">" : "\">";
    if (hasElements) {
        m_line += '\n';
        // The opening tag must go out here, since the nested calls clear m_line.
        Write(m_line, true);
        for (std::uint64_t i = 0; i < field.GetSize(); ++i) {
            // Elements are fields of the object itself, found by their indexed id, so containers
            // within containers are resolved the same way.
            const SnapshotField* element = object.GetField(MakeIndexedFieldId(field.GetId(), i));
            // A gap cannot be skipped: element names carry no index, so later elements would seem
            // to move up.
            if (!element) {
                HL_THROW_MESSAGE((boost::format("subfield not found (%1%:%2%)") % field.GetId() % i).str());
            }
            WriteField(object, *element);
        }
        m_line.clear();
    } else if (base64) {
        m_line += utils::EncodeBase64(field.GetString());
    } else {
        // Escaped text for a string, nothing for null or an empty container.
        m_line += FieldValueToString(field);
    }
    m_line += "</";
    m_line += elementName;
    m_line += ">\n";
    // For a container this is the closing tag alone, lined up with its opening tag. Otherwise it
    // is the whole field in one call, so blanks go before the tag and none get into the value.
    Write(m_line, true);
    --m_level;
    --m_fieldDepth;
}

void XmlOutputArchive::Write(std::string_view text, bool indent)
{
    if (indent) {
        static constexpr char kBlanks[] = "                                                                ";
        // A negative level is raised to 0 first, as the cast would turn it into a huge count.
        std::size_t blanks = 2 * static_cast<std::size_t>(std::max(m_level, 0));
        while (blanks > 0) {
            // The terminating zero is left out of the piece length; indents longer than kBlanks go
            // out in several pieces.
            const std::size_t n = std::min(blanks, sizeof(kBlanks) - 1);
            m_stream.write(kBlanks, static_cast<std::streamsize>(n));
            blanks -= n;
        }
    }
    m_stream.write(text.data(), static_cast<std::streamsize>(text.size()));
    // One check is enough for blanks and text, because a failed stream stays failed.
    CheckStream();
}

std::string XmlOutputArchive::MakeElementName(std::string_view id)
{
    std::string name;
    if (id.empty()) {
        return name;
    }
    name.reserve(id.size() + 1);
    // A leading "_" is no letter either, so "_x" becomes "__x" and the reader's removal of one "_"
    // restores it.
    if (!IsAsciiLetter(id.front())) {
        name += '_';
    }
    // Without a "[", find returns npos and substr takes the whole id. For example, "1a:b[2]" gives
    // "_1a_b".
    for (const char c : id.substr(0, id.find('['))) {
        name += c == ':' ? '_' : c;
    }
    return name;
}

std::string XmlOutputArchive::Escape(std::string_view text)
{
    std::string result;
    result.reserve(text.size());
    // Working byte by byte cannot damage UTF-8, as the bytes of multi-byte characters are all 0x80
    // or above and match no case.
    for (const char c : text) {
        switch (c) {
        case '"': result += "&quot;"; break;
        case '&': result += "&amp;"; break;
        case '\'': result += "&apos;"; break;
        case '<': result += "&lt;"; break;
        case '>': result += "&gt;"; break;
        case '\r': result += "&#13;"; break;
        default: result += c; break;
        }
    }
    return result;
}

bool XmlOutputArchive::IsXmlText(std::string_view text)
{
    // Read as unsigned, since a signed char would make bytes from 0x80 up negative and break the
    // range tests.
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const auto* const end = p + text.size();
    const auto isTail = [](unsigned char c) { return (c & 0xC0) == 0x80; };
    // Empty text passes, so an empty string is written as plain text.
    while (p < end) {
        const unsigned char c = *p;
        if (c < 0x80) {
            if (c < 0x20 && c != '\t' && c != '\n' && c != '\r') {
                return false;
            }
            ++p;
        } else if (c < 0xC2) {
            return false; // a stray continuation byte or an overlong form
        } else if (c < 0xE0) {
            // The length is tested first, so that no byte past the end is read. The longer forms
            // below do the same.
            if (end - p < 2 || !isTail(p[1])) {
                return false;
            }
            p += 2;
        } else if (c < 0xF0) {
            if (end - p < 3 || !isTail(p[1]) || !isTail(p[2])) {
                return false;
            }
            // For example, ED A0 80 would decode to U+D800, a surrogate.
            if ((c == 0xE0 && p[1] < 0xA0) // overlong
                || (c == 0xED && p[1] >= 0xA0) // surrogates
                || (c == 0xEF && p[1] == 0xBF && p[2] >= 0xBE)) { // U+FFFE, U+FFFF
                return false;
            }
            p += 3;
        } else if (c < 0xF5) {
            if (end - p < 4 || !isTail(p[1]) || !isTail(p[2]) || !isTail(p[3])) {
                return false;
            }
            // For example, F4 90 80 80 would decode to U+110000.
            if ((c == 0xF0 && p[1] < 0x90) || (c == 0xF4 && p[1] >= 0x90)) {
                return false; // overlong, or beyond U+10FFFF
            }
            p += 4;
        } else {
            return false;
        }
    }
    return true;
}

const std::string& XmlOutputArchive::GetElementName(const boost::uuids::uuid& classId)
{
    auto it = m_elementNames.find(classId);
    if (it == m_elementNames.end()) {
        const std::string className = m_classNameLookup(classId);
        std::string name = MakeElementName(className);
        // An empty name is let through and stored, as WriteObject takes it as the sign to skip the
        // object. A name that is refused is not stored.
        if (!name.empty() && !IsWritableElementName(name)) {
            HL_THROW_MESSAGE((boost::format("invalid element name (%1%)") % className).str());
        }
        it = m_elementNames.emplace(classId, std::move(name)).first;
    }
    return it->second;
}

void XmlOutputArchive::WriteEscapedAttribute(std::string_view name, std::string_view value)
{
    // Escaped although the reader ignores these attributes: an unescaped
    // quote or ampersand would make the whole file unreadable.
    if (!IsXmlText(value)) {
        HL_THROW_MESSAGE((boost::format("invalid attribute value (%1%)") % name).str());
    }
    m_line += ' ';
    m_line += name;
    m_line += "=\"";
    m_line += Escape(value);
    m_line += '"';
}

void XmlOutputArchive::CheckStream()
{
    if (m_stream.fail()) {
        HL_THROW_MESSAGE("write error");
    }
}

} // namespace hl::serialization
