// Total-station station setups with what located and oriented them:
// resections with their shots and results, reference lines and reference
// directions with their shots.

#include "writer/OstrelXmlElemWriter.h"

#include "writer/OstrelWordTable.h"

#include "ieObjects/IETSRawStn.h"

using jov_text::CJovStringW;
using jov::ie::detail::OstrelWordFrom;
using jov::ie::detail::OstrelWriteWord;

namespace jov::ie {

namespace {

// Element names for setups, resections and reference objects. Some serve several parents: name is
// used for resections, lines and directions, and scale for both the station and the additional
// resection data. Changing such a string changes all of its uses.
struct TsSetupTags {
    CJovStringW name{u"jov:Name"}, resection{u"jov:Resection"};
    CJovStringW additionalResectionData{u"jov:AdditionalResectionData"};
    CJovStringW note{u"jov:Note"}, scale{u"jov:Scale"}, referenceLine{u"jov:ReferenceLine"};
    CJovStringW referenceDirection{u"jov:ReferenceDirection"}, resShot{u"jov:ResShot"};
    CJovStringW hvsResidials{u"jov:HVSResidials"}, coordinates{u"jov:Coordinates"}, usedData{u"jov:UsedData"};
    CJovStringW usedCoordinates{u"jov:UsedCoordinates"}, typeDimension{u"jov:TypeDimension"};
    CJovStringW orientation{u"jov:Orientation"}, stdDeviation{u"jov:StdDeviation"};
    CJovStringW orientationStdDev{u"jov:OrientationStdDev"}, scaleOpt{u"jov:ScaleOpt"};
    CJovStringW refLineShot{u"jov:RefLineShot"}, hold{u"jov:Hold"}, horizontalOffset{u"jov:HorizontalOffset"};
    CJovStringW verticalOffset{u"jov:VerticalOffset"}, refDirectionShot{u"jov:RefDirectionShot"};
    CJovStringW empty;
};

const TsSetupTags& TsSetupTagNames()
{
    // One shared instance, built when the first setup is written.
    static const TsSetupTags tags;
    return tags;
}

// In these tables the position is the code, so the order of the words is part of the format. Here
// 0 is hvsd, 4 is hv and 7 is none.
const char16_t* const kResShotUsedDataWords[] = {u"hvsd", u"h", u"v", u"sd", u"hv", u"hsd", u"vsd", u"none"};
// Reference shots number their used data differently: code 1 is hv here but h in the resection
// table. The two tables cannot stand in for each other.
const char16_t* const kRefShotUsedDataWords[] = {u"hvsd", u"hv"};
const char16_t* const kUsedCoordinatesWords[] = {u"none", u"horizontal", u"vertical", u"all"};
const char16_t* const kHoldWords[] = {u"left", u"center", u"right"};
// The codes start at 0 while the words start at 1d, so code 1 means 2d and code 2 means 3d.
const char16_t* const kTypeDimensionWords[] = {u"1d", u"2d", u"3d", u"undefined"};
const char16_t* const kScaleOptionWords[] = {u"no_scale", u"estimate_only", u"estimate_and_use", u"user_defined"};

constexpr std::uint16_t kTsSetupPrecision = 6;

// Shared by line shots and direction shots, so both read the same code alike. Its fallback hvsd is
// also the default that both callers pass on.
const char16_t* RefShotUsedDataWord(int code)
{
    return OstrelWordFrom(kRefShotUsedDataWords, 0, code, u"hvsd", u"Unknown used data type (%d)");
}

} // namespace

// Common children come first, then the record codes, the resections and whatever else belongs to
// the setup. The order of the calls is the order of the elements. The start and end tags of the
// nested parts are written here, while the methods called in between write the contents.
void OstrelXmlElemWriter::WriteTsRawStn(const DexTSRawStn& station)
{
    const TsSetupTags& tags = TsSetupTagNames();
    WriteTsRawDataCommon(station);
    WriteRecordCodes(station);
    for (int i = 0; i < station.GetResectionCount(); ++i) {
        // A null entry is skipped before its start tag, so gaps in the list leave no empty
        // elements. The shot loops below follow the same rule.
        if (const DexTSRawResection* resection = station.GetResection(i)) {
            WriteStartTag(tags.resection);
            WriteTsRawResection(*resection);
            WriteEndTag(tags.resection);
        }
    }
    if (const DexAdditionalResectionData* data = station.GetAdditionalResectionData()) {
        WriteStartTag(tags.additionalResectionData);
        WriteAdditionalResectionData(*data);
        WriteEndTag(tags.additionalResectionData);
    }
    WritePhotoNoteList(station.GetPhotoNotes());
    WriteText(tags.note, station.GetNote(), tags.empty);
    // The default is 1.0, the neutral factor, not 0.0: a scale of 1 is left out, while 0.9996 is
    // written as 0.999600.
    WriteMeasure(tags.scale, station.GetScale(), 1.0, MeasureNumber, kTsSetupPrecision);
    if (const DexTSRawRefLine* line = station.GetReferenceLine()) {
        WriteStartTag(tags.referenceLine);
        WriteTsRawRefLine(*line);
        WriteEndTag(tags.referenceLine);
    }
    if (const DexTSRawRefDirection* direction = station.GetReferenceDirection()) {
        WriteStartTag(tags.referenceDirection);
        WriteTsRawRefDirection(*direction);
        WriteEndTag(tags.referenceDirection);
    }
}

// Writes the name, even if empty, and then the shots in list order. A resection without shots has
// the name as its sole child.
void OstrelXmlElemWriter::WriteTsRawResection(const DexTSRawResection& resection)
{
    const TsSetupTags& tags = TsSetupTagNames();
    WriteText(tags.name, resection.GetName());
    for (int i = 0; i < resection.GetShotCount(); ++i) {
        if (const DexTSRawResShot* shot = resection.GetShot(i)) {
            WriteStartTag(tags.resShot);
            WriteTsRawResShot(*shot);
            WriteEndTag(tags.resShot);
        }
    }
}

// A resection shot is a full record of its own, so it begins with the common children. Residuals,
// coordinates and the two words telling what was used follow.
void OstrelXmlElemWriter::WriteTsRawResShot(const DexTSRawResShot& shot)
{
    const TsSetupTags& tags = TsSetupTagNames();
    WriteTsRawDataCommon(shot);
    if (const DexTSRawData* residuals = shot.GetHVSResiduals()) {
        // The true marks the values as residuals. WriteTsData hands the flag to
        // VerticalAngleToExchange, so that a vertical angle difference is not treated like a
        // reading.
        WriteTsDataElement(tags.hvsResidials, *residuals, true);
    }
    // The pointer needs no check here: WritePositionElement writes nothing for a null or invalid
    // position.
    WritePositionElement(tags.coordinates, shot.GetCoordinates());
    // Fallback and default differ: an unknown code becomes none, whereas hvsd is the default. An
    // unknown code is therefore not mistaken for a shot that used all its data.
    OstrelWriteWord(*this, tags.usedData,
                    OstrelWordFrom(kResShotUsedDataWords, 0, shot.GetUsedData(), u"none", u"Unknown used data type (%d)"),
                    u"hvsd");
    OstrelWriteWord(*this, tags.usedCoordinates,
                    OstrelWordFrom(kUsedCoordinatesWords, 0, shot.GetUsedCoordinates(), u"all",
                                   u"Unknown used coordinates type (%d)"),
                    u"all");
}

// Writes the results of a resection: dimension, orientation, deviations and scale. Here too the
// fallback undefined is kept apart from the default 2d.
void OstrelXmlElemWriter::WriteAdditionalResectionData(const DexAdditionalResectionData& data)
{
    const TsSetupTags& tags = TsSetupTagNames();
    OstrelWriteWord(*this, tags.typeDimension,
                    OstrelWordFrom(kTypeDimensionWords, 0, data.TypeDimension, u"undefined",
                                   u"Unknown type dimension (%d)"),
                    u"2d");
    // Orientation and its deviation are converted to the writer's angle unit; an exact 0.0 is left
    // out.
    WriteMeasure(tags.orientation, data.Orientation, 0.0, MeasureAngle, kTsSetupPrecision);
    // This element has no condition or default, so it is present whenever the additional data is,
    // even with zero deviations.
    WriteStartTag(tags.stdDeviation);
    WritePosition3D(data.StdDeviation);
    WriteEndTag(tags.stdDeviation);
    WriteMeasure(tags.scale, data.Scale, 1.0, MeasureNumber, kTsSetupPrecision);
    WriteMeasure(tags.orientationStdDev, data.OrientationStdDev, 0.0, MeasureAngle, kTsSetupPrecision);
    OstrelWriteWord(*this, tags.scaleOpt,
                    OstrelWordFrom(kScaleOptionWords, 0, data.ScaleOpt, u"no_scale", u"Unknown scale option (%d)"),
                    u"no_scale");
}

// Name and shots come first and the hold word last. Hold code 1 is center, which is also the
// fallback for unknown codes and the default.
void OstrelXmlElemWriter::WriteTsRawRefLine(const DexTSRawRefLine& line)
{
    const TsSetupTags& tags = TsSetupTagNames();
    WriteText(tags.name, line.GetName());
    for (int i = 0; i < line.GetShotCount(); ++i) {
        if (const DexTSRawRefLineShot* shot = line.GetShot(i)) {
            WriteStartTag(tags.refLineShot);
            WriteTsRawRefLineShot(*shot);
            WriteEndTag(tags.refLineShot);
        }
    }
    OstrelWriteWord(*this, tags.hold,
                    OstrelWordFrom(kHoldWords, 0, line.GetHold(), u"center", u"Unknown hold direction (%d)"),
                    u"center");
}

// Like a shot of a reference direction, with two offsets added at the end.
void OstrelXmlElemWriter::WriteTsRawRefLineShot(const DexTSRawRefLineShot& shot)
{
    const TsSetupTags& tags = TsSetupTagNames();
    WriteTsRawDataCommon(shot);
    WritePositionElement(tags.coordinates, shot.GetCoordinates());
    OstrelWriteWord(*this, tags.usedData, RefShotUsedDataWord(shot.GetUsedData()), u"hvsd");
    // These calls pass no default, so an offset of zero is written as 0.000000 and not left out.
    // Both offsets are converted to the linear unit.
    WriteMeasure(tags.horizontalOffset, shot.GetHorizontalOffset(), MeasureLinear, kTsSetupPrecision);
    WriteMeasure(tags.verticalOffset, shot.GetVerticalOffset(), MeasureLinear, kTsSetupPrecision);
}

// Has the same layout as a reference line, but without a hold word.
void OstrelXmlElemWriter::WriteTsRawRefDirection(const DexTSRawRefDirection& direction)
{
    const TsSetupTags& tags = TsSetupTagNames();
    WriteText(tags.name, direction.GetName());
    for (int i = 0; i < direction.GetShotCount(); ++i) {
        if (const DexTSRawRefDirectionShot* shot = direction.GetShot(i)) {
            WriteStartTag(tags.refDirectionShot);
            WriteTsRawRefDirectionShot(*shot);
            WriteEndTag(tags.refDirectionShot);
        }
    }
}

// Uses the same used data words as the line shots through RefShotUsedDataWord, and has no offsets.
void OstrelXmlElemWriter::WriteTsRawRefDirectionShot(const DexTSRawRefDirectionShot& shot)
{
    const TsSetupTags& tags = TsSetupTagNames();
    WriteTsRawDataCommon(shot);
    WritePositionElement(tags.coordinates, shot.GetCoordinates());
    OstrelWriteWord(*this, tags.usedData, RefShotUsedDataWord(shot.GetUsedData()), u"hvsd");
}

} // namespace jov::ie
