// Readers of the head of a document: the application that wrote it, the
// project it belongs to with its display and report settings, and the units
// of its values.

#include "reader/OstrelXmlElemReader.h"

#include "reader/OstrelXmlElemReaderListener.h"

#include "ieObjects/IESettings.h"
#include "jovsys/jov_systime.h"
#include "jovsys/jov_time.h"

namespace jov::ie {

using jov_text::CJovStringW;

namespace {

const char* const kMiscDataSource = "quorsdk\\iesdk\\olxmlparser\\reader\\OstrelXmlElemReader_MiscData";

// Seconds from 1601-01-01 to 1970-01-01.
constexpr std::int64_t kFileTimeEpochShift = 11644473600LL;
constexpr std::int64_t kFileTimeTicksPerSecond = 10000000LL;

// The UTC calendar fields as a file time. The job keeps UTC file times and
// the writer writes them as UTC, so the local zone must not enter here.
std::int64_t OstrelFileTimeOfFields(const jov::sys::SystemTime& fields)
{
    const std::int64_t seconds = jov::sys::TmToUtcSeconds(jov::sys::SystemTimeToTm(fields));
    return (seconds + kFileTimeEpochShift) * kFileTimeTicksPerSecond +
           std::int64_t(fields.wMilliseconds) * (kFileTimeTicksPerSecond / 1000);
}

} // namespace

void OstrelXmlElemReader::ReadApplicationInfo(const jov::XmlElement::Ptr& element)
{
    if (!element) {
        ThrowError(kMiscDataSource, __LINE__, CJovStringW(u"Dom element not valid for Application info"));
    }
    const CJovStringW empty;
    const CJovStringW application = element->GetRequiredChildText(CJovStringW(u"jov:Application"));
    const CJovStringW serialNumber = element->GetChildText(CJovStringW(u"jov:SerialNumber"), empty);
    const CJovStringW description = element->GetChildText(CJovStringW(u"jov:Description"), empty);
    const CJovStringW version = element->GetChildText(CJovStringW(u"jov:Version"), empty);
    m_listener->OnApplicationInfo(application, serialNumber, description, version);
}

void OstrelXmlElemReader::ReadProjectInfo(const jov::XmlElement::Ptr& element)
{
    if (!element) {
        ThrowError(kMiscDataSource, __LINE__, CJovStringW(u"Dom element not valid for Job info"));
    }
    const CJovStringW empty;
    const CJovStringW name = element->GetRequiredChildText(CJovStringW(u"jov:Name"));
    m_listener->OnProjectInfo(name, element->GetChildText(CJovStringW(u"jov:Comment"), empty),
                              element->GetChildText(CJovStringW(u"jov:Surveyor"), empty));

    const CTime zero(0);
    const CTime created = element->GetChildTime(CJovStringW(u"jov:CreationTime"), zero);
    jov::sys::SystemTime fields;
    if (!(created == zero) && created.GetAsSystemTime(fields, false)) {
        m_listener->OnCreationTime(OstrelFileTimeOfFields(fields));
    }

    jov::XmlElement::Ptr child;
    if (element->FindChild(CJovStringW(u"jov:DisplayCoordSystemInfo"), child)) {
        ReadDisplaySettings(child);
    }
    if (element->FindChild(CJovStringW(u"jov:Units"), child)) {
        const UnitCodes codes = ReadUnitCodes(child);
        m_listener->OnProjectUnits(codes.distance, codes.angle, codes.temperature, codes.pressure, codes.volume);
    }
    if (element->FindChild(CJovStringW(u"jov:ReportSettings"), child)) {
        CJovStringW stakeTitle, fieldTitle, logoPath;
        ReadReportSettings(child, stakeTitle, fieldTitle, logoPath);
        m_listener->OnReportSettings(stakeTitle, fieldTitle, logoPath);
    }
    m_listener->OnSymbolSettings(element->GetChildDouble(CJovStringW(u"jov:CustomSymbolSize"), 1.0),
                                 element->GetChildDouble(CJovStringW(u"jov:ProposedScale"), 1.0));
}

void OstrelXmlElemReader::ReadDisplaySettings(const jov::XmlElement::Ptr& element)
{
    if (!element) {
        ThrowError(kMiscDataSource, __LINE__, CJovStringW(u"Element not valid for Project display settings"));
    }
    const CJovStringW displayTypeTag(u"jov:DisplayType");
    const CJovStringW nameTag(u"jov:Name");
    const CJovStringW empty;
    DexDisplayCoordSystem display(ParseCoordinateKind(element->GetRequiredChildText(displayTypeTag)), 0);
    const CJovStringW order =
        element->GetRequiredChildAttribute(displayTypeTag, CJovStringW(u"PlaneCoordOrder"), CJovStringW(u"NEH"));
    display.SetPlaneOrder(order.Compare(u"ENH") == 0 ? 1 : 0);
    jov::XmlElement::Ptr child;
    if (element->FindChild(CJovStringW(u"jov:Grid"), child)) {
        display.SetGridName(child->GetChildText(nameTag, empty));
    }
    if (element->FindChild(CJovStringW(u"jov:Datum"), child)) {
        display.SetDatumName(child->GetChildText(nameTag, empty));
    }
    m_listener->OnDisplaySettings(display);
}

void OstrelXmlElemReader::ReadReportSettings(const jov::XmlElement::Ptr& element, CJovStringW& stakeTitle,
                                             CJovStringW& fieldTitle, CJovStringW& logoPath) const
{
    const CJovStringW empty;
    stakeTitle = element->GetChildText(CJovStringW(u"jov:StakeReportTitle"), empty);
    fieldTitle = element->GetChildText(CJovStringW(u"jov:FieldReportTitle"), empty);
    logoPath = element->GetChildText(CJovStringW(u"jov:LogoFilePath"), empty);
}

OstrelXmlElemReader::UnitCodes OstrelXmlElemReader::ReadUnitCodes(const jov::XmlElement::Ptr& element) const
{
    UnitCodes codes;
    jov::XmlElement::Ptr child;
    if (element->FindChild(CJovStringW(u"jov:DistanceUnits"), child)) {
        codes.distance = ParseLinearUnit(child->GetText(CJovStringW()));
    }
    if (element->FindChild(CJovStringW(u"jov:AngleUnits"), child)) {
        codes.angle = ParseAngleUnit(child->GetText(CJovStringW()));
    }
    if (element->FindChild(CJovStringW(u"jov:PressureUnits"), child)) {
        codes.pressure = ParsePressureUnit(child->GetText(CJovStringW()));
    }
    if (element->FindChild(CJovStringW(u"jov:TemperatureUnits"), child)) {
        codes.temperature = ParseTemperatureUnit(child->GetText(CJovStringW()));
    }
    if (element->FindChild(CJovStringW(u"jov:VolumeUnits"), child)) {
        codes.volume = ParseVolumeUnit(child->GetText(CJovStringW()));
    }
    return codes;
}

void OstrelXmlElemReader::ReadUnits(const jov::XmlElement::Ptr& element)
{
    if (!element) {
        ThrowError(kMiscDataSource, __LINE__, CJovStringW(u"Dom element not valid for Units"));
    }
    const UnitCodes codes = ReadUnitCodes(element);
    m_listener->OnUnits(codes.distance, codes.angle, codes.temperature, codes.pressure, codes.volume);
    TakeDocumentUnits(codes.distance, codes.angle, codes.temperature, codes.pressure, codes.volume);
}

} // namespace jov::ie
