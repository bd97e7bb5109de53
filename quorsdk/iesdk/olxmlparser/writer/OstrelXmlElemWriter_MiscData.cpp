// Block definitions and field reports.

#include "writer/OstrelXmlElemWriter.h"

#include "ieObjects/IEBlockDefinition.h"
#include "ieObjects/IECoords.h"
#include "ieObjects/IEFieldReport.h"
#include "ieObjects/IEObjects.h"

using jov_text::CJovStringW;

namespace jov::ie {

namespace {

struct MiscDataTags {
    CJovStringW name{u"jov:Name"}, refPoint{u"jov:RefPoint"}, objects{u"jov:Objects"};
    CJovStringW authorName{u"jov:AuthorName"}, jobName{u"jov:JobName"}, projectName{u"jov:ProjectName"};
    CJovStringW note{u"jov:Note"}, creationDate{u"jov:CreationDate"}, image{u"jov:Image"};
    CJovStringW station{u"jov:Station"}, nez{u"jov:NEZ"}, coords{u"jov:Coords"}, distUnit{u"jov:DistUnit"};
    CJovStringW imageFormat{u"jov:ImageFormat"}, extraImages{u"jov:ExtraImages"}, imageInfo{u"jov:ImageInfo"};
    CJovStringW imageData{u"jov:ImageData"}, meters{u"meters"}, jpeg{u"jpeg"};
    CJovStringW empty;
};

const MiscDataTags& MiscDataTagNames()
{
    static const MiscDataTags tags;
    return tags;
}

} // namespace

void OstrelXmlElemWriter::WriteBlockDefinition(const DexBlockDefinition& definition)
{
    const MiscDataTags& tags = MiscDataTagNames();
    WriteElement(tags.name, definition.GetName());
    WriteStartTag(tags.refPoint);
    if (!definition.GetRefPoint().IsValid()) {
        Report(__FILE__, __LINE__, true, jov_text::Format(u"Undefined center position for Block definition %s",
                                                          definition.GetName().GetString()));
    }
    WritePosition3D(definition.GetRefPoint());
    WriteEndTag(tags.refPoint);
    WriteStartTag(tags.objects);
    for (int i = 0; i < definition.GetObjectCount(); ++i) {
        if (const boost::shared_ptr<DexObject> object = definition.GetObject(static_cast<unsigned>(i)))
            WritePlanEntity(*object, false, true, nullptr);
    }
    WriteEndTag(tags.objects);
}

void OstrelXmlElemWriter::WriteFieldReport(const DexFieldReport& report)
{
    const MiscDataTags& tags = MiscDataTagNames();
    WriteElement(tags.name, report.GetName());
    WriteString(tags.authorName, report.GetAuthorName(), tags.empty);
    WriteElement(tags.jobName, report.GetJobName());
    WriteString(tags.projectName, report.GetProjectName(), tags.empty);
    WriteString(tags.note, report.GetNote(), tags.empty);
    WriteTime(tags.creationDate, report.GetCreationDate());

    // The first image is split: its bytes before the station, its format
    // after the distance unit; the others follow as extra images.
    const DexImageInfo* first = report.GetImageCount() > 0 ? report.GetImage(0) : nullptr;
    if (first != nullptr)
        WriteBinary(tags.image, first->GetData());

    WriteStationStartTag(tags.station, report.GetStation(), tags.empty, 0.0);
    WriteStation(report.GetStation(), true);
    WriteEndTag(tags.station);

    WriteBool(tags.nez, report.IsNEZ());
    for (const CJovStringW& coordinate : report.GetCoords())
        WriteElement(tags.coords, coordinate);
    WriteString(tags.distUnit, DistanceUnitWord(static_cast<unsigned>(report.GetDistUnit())), tags.meters);

    if (first != nullptr)
        WriteString(tags.imageFormat, ImageFormatWord(static_cast<unsigned>(first->GetFormat())), tags.jpeg);
    if (report.GetImageCount() > 1) {
        WriteStartTag(tags.extraImages);
        for (int i = 1; i < report.GetImageCount(); ++i) {
            const DexImageInfo* image = report.GetImage(i);
            if (image == nullptr)
                continue;
            WriteStartTag(tags.imageInfo);
            WriteBinary(tags.imageData, image->GetData());
            WriteString(tags.imageFormat, ImageFormatWord(static_cast<unsigned>(image->GetFormat())), tags.jpeg);
            WriteEndTag(tags.imageInfo);
        }
        WriteEndTag(tags.extraImages);
    }
}

} // namespace jov::ie
