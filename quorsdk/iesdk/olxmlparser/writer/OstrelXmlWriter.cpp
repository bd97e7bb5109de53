/*
 * Turns typed values (measures, texts, words, integers, flags, times and binary data) into the XML
 * elements of one document and writes the root tag with its namespaces. Most values take a fast
 * path: they are formatted into a small buffer and laid out as a whole line in the shared m_line,
 * then handed to Write. Whatever needs escaping, does not fit or has an unknown kind goes through
 * the general functions of the XmlWriter base, and both paths have to give the same text.
 * Overloads with a default value write nothing when the value equals it. Values arrive in metres,
 * degrees and cubic metres and are converted to the units set in the writer.
 */
#include "writer/OstrelXmlWriter.h"

#include "jovsys/jov_systime.h"

#include "ieUtils/IEUtils.h"
#include "ieUtils/IEXmlLoggers.h"

#include "formats/jov_fmt_math.h"
#include "jovtext/jov_base64.h"
#include "jovtext/jov_numbers.h"
#include "jovxml/XmlParser.h"

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <memory>

using jov_text::CJovStringW;

namespace jov::ie {

// Written by WriteRootAttributes as the second half of xsi:schemaLocation.
const char16_t* const OstrelXmlWriter::SchemaAddress = u"https://schemas.jov-sdk.invalid/schema/olxml-1.6.xsd";

namespace {

// The root name of a known kind, else null; reports nothing.
const char16_t* KnownRootName(int documentKind)
{
    // Kept silent because the constructor needs the name before the base, and with it the logger,
    // exists. GetRootElementName adds the report.
    switch (documentKind) {
    case OstrelXmlWriter::DocumentExchange:
        return u"jov:OLXML";
    case OstrelXmlWriter::DocumentTransaction:
        return u"jov:Transaction";
    case OstrelXmlWriter::DocumentCoordinateSystems:
        return u"jov:CoordinateSystemsCollection";
    case OstrelXmlWriter::DocumentJobHistory:
        return u"jov:JobHistory";
    default:
        return nullptr;
    }
}

// Binary data is encoded this many bytes at a time (whole Base64 groups).
constexpr std::size_t kBinarySliceBytes = 3 * 16384;

// The fixed-point digits of a converted value as DoubleToString makes them;
// the count, 0 for the unset value and NaN, -1 when they do not fit.
int FixedDigits(double converted, std::uint16_t precision, char* digits, std::size_t size)
{
    // The order of the checks matters: DBL_MAX would otherwise be printed with over 300 digits.
    // Its 0 is a valid count meaning empty text, so callers test for a negative count, not for
    // zero. With precision 6, 12.3456789 gives 12.345679 and a count of 9.
    if (std::isnan(converted) || converted == DBL_MAX) {
        return 0;
    }
    const auto result =
        std::to_chars(digits, digits + size, jov::formats::RoundTo(converted, precision), std::chars_format::fixed,
                      precision);
    return result.ec == std::errc() ? int(result.ptr - digits) : -1;
}

// Lets the initialiser list handle an unknown kind without a null pointer reaching the string
// constructor.
CJovStringW RootNameOrEmpty(int documentKind)
{
    const char16_t* name = KnownRootName(documentKind);
    return name ? CJovStringW(name) : CJovStringW();
}

} // namespace

// The name is worked out twice because the base is constructed before m_rootName and so cannot be
// given that member. An unknown kind leaves both with an empty root name.
OstrelXmlWriter::OstrelXmlWriter(const CJovStringW& fileName, int documentKind)
    : XmlWriter(fileName, RootNameOrEmpty(documentKind), std::make_shared<DexXmlExportLogger>()),
      m_rootName(RootNameOrEmpty(documentKind))
{
    // Reported only now: the base has just installed the export logger.
    if (KnownRootName(documentKind) == nullptr) {
        // Called for its report; the returned empty name is not needed.
        GetRootElementName(documentKind);
    }
}

OstrelXmlWriter::~OstrelXmlWriter() = default;

// An unknown kind is reported and gives an empty name, so callers have to cope with an empty
// result.
CJovStringW OstrelXmlWriter::GetRootElementName(int documentKind)
{
    if (const char16_t* name = KnownRootName(documentKind)) {
        return CJovStringW(name);
    }
    Report(__FILE__, __LINE__, true, jov_text::Format(u"Unknown OLXML document type (%d)", documentKind));
    return {};
}

bool OstrelXmlWriter::OpenInZip(CZipArchive* archive)
{
    // Set before the base call, so that whatever runs during opening already sees it. A null
    // archive clears the flag.
    m_inPackage = archive != nullptr;
    return XmlWriter::OpenInZip(archive);
}

// Turns the writer's exception into a false result, so the caller has to check the return value.
bool OstrelXmlWriter::WriteRootAttributes()
{
    try {
        XmlTag root(m_rootName);
        root.AddAttribute(CJovStringW(u"xmlns:vc"), CJovStringW(u"http://www.w3.org/2007/XMLSchema-versioning"));
        root.AddAttribute(CJovStringW(u"xmlns:jov"), CJovStringW(u"jov"));
        root.AddAttribute(CJovStringW(u"xmlns:xsi"), CJovStringW(u"http://www.w3.org/2001/XMLSchema-instance"));
        // The attribute holds a pair, namespace and address, separated by a space; the trailing
        // space in the literal is that separator. The namespace has to equal the value bound to
        // xmlns:jov above.
        CJovStringW location(u"jov ");
        location += SchemaAddress;
        root.AddAttribute(CJovStringW(u"xsi:schemaLocation"), location);
        WriteStartTag(root, false, false);
    } catch (const XmlWriter::Exception&) {
        return false;
    }
    return true;
}

// The general way from a value to its text, also used for attributes. An unknown kind is reported
// and gives empty text.
CJovStringW OstrelXmlWriter::FormatMeasure(double value, int measureKind, std::uint16_t precision) const
{
    CJovStringW text;
    switch (measureKind) {
    case MeasureNumber:
        text = jov_text::DoubleToString(value, precision);
        break;
    case MeasureLinear:
        FormatLength(text, m_linearUnit, value, precision, false);
        break;
    case MeasureAngle:
        FormatAngle(text, m_angleUnit, value, precision);
        break;
    case MeasureVolume:
        FormatVolume(text, m_volumeUnit, value, precision);
        break;
    default:
        Report(__FILE__, __LINE__, true, jov_text::Format(u"Unknown measure units (%d)", measureKind));
        break;
    }
    return text;
}

// The numeric half of FormatMeasure for the fast path. A kind added to one switch belongs in the
// other too. An unknown kind returns false without a report and leaves converted untouched, since
// WriteMeasure then calls FormatMeasure, which reports it.
bool OstrelXmlWriter::ConvertMeasure(double value, int measureKind, std::uint16_t precision, double& converted) const
{
    switch (measureKind) {
    case MeasureNumber:
        converted = value;
        return true;
    case MeasureLinear:
        converted = ConvertLengthFromMeters(value, m_linearUnit);
        return true;
    case MeasureAngle:
        converted = ConvertAngleFromDegrees(m_angleUnit, value, precision);
        return true;
    case MeasureVolume:
        converted = ConvertVolumeFromCubicMeters(value, m_volumeUnit);
        return true;
    default:
        return false;
    }
}

// NaN and the unset value give a count of 0 and so an element with empty text; the overload with a
// default leaves NaN out instead.
void OstrelXmlWriter::WriteMeasure(const CJovStringW& name, double value, int measureKind, std::uint16_t precision)
{
    // The text that FormatMeasure makes, printed straight into the line:
    // measured values are most of a document.
    double converted = 0.0;
    if (!ConvertMeasure(value, measureKind, precision, converted)) {
        WriteElement(name, FormatMeasure(value, measureKind, precision));
        return;
    }
    // A value such as 1e70 needs more than 64 characters in fixed notation, which makes
    // FixedDigits return -1.
    char digits[64];
    const int count = FixedDigits(converted, precision, digits, sizeof digits);
    if (count < 0) {
        // Too long for the line buffer: the general path.
        WriteElement(name, FormatMeasure(value, measureKind, precision));
        return;
    }
    WriteNumberElement(name, digits, count);
}

// For text that is known to be plain ASCII without markup, such as digits and times, so it skips
// the check that WriteText makes.
void OstrelXmlWriter::WriteNumberElement(const CJovStringW& name, const char* digits, int count)
{
    WriteLineElement(name, digits, count);
}

// Neither name nor text is escaped here, so callers must pass text that needs none. Char is char
// for digits and char16_t for strings; widening a char is right for ASCII. The line is built in
// the member m_line, whose buffer can be reused from call to call.
template <class Char>
void OstrelXmlWriter::WriteLineElement(const CJovStringW& name, const Char* text, int count)
{
    // As XmlWriter::WriteElement lays out an element: indented, inline, and
    // ended by CR LF.
    const int depth = GetDepth();
    const int nameLength = name.GetLength();
    // Has to match exactly what is stored below. At depth 2, jov:Name with the text P1 takes 2
    // tabs, 10 characters of start tag, 2 of text, 11 of end tag and 2 for the line end:
    // 2+1+8+1+2+2+8+3 = 27.
    const int length = depth + 1 + nameLength + 1 + count + 2 + nameLength + 3;
    char16_t* out = m_line.GetBuffer(length);
    for (int i = 0; i < depth; ++i) {
        *out++ = u'\t';
    }
    *out++ = u'<';
    out = std::copy_n(name.GetString(), nameLength, out);
    *out++ = u'>';
    for (int i = 0; i < count; ++i) {
        *out++ = char16_t(text[i]);
    }
    *out++ = u'<';
    *out++ = u'/';
    out = std::copy_n(name.GetString(), nameLength, out);
    *out++ = u'>';
    *out++ = u'\r';
    *out++ = u'\n';
    m_line.ReleaseBuffer(length);
    Write(m_line);
}

namespace {

// Printable ASCII that escaping leaves alone. An empty text is left to the
// general path too.
bool IsPlainLineText(std::u16string_view text)
{
    if (text.empty()) {
        return false;
    }
    for (const char16_t c : text) {
        // Tabs, line breaks and everything beyond ASCII fail the range test as well, and so leave
        // the fast path to the base's general one.
        if (c < 0x20 || c > 0x7E || c == u'<' || c == u'>' || c == u'&' || c == u'"' || c == u'\'') {
            return false;
        }
    }
    return true;
}

} // namespace

// Without a default the element is written even for empty text, through WriteElement.
void OstrelXmlWriter::WriteText(const CJovStringW& name, const CJovStringW& text)
{
    if (IsPlainLineText(text.View())) {
        WriteLineElement(name, text.GetString(), text.GetLength());
    } else {
        WriteElement(name, text);
    }
}

void OstrelXmlWriter::WriteText(const CJovStringW& name, const CJovStringW& text, const CJovStringW& defaultText)
{
    // Compared before anything else, so an empty text with an empty default writes nothing. An
    // empty text with another default reaches WriteString.
    if (text == defaultText) {
        return;
    }
    if (IsPlainLineText(text.View())) {
        WriteLineElement(name, text.GetString(), text.GetLength());
    } else {
        WriteString(name, text, defaultText);
    }
}

// Takes a view, so fixed words need no string object on the fast path. The view need not end in a
// null, since its length is passed along.
void OstrelXmlWriter::WriteWord(const CJovStringW& name, std::u16string_view word)
{
    if (IsPlainLineText(word)) {
        WriteLineElement(name, word.data(), int(word.size()));
    } else {
        WriteElement(name, CJovStringW(word.data(), int(word.size())));
    }
}

void OstrelXmlWriter::WriteInteger(const CJovStringW& name, int value)
{
    // The longest 32-bit value, -2147483648, takes 11 characters and the terminator, so 16 are
    // enough.
    char digits[16];
    const int count = std::snprintf(digits, sizeof digits, "%d", value);
    WriteNumberElement(name, digits, count);
}

void OstrelXmlWriter::WriteInteger(const CJovStringW& name, int value, int defaultValue)
{
    if (value != defaultValue) {
        WriteInteger(name, value);
    }
}

void OstrelXmlWriter::WriteFlag(const CJovStringW& name, bool value)
{
    // Both words pass the plain text check, so flags go out on the fast path.
    WriteWord(name, value ? u"true" : u"false");
}

void OstrelXmlWriter::WriteFlag(const CJovStringW& name, bool value, bool defaultValue)
{
    if (value != defaultValue) {
        WriteFlag(name, value);
    }
}

void OstrelXmlWriter::WriteUtcTime(const CJovStringW& name, const CTime& time)
{
    // Zero and negative times count as not set and leave the element out.
    if (time.GetTime() <= 0) {
        return;
    }
    std::tm utc{};
    // If the time cannot be split into fields, the base's WriteTime writes it instead.
    if (!jov::sys::UtcToTm(time.GetTime(), utc)) {
        WriteTime(name, time);
        return;
    }
    char text[64];
    // tm counts years from 1900 and months from 0: year 124 and month 2 become 2024-03. The Z
    // marks the time as UTC.
    const int count = std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02dZ", utc.tm_year + 1900,
                                    utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec);
    WriteNumberElement(name, text, count);
}

void OstrelXmlWriter::WriteMeasure(const CJovStringW& name, double value, double defaultValue, int measureKind,
                                   std::uint16_t precision)
{
    // The comparison is exact and made before conversion and rounding: with default 0.0 and six
    // decimals, a plain 0.0000001 is not equal and is written as 0.000000.
    if (value == defaultValue || std::isnan(value) || std::isnan(defaultValue)) {
        return;
    }
    WriteMeasure(name, value, measureKind, precision);
}

// Follows the same rule for leaving values out as WriteMeasure with a default, but changes the
// given tag and writes nothing itself.
void OstrelXmlWriter::AddMeasureAttribute(XmlTag& tag, const CJovStringW& name, double value, double defaultValue,
                                          int measureKind, std::uint16_t precision) const
{
    if (value == defaultValue || std::isnan(value) || std::isnan(defaultValue)) {
        return;
    }
    tag.AddAttribute(name, FormatMeasure(value, measureKind, precision));
}

CJovStringW OstrelXmlWriter::FormatLinear(double value, std::uint16_t precision) const
{
    CJovStringW text;
    FormatLength(text, m_linearUnit, value, precision, false);
    return text;
}

// Adds a length to a narrow string, which suits long lists of coordinates. The unset value and NaN
// append nothing. The text must match FormatLinear, which takes over when the digits do not fit.
void OstrelXmlWriter::AppendLinear(std::string& text, double value, std::uint16_t precision) const
{
    char digits[64];
    const int count = FixedDigits(ConvertLengthFromMeters(value, m_linearUnit), precision, digits, sizeof digits);
    if (count >= 0) {
        text.append(digits, std::size_t(count));
        return;
    }
    const CJovStringW general = FormatLinear(value, precision);
    for (int i = 0; i < general.GetLength(); ++i) {
        text.push_back(char(general[i]));
    }
}

// Copies byte by byte without decoding, so the input has to be ASCII. Base64 text meets that.
CJovStringW OstrelXmlWriter::WidenAscii(std::string_view text)
{
    CJovStringW wide;
    if (text.empty()) {
        return wide;
    }
    const int length = int(text.size());
    char16_t* out = wide.GetBuffer(length);
    std::copy(text.begin(), text.end(), out);
    wide.ReleaseBuffer(length);
    return wide;
}

// Starts an element whose text the caller writes piece by piece with Write; WriteTextEnd must
// follow with the same name. An empty attribute name means no attribute, and value is then
// ignored.
void OstrelXmlWriter::WriteTextStart(const CJovStringW& name, const CJovStringW& attributeName,
                                     const CJovStringW& value)
{
    // The depth is only read: the element is whole once its end tag is out.
    int depth = GetDepth();
    if (attributeName.IsEmpty()) {
        Write(jov::xml::MakeStartTag(name, jov::xml::tagBlock | jov::xml::tagInline, depth));
        return;
    }
    // The tag is left open so that the attribute can be appended; the closing bracket is then
    // added by hand.
    CJovStringW tag = jov::xml::MakeStartTag(name, jov::xml::tagOpen | jov::xml::tagInline, depth);
    tag.AppendString(jov::xml::MakeAttribute(attributeName, value, false));
    tag.AppendChar(u'>');
    Write(tag);
}

void OstrelXmlWriter::WriteTextEnd(const CJovStringW& name)
{
    // WriteTextStart changed just its own copy of the depth, so the level of the open element is
    // added here.
    int depth = GetDepth() + 1;
    Write(jov::xml::MakeEndTag(name, jov::xml::tagInline, depth));
}

// Encodes slice by slice, so memory use stays bounded for large data. A count of 0 writes the two
// tags with nothing between, and the pointer is not read.
void OstrelXmlWriter::WriteBinary(const CJovStringW& name, const void* bytes, std::size_t count)
{
    WriteTextStart(name, CJovStringW(), CJovStringW());
    const auto* next = static_cast<const std::uint8_t*>(bytes);
    // Sized for the largest slice, which is the first; later ones are equal or shorter and reuse
    // the buffer.
    std::string encoded(jov::base64EncodedSize(std::min(count, kBinarySliceBytes)), '\0');
    for (std::size_t left = count; left > 0;) {
        // 100000 bytes go out as 49152, 49152 and 1696. The full slices are multiples of 3 and
        // need no padding, so the joined pieces read as one Base64 text with padding at the very
        // end.
        const std::size_t slice = std::min(left, kBinarySliceBytes);
        const std::size_t size = jov::base64EncodedSize(slice);
        jov::base64Encode(next, slice, encoded.data(), size);
        // The encoded size counts one character more than the text, which is cut off here so that
        // it does not reach the document.
        Write(WidenAscii(std::string_view(encoded.data(), size - 1)));
        next += slice;
        left -= slice;
    }
    WriteTextEnd(name);
}

void OstrelXmlWriter::WriteBinary(const CJovStringW& name, const std::vector<std::uint8_t>& bytes)
{
    WriteBinary(name, bytes.data(), bytes.size());
}

// Passes the time straight to the base, without the check for unset times that WriteUtcTime makes.
void OstrelXmlWriter::WriteDateTime(const CJovStringW& name, const CTime& time)
{
    WriteTime(name, time);
}

} // namespace jov::ie
