// Total-station raw records as item elements: the choice of element by the
// record's kind, and the observations (foresights, sideshots, stake-outs).

#include "writer/OstrelXmlElemWriter.h"

#include "writer/OstrelWordTable.h"

#include "ieObjects/IETSRawSights.h"
#include "ieObjects/IETSRawStn.h"

using jov_text::CJovStringW;
using jov::ie::detail::OstrelWordFrom;

namespace jov::ie {

namespace {

// Writes a total-station record as one element whose name and contents both follow from the
// record's kind. WriteTsRawData picks the tag, opens it with the record's id, passes the record to
// the writer for its concrete class and closes the tag again. The writers build on each other: a
// sideshot is written as a complete foresight followed by its image names, and a foresight adds
// its own fields, photo notes and codes after the common sight data. They write contents only and
// rely on the tag already being open.
struct TsObservationTags {
    CJovStringW bkb{u"jov:TSRawBKB"}, bs{u"jov:TSRawBS"}, fs{u"jov:TSRawFS"}, ss{u"jov:TSRawSS"};
    CJovStringW mlm{u"jov:TSRawMlm"}, resShot{u"jov:TSRawResShot"}, stn{u"jov:TSRawStn"};
    CJovStringW stakeout{u"jov:TSRawStakeout"}, secondPointName{u"jov:SecondPointName"};
    CJovStringW typeMeasure{u"jov:TypeMeasure"}, secondRawData{u"jov:SecondRawData"};
    CJovStringW coordinates{u"jov:Coordinates"}, photoNote{u"jov:PhotoNote"}, code{u"jov:Code"};
    CJovStringW telescopicImage{u"jov:TelescopicImage"}, wideviewImage{u"jov:WideviewImage"};
    CJovStringW stakeoutStations[DexTSRawStakeout::StationCount] = {
        CJovStringW(u"jov:DesignStation"), CJovStringW(u"jov:MeasuredStation"), CJovStringW(u"jov:EndStation"),
        CJovStringW(u"jov:PtlStation")};
    CJovStringW empty;
};

const TsObservationTags& TsObservationTagNames()
{
    static const TsObservationTags tags;
    return tags;
}

// The position in this table is the measure type, counted from 0, so type 9 gives column_offset. A
// word inserted in the middle would shift the meaning of all types behind it; new ones belong at
// the end.
const char16_t* const kFsMeasureTypeWords[] = {
    u"simple_shot",         u"point_m_offset",     u"point_l_offset",      u"two_points_had_offset",
    u"ha_va_offset",        u"hidden_point_offset", u"two_lines_offset",   u"line_corner_offset",
    u"plane_corner_offset", u"column_offset",      u"left_right_offset"};

constexpr int kTsRawDataCode = object_code::TotalStationRawData;

} // namespace

void OstrelXmlElemWriter::WriteTsRawData(const IDexTSRawDataInterface& record, bool reference)
{
    const TsObservationTags& tags = TsObservationTagNames();
    const int kind = record.GetTSKind();
    const CJovStringW* element = nullptr;
    // An unknown kind returns from this switch before a tag is opened, so the output stays
    // balanced. The second switch relies on this: its default branch sees only KindStakeout. A new
    // kind has to be added to both; added here alone, it would be cast to DexTSRawStakeout, and a
    // failed reference cast throws std::bad_cast.
    switch (kind) {
    case IDexTSRawDataInterface::KindBackSightCheck:
        element = &tags.bkb;
        break;
    case IDexTSRawDataInterface::KindBackSight:
        element = &tags.bs;
        break;
    case IDexTSRawDataInterface::KindForeSight:
        element = &tags.fs;
        break;
    case IDexTSRawDataInterface::KindSideShot:
        element = &tags.ss;
        break;
    case IDexTSRawDataInterface::KindMissingLine:
        element = &tags.mlm;
        break;
    case IDexTSRawDataInterface::KindResectionShot:
        element = &tags.resShot;
        break;
    case IDexTSRawDataInterface::KindStation:
        element = &tags.stn;
        break;
    case IDexTSRawDataInterface::KindStakeout:
        element = &tags.stakeout;
        break;
    default:
        // Shots of reference lines and directions belong to their setup.
        Report(__FILE__, __LINE__, true, jov_text::Format(u"Unknown TS data type (%d)", kind));
        return;
    }

    // The record is identified by the address of its IDexRawDataInterface part. Other base parts
    // of the same object may lie at other addresses, so the cast must stay the same wherever this
    // record's id is wanted.
    WriteStartTagWithId(*element, static_cast<const IDexRawDataInterface*>(&record), kTsRawDataCode, reference,
                        nullptr);
    switch (kind) {
    case IDexTSRawDataInterface::KindBackSightCheck:
    case IDexTSRawDataInterface::KindBackSight:
        WriteTsRawBS(dynamic_cast<const DexTSRawBackSightBase&>(record));
        break;
    case IDexTSRawDataInterface::KindForeSight:
        WriteTsRawFS(dynamic_cast<const DexTSRawFS&>(record));
        break;
    case IDexTSRawDataInterface::KindSideShot:
        WriteTsRawSS(dynamic_cast<const DexTSRawSS&>(record));
        break;
    case IDexTSRawDataInterface::KindMissingLine:
        // A missing-line record has no writer of its own: the common data and the name of the
        // second point are all it holds.
        WriteTsRawDataCommon(record);
        WriteText(tags.secondPointName, dynamic_cast<const DexTSRawMlm&>(record).GetSecondPointName());
        break;
    case IDexTSRawDataInterface::KindResectionShot:
        WriteTsRawResShot(dynamic_cast<const DexTSRawResShot&>(record));
        break;
    case IDexTSRawDataInterface::KindStation:
        WriteTsRawStn(dynamic_cast<const DexTSRawStn&>(record));
        break;
    default:
        WriteTsRawStakeout(dynamic_cast<const DexTSRawStakeout&>(record));
        break;
    }
    WriteEndTag(*element);
}

void OstrelXmlElemWriter::WriteTsRawFS(const DexTSRawFS& foresight)
{
    const TsObservationTags& tags = TsObservationTagNames();
    WriteTsSightCommon(foresight);
    WriteWord(tags.typeMeasure, OstrelWordFrom(kFsMeasureTypeWords, 0, foresight.GetTypeMeasure(), u"simple_shot",
                                               u"Unknown FS measure type (%d)"));
    if (const DexTSRawData* second = foresight.GetSecondRawData()) {
        WriteTsDataElement(tags.secondRawData, *second, false);
    }
    WritePositionElement(tags.coordinates, foresight.GetCoordinates());
    WritePhotoNoteList(foresight.GetPhotoNotes());
    WriteRecordCodes(foresight);
}

void OstrelXmlElemWriter::WritePhotoNoteList(const DexPhotoNotes* notes)
{
    // No list and an empty list give the same output, namely nothing. Null entries within a list
    // are skipped before their tag is opened.
    if (notes == nullptr) {
        return;
    }
    const CJovStringW& name = TsObservationTagNames().photoNote;
    for (int i = 0; i < notes->GetPhotoNoteCount(); ++i) {
        if (DexPhotoNote* note = notes->GetPhotoNote(i)) {
            WriteStartTag(name);
            WritePhotoNote(*note);
            WriteEndTag(name);
        }
    }
}

void OstrelXmlElemWriter::WriteRecordCodes(const DexCodesDataInterface& codes)
{
    const CJovStringW& name = TsObservationTagNames().code;
    for (int i = 0; i < codes.GetCodeValuesCount(); ++i) {
        if (const DexCodeValues* code = codes.GetCodeValues(i)) {
            // The reader needs the code's library entry; without one the code is left out.
            if (code->GetCodeDescription() == nullptr) {
                // Skipping happens before the start tag, so a code that is left out does not leave
                // an empty element behind. A null entry is passed over without a report.
                Report(__FILE__, __LINE__, true, CJovStringW(u"Code without a code description left out"));
                continue;
            }
            WriteStartTag(name);
            WriteCodeValues(*code, true);
            WriteEndTag(name);
        }
    }
}

void OstrelXmlElemWriter::WriteTsRawSS(const DexTSRawSS& sideshot)
{
    const TsObservationTags& tags = TsObservationTagNames();
    // The foresight part must come first, because the images are appended to it as further
    // children of the same element. Telescopic images precede wide-view ones, and each image has
    // its own element.
    WriteTsRawFS(sideshot);
    for (int i = 0; i < sideshot.GetImageCount(DexTSRawSS::ImageTelescopic); ++i) {
        WriteText(tags.telescopicImage, sideshot.GetImage(DexTSRawSS::ImageTelescopic, i));
    }
    for (int i = 0; i < sideshot.GetImageCount(DexTSRawSS::ImageWideview); ++i) {
        WriteText(tags.wideviewImage, sideshot.GetImage(DexTSRawSS::ImageWideview, i));
    }
}

void OstrelXmlElemWriter::WriteTsRawStakeout(const DexTSRawStakeout& stakeout)
{
    const TsObservationTags& tags = TsObservationTagNames();
    WriteTsRawDataCommon(stakeout);
    // The index selects both the station and its tag, so the names in stakeoutStations must keep
    // the order design, measured, end, PTL that GetStakeoutStation uses. If StationCount grew
    // without a new name, the extra tag would be a default-constructed string, and the compiler
    // would not complain.
    for (int i = 0; i < DexTSRawStakeout::StationCount; ++i) {
        const DexStation& station = stakeout.GetStakeoutStation(i);
        WriteStationStartTag(tags.stakeoutStations[i], station, tags.empty, 0.0);
        WriteStation(station, true);
        WriteEndTag(tags.stakeoutStations[i]);
    }
}

} // namespace jov::ie
