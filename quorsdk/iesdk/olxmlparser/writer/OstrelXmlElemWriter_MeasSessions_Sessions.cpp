// The coordinate system of a dataset with the ids of its parts, and the
// measurement sessions that tie raw records to their equipment, coordinate
// system and observation information.

#include "writer/OstrelXmlElemWriter.h"

#include "ieObjects/IECoordinateSystem.h"

using jov_text::CJovStringW;

namespace jov::ie {

namespace {

struct SessionTags {
    CJovStringW typeCs{u"jov:TypeCS"}, localization{u"jov:Localization"}, grid{u"jov:Grid"};
    CJovStringW datum{u"jov:Datum"}, grid2Ground{u"jov:Grid2Ground"}, geoid{u"jov:Geoid"}, note{u"jov:Note"};
    CJovStringW ogcWktCode{u"jov:OgcWktCode"}, id{u"id"}, wgs84{u"WGS84"};
    CJovStringW session{u"jov:MeasurementSession"};
    CJovStringW references[MeasurementSessionRefs::PartCount] = {
        CJovStringW(u"deviceIdRef"), CJovStringW(u"controllerIdRef"), CJovStringW(u"dlRunIdRef"),
        CJovStringW(u"gpsAntIdRef"), CJovStringW(u"csIdRef"),        CJovStringW(u"obsInfoIdRef")};
    CJovStringW empty;
};

const SessionTags& SessionTagNames()
{
    static const SessionTags tags;
    return tags;
}

constexpr int kGridCode = 59;
constexpr int kGeoidCode = 61;
constexpr int kMeasurementSessionCode = 34;

} // namespace

CJovStringW& MeasurementSessionRefs::MakeKey(CJovStringW& key) const
{
    key.Empty();
    for (const CJovStringW& id : m_ids) {
        key += id;
    }
    return key;
}

void OstrelXmlElemWriter::WriteCoordSystemInfo(const cs_utils::DexCoordinateSystemInfo& system)
{
    const SessionTags& tags = SessionTagNames();
    WriteText(tags.typeCs, CsTypeWord(unsigned(system.GetTypeCS())));
    if (const auto localization = system.GetLocalization()) {
        WriteStartTag(tags.localization);
        WriteLocalization(*localization);
        WriteEndTag(tags.localization);
    }
    if (system.HasGrid()) {
        const auto grid = system.GetGrid();
        WriteStartTag(tags.grid, tags.id, m_ids->GetId(kGridCode, grid.get(), false), false, false);
        WriteGrid(*grid);
        WriteEndTag(tags.grid);
    }
    // The default datum goes without saying.
    if (system.HasDatum() && system.GetDatum()->GetName() != tags.wgs84) {
        const auto datum = system.GetDatum();
        WriteStartTag(tags.datum, tags.id, m_ids->GetId(object_code::Datum, datum.get(), false), false, false);
        WriteDatum(*datum);
        WriteEndTag(tags.datum);
    }
    if (system.HasGrid2Ground()) {
        WriteStartTag(tags.grid2Ground);
        WriteGrid2Ground(system.GetGrid2Ground());
        WriteEndTag(tags.grid2Ground);
    }
    if (system.HasGeoid()) {
        const auto geoid = system.GetGeoid();
        WriteStartTag(tags.geoid, tags.id, m_ids->GetId(kGeoidCode, geoid.get(), false), false, false);
        WriteGeoid(*geoid);
        WriteEndTag(tags.geoid);
    }
    if (system.GetNote()) {
        WriteText(tags.note, *system.GetNote(), tags.empty);
    }
    WriteText(tags.ogcWktCode, system.GetOgcWktCode(), tags.empty);
}

void OstrelXmlElemWriter::WriteMeasurementSession(const MeasurementSessionRefs& session)
{
    const SessionTags& tags = SessionTagNames();
    XmlTag tag(tags.session);
    tag.AddAttribute(tags.id, m_ids->GetId(kMeasurementSessionCode, &session, false));
    for (int part = 0; part < MeasurementSessionRefs::PartCount; ++part) {
        const CJovStringW& id = session[MeasurementSessionRefs::Part(part)];
        if (!id.IsEmpty()) {
            tag.AddAttribute(tags.references[part], id);
        }
    }
    WriteStartTag(tag, true, false);
}

} // namespace jov::ie
