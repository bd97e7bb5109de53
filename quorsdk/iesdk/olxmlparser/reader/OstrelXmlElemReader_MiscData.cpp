// Readers of the head of a document: the application that wrote it, the
// project it belongs to with its display and report settings, and the units
// of its values.

#include "reader/OstrelXmlElemReader.h"

#include "reader/OstrelXmlElemReaderListener.h"

#include "reader/OstrelPendingGuard.h"

#include "OstrelElementTags.h"

#include "ieObjects/IEBackgroundImage.h"
#include "ieObjects/IECoords.h"
#include "ieObjects/IESettings.h"
#include "ieObjects/IEZelvioCalibration.h"
#include "jovsys/jov_systime.h"
#include "jovsys/jov_time.h"

#include <boost/make_shared.hpp>

#include "reader/OstrelReaderWords.h"

namespace jov::ie {

using jov_text::CJovStringW;

namespace {

// The place given to ThrowError and Report by the readers below, always with __LINE__.
const char* const kMiscDataSource = "quorsdk\\iesdk\\olxmlparser\\reader\\OstrelXmlElemReader_MiscData";

// Seconds from 1601-01-01 to 1970-01-01.
constexpr std::int64_t kFileTimeEpochShift = 11644473600LL;
// A file time counts steps of 100 nanoseconds, ten million to the second; a millisecond is
// therefore 10000 of them.
constexpr std::int64_t kFileTimeTicksPerSecond = 10000000LL;

// The UTC calendar fields as a file time. The job keeps UTC file times and
// the writer writes them as UTC, so the local zone must not enter here.
std::int64_t OstrelFileTimeOfFields(const jov::sys::SystemTime& fields)
{
    // The fields are converted to whole seconds since 1970, shifted to 1601 and scaled; the
    // milliseconds are added separately because the seconds do not hold them. For 1970-01-01
    // 00:00:00.250 the seconds are 0, giving 116444736000000000 + 250 * 10000 =
    // 116444736002500000.
    const std::int64_t seconds = jov::sys::TmToUtcSeconds(jov::sys::SystemTimeToTm(fields));
    return (seconds + kFileTimeEpochShift) * kFileTimeTicksPerSecond +
           std::int64_t(fields.wMilliseconds) * (kFileTimeTicksPerSecond / 1000);
}

} // namespace

// Only the application's name is required. The three other texts fall back to an empty string, so
// the listener is called even for a document that gives nothing but the name.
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

// Reports the project piece by piece: name and texts first, then whatever optional parts the
// element holds, each through its own callback. A missing part gives no callback, except for the
// symbol settings, which are always sent.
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
    // Zero stands for a missing time, so a creation time of exactly 1970-01-01 00:00:00 UTC is
    // treated as missing too. The listener is also left uncalled when the time cannot be split
    // into calendar fields.
    if (!(created == zero) && created.GetAsSystemTime(fields, false)) {
        m_listener->OnCreationTime(OstrelFileTimeOfFields(fields));
    }

    jov::XmlElement::Ptr child;
    if (element->FindChild(CJovStringW(u"jov:DisplayCoordSystemInfo"), child)) {
        ReadDisplaySettings(child);
    }
    if (element->FindChild(CJovStringW(u"jov:Units"), child)) {
        // These units only go to the listener as project settings. They are not passed to
        // TakeDocumentUnits, which ReadUnits alone calls here, so reading a project does not
        // replace the units the reader takes for the document.
        const UnitCodes codes = ReadUnitCodes(child);
        m_listener->OnProjectUnits(codes.distance, codes.angle, codes.temperature, codes.pressure, codes.volume);
    }
    if (element->FindChild(CJovStringW(u"jov:ReportSettings"), child)) {
        CJovStringW stakeTitle, fieldTitle, logoPath;
        ReadReportSettings(child, stakeTitle, fieldTitle, logoPath);
        m_listener->OnReportSettings(stakeTitle, fieldTitle, logoPath);
    }
    // Without the children both factors are sent as 1.0, so the listener gets a usable scale in
    // every case.
    m_listener->OnSymbolSettings(element->GetChildDouble(CJovStringW(u"jov:CustomSymbolSize"), 1.0),
                                 element->GetChildDouble(CJovStringW(u"jov:ProposedScale"), 1.0));
}

// Builds the settings on the stack and passes them on once complete. The display type is required;
// grid and datum names are set only if their elements exist, and an element without a name sets an
// empty one.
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
    // Just the two states 1 and 0 exist: ENH gives 1, and any other text, NEH or an unknown order
    // alike, gives 0 without an error.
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

// Does not check the element for null, so the caller must pass a valid one; ReadProjectInfo calls
// it only after FindChild has succeeded. All three outputs are written each time, with an empty
// text for a missing child.
void OstrelXmlElemReader::ReadReportSettings(const jov::XmlElement::Ptr& element, CJovStringW& stakeTitle,
                                             CJovStringW& fieldTitle, CJovStringW& logoPath) const
{
    const CJovStringW empty;
    stakeTitle = element->GetChildText(CJovStringW(u"jov:StakeReportTitle"), empty);
    fieldTitle = element->GetChildText(CJovStringW(u"jov:FieldReportTitle"), empty);
    logoPath = element->GetChildText(CJovStringW(u"jov:LogoFilePath"), empty);
}

// Shared by the project's units and the document's units. A code whose child is missing keeps the
// value a new UnitCodes starts with, so a partial element is accepted and callers cannot tell a
// default from a stated unit.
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

// Gives the same codes to two receivers: the listener first, then the reader itself. Note the
// order of the arguments, in which temperature comes before pressure although ReadUnitCodes reads
// pressure first.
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

// The code an image is linked under. kImageLayerKind happens to have the same number but goes to
// AddPendingReference, so the two are not interchangeable.
constexpr std::int32_t kImageType = 50;
// The layer of an image.
constexpr std::int32_t kImageLayerKind = 50;

using detail::OstrelImageTagNames;
using detail::OstrelImageTags;

// The part of the name after its last "/" or "\"; the whole name without
// either.
CJovStringW OstrelImageFileName(const CJovStringW& path)
{
    // Both separators are searched because a document may mix them. In maps\a/b.png the backslash
    // is at 4 and the slash at 6, so the text from 7 on, b.png, is returned. Without a separator
    // both searches give a negative index, and a path that ends in one gives an empty name.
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
    // A refused name is only reported, not thrown, so the caller goes on and the image keeps its
    // other settings.
    if (!file.SetFileFromPath(GetDocumentPath(), name)) {
        Report(kMiscDataSource, __LINE__, severityWarning,
               jov_text::Format(u"Image file %s is outside the document's folder and is not used", name.GetString()));
    }
}

// Reads everything about an image except its id and dataset, which ReadImageElement handles. The
// source path is required; raster, world placement and layer are optional.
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
        // The format is 0 when the element is missing. SetRaster is still called then, since width
        // and height may be given without it.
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
        // A world file and the placement numbers exclude each other: once the element is present,
        // scale, rotation and shear are not read, and SetWorldPlacement is not called. Without the
        // element, numbers that are missing count as 0.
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

    // The fallback is taken from the path as the document wrote it, so the image has a name even
    // if ReadImageFile refused the file.
    image.SetName(element->GetChildText(tags.name, OstrelImageFileName(sourcePath)));
    image.SetVisible(element->GetChildBool(tags.visible, true));
    image.SetTransparency(std::int16_t(element->GetChildInt(tags.transparency, 0)));
    CJovStringW layerId;
    if (element->TryGetChildRequiredAttribute(tags.layerRef, IdRefAttributeName(), layerId)) {
        // The layer may not have been read yet, so only a request is registered, under the image's
        // address. This is why ReadImageElement sets up its guard before calling this method.
        AddPendingReference(&image, kImageLayerKind, layerId, 0);
    }
}

// Common path of both kinds of image. The inserted mark is set before the content is read and
// before the listener sees the image, so the listener can tell the kinds apart in OnImage.
void OstrelXmlElemReader::ReadImageElement(const jov::XmlElement::Ptr& element, bool inserted)
{
    const OstrelImageTags& tags = OstrelImageTagNames();
    const CJovStringW id = ReadIdAttribute(element);
    const CJovStringW dataset = element->GetAttribute(CsIdRefAttributeName(), tags.empty);
    const auto image = boost::make_shared<DexBackgroundImage>();
    if (inserted) {
        image->MarkInserted();
    }
    detail::OstrelPendingGuard guard(*this);
    // The guard has to know the image before ReadImageContent runs, because that call may register
    // a request that holds the raw address. If it throws, or if the listener refuses the image,
    // the function is left without Release and the image is destroyed, so a request left behind
    // would point at freed memory.
    guard.Add(image.get());
    ReadImageContent(*image, element);
    // A refusal costs just this image: it is reported as a warning and its id is not linked, while
    // reading continues.
    if (!m_listener->OnImage(image, dataset)) {
        Report(kMiscDataSource, __LINE__, severityWarning, jov_text::Format(u"Image %s skipped", id.GetString()));
        return;
    }
    // Released only now that the listener has accepted the image; from here its pending layer
    // request is meant to stay.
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

// Differs from ReadBackgroundImage only in the flag, which makes ReadImageElement call
// MarkInserted.
void OstrelXmlElemReader::ReadInsertedImage(const jov::XmlElement::Ptr& element)
{
    if (!element) {
        ThrowError(kMiscDataSource, __LINE__, CJovStringW(u"Dom element not valid for Inserted image"));
    }
    ReadImageElement(element, true);
}

// ---- equipment calibrations ----

namespace {

// Codes for LinkObject. They are separate from the request kinds below even where the numbers
// agree: 54 is both kTransmitterInfoType and kInfoDataKind, yet the latter asks for transmitter
// data, which is linked under 53.
constexpr std::int32_t kTransmitterDataType = 53;
constexpr std::int32_t kTransmitterInfoType = 54;
constexpr std::int32_t kZelvioCalibrationType = 55;
// Request kinds: the data, transmitter point and known point of an
// information, an information of a calibration.
constexpr std::int32_t kInfoDataKind = 54;
// Transmitter point and known point have kinds of their own because one information can ask for
// both, and the kind is what tells the two requests apart.
constexpr std::int32_t kInfoTransmitterPointKind = 98;
constexpr std::int32_t kInfoKnownPointKind = 99;
constexpr std::int32_t kCalibrationInfoKind = 55;
// The number of values a calibration table must have, taken from the dimensions of
// DexTransmitterData so that the check in ReadTransmitterData follows any change to them.
constexpr int kCalibrationValueCount = DexTransmitterData::CalibrationRows * DexTransmitterData::CalibrationColumns;

// The writer names the models with the second set of words; documents of
// either kind read back.
constexpr detail::OstrelReaderWord kTransmitterModelWords[] = {
    {u"RQX4", 0}, {u"WGN8", 1}, {u"WGB8", 2}, {u"HD300", 3},
    {u"HVA2", 0}, {u"KWB8", 1}, {u"KWC8", 2}, {u"XR400", 3},
};
// Words and codes must stay paired: the code, not the word, is what SetFixedRodType receives.
constexpr detail::OstrelReaderWord kFixedRodTypeWords[] = {{u"NONE", 0}, {u"20M", 1}, {u"18M", 2}, {u"15M", 3}};

// Every name is matched exactly as spelled here, rawValue's included. With a different spelling
// the child would not be found, and ReadTransmitterData would store the default 0 without any
// error.
struct OstrelCalibrationTags {
    CJovStringW transmitterData{u"jov:ZelvioTransmitterData"}, transmitterInfo{u"jov:ZelvioTransmitterInfo"};
    CJovStringW calibration{u"jov:ZelvioCalibration"}, valid{u"jov:Valid"}, serialNumber{u"jov:SerialNumber"};
    CJovStringW firmware{u"jov:Firmware"}, calibrationData{u"jov:CalibrationData"};
    CJovStringW transmitterModel{u"jov:TransmitterModel"}, rawValue{u"jov:TrasnmitterModelRawValue"};
    CJovStringW calibrationTime{u"jov:CalibrationTime"}, data{u"jov:Data"}, idRef{u"idRef"};
    CJovStringW channel{u"jov:Channel"}, transmitterPointRef{u"jov:TransmitterPointRef"}, llh{u"jov:LLH"};
    CJovStringW antennaHeight{u"jov:AntennaHeight"}, antennaHeightOffset{u"jov:AntennaHeightOffset"};
    CJovStringW measuredVertical{u"jov:MeasuredVertical"}, fixedRodType{u"jov:FixedRodType"};
    CJovStringW knownPointRef{u"jov:KnownPointRef"}, resected{u"jov:Resected"};
    CJovStringW resectedCount{u"jov:NumResectedMeasurements"}, resectionError{u"jov:ResectionError"};
    CJovStringW applyOffset{u"jov:ApplyAntennaHeightOffset"}, knownElevation{u"jov:KnownElevation"};
    CJovStringW txLlh{u"jov:TxLLH"}, name{u"jov:Name"}, defaultWord{u"default"}, trueWord{u"true"};
    CJovStringW info{u"jov:TransmitterInfo"};
    CJovStringW empty;
};

// One set, created on first use and kept until the program ends, so the references taken by the
// readers below stay valid.
const OstrelCalibrationTags& OstrelCalibrationTagNames()
{
    static const OstrelCalibrationTags tags;
    return tags;
}

// A calibration number as "%d" reads it, kept to its low 16 bits; none for
// a token that does not begin with an integer.
std::optional<std::int16_t> OstrelCalibrationNumber(std::u16string_view token)
{
    // One optional sign is accepted, and a digit must follow, so a lone sign or an empty token
    // gives no value. Characters after the digits are ignored: 12abc reads as 12.
    std::size_t i = 0;
    bool negative = false;
    if (i < token.size() && (token[i] == u'+' || token[i] == u'-')) {
        negative = token[i] == u'-';
        ++i;
    }
    if (i == token.size() || token[i] < u'0' || token[i] > u'9') {
        return std::nullopt;
    }
    std::uint64_t value = 0;
    for (; i < token.size() && token[i] >= u'0' && token[i] <= u'9'; ++i) {
        // Unsigned arithmetic wraps without undefined behaviour. A very long number still gives
        // the right low 16 bits, because 2^64 is a multiple of 2^16.
        value = value * 10 + std::uint64_t(token[i] - u'0');
    }
    // Negation is done modulo 2^64, which yields the two's complement bits. So -1 ends as 0xFFFF
    // and returns -1, 40000 returns -25536, and 65537 returns 1.
    const std::uint64_t bits = negative ? std::uint64_t(0) - value : value;
    return std::int16_t(std::uint16_t(bits & 0xFFFFu));
}

} // namespace

// Data first, then informations, then calibrations, whatever their order in
// the document: each kind refers to the one before.
void OstrelXmlElemReader::ReadEquipmentCalibrations(const jov::XmlElement::Ptr& element)
{
    if (!element) {
        ThrowError(kMiscDataSource, __LINE__, CJovStringW(u"Dom element not valid for Equipment calibration"));
    }
    const OstrelCalibrationTags& tags = OstrelCalibrationTagNames();
    jov::XmlElement::Ptr child;
    // Data refer to nothing else, so no guard is needed in this loop. The object is filled before
    // the listener receives it and linked afterwards, which lets the informations that follow
    // refer to it by id.
    for (jov::XmlElementIterator entries(element, tags.transmitterData); entries.Next(child);) {
        const auto data = boost::make_shared<DexTransmitterData>();
        ReadTransmitterData(*data, child);
        m_listener->OnTransmitterData(data);
        LinkObject(ReadIdAttribute(child), data.get(), kTransmitterDataType);
    }
    for (jov::XmlElementIterator entries(element, tags.transmitterInfo); entries.Next(child);) {
        // Created with a null data pointer: the reference to the data is registered as a request
        // in ReadTransmitterInfo and not resolved on the spot.
        const auto info = boost::make_shared<DexTransmitterInfo>(boost::shared_ptr<DexTransmitterData>());
        detail::OstrelPendingGuard guard(*this);
        // Covers the requests that ReadTransmitterInfo registers under this address. Should it or
        // the listener throw, the guard goes out of scope unreleased, in the same way as for an
        // image. It is local to the loop body, so each information has its own.
        guard.Add(info.get());
        ReadTransmitterInfo(*info, child);
        m_listener->OnTransmitterInfo(info);
        guard.Release();
        LinkObject(ReadIdAttribute(child), info.get(), kTransmitterInfoType);
    }
    for (jov::XmlElementIterator entries(element, tags.calibration); entries.Next(child);) {
        const auto calibration = boost::make_shared<DexZelvioCalibration>(false);
        detail::OstrelPendingGuard guard(*this);
        guard.Add(calibration.get());
        // Registers one request for each information the calibration names, so it too must run
        // between guard.Add and guard.Release.
        ReadZelvioCalibration(*calibration, child);
        m_listener->OnZelvioCalibration(calibration);
        guard.Release();
        LinkObject(ReadIdAttribute(child), calibration.get(), kZelvioCalibrationType);
    }
}

// Fills a data record. The table of values may be absent altogether, but if its element is present
// it must hold exactly kCalibrationValueCount numbers; too few, too many or an unreadable one is
// an error.
void OstrelXmlElemReader::ReadTransmitterData(DexTransmitterData& data, const jov::XmlElement::Ptr& element) const
{
    const OstrelCalibrationTags& tags = OstrelCalibrationTagNames();
    data.SetValid(element->GetChildBool(tags.valid, false));
    data.SetSerialNumber(element->GetChildText(tags.serialNumber, tags.empty));
    data.SetFirmware(element->GetChildText(tags.firmware, tags.empty));
    jov::XmlElement::Ptr child;
    if (element->FindChild(tags.calibrationData, child)) {
        const CJovStringW text = child->GetText(tags.empty);
        int count = 0;
        detail::OstrelForEachBlankToken(text.View(), [&](std::u16string_view token) {
            const std::optional<std::int16_t> value = OstrelCalibrationNumber(token);
            // The count is tested before the value is stored, so a surplus token raises the error
            // instead of writing past the last row.
            if (!value || count == kCalibrationValueCount) {
                ThrowError(kMiscDataSource, __LINE__, CJovStringW(u"Transmitter data is not well formatted"));
            }
            // The tokens fill the table row by row. With n columns, tokens 0 to n - 1 go to row 0,
            // and token n goes to row 1, column 0.
            data.SetCalibrationValue(count / DexTransmitterData::CalibrationColumns,
                                     count % DexTransmitterData::CalibrationColumns, *value);
            ++count;
            return true;
        });
        // Also catches an element that is present but empty, which leaves count at 0.
        if (count < kCalibrationValueCount) {
            ThrowError(kMiscDataSource, __LINE__, CJovStringW(u"Transmitter data is not well formatted"));
        }
    }
    if (element->FindChild(tags.transmitterModel, child)) {
        data.SetTransmitterModel(detail::OstrelReaderCodeOf(kTransmitterModelWords, child->GetText(tags.empty),
                                                            kMiscDataSource, u"Unknown transmitter model (%s)", 4));
    }
    // Stored independently of the model word above: either may be given without the other, and a
    // missing raw value becomes 0.
    data.SetModelRawValue(element->GetChildInt(tags.rawValue, 0));
    CTime time;
    if (element->TryGetChildTime(tags.calibrationTime, time)) {
        data.SetCalibrationTime(time);
    }
}

// Only the data reference and the channel are required. References to the data and the points
// become requests made under the address of info, so the caller must have put it under a guard
// first.
void OstrelXmlElemReader::ReadTransmitterInfo(DexTransmitterInfo& info, const jov::XmlElement::Ptr& element)
{
    const OstrelCalibrationTags& tags = OstrelCalibrationTagNames();
    AddPendingReference(&info, kInfoDataKind, element->GetRequiredChildRequiredAttribute(tags.data, tags.idRef), 0);
    info.SetChannel(element->GetRequiredChildInt(tags.channel));
    info.SetValid(element->GetChildBool(tags.valid, false));
    CJovStringW reference;
    if (element->TryGetChildAttribute(tags.transmitterPointRef, tags.idRef, reference)) {
        AddPendingReference(&info, kInfoTransmitterPointKind, reference, 0);
    }
    // One position serves two possible sources, jov:LLH here and jov:TxLLH near the end, and it is
    // stored only after both have been looked for.
    DexPosition3D position;
    jov::XmlElement::Ptr child;
    if (element->FindChild(tags.llh, child)) {
        ReadPosition3D(position, child);
    }
    double value = 0.0;
    if (TryReadChildMeasure(element, tags.antennaHeight, MeasureLength, value)) {
        info.SetAntennaHeight(value);
    }
    // Kept in a variable because it is used twice: it decides whether the offset is stored, and
    // later it is the default for applying it.
    const bool hasOffset = TryReadChildMeasure(element, tags.antennaHeightOffset, MeasureLength, value);
    if (hasOffset) {
        info.SetAntennaHeightOffset(value);
    }
    info.SetMeasuredVertical(element->GetChildBool(tags.measuredVertical, false));
    if (element->FindChild(tags.fixedRodType, child)) {
        info.SetFixedRodType(detail::OstrelReaderCodeOf(kFixedRodTypeWords, child->GetText(tags.empty),
                                                        kMiscDataSource, u"Unknown fixed rod type (%s)", 0));
    }
    if (element->TryGetChildAttribute(tags.knownPointRef, tags.idRef, reference)) {
        AddPendingReference(&info, kInfoKnownPointKind, reference, 0);
    }
    info.SetResected(element->GetChildBool(tags.resected, false));
    int count = 0;
    if (element->TryGetChildInt(tags.resectedCount, count)) {
        info.SetNumResectedMeasurements(count);
    }
    if (TryReadChildMeasure(element, tags.resectionError, MeasureLength, value)) {
        info.SetResectionError(value);
    }
    // An explicit flag wins. Without one, the offset is applied exactly when the document gave an
    // offset, so a document with only the offset behaves as if the flag were true.
    info.SetApplyAntennaHeightOffset(element->GetChildBool(tags.applyOffset, hasOffset));
    if (TryReadChildMeasure(element, tags.knownElevation, MeasureLength, value)) {
        info.SetKnownElevation(value);
    }
    if (element->FindChild(tags.txLlh, child)) {
        // Read after jov:LLH into the same position, so what this call writes replaces the earlier
        // coordinates.
        ReadBlh(position, child);
    }
    // All three coordinates must be set. With neither element, or with a coordinate left unset,
    // SetLLH is not called and the information keeps its initial position.
    if (IsValueSet(position.X) && IsValueSet(position.Y) && IsValueSet(position.Z)) {
        info.SetLLH(position.X, position.Y, position.Z);
    }
}

void OstrelXmlElemReader::ReadZelvioCalibration(DexZelvioCalibration& calibration,
                                                const jov::XmlElement::Ptr& element)
{
    const OstrelCalibrationTags& tags = OstrelCalibrationTagNames();
    calibration.SetName(element->GetChildText(tags.name, tags.empty));
    // Set only if the attribute compares equal to true; a missing attribute or any other word, 1
    // for example, gives false.
    calibration.SetDefault(element->GetAttribute(tags.defaultWord, tags.empty).Compare(tags.trueWord) == 0);
    jov::XmlElement::Ptr child;
    for (jov::XmlElementIterator infos(element, tags.info); infos.Next(child);) {
        // The informations are attached through requests, one for each jov:TransmitterInfo child.
        // The idRef attribute is required on every child, while a calibration without children is
        // accepted and registers nothing.
        AddPendingReference(&calibration, kCalibrationInfoKind, child->GetRequiredAttribute(tags.idRef), 0);
    }
}

} // namespace jov::ie
