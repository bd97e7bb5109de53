// Object start tags with their ids, and the children of station elements.

#include "writer/OstrelXmlElemWriter.h"

#include "ieObjects/IECoords.h"

using jov_text::CJovStringW;

namespace jov::ie {

namespace {

const char16_t* const kPointFlagWords[] = {u"unknown", u"unknown", u"manual", u"topo",
                                           u"auto_topo", u"control", u"staked", u"checkpoint"};

struct StationChildTags {
    CJovStringW name{u"jov:Name"}, position{u"jov:Position"}, pointFlags{u"jov:PointFlags"};
    CJovStringW timeStamp{u"jov:TimeStamp"}, notes{u"jov:Notes"}, geoidHeight{u"jov:GeoidHeight"};
    CJovStringW empty;
};

const StationChildTags& StationChildTagNames()
{
    static const StationChildTags tags;
    return tags;
}

// The codes whose own elements this start tag serves: plan entities, field
// reports, scanning sessions and images.
bool OpensOwnObjectElement(int code)
{
    return (code >= 2 && code <= 9) || code == 31 || code == 32 || code == 39 || code == 50;
}

bool IsRawDataCode(int code)
{
    return code >= 25 && code <= 28;
}

} // namespace

void AppendPointFlagWord(const DexStation& station, CJovStringW& text, int flag)
{
    if (flag < 0 || flag > 30 || (station.GetPointFlags() & (1 << flag)) == 0) {
        return;
    }
    text += flag >= 2 && flag <= 7 ? kPointFlagWords[flag] : kPointFlagWords[1];
    text += u' ';
}

void OstrelXmlElemWriter::WriteOpenTag(const XmlTag& tag)
{
    CJovStringW name;
    CJovStringW value;
    for (int i = 0; i < tag.GetAttributeCount(); ++i) {
        tag.GetAttribute(i, name, value);
        if (!value.IsEmpty()) {
            WriteStartTag(tag, false, false);
            return;
        }
    }
    // Empty values are left out: with none left the tag is written bare.
    WriteStartTag(tag.GetName());
}

void OstrelXmlElemWriter::WriteStartTagWithId(const CJovStringW& name, const void* object, int code, bool reference,
                                              const void* coordinateSystem)
{
    XmlTag tag(name);
    tag.AddAttribute(CJovStringW(reference ? u"idRef" : u"id"), m_ids->GetId(code, object, reference));
    if (IsRawDataCode(code)) {
        if (m_listener != nullptr) {
            m_listener->OnObjectWritten(tag, object);
        }
    } else {
        if (!OpensOwnObjectElement(code)) {
            Report(__FILE__, __LINE__, true, jov_text::Format(u"Invalid object %d", code));
        }
        if (coordinateSystem != nullptr) {
            tag.AddAttribute(CJovStringW(u"csIdRef"),
                             m_ids->GetId(object_code::CoordinateSystem, coordinateSystem, true));
        }
    }
    WriteOpenTag(tag);
}

void OstrelXmlElemWriter::WriteStation(const DexStation& station, bool writeName)
{
    const StationChildTags& tags = StationChildTagNames();
    if (writeName) {
        WriteString(tags.name, station.GetName(), tags.empty);
    }
    WriteStartTag(tags.position);
    WriteStationCoordinates(station);
    WriteEndTag(tags.position);

    CJovStringW flags;
    for (int flag = 1; flag <= 7; ++flag) {
        AppendPointFlagWord(station, flags, flag);
    }
    flags.TrimRight();
    WriteElement(tags.pointFlags, flags);

    if (station.GetTimeStamp().GetTime() != 0) {
        WriteElement(tags.timeStamp, station.GetTimeStamp().FormatIso8601(true));
    }
    WriteString(tags.notes, station.GetNotes(), tags.empty);
    if (station.HasGeoidHeight()) {
        WriteMeasure(tags.geoidHeight, station.GetGeoidHeight(), MeasureLinear, 9);
    }
}

} // namespace jov::ie
