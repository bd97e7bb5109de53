/*
 * Turns names and values into XML text and sends it as UTF-8 to a file or a zip entry. The typed
 * element writers format their value and end in WriteTextElement, which builds a whole element
 * before Write passes it on through WriteUnits and WriteBytes; m_depth goes to the tag makers with
 * each tag. Open or OpenInZip must come first and writes the declaration but no root start tag,
 * while Close adds the root's end tag. Failed output goes through Fail, which logs and throws;
 * warnings are only logged, through one logger shared by all writers.
 */
#include "jovxml/XmlWriter.h"

#include "fs/ZipArchive.h"
#include "fs/os_path.h"
#include "jovtext/jov_base64.h"
#include "jovtext/jov_numbers.h"
#include "jovtext/text_traits.h"
#include "jovxml/XmlParser.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

using jov_text::CJovStringW;
namespace xml = jov::xml;

namespace {

// Large buffers go to a file in slices of this many UTF-16 units.
constexpr std::int64_t sliceUnits = 1024000;
// A failed buffer is reported with this many characters of it.
constexpr std::int64_t reportedUnits = 1024;

// One logger for the whole process, since the static Report has no writer to ask: the constructor
// puts its writer's logger here, and the destructor of any writer clears it.
std::shared_ptr<XmlWriter::IErrorLogger>& CurrentLogger()
{
    static std::shared_ptr<XmlWriter::IErrorLogger> logger;
    return logger;
}

std::FILE* OpenStream(const CJovStringW& path)
{
#ifdef _WIN32
    std::u16string osPath(path.View());
    std::replace(osPath.begin(), osPath.end(), u'/', u'\\');
    // Binary mode writes the line ends as they were made, with no translation; an existing file is
    // emptied.
    return ::_wfopen(reinterpret_cast<const wchar_t*>(osPath.c_str()), L"wb+");
#else
    return std::fopen(jov::fs::OsPath(path).c_str(), "wb+");
#endif
}

// Appends the start tag when an element begins and its end tag when it
// ends, also when an exception leaves in between, so that the depth always
// comes back to its value from before the element.
class ElementScope {
public:
    // Holds the element, the name and the depth by reference, so all three must outlive the scope.
    ElementScope(XmlTextBuffer& element, const CJovStringW& name, unsigned flags, int& depth)
        : m_element(element), m_name(name), m_flags(flags), m_depth(depth)
    {
        m_element.Append(xml::MakeStartTag(name, flags, m_depth));
    }
    ElementScope(const ElementScope&) = delete;
    ElementScope& operator=(const ElementScope&) = delete;
    ~ElementScope()
    {
        const CJovStringW endTag = xml::MakeEndTag(m_name, m_flags, m_depth);
        try {
            m_element.Append(endTag);
        } catch (...) {
            // Only an exhausted heap gets here; the element is not written.
        }
    }

private:
    XmlTextBuffer& m_element;
    const CJovStringW& m_name;
    unsigned m_flags;
    int& m_depth;
};

CJovStringW UpToZero(const CJovStringW& text)
{
    // A string may hold zeros inside its length: "ab", a zero and "c" comes back as "ab".
    const auto zero = text.View().find(u'\0');
    return zero == std::u16string_view::npos ? text : CJovStringW(text.GetString(), int(zero));
}

CJovStringW BoolText(bool value)
{
    return CJovStringW(value ? u"true" : u"false");
}

CJovStringW IntText(int value)
{
    return jov_text::Format(u"%d", value);
}

} // namespace

XmlWriter::XmlWriter(const CJovStringW& fileName, const CJovStringW& rootName, std::shared_ptr<IErrorLogger> logger)
    : m_fileName(fileName), m_rootName(rootName)
{
    CurrentLogger() = std::move(logger);
}

XmlWriter::~XmlWriter()
{
    // Runs only when a file is still open, that is, when Close was not reached. A failed write is
    // passed over, as a destructor must not throw; a zip entry gets its end tag from Close alone.
    if (m_stream != nullptr) {
        try {
            const CJovStringW endTag = xml::MakeEndTag(m_rootName, xml::tagBlock, m_depth);
            WriteUnits(endTag.GetString(), endTag.GetLength());
        } catch (...) {
            // The document was abandoned; the file is closed all the same.
        }
        CloseStream();
    }
    CurrentLogger().reset();
}

void XmlWriter::CloseStream() noexcept
{
    if (m_stream != nullptr) {
        std::fclose(std::exchange(m_stream, nullptr));
    }
}

bool XmlWriter::Open()
{
    if (m_output == Output::file) {
        // A second Open starts the file afresh: the old stream is closed first, and OpenStream
        // then empties the file.
        if (m_stream != nullptr) {
            Report(__FILE__, __LINE__, true, CJovStringW(u"Xml file already opened"));
            CloseStream();
        }
        m_stream = OpenStream(m_fileName);
        if (m_stream == nullptr) {
            return false;
        }
        // Raw bytes, so the mark comes ahead of the declaration; for a zip entry OpenInZip has
        // written it already.
        static const char bom[] = {'\xEF', '\xBB', '\xBF'};
        if (!WriteBytes(bom, sizeof bom)) {
            Fail(__FILE__, __LINE__, CJovStringW(u"\uFEFF"));
        }
    }
    CJovStringW declaration(u"<?xml");
    declaration.AppendString(xml::MakeAttribute(CJovStringW(u"version"), CJovStringW(u"1.0"), false));
    declaration.AppendString(xml::MakeAttribute(CJovStringW(u"encoding"), CJovStringW(u"UTF-8"), false));
    declaration += u"?>\r\n";
    Write(declaration);
    return true;
}

bool XmlWriter::OpenInZip(CZipArchive* archive)
{
    if (archive == nullptr) {
        return false;
    }
    CloseStream();
    // Switched before Open is called, which then skips the file and writes just the declaration.
    m_output = Output::zipEntry;
    // Kept for later writes, so the archive must live as long as the writer writes to it.
    m_archive = archive;
    if (!m_archive->WriteUtf8Bom()) {
        return false;
    }
    return Open();
}

bool XmlWriter::Close()
{
    const CJovStringW endTag = xml::MakeEndTag(m_rootName, xml::tagBlock, m_depth);
    if (m_output == Output::zipEntry) {
        Write(endTag);
        return false;
    }
    if (m_stream == nullptr) {
        return false;
    }
    const bool written = WriteUnits(endTag.GetString(), endTag.GetLength());
    // What the stream still buffers reaches the file only here.
    const bool closed = std::fclose(std::exchange(m_stream, nullptr)) == 0;
    // Failures are raised only after the stream is closed: Fail throws, and with m_stream already
    // null the destructor adds no second end tag.
    if (!written) {
        Fail(__FILE__, __LINE__, endTag);
    }
    if (!closed) {
        Fail(__FILE__, __LINE__, jov_text::Format(u"Failed to close file %s", m_fileName.GetString()));
    }
    return false;
}

bool XmlWriter::WriteBytes(const void* bytes, std::size_t count)
{
    if (count == 0) {
        return true;
    }
    // The archive takes a 32-bit count; a larger block fails instead of being cut short.
    if (m_output == Output::zipEntry) {
        return m_archive != nullptr && count <= UINT32_MAX &&
            m_archive->WriteInFile(bytes, static_cast<std::uint32_t>(count));
    }
    return m_stream != nullptr && std::fwrite(bytes, 1, count, m_stream) == count;
}

bool XmlWriter::WriteUnits(const char16_t* text, std::int64_t count)
{
    if (count <= 0) {
        return true;
    }
    // At most three bytes per unit: a surrogate pair takes four for two.
    m_bytes.resize(std::size_t(count) * 3 + 1);
    const int size =
        jov::text_traits::encodeUtf8(m_bytes.data(), static_cast<int>(m_bytes.size()), text, static_cast<int>(count));
    // Text that is not valid UTF-16 (a lone surrogate) cannot be written.
    return size >= 0 && WriteBytes(m_bytes.data(), std::size_t(size));
}

void XmlWriter::Write(const CJovStringW& text)
{
    if (!WriteUnits(text.GetString(), text.GetLength())) {
        Fail(__FILE__, __LINE__, text);
    }
}

void XmlWriter::Write(const XmlTextBuffer& text)
{
    // Up to 1024000 units, and zip text of whatever length, is joined and written in one go.
    if (m_output == Output::file && text.GetLength() > sliceUnits) {
        WriteSlices(text);
        return;
    }
    const CJovStringW whole = text.ToString();
    if (!WriteUnits(whole.GetString(), whole.GetLength())) {
        Fail(__FILE__, __LINE__, whole.Left(int(reportedUnits)));
    }
}

void XmlWriter::WriteSlices(const XmlTextBuffer& text)
{
    // A copy, because Mid moves the cursor of the buffer it reads and `text` is const.
    XmlTextBuffer reader(text);
    const std::int64_t length = reader.GetLength();
    std::int64_t position = 0;
    while (position < length) {
        // A text of 2500000 units goes out as 1024000, 1024000 and 452000.
        std::int64_t count = std::min(sliceUnits, length - position);
        CJovStringW slice = reader.Mid(position, count);
        // A slice never ends between the two halves of a surrogate pair:
        // neither half alone converts to UTF-8.
        const char16_t last = slice[slice.GetLength() - 1];
        // A high half at the end moves to the next slice, which then starts one unit earlier. The
        // last slice is not shortened, having no next one, and count > 1 keeps every round moving
        // forward.
        if (position + count < length && count > 1 && last >= 0xD800 && last <= 0xDBFF) {
            --count;
            slice = slice.Left(int(count));
        }
        if (!WriteUnits(slice.GetString(), count)) {
            Fail(__FILE__, __LINE__, reader.Mid(0, std::min(reportedUnits, length)));
        }
        position += count;
    }
}

void XmlWriter::WriteStartTag(const CJovStringW& name)
{
    Write(xml::MakeStartTag(name, xml::tagBlock, m_depth));
}

void XmlWriter::WriteStartTag(const CJovStringW& name, const CJovStringW& attributeName, const CJovStringW& value,
                              bool emptyElement, bool writeEmpty)
{
    CJovStringW tag(name);
    // The attribute text becomes part of the name given to MakeStartTag; nothing is put between
    // the two, so it has to bring its own leading space.
    tag.AppendString(xml::MakeAttribute(attributeName, value, writeEmpty));
    Write(xml::MakeStartTag(tag, emptyElement ? xml::tagEmpty : xml::tagBlock, m_depth));
}

void XmlWriter::WriteStartTag(const XmlTag& tag, bool emptyElement, bool writeEmpty)
{
    CJovStringW text(tag.GetName());
    if (tag.GetAttributeCount() == 0) {
        Report(__FILE__, __LINE__, true, jov_text::Format(u"No attributes for tag %s", tag.GetName().GetString()));
    }
    text.AppendString(AttributeTexts(tag, writeEmpty));
    Write(xml::MakeStartTag(text, emptyElement ? xml::tagEmpty : xml::tagBlock, m_depth));
}

void XmlWriter::WriteEndTag(const CJovStringW& name)
{
    Write(xml::MakeEndTag(name, xml::tagBlock, m_depth));
}

// Takes text that is already escaped. `attributes` chooses the form by being null or not; an empty
// string still takes the second branch.
void XmlWriter::WriteTextElement(const CJovStringW& name, const CJovStringW* attributes,
                                 const XmlTextBuffer& escapedText)
{
    XmlTextBuffer element;
    if (attributes == nullptr) {
        // The end tag is appended when `scope` leaves its block, so the text must go in inside the
        // braces and Write must come after them.
        ElementScope scope(element, name, xml::tagBlock | xml::tagInline, m_depth);
        element.Append(escapedText);
    } else {
        // tagOpen leaves the start tag unfinished; the attributes and the ">" are appended by
        // hand.
        ElementScope scope(element, name, xml::tagOpen | xml::tagInline, m_depth);
        element.Append(*attributes);
        element.Append(CJovStringW(u">"));
        element.Append(escapedText);
    }
    // Written only when complete: if building it throws, nothing of the element reaches the
    // output.
    Write(element);
}

CJovStringW XmlWriter::AttributeTexts(const XmlTag& tag, bool writeEmpty)
{
    CJovStringW texts;
    CJovStringW name;
    CJovStringW value;
    for (int i = 0; i < tag.GetAttributeCount(); ++i) {
        tag.GetAttribute(i, name, value);
        texts.AppendString(xml::MakeAttribute(name, value, writeEmpty));
    }
    return texts;
}

namespace {

// XML 1.0 has no way to carry the control characters other than tab, line
// feed and carriage return, not even as references: escaping leaves them
// out, and the logger hears which text lost them.
void ReportLostControlCharacters(const CJovStringW& name, const CJovStringW& text)
{
    const auto lost = [](char16_t c) { return c >= 0x01 && c < 0x20 && c != u'\t' && c != u'\n' && c != u'\r'; };
    const std::u16string_view view = text.View();
    if (std::none_of(view.begin(), view.end(), lost)) {
        return;
    }
    // The message quotes the text without those characters: "a", U+0001, "b" is reported as "ab".
    CJovStringW kept;
    for (const char16_t c : view) {
        if (!lost(c)) {
            kept.AppendChar(c);
        }
    }
    XmlWriter::Report(__FILE__, __LINE__, true,
                      jov_text::Format(u"Control characters cannot be written and are left out of %s \"%s\"",
                                       name.GetString(), kept.GetString()));
}

} // namespace

void XmlWriter::WriteValueElement(const CJovStringW& name, const CJovStringW& text)
{
    // Checked on the raw text: in the escaped one the characters would already be gone.
    ReportLostControlCharacters(name, text);
    XmlTextBuffer body;
    body.Append(xml::EscapeText(text));
    WriteTextElement(name, nullptr, body);
}

void XmlWriter::WriteElement(const CJovStringW& name, const CJovStringW& text)
{
    // Cut at the first zero here; WriteString hands its text on whole.
    WriteValueElement(name, UpToZero(text));
}

void XmlWriter::WriteElement(const CJovStringW& name, const CJovStringW& attributeName, const CJovStringW& value,
                             const CJovStringW& text)
{
    XmlTextBuffer body;
    body.Append(xml::EscapeText(text));
    WriteElement(name, attributeName, value, body);
}

void XmlWriter::WriteElement(const CJovStringW& name, const CJovStringW& attributeName, const CJovStringW& value,
                             XmlTextBuffer& body)
{
    const CJovStringW attributes = xml::MakeAttribute(attributeName, value, false);
    WriteTextElement(name, &attributes, body.Escape());
}

void XmlWriter::WriteElement(const XmlTag& tag, const CJovStringW& text)
{
    XmlTextBuffer body;
    body.Append(xml::EscapeText(text));
    const CJovStringW attributes = AttributeTexts(tag, false);
    WriteTextElement(tag.GetName(), &attributes, body);
}

void XmlWriter::WriteString(const CJovStringW& name, const CJovStringW& value, const CJovStringW& defaultValue)
{
    // A value equal to the default leaves no element, so a reader must assume the same default.
    // The other overloads with a default follow this too.
    if (value != defaultValue) {
        WriteValueElement(name, value);
    }
}

void XmlWriter::WriteBool(const CJovStringW& name, bool value)
{
    WriteValueElement(name, BoolText(value));
}

void XmlWriter::WriteBool(const CJovStringW& name, bool value, bool defaultValue)
{
    if (value != defaultValue) {
        WriteBool(name, value);
    }
}

void XmlWriter::WriteInt(const CJovStringW& name, int value)
{
    WriteValueElement(name, IntText(value));
}

void XmlWriter::WriteInt(const CJovStringW& name, int value, int defaultValue)
{
    if (value != defaultValue) {
        WriteInt(name, value);
    }
}

void XmlWriter::WriteDouble(const XmlTag& tag, double value, int precision)
{
    WriteElement(tag, jov_text::DoubleToString(value, precision));
}

void XmlWriter::WriteColor(const CJovStringW& name, std::uint32_t color, std::uint32_t defaultColor)
{
    if (color != defaultColor) {
        // Lowest byte first: 0x00112233 gives "332211". The top byte is not written, though it
        // counts in the comparison above.
        WriteValueElement(name,
                          jov_text::Format(u"%02x%02x%02x", color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF));
    }
}

CJovStringW XmlWriter::FormatGuid(const GUID& guid)
{
    // Fixed widths with leading zeros: a Data1 of 0x1A becomes 0000001A. The casts give each %X
    // the unsigned int it expects.
    return jov_text::Format(u"{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}", unsigned(guid.Data1),
                            unsigned(guid.Data2), unsigned(guid.Data3), unsigned(guid.Data4[0]),
                            unsigned(guid.Data4[1]), unsigned(guid.Data4[2]), unsigned(guid.Data4[3]),
                            unsigned(guid.Data4[4]), unsigned(guid.Data4[5]), unsigned(guid.Data4[6]),
                            unsigned(guid.Data4[7]));
}

void XmlWriter::WriteGuid(const CJovStringW& name, const GUID& guid)
{
    WriteValueElement(name, FormatGuid(guid));
}

void XmlWriter::WriteGuid(const CJovStringW& name, const GUID& guid, const GUID& defaultGuid)
{
    if (!IsEqualGuidBytes(guid, defaultGuid)) {
        WriteGuid(name, guid);
    }
}

void XmlWriter::WriteBinary(const CJovStringW& name, const void* bytes, std::size_t count)
{
    std::string text(jov::base64EncodedSize(count), '\0');
    jov::base64Encode(bytes, count, text.data(), text.size());
    text.resize(text.size() - 1);
    // Base64 letters are ASCII, so reading them as UTF-8 gives the same characters.
    WriteValueElement(name, CJovStringW(text.c_str(), static_cast<int>(text.size()), jov::text_traits::cpUtf8));
}

void XmlWriter::WriteBinary(const CJovStringW& name, const std::vector<std::uint8_t>& bytes)
{
    WriteBinary(name, bytes.data(), bytes.size());
}

void XmlWriter::WriteTime(const CJovStringW& name, const CTime& time)
{
    // Zero and negative times leave no element; 86400 gives 1970-01-02T00:00:00Z.
    if (time.GetTime() > 0) {
        WriteValueElement(name, time.FormatUtc(u"%Y-%m-%dT%H:%M:%SZ"));
    }
}

CJovStringW XmlWriter::FormatTimeSpan(const CTimeSpan& span)
{
    const std::int64_t total = span.GetTotalSeconds();
    // The sign is written once, taken from the total because a span of -30 seconds has zero days,
    // and the parts lose theirs: -90061 seconds gives -P1DT1H1M1S, and zero gives P0DT0H0M0S.
    return jov_text::Format(u"%sP%lldDT%dH%dM%dS", total < 0 ? u"-" : u"",
                            static_cast<long long>(std::llabs(span.GetDays())), std::abs(span.GetHours()),
                            std::abs(span.GetMinutes()), std::abs(span.GetSeconds()));
}

void XmlWriter::WriteTimeSpan(const CJovStringW& name, const CTimeSpan& span)
{
    WriteValueElement(name, FormatTimeSpan(span));
}

void XmlWriter::AddAttribute(XmlTag& tag, const CJovStringW& name, const CJovStringW& value)
{
    tag.AddAttribute(name, value);
}

void XmlWriter::AddAttribute(XmlTag& tag, const CJovStringW& name, const CJovStringW& value,
                             const CJovStringW& defaultValue)
{
    if (value != defaultValue) {
        tag.AddAttribute(name, value);
    }
}

// Without this overload two string literals would go to the bool one, since C++ prefers turning a
// pointer into bool over building a CJovStringW.
void XmlWriter::AddAttribute(XmlTag& tag, const CJovStringW& name, const char16_t* value, const char16_t* defaultValue)
{
    AddAttribute(tag, name, CJovStringW(value), CJovStringW(defaultValue));
}

void XmlWriter::AddAttribute(XmlTag& tag, const CJovStringW& name, bool value, bool defaultValue)
{
    if (value != defaultValue) {
        tag.AddAttribute(name, BoolText(value));
    }
}

void XmlWriter::AddAttribute(XmlTag& tag, const CJovStringW& name, int value)
{
    tag.AddAttribute(name, IntText(value));
}

void XmlWriter::Report(const char*, int, bool isWarning, const CJovStringW& message)
{
    // With no logger set a warning goes unheard, while an error still throws. Logging comes before
    // the throw, so the logger also hears of errors that a caller catches.
    if (const auto& logger = CurrentLogger()) {
        logger->LogError(isWarning, message);
    }
    if (!isWarning) {
        throw Exception(message);
    }
}

// Does not return, so the code after a failed write is not reached.
void XmlWriter::Fail(const char* file, int line, const CJovStringW& message)
{
    Report(file, line, false, message);
    throw Exception(message); // not reached: Report throws for errors
}
