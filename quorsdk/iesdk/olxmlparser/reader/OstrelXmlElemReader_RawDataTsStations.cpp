// Total-station setups: stations with their resections, additional
// resection results and reference lines and directions, and resection shots
// of their own.

#include "reader/OstrelXmlElemReader.h"

#include "reader/OstrelReaderWords.h"
#include "reader/OstrelXmlElemReaderListener.h"

#include "ieObjects/IECoords.h"
#include "ieObjects/IETSRawData.h"
#include "ieObjects/IETSRawStn.h"

namespace jov::ie {

using jov_text::CJovStringW;

namespace {

const char* const kTsStationsSource = "quorsdk\\iesdk\\olxmlparser\\reader\\OstrelXmlElemReader_RawDataTsStations";

constexpr std::int32_t kResectionShotKind = 88;
constexpr std::int32_t kStationKind = 89;

constexpr detail::OstrelReaderWord kUsedDataWords[] = {
    {u"hvsd", 0}, {u"h", 1}, {u"v", 2}, {u"sd", 3}, {u"hv", 4}, {u"hsd", 5}, {u"vsd", 6}, {u"none", 7},
};
constexpr detail::OstrelReaderWord kUsedCoordinatesWords[] = {
    {u"none", 0}, {u"horizontal", 1}, {u"vertical", 2}, {u"all", 3},
};
constexpr detail::OstrelReaderWord kTypeDimensionWords[] = {
    {u"1d", 0}, {u"2d", 1}, {u"3d", 2}, {u"undefined", 3},
};
constexpr detail::OstrelReaderWord kScaleOptionWords[] = {
    {u"no_scale", 0}, {u"estimate_only", 1}, {u"estimate_and_use", 2}, {u"user_defined", 3},
};
constexpr detail::OstrelReaderWord kHoldWords[] = {
    {u"left", DexTSRawRefLine::HoldLeft}, {u"center", DexTSRawRefLine::HoldCenter},
    {u"right", DexTSRawRefLine::HoldRight},
};
constexpr detail::OstrelReaderWord kRefShotUsedDataWords[] = {{u"hvsd", 0}, {u"hv", 1}};

struct OstrelTsStationTags {
    CJovStringW name{u"jov:Name"};
    CJovStringW resection{u"jov:Resection"}, resShot{u"jov:ResShot"};
    CJovStringW additionalData{u"jov:AdditionalResectionData"}, note{u"jov:Note"};
    CJovStringW scale{u"jov:Scale"}, referenceLine{u"jov:ReferenceLine"};
    CJovStringW referenceDirection{u"jov:ReferenceDirection"}, residuals{u"jov:HVSResidials"};
    CJovStringW coordinates{u"jov:Coordinates"}, usedData{u"jov:UsedData"};
    CJovStringW usedCoordinates{u"jov:UsedCoordinates"}, typeDimension{u"jov:TypeDimension"};
    CJovStringW orientation{u"jov:Orientation"}, stdDeviation{u"jov:StdDeviation"};
    CJovStringW orientationStdDev{u"jov:OrientationStdDev"}, scaleOpt{u"jov:ScaleOpt"};
    CJovStringW refLineShot{u"jov:RefLineShot"}, hold{u"jov:Hold"}, horizontalOffset{u"jov:HorizontalOffset"};
    CJovStringW verticalOffset{u"jov:VerticalOffset"}, refDirectionShot{u"jov:RefDirectionShot"};
    CJovStringW hvsd{u"hvsd"}, all{u"all"}, twoD{u"2d"}, noScale{u"no_scale"}, center{u"center"}, empty;
};

const OstrelTsStationTags& OstrelTsStationTagNames()
{
    static const OstrelTsStationTags tags;
    return tags;
}

} // namespace

int OstrelXmlElemReader::ParseUsedData(const CJovStringW& word)
{
    return detail::OstrelReaderCodeOf(kUsedDataWords, word, kTsStationsSource, u"Unknown used data type (%s)", 7,
                                      true);
}

int OstrelXmlElemReader::ParseUsedCoordinates(const CJovStringW& word)
{
    return detail::OstrelReaderCodeOf(kUsedCoordinatesWords, word, kTsStationsSource,
                                      u"Unknown used coordinates type (%s)", 3, true);
}

int OstrelXmlElemReader::ParseTypeDimension(const CJovStringW& word)
{
    return detail::OstrelReaderCodeOf(kTypeDimensionWords, word, kTsStationsSource, u"Unknown type dimension (%s)", 3,
                                      true);
}

int OstrelXmlElemReader::ParseScaleOption(const CJovStringW& word)
{
    return detail::OstrelReaderCodeOf(kScaleOptionWords, word, kTsStationsSource, u"Unknown scale option (%s)", 0,
                                      true);
}

void OstrelXmlElemReader::WithdrawTsShot(const IDexTSRawDataInterface& shot)
{
    WithdrawTarget(shot.GetTSData());
    WithdrawTarget(shot.GetTSAveragedData());
    if (const auto* resectionShot = dynamic_cast<const DexTSRawResShot*>(&shot)) {
        WithdrawTarget(resectionShot->GetHVSResiduals());
    }
}

template <class Shot, class List>
void OstrelXmlElemReader::ReadShotList(List& list, const jov::XmlElement::Ptr& element, const CJovStringW& tag,
                                       void (OstrelXmlElemReader::*read)(Shot&, const jov::XmlElement::Ptr&))
{
    // Shots the reader makes belong to the list only: when the list or a
    // shot fails, nothing may still wait to write into their contents.
    try {
        jov::XmlElement::Ptr child;
        jov::XmlElementIterator shots(element, tag);
        while (shots.Next(child)) {
            auto shot = std::make_unique<Shot>();
            try {
                (this->*read)(*shot, child);
            } catch (...) {
                WithdrawTsShot(*shot);
                throw;
            }
            list.AddShot(std::move(shot));
        }
    } catch (...) {
        for (int index = 0; index < list.GetShotCount(); ++index) {
            WithdrawTsShot(*list.GetShot(index));
        }
        throw;
    }
}

void OstrelXmlElemReader::ReadResShot(DexTSRawResShot& shot, const jov::XmlElement::Ptr& element)
{
    if (!element) {
        ThrowError(kTsStationsSource, __LINE__, CJovStringW(u"Element not valid for TS raw res shot"));
    }
    const OstrelTsStationTags& tags = OstrelTsStationTagNames();
    ReadTsRawPosition(shot, element);
    jov::XmlElement::Ptr child;
    if (element->FindChild(tags.residuals, child)) {
        if (shot.GetHVSResiduals() == nullptr) {
            shot.SetHVSResiduals(std::make_unique<DexTSRawData>(0));
        }
        if (shot.GetHVSResiduals() == nullptr) {
            ThrowError(kTsStationsSource, __LINE__, CJovStringW(u"HVS Residuals invalid for DexTSRawResShot"));
        }
        ReadTsRawData(*shot.GetHVSResiduals(), child, true);
    }
    if (element->FindChild(tags.coordinates, child)) {
        DexPosition3D position;
        ReadPosition3D(position, child);
        shot.SetCoordinates(position);
    }
    shot.SetUsedData(ParseUsedData(element->GetChildText(tags.usedData, tags.hvsd)));
    shot.SetUsedCoordinates(ParseUsedCoordinates(element->GetChildText(tags.usedCoordinates, tags.all)));
}

void OstrelXmlElemReader::ReadResection(DexTSRawResection& resection, const jov::XmlElement::Ptr& element)
{
    if (!element) {
        ThrowError(kTsStationsSource, __LINE__, CJovStringW(u"Element not valid for Resection"));
    }
    const OstrelTsStationTags& tags = OstrelTsStationTagNames();
    resection.SetName(element->GetRequiredChildText(tags.name));
    ReadShotList<DexTSRawResShot>(resection, element, tags.resShot, &OstrelXmlElemReader::ReadResShot);
}

void OstrelXmlElemReader::ReadAdditionalResectionData(DexAdditionalResectionData& data,
                                                      const jov::XmlElement::Ptr& element)
{
    if (!element) {
        ThrowError(kTsStationsSource, __LINE__, CJovStringW(u"Element not valid for Additional resection data"));
    }
    const OstrelTsStationTags& tags = OstrelTsStationTagNames();
    data.TypeDimension = ParseTypeDimension(element->GetChildText(tags.typeDimension, tags.twoD));
    data.Orientation = ReadChildMeasure(element, tags.orientation, 0.0, MeasureAngle);
    ReadPosition3D(data.StdDeviation, element->GetRequiredChild(tags.stdDeviation));
    data.Scale = ReadChildMeasure(element, tags.scale, 1.0, MeasurePlain);
    data.OrientationStdDev = ReadChildMeasure(element, tags.orientationStdDev, 0.0, MeasureAngle);
    data.ScaleOpt = ParseScaleOption(element->GetChildText(tags.scaleOpt, tags.noScale));
}

void OstrelXmlElemReader::ReadRefShotCommon(DexTSRawRefShotBase& shot, const jov::XmlElement::Ptr& element)
{
    const OstrelTsStationTags& tags = OstrelTsStationTagNames();
    ReadTsRawPosition(shot, element);
    jov::XmlElement::Ptr child;
    if (element->FindChild(tags.coordinates, child)) {
        DexPosition3D position;
        ReadPosition3D(position, child);
        shot.SetCoordinates(position);
    }
    shot.SetUsedData(detail::OstrelReaderCodeOf(kRefShotUsedDataWords, element->GetChildText(tags.usedData, tags.hvsd),
                                                kTsStationsSource, u"Unknown used data type (%s)", 0));
}

void OstrelXmlElemReader::ReadRefLineShot(DexTSRawRefLineShot& shot, const jov::XmlElement::Ptr& element)
{
    if (!element) {
        ThrowError(kTsStationsSource, __LINE__, CJovStringW(u"Element not valid for TS raw ref line shot"));
    }
    const OstrelTsStationTags& tags = OstrelTsStationTagNames();
    ReadRefShotCommon(shot, element);
    shot.SetHorizontalOffset(ReadRequiredChildMeasure(element, tags.horizontalOffset, MeasureLength));
    shot.SetVerticalOffset(ReadRequiredChildMeasure(element, tags.verticalOffset, MeasureLength));
}

void OstrelXmlElemReader::ReadRefDirectionShot(DexTSRawRefDirectionShot& shot, const jov::XmlElement::Ptr& element)
{
    if (!element) {
        ThrowError(kTsStationsSource, __LINE__, CJovStringW(u"Element not valid for TS raw ref direction shot"));
    }
    ReadRefShotCommon(shot, element);
}

void OstrelXmlElemReader::ReadRefLine(DexTSRawRefLine& line, const jov::XmlElement::Ptr& element)
{
    if (!element) {
        ThrowError(kTsStationsSource, __LINE__, CJovStringW(u"Element not valid for Ref line"));
    }
    const OstrelTsStationTags& tags = OstrelTsStationTagNames();
    line.SetName(element->GetRequiredChildText(tags.name));
    ReadShotList<DexTSRawRefLineShot>(line, element, tags.refLineShot, &OstrelXmlElemReader::ReadRefLineShot);
    line.SetHold(detail::OstrelReaderCodeOf(kHoldWords, element->GetChildText(tags.hold, tags.center),
                                            kTsStationsSource, u"Unknown hold direction (%s)",
                                            DexTSRawRefLine::HoldCenter));
}

void OstrelXmlElemReader::ReadRefDirection(DexTSRawRefDirection& direction, const jov::XmlElement::Ptr& element)
{
    if (!element) {
        ThrowError(kTsStationsSource, __LINE__, CJovStringW(u"Element not valid for Ref direction"));
    }
    const OstrelTsStationTags& tags = OstrelTsStationTagNames();
    direction.SetName(element->GetRequiredChildText(tags.name));
    ReadShotList<DexTSRawRefDirectionShot>(direction, element, tags.refDirectionShot,
                                           &OstrelXmlElemReader::ReadRefDirectionShot);
}

void OstrelXmlElemReader::ReadTsRawStnElement(const jov::XmlElement::Ptr& element)
{
    if (!element) {
        ThrowError(kTsStationsSource, __LINE__, CJovStringW(u"Dom element not valid for TS raw station"));
    }
    const OstrelTsStationTags& tags = OstrelTsStationTagNames();
    auto* station = CreateTsRecord<DexTSRawStn>(element, kStationKind, 0, u"TS raw station %s not added", true);
    ReadTsRawPosition(*station, element);
    ReadRawCodes(*station, element);
    jov::XmlElement::Ptr child;
    jov::XmlElementIterator resections(element, tags.resection);
    while (resections.Next(child)) {
        auto resection = std::make_unique<DexTSRawResection>();
        ReadResection(*resection, child);
        station->AddResection(std::move(resection));
    }
    if (element->FindChild(tags.additionalData, child)) {
        auto data = std::make_unique<DexAdditionalResectionData>();
        ReadAdditionalResectionData(*data, child);
        station->SetAdditionalResectionData(std::move(data));
    }
    if (auto notes = ReadRawPhotoNotes(element)) {
        station->SetPhotoNotes(std::move(notes));
    }
    station->SetNote(element->GetChildText(tags.note, tags.empty));
    station->SetScale(ReadChildMeasure(element, tags.scale, 1.0, MeasurePlain));
    jov::XmlElementIterator lines(element, tags.referenceLine);
    while (lines.Next(child)) {
        auto line = std::make_unique<DexTSRawRefLine>();
        ReadRefLine(*line, child);
        // The line held before is destroyed: its shots wait for nothing.
        if (const DexTSRawRefLine* previous = station->GetReferenceLine()) {
            for (int index = 0; index < previous->GetShotCount(); ++index) {
                WithdrawTsShot(*previous->GetShot(index));
            }
        }
        station->SetReferenceLine(std::move(line));
    }
    jov::XmlElementIterator directions(element, tags.referenceDirection);
    while (directions.Next(child)) {
        auto direction = std::make_unique<DexTSRawRefDirection>();
        ReadRefDirection(*direction, child);
        if (const DexTSRawRefDirection* previous = station->GetReferenceDirection()) {
            for (int index = 0; index < previous->GetShotCount(); ++index) {
                WithdrawTsShot(*previous->GetShot(index));
            }
        }
        station->SetReferenceDirection(std::move(direction));
    }
}

void OstrelXmlElemReader::ReadTsRawResShotElement(const jov::XmlElement::Ptr& element)
{
    if (!element) {
        ThrowError(kTsStationsSource, __LINE__, CJovStringW(u"Dom element not valid for TS raw res shot"));
    }
    auto* shot =
        CreateTsRecord<DexTSRawResShot>(element, kResectionShotKind, 0, u"TS raw res shot %s not added", true);
    ReadResShot(*shot, element);
}

} // namespace jov::ie
