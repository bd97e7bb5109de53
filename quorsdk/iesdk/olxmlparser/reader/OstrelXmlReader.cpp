/*
 * Runs an OLXML document through the expat-based parser and supplies the conversions that element
 * readers need on the way. Read and ReadZipEntry start the parse, turn its outcome into a result
 * code and have a fatal parse failure reported once. During the parse, ids are split into type and
 * number through a prefix trie, and measures are converted from the units of the document. Those
 * units are shared state: TakeDocumentUnits has to set them before the first measure is converted.
 */
#include "reader/OstrelXmlReader.h"

#include "reader/GeneralXmlTagCache.h"

#include "ieUtils/IEResultCodes.h"
#include "ieUtils/IEUtils.h"
#include "ieUtils/IEXmlLoggers.h"
#include "jovsys/jov_logging.h"

#include <cstring>
#include <cstdlib>
#include <limits>

namespace jov::ie {

using jov_text::CJovStringW;

namespace {

const char* const kReaderSource = "quorsdk\\iesdk\\olxmlparser\\reader\\OstrelXmlReader";

// Large blocks: fewer reads and fewer hand-overs to expat, whose cost per
// byte stays the same.
constexpr int kReaderBlockSize = 1 << 16;

// The prefixes of object ids with their type codes; codes 60 and 72 have
// none. The writer numbers its ids with the same table.
struct OstrelIdPrefix {
    const char16_t* prefix;
    std::int32_t type;
};

// ObjectIdsCache reads this table from prefix to type and ObjectIdText from type to prefix, so
// every prefix and every code may appear only once. All prefixes have three letters from A to Z,
// which the trie and ParseObjectId rely on.
constexpr OstrelIdPrefix kReaderIdPrefixes[] = {
    {u"STA", 0},  {u"COD", 1},  {u"DPT", 2},  {u"SPT", 3},  {u"POL", 4},  {u"ARC", 5},  {u"CIR", 6},
    {u"ARE", 7},  {u"BRL", 8},  {u"TXT", 9},  {u"DLR", 10}, {u"ANT", 11}, {u"DEV", 12}, {u"CON", 13},
    {u"EQS", 14}, {u"ALH", 15}, {u"ALV", 16}, {u"ELV", 17}, {u"RDT", 18}, {u"XSS", 19}, {u"RSS", 20},
    {u"COS", 21}, {u"LAY", 22}, {u"JOB", 23}, {u"SUR", 24}, {u"RDL", 25}, {u"RGP", 26}, {u"RNT", 27},
    {u"RTS", 28}, {u"POS", 29}, {u"SXS", 30}, {u"FRE", 31}, {u"SCS", 32}, {u"ORJ", 33}, {u"MSS", 34},
    {u"RGN", 35}, {u"LST", 36}, {u"OBS", 37}, {u"BLK", 38}, {u"INS", 39}, {u"SYM", 40}, {u"STY", 41},
    {u"TEI", 42}, {u"TEX", 43}, {u"TLO", 44}, {u"TMA", 45}, {u"TQU", 46}, {u"TSK", 47}, {u"TDE", 48},
    {u"TLI", 49}, {u"BKI", 50}, {u"SRC", 51}, {u"SRP", 52}, {u"TXD", 53}, {u"TXI", 54}, {u"TXC", 55},
    {u"ELL", 56}, {u"DTM", 57}, {u"DTT", 58}, {u"GRD", 59}, {u"GEO", 61}, {u"PLN", 62}, {u"BMP", 63},
    {u"BME", 64}, {u"BMA", 65}, {u"BMG", 66}, {u"BML", 67}, {u"BMM", 68}, {u"PRI", 69}, {u"PCG", 70},
    {u"PCL", 71}, {u"ALM", 73},
};
static_assert(std::size(kReaderIdPrefixes) == 72);

// Millibar per unit: mmHg, hPa, inHg, mbar.
constexpr double kReaderMbarPerMmHg = 1.0 / 0.7500615758456564;
// Dividing by the number of inHg in one millibar: 29.53 inHg give 1000 mbar.
constexpr double kReaderMbarPerInHg = 1.0 / 0.02953;

// The number of an id after its prefix, as "%I64u" reads it: leading white
// space skipped, digits up to the first other character. None when there is
// no digit or the number does not fit 64 bits.
std::optional<std::uint64_t> OstrelIdNumber(const char16_t* text, int length)
{
    int position = 0;
    while (position < length && (text[position] == u' ' || text[position] == u'\t' || text[position] == u'\n' ||
                                 text[position] == u'\r' || text[position] == u'\v' || text[position] == u'\f')) {
        ++position;
    }
    if (position < length && text[position] == u'+') {
        ++position;
    }
    std::uint64_t number = 0;
    bool digits = false;
    for (; position < length && text[position] >= u'0' && text[position] <= u'9'; ++position) {
        const std::uint64_t digit = std::uint64_t(text[position] - u'0');
        // Tests before multiplying whether the next digit still fits. After 1844674407370955161 a
        // 5 is accepted and gives the largest 64-bit number, while a 6 lowers the limit to
        // 1844674407370955160 and is refused.
        if (number > (std::numeric_limits<std::uint64_t>::max() - digit) / 10) {
            return std::nullopt;
        }
        number = number * 10 + digit;
        digits = true;
    }
    if (!digits) {
        return std::nullopt;
    }
    return number;
}

} // namespace

int OstrelXmlReader::PrefixAlphabet::IndexOf(char16_t ch)
{
    return ch >= u'A' && ch <= u'Z' ? int(ch - u'A') : -1;
}

OstrelXmlReader::ObjectIdsCache::ObjectIdsCache()
{
    for (const OstrelIdPrefix& entry : kReaderIdPrefixes) {
        if (auto* node = m_trie.MakeNode(entry.prefix, 3)) {
            node->value = std::uint16_t(entry.type);
        }
    }
}

// Reads exactly three characters, so the caller has to make sure that the text has that many.
std::optional<std::int32_t> OstrelXmlReader::ObjectIdsCache::FindType(const char16_t* prefix) const
{
    if (const auto value = m_trie.Find(prefix, 3)) {
        return std::int32_t(*value);
    }
    return std::nullopt;
}

double OstrelPressureToMbar(double value, int pressureUnit)
{
    switch (pressureUnit) {
    case 0:
        return value * kReaderMbarPerMmHg;
    case 2:
        return value * kReaderMbarPerInHg;
    // Units 1 and 3 need no factor, since one hectopascal is one millibar. An unknown unit is
    // noted by the debug check and the value is passed on unconverted.
    case 1:
    case 3:
        return value;
    default:
        jov_logging::DbgChk(kReaderSource, __LINE__, "");
        return value;
    }
}

double OstrelTemperatureToCelsius(double value, int temperatureUnit)
{
    switch (temperatureUnit) {
    case 0:
        // 212 becomes (212 - 32) / 1.8 = 100.
        return (value - 32.0) / 1.8;
    case 1:
        return value;
    default:
        jov_logging::DbgChk(kReaderSource, __LINE__, "");
        return value;
    }
}

OstrelXmlReader::OstrelXmlReader(bool fromString, std::int32_t linearUnit, std::int32_t angleUnit,
                                 std::int32_t volumeUnit)
    : XmlExpatHybridParser(std::make_shared<detail::GeneralXmlTagCache>(), std::make_shared<DexXmlImportLogger>(),
                           true),
      m_fromString(fromString), m_linearUnit(linearUnit), m_angleUnit(angleUnit), m_volumeUnit(volumeUnit),
      m_idPrefixes(std::make_shared<ObjectIdsCache>())
{
    XmlExpatHybridParser::Reset(nullptr);
}

OstrelXmlReader::~OstrelXmlReader() = default;

// The base class has to prepare the parser first, because resetting an expat parser clears its
// handlers. A handler set before that call would be lost.
void OstrelXmlReader::Reset(const char* encoding)
{
    XmlExpatHybridParser::Reset(encoding);
    // Entities would let a document grow without bound or pull in files of
    // the machine: documents that declare any are refused.
    XML_SetEntityDeclHandler(GetParser(), &OstrelXmlReader::RefuseEntityDeclaration);
    XML_SetParamEntityParsing(GetParser(), XML_PARAM_ENTITY_PARSING_NEVER);
}

void OstrelXmlReader::RefuseEntityDeclaration(void* data, const char* name, int, const char*, int, const char*,
                                              const char*, const char*, const char*)
{
    // The pointer is cast back in two steps: a void pointer may only return to the type it was
    // made from, and the step down to this class can then adjust the address.
    auto* reader = static_cast<OstrelXmlReader*>(static_cast<jov::XmlExpatParser*>(data));
    if (reader == nullptr) {
        return;
    }
    const CJovStringW entity = XmlExpatStrParser::Utf8ToWide(name, name ? int(std::strlen(name)) : 0);
    DexXmlImportLogger::LogErrorCopy(severityFatal, std::int64_t(reader->GetCurrentLineNumber()),
                                     jov_text::Format(u"Entity declaration %s refused", entity.GetString()));
    // The message is logged first because stopping makes the parse fail as aborted, a code for
    // which ReportParseFailure stays silent. XML_FALSE means that the parse cannot be resumed.
    XML_StopParser(reader->GetParser(), XML_FALSE);
}

// The reverse of ParseObjectId: type 24 with number 12 gives "SUR12". A type without a prefix
// gives the bare number, which ParseObjectId does not accept.
CJovStringW OstrelXmlReader::ObjectIdText(const ObjectId& id)
{
    for (const OstrelIdPrefix& entry : kReaderIdPrefixes) {
        if (entry.type == id.type) {
            return jov_text::Format(u"%s%llu", entry.prefix, static_cast<unsigned long long>(id.number));
        }
    }
    return jov_text::Format(u"%llu", static_cast<unsigned long long>(id.number));
}

// Warnings and errors both count as done with errors; only a fatal one condemns the document. Any
// other severity, including none at all after a failed parse, becomes a plain failure.
std::int32_t OstrelXmlReader::ResultOfSeverity(int severity) const
{
    if (severity == severityWarning || severity == severityError) {
        return result_code::DoneWithErrors;
    }
    if (severity == severityFatal) {
        return result_code::FatalDocumentError;
    }
    return result_code::Failure;
}

void OstrelXmlReader::ReportParseFailure(const CJovStringW& document, const CJovStringW& message) const
{
    const XML_Error code = GetParser() ? XML_GetErrorCode(GetParser()) : XML_ERROR_NONE;
    // Who stops the parser reports why.
    if (code == XML_ERROR_ABORTED)
        return;
    if (code != XML_ERROR_NONE) {
        // Not well formed: expat's reason and where it stopped.
        const char* reason = XML_ErrorString(code);
        const CJovStringW wideReason = XmlExpatStrParser::Utf8ToWide(reason, reason ? int(std::strlen(reason)) : 0);
        DexXmlImportLogger::LogErrorCopy(severityFatal, std::int64_t(GetCurrentLineNumber()),
                                         jov_text::Format(u"%s is not well-formed XML: %s", document.GetString(),
                                                          wideReason.GetString()));
        return;
    }
    // An error raised while reading an element was reported where it arose
    // and comes back here quoted by the parser.
    if (message.IsEmpty() || message.Find(u"(Error: ") >= 0)
        return;
    DexXmlImportLogger::LogErrorCopy(severityFatal, 0,
                                     jov_text::Format(u"%s could not be read: %s", document.GetString(),
                                                      message.GetString()));
}

std::int32_t OstrelXmlReader::Read(const CJovStringW& text)
{
    m_documentText = text;
    // Messages name the file, but must not quote a whole document that was passed in as text.
    const CJovStringW document = m_fromString ? CJovStringW(u"The XML text") : text;
    try {
        CJovStringW message;
        const bool read = m_fromString ? ParseString(text, kReaderBlockSize, &message)
                                       : ParseFile(text, kReaderBlockSize, &message);
        if (!read && GetWorstSeverity() == severityFatal)
            ReportParseFailure(document, message);
        return read ? result_code::Success : ResultOfSeverity(GetWorstSeverity());
    } catch (const Exception& error) {
        DexXmlImportLogger::LogErrorCopy(error.GetSeverity(), error.GetElementLine(),
                                         CJovStringW(error.what()));
        return ResultOfSeverity(error.GetSeverity());
    }
}

std::int32_t OstrelXmlReader::ReadZipEntry(const CJovStringW& entryName, CUnZipArchive& archive)
{
    m_documentText = entryName;
    try {
        CJovStringW message;
        const bool read = ParseZipEntry(archive, kReaderBlockSize, &message);
        if (!read && GetWorstSeverity() == severityFatal)
            ReportParseFailure(entryName, message);
        return read ? result_code::Success : ResultOfSeverity(GetWorstSeverity());
    } catch (const Exception& error) {
        return ResultOfSeverity(error.GetSeverity());
    }
}

CJovStringW OstrelXmlReader::GetDocumentPath() const
{
    return m_fromString ? CJovStringW() : m_documentText;
}

void OstrelXmlReader::TakeDocumentUnits(std::int32_t distance, std::int32_t angle, std::int32_t temperature,
                                        std::int32_t pressure, std::int32_t volume)
{
    // A unit given to the constructor takes precedence over the document's, and once set it is
    // kept if this method runs again. Pressure and temperature units always come from the
    // document.
    if (m_linearUnit == NoDistanceUnit) {
        m_linearUnit = distance;
    }
    if (m_angleUnit == NoAngleUnit) {
        m_angleUnit = angle;
    }
    if (m_volumeUnit == NoVolumeUnit) {
        m_volumeUnit = volume;
    }
    m_pressureUnit = pressure;
    m_temperatureUnit = temperature;
}

// Every measure helper below ends here, so a new kind of measure needs its case only in this
// method. An unknown kind is an error and not a value passed on unconverted.
double OstrelXmlReader::ConvertFromFileUnits(double value, int kind) const
{
    switch (kind) {
    case MeasurePlain:
        return value;
    case MeasureLength:
        return ConvertLengthToMeters(value, m_linearUnit);
    case MeasureAngle:
        return ConvertAngleToDegrees(value, m_angleUnit);
    case MeasurePressure:
        return OstrelPressureToMbar(value, m_pressureUnit);
    case MeasureTemperature:
        return OstrelTemperatureToCelsius(value, m_temperatureUnit);
    case MeasureVolume:
        return ConvertVolumeToCubicMeters(value, m_volumeUnit);
    default:
        ThrowError(kReaderSource, __LINE__, jov_text::Format(u"Measure units %d unknown", kind));
    }
}

// A missing child leaves the caller's value untouched, so it can be preset with a default that is
// already converted.
bool OstrelXmlReader::TryReadChildMeasure(const jov::XmlElement::Ptr& element, const CJovStringW& tag, int kind,
                                          double& value) const
{
    double read = 0.0;
    if (!element->TryGetChildDouble(tag, read)) {
        return false;
    }
    value = ConvertFromFileUnits(read, kind);
    return true;
}

double OstrelXmlReader::ReadAttributeMeasure(const jov::XmlElement::Ptr& element, const CJovStringW& name,
                                             double defaultValue, int kind) const
{
    return ConvertFromFileUnits(element->GetAttributeDouble(name, defaultValue), kind);
}

// The default is converted like a read value and must therefore be given in units of the document.
// For 0.0 as a length or an angle this makes no difference; for 1.0 it does.
double OstrelXmlReader::ReadChildMeasure(const jov::XmlElement::Ptr& element, const CJovStringW& tag,
                                         double defaultValue, int kind) const
{
    return ConvertFromFileUnits(element->GetChildDouble(tag, defaultValue), kind);
}

double OstrelXmlReader::ReadRequiredChildMeasure(const jov::XmlElement::Ptr& element, const CJovStringW& tag,
                                                 int kind) const
{
    return ConvertFromFileUnits(element->GetRequiredChildDouble(tag), kind);
}

double OstrelXmlReader::ReadMeasure(const jov::XmlElement::Ptr& element, int kind) const
{
    return ConvertFromFileUnits(element->GetDouble(), kind);
}

// Splits "SUR12" into type 24 and number 12. The shortest id has four characters, the prefix and
// one digit; number 0 is refused, and characters after the digits are ignored. Only an unknown
// prefix is reported, and only on request. The id is written on success alone.
bool OstrelXmlReader::ParseObjectId(const CJovStringW& text, ObjectId& id, bool report) const
{
    if (text.GetLength() < 4) {
        return false;
    }
    const std::optional<std::int32_t> type = m_idPrefixes->FindType(text.GetString());
    if (!type) {
        if (!report) {
            return false;
        }
        Report(kReaderSource, __LINE__, severityWarning,
               jov_text::Format(u"Unknown OLXML id (%s)", text.Left(3).GetString()));
        return false;
    }
    const std::optional<std::uint64_t> number = OstrelIdNumber(text.GetString() + 3, text.GetLength() - 3);
    if (!number || *number == 0) {
        return false;
    }
    id.type = *type;
    id.number = *number;
    return true;
}

} // namespace jov::ie
