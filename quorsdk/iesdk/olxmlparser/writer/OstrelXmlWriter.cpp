#include "writer/OstrelXmlWriter.h"

#include "ieUtils/IEUtils.h"
#include "ieUtils/IEXmlLoggers.h"

#include "formats/jov_fmt_math.h"
#include "jovtext/jov_numbers.h"

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <memory>

using jov_text::CJovStringW;

namespace jov::ie {

const char16_t* const OstrelXmlWriter::SchemaAddress = u"https://schemas.jov-sdk.invalid/schema/olxml-1.6.xsd";

namespace {

// The root name of a known kind, else null; reports nothing.
const char16_t* KnownRootName(int documentKind)
{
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

CJovStringW RootNameOrEmpty(int documentKind)
{
    const char16_t* name = KnownRootName(documentKind);
    return name ? CJovStringW(name) : CJovStringW();
}

} // namespace

OstrelXmlWriter::OstrelXmlWriter(const CJovStringW& fileName, int documentKind)
    : XmlWriter(fileName, RootNameOrEmpty(documentKind), std::make_shared<DexXmlExportLogger>()),
      m_rootName(RootNameOrEmpty(documentKind))
{
    // Reported only now: the base has just installed the export logger.
    if (KnownRootName(documentKind) == nullptr) {
        GetRootElementName(documentKind);
    }
}

OstrelXmlWriter::~OstrelXmlWriter() = default;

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
    m_inPackage = archive != nullptr;
    return XmlWriter::OpenInZip(archive);
}

bool OstrelXmlWriter::WriteRootAttributes()
{
    try {
        XmlTag root(m_rootName);
        root.AddAttribute(CJovStringW(u"xmlns:vc"), CJovStringW(u"http://www.w3.org/2007/XMLSchema-versioning"));
        root.AddAttribute(CJovStringW(u"xmlns:jov"), CJovStringW(u"jov"));
        root.AddAttribute(CJovStringW(u"xmlns:xsi"), CJovStringW(u"http://www.w3.org/2001/XMLSchema-instance"));
        CJovStringW location(u"jov ");
        location += SchemaAddress;
        root.AddAttribute(CJovStringW(u"xsi:schemaLocation"), location);
        WriteStartTag(root, false, false);
    } catch (const XmlWriter::Exception&) {
        return false;
    }
    return true;
}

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

void OstrelXmlWriter::WriteMeasure(const CJovStringW& name, double value, int measureKind, std::uint16_t precision)
{
    // The text that FormatMeasure makes, printed straight into the line:
    // measured values are most of a document.
    double converted = 0.0;
    if (!ConvertMeasure(value, measureKind, precision, converted)) {
        WriteElement(name, FormatMeasure(value, measureKind, precision));
        return;
    }
    char digits[64];
    int count = 0;
    if (!std::isnan(converted) && converted != DBL_MAX) {
        const auto result = std::to_chars(digits, digits + sizeof digits, jov::formats::RoundTo(converted, precision),
                                          std::chars_format::fixed, precision);
        if (result.ec != std::errc()) {
            // Too long for the line buffer: the general path.
            WriteElement(name, FormatMeasure(value, measureKind, precision));
            return;
        }
        count = int(result.ptr - digits);
    }
    WriteNumberElement(name, digits, count);
}

void OstrelXmlWriter::WriteNumberElement(const CJovStringW& name, const char* digits, int count)
{
    // As XmlWriter::WriteElement lays out an element: indented, inline, and
    // ended by CR LF.
    const int depth = GetDepth();
    const int nameLength = name.GetLength();
    const int length = depth + 1 + nameLength + 1 + count + 2 + nameLength + 3;
    char16_t* out = m_line.GetBuffer(length);
    for (int i = 0; i < depth; ++i) {
        *out++ = u'\t';
    }
    *out++ = u'<';
    out = std::copy_n(name.GetString(), nameLength, out);
    *out++ = u'>';
    for (int i = 0; i < count; ++i) {
        *out++ = char16_t(digits[i]);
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

void OstrelXmlWriter::WriteMeasure(const CJovStringW& name, double value, double defaultValue, int measureKind,
                                   std::uint16_t precision)
{
    if (value == defaultValue || std::isnan(value) || std::isnan(defaultValue)) {
        return;
    }
    WriteMeasure(name, value, measureKind, precision);
}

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

void OstrelXmlWriter::WriteDateTime(const CJovStringW& name, const CTime& time)
{
    WriteTime(name, time);
}

} // namespace jov::ie
