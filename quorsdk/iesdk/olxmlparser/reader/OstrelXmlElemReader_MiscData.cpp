// Readers of the head of a document: the application that wrote it, the
// project it belongs to with its display and report settings, and the units
// of its values.

#include "reader/OstrelXmlElemReader.h"

#include "reader/OstrelXmlElemReaderListener.h"

#include "reader/OstrelPendingGuard.h"

#include "OstrelElementTags.h"

#include "ieObjects/IEBackgroundImage.h"
#include "ieObjects/IESettings.h"
#include "jovsys/jov_systime.h"
#include "jovsys/jov_time.h"

#include <boost/make_shared.hpp>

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

// ---- images ----

namespace {

constexpr std::int32_t kImageType = 50;
// The layer of an image.
constexpr std::int32_t kImageLayerKind = 50;

using detail::OstrelImageTagNames;
using detail::OstrelImageTags;

const CJovStringW& OstrelImageIdRef()
{
    static const CJovStringW idRef(u"idRef");
    return idRef;
}

const CJovStringW& OstrelImageCsIdRef()
{
    static const CJovStringW csIdRef(u"csIdRef");
    return csIdRef;
}

// The part of the name after its last "/" or "\"; the whole name without
// either.
CJovStringW OstrelImageFileName(const CJovStringW& path)
{
    const int slash = path.ReverseFind(u'/');
    const int backslash = path.ReverseFind(u'\\');
    const int last = slash > backslash ? slash : backslash;
    return last < 0 ? path : path.Mid(last + 1);
}

} // namespace

// The name the document gives becomes a path beside the document. A name
// that leads out of the document's folder (a leading separator, a drive or a
// ".." part) would let a document make the next export copy or pack any file
// of the machine: the record keeps no file then, and a warning names it.
void OstrelXmlElemReader::ReadImageFile(DexExternalDataFile& file, const CJovStringW& name) const
{
    if (!file.SetFileFromPath(GetDocumentPath(), name)) {
        Report(kMiscDataSource, __LINE__, severityWarning,
               jov_text::Format(u"Image file %s is outside the document's folder and is not used", name.GetString()));
    }
}

void OstrelXmlElemReader::ReadImageContent(DexBackgroundImage& image, const jov::XmlElement::Ptr& element)
{
    const OstrelImageTags& tags = OstrelImageTagNames();
    const CJovStringW sourcePath = element->GetRequiredChildText(tags.sourcePath);
    ReadImageFile(image.GetImageFile(), sourcePath);

    jov::XmlElement::Ptr raster;
    if (element->FindChild(tags.raster, raster)) {
        const int width = raster->GetChildInt(tags.width, 0);
        const int height = raster->GetChildInt(tags.height, 0);
        jov::XmlElement::Ptr format;
        const int formatCode =
            raster->FindChild(tags.format, format) ? ParseImageFormat(format->GetText(tags.empty)) : 0;
        image.SetRaster(formatCode, std::uint32_t(width), std::uint32_t(height));
    }

    jov::XmlElement::Ptr world;
    if (element->FindChild(tags.world, world)) {
        jov::XmlElement::Ptr child;
        if (world->FindChild(tags.worldUnits, child)) {
            image.SetWorldUnits(ParseLinearUnit(child->GetText(tags.empty)));
        }
        if (world->FindChild(tags.insertPoint, child)) {
            DexPosition2D point;
            ReadPosition2D(point, child);
            image.SetInsertPoint(point);
        }
        if (world->FindChild(tags.worldFile, child)) {
            ReadImageFile(image.GetWorldFile(), child->GetText(tags.empty));
        } else {
            const double scaleX = ReadChildMeasure(world, tags.scaleX, 0.0, MeasureLength);
            const double scaleY = ReadChildMeasure(world, tags.scaleY, 0.0, MeasureLength);
            const double rotation = ReadChildMeasure(world, tags.rotation, 0.0, MeasureAngle);
            const double shear = ReadChildMeasure(world, tags.shearFactor, 0.0, MeasureAngle);
            image.SetWorldPlacement(scaleX, scaleY, rotation, shear);
        }
    }

    image.SetName(element->GetChildText(tags.name, OstrelImageFileName(sourcePath)));
    image.SetVisible(element->GetChildBool(tags.visible, true));
    image.SetTransparency(std::int16_t(element->GetChildInt(tags.transparency, 0)));
    CJovStringW layerId;
    if (element->TryGetChildRequiredAttribute(tags.layerRef, OstrelImageIdRef(), layerId)) {
        AddPendingReference(&image, kImageLayerKind, layerId, 0);
    }
}

void OstrelXmlElemReader::ReadImageElement(const jov::XmlElement::Ptr& element, bool inserted)
{
    const OstrelImageTags& tags = OstrelImageTagNames();
    const CJovStringW id = ReadIdAttribute(element);
    const CJovStringW dataset = element->GetAttribute(OstrelImageCsIdRef(), tags.empty);
    const auto image = boost::make_shared<DexBackgroundImage>();
    if (inserted) {
        image->MarkInserted();
    }
    detail::OstrelPendingGuard guard(*this);
    guard.Add(image.get());
    ReadImageContent(*image, element);
    if (!m_listener->OnImage(image, dataset)) {
        Report(kMiscDataSource, __LINE__, severityWarning, jov_text::Format(u"Image %s skipped", id.GetString()));
        return;
    }
    guard.Release();
    LinkObject(id, image.get(), kImageType);
}

void OstrelXmlElemReader::ReadBackgroundImage(const jov::XmlElement::Ptr& element)
{
    if (!element) {
        ThrowError(kMiscDataSource, __LINE__, CJovStringW(u"Dom element not valid for Background image"));
    }
    ReadImageElement(element, false);
}

void OstrelXmlElemReader::ReadInsertedImage(const jov::XmlElement::Ptr& element)
{
    if (!element) {
        ThrowError(kMiscDataSource, __LINE__, CJovStringW(u"Dom element not valid for Inserted image"));
    }
    ReadImageElement(element, true);
}

} // namespace jov::ie
