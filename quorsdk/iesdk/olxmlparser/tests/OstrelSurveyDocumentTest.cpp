// A document holding a survey's raw data with its equipment, observation
// information, coordinate system and measurement session must be well
// formed, and every reference, "measIdRef" included, must name exactly one
// defined id.

#include "OstrelIdCensus.h"
#include "OstrelWriterTestSupport.h"

#include "ieObjects/IECoordinateSystem.h"
#include "ieObjects/IEDLRawData.h"
#include "ieObjects/IEGpsAntennaSettings.h"
#include "ieObjects/IEGpsRawData.h"
#include "ieObjects/IEObservationInfo.h"
#include "ieObjects/IEPoints.h"
#include "ieObjects/IERawDataEquipment.h"
#include "ieObjects/IERawNote.h"
#include "ieObjects/IETSRawSights.h"
#include "ieObjects/IETSRawStn.h"

#include <boost/make_shared.hpp>

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>

namespace jov::ie {
namespace {

using test::OstrelTestDocument;
using test::Wide;

// Stands in for the exporter: every raw record belongs to one session.
class OstrelSurveySessionListener : public OstrelXmlElemWriter::IWriterListener {
public:
    // Both arguments are kept by reference and must outlive the listener. The session may still be
    // empty here, since its address is what identifies it.
    OstrelSurveySessionListener(IdGenerator& ids, const MeasurementSessionRefs& session)
        : m_ids(ids), m_session(session)
    {
    }
    void OnObjectWritten(XmlTag& tag, const void*) override
    {
        // The same code and address give every record the same id, the one under which the session
        // itself is written at the end. Until then it is a forward reference. In this file true is
        // passed when an id is referred to and false when an element is given its id.
        tag.AddAttribute(Wide("measIdRef"), m_ids.GetId(34, &m_session, true));
    }

private:
    IdGenerator& m_ids;
    const MeasurementSessionRefs& m_session;
};

// Wraps the children made by the callback in an element with an id. References find that id by
// code and object address, so both must be repeated exactly: the instrument is 12 with its address
// here and again when the session is filled.
template <class Write>
void WriteSurveyItem(OstrelXmlElemWriter& writer, const char* name, int code, const void* object, Write&& write)
{
    writer.WriteStartTag(Wide(name), Wide("id"), writer.GetIdGenerator().GetId(code, object, false), false, false);
    write();
    writer.WriteEndTag(Wide(name));
}

TEST(OstrelSurveyDocumentTest, RawDataResolvesItsReferences)
{
    MeasurementSessionRefs session;
    IdGenerator_Exporter ids;
    OstrelSurveySessionListener listener(ids, session);
    jov::test::TempFolder folder;
    // Listener and writer share one generator; with two, measIdRef could not be matched to the ids
    // the writer gives out.
    OstrelXmlElemWriter writer(folder.Wide("survey.oxl"), OstrelXmlWriter::DocumentExchange, &ids, &listener);
    ASSERT_TRUE(writer.Open());
    ASSERT_TRUE(writer.WriteRootAttributes());

    // Backsight and level sight further down both refer to this point, so it is written as an
    // element of its own and expected as DPT1.
    DexDesignPoint point;
    DexStation station(DexStation::DefaultPointFlags, 2);
    station.Set(1, 2, 3);
    point.SetStation(station);
    writer.WriteStartTag(Wide("jov:PlanEntities"));
    writer.WritePlanEntity(point, false, false, nullptr);
    writer.WriteEndTag(Wide("jov:PlanEntities"));

    // These objects stay alive to the end of the test. Ids go by address, and an object destroyed
    // early could leave its address to another one, which would then be taken for the first.
    DexControllerRawDataEquipment controller;
    DexOpticalRawDataEquipment instrument;
    DexGpsAntennaSettings antenna;
    DexDLRun run;
    DexObservationInfo info;
    info.SetPrismName(Wide("360"));
    cs_utils::DexCoordinateSystemInfo system;
    WriteSurveyItem(writer, "jov:Controller", 13, &controller, [&] { writer.WriteController(controller); });
    WriteSurveyItem(writer, "jov:Device", 12, &instrument, [&] { writer.WriteDevice(instrument); });
    WriteSurveyItem(writer, "jov:GPSAntennaSetting", 11, &antenna, [&] { writer.WriteGpsAntennaSetting(antenna); });
    WriteSurveyItem(writer, "jov:DLRun", 10, &run, [&] { writer.WriteDlRun(run); });
    WriteSurveyItem(writer, "jov:ObservationInfo", 37, &info, [&] { writer.WriteObservationInfo(info, true); });
    WriteSurveyItem(writer, "jov:CoordSystemInfo", 21, &system, [&] { writer.WriteCoordSystemInfo(system); });
    DexPrismInfo prism;
    prism.SetName(Wide("360"));
    WriteSurveyItem(writer, "jov:PrismInfo", 69, &prism, [&] { writer.WritePrismInfo(prism); });

    // The session holds ids as text rather than pointers to the items, so it has to be filled
    // before it is written.
    session[MeasurementSessionRefs::Device] = ids.GetId(12, &instrument, true);
    session[MeasurementSessionRefs::Controller] = ids.GetId(13, &controller, true);
    session[MeasurementSessionRefs::DlRun] = ids.GetId(10, &run, true);
    session[MeasurementSessionRefs::GpsAntenna] = ids.GetId(11, &antenna, true);
    session[MeasurementSessionRefs::CoordSystem] = ids.GetId(21, &system, true);
    session[MeasurementSessionRefs::ObservationInfo] = ids.GetId(37, &info, true);

    writer.WriteStartTag(Wide("jov:ObservationSession"));
    DexTSRawStn setup(0);
    DexTSRawBS backsight;
    backsight.SetBSPoint(&point);
    // Makes the backsight refer to another record of the same session, which must therefore be
    // defined too.
    backsight.SetStation(&setup);
    DexTSRawSS sideshot(0);
    DexTSRawData data(DexTSRawData::ContentSlopeDistance);
    data.SetPrism(&prism);
    sideshot.SetTSData(data);
    // The list type is spelled out because the three records have different classes and are
    // written through their common interface. They account for RTS1 to RTS3.
    for (const IDexTSRawDataInterface* record :
         std::initializer_list<const IDexTSRawDataInterface*>{&setup, &backsight, &sideshot})
        writer.WriteTsRawData(*record, false);
    DexGpsBaseStation base;
    DexGpsPosition position;
    position.SetBaseStation(&base);
    // The position goes first although it refers to the base station, so the reference stands in
    // the document before the id it names.
    writer.WriteGnssRawData(position, false);
    writer.WriteGnssRawData(base, false);
    DexDLRawDataSight sight(DexDLRawDataSight::ShotBackSight);
    sight.SetTargetPoint(&point);
    // The cast passes the address of the interface part, which can differ from that of the whole
    // object when a class has several bases. Unlike the total-station and GNSS calls above,
    // WriteDlRawData is given an element already opened here.
    writer.WriteStartTagWithId(Wide("jov:DLRawDataSight"), static_cast<const IDexRawDataInterface*>(&sight), 25,
                               false, nullptr);
    writer.WriteDlRawData(sight);
    writer.WriteEndTag(Wide("jov:DLRawDataSight"));
    DexRawNote note;
    writer.WriteStartTagWithId(Wide("jov:RawNote"), static_cast<const IDexRawDataInterface*>(&note), 27, false,
                               nullptr);
    writer.WriteRawNote(note);
    writer.WriteEndTag(Wide("jov:RawNote"));
    writer.WriteEndTag(Wide("jov:ObservationSession"));

    writer.WriteStartTag(Wide("jov:MeasurementSessions"));
    // This must be the very object the listener holds, as a copy would have another address and so
    // another id than the records refer to.
    writer.WriteMeasurementSession(session);
    writer.WriteEndTag(Wide("jov:MeasurementSessions"));
    // Closed before the file is read back, so that the whole document is in it.
    writer.Close();

    test::OstrelIdCensus census;
    EXPECT_EQ(test::ParseOstrelDocument(jov::test::ReadAll(folder.Path() / "survey.oxl"), census), "");
    test::ExpectOstrelReferencesResolve(census);
    // Resolved references alone would also be found in a document with records missing, so the
    // expected ids are named one by one.
    for (const char* id : {"DPT1", "PRI1", "MSS1", "RTS1", "RTS2", "RTS3", "RGP1", "RGP2", "RDL1", "RNT1"})
        EXPECT_EQ(census.ids.count(id), 1u) << id;
}

} // namespace
} // namespace jov::ie
