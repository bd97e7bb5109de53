// A document holding one record of each report, BIM, calibration and
// photogrammetry family must be well formed, and every reference must name
// exactly one defined id.

#include "OstrelIdCensus.h"
#include "OstrelWriterTestSupport.h"

#include "ieObjects/IEBimData.h"
#include "ieObjects/IEDataDictionary.h"
#include "ieObjects/IEObjectList.h"
#include "ieObjects/IEOrientationJob.h"
#include "ieObjects/IEPoints.h"
#include "ieObjects/IEScanningSession.h"
#include "ieObjects/IEStakeoutReports.h"
#include "ieObjects/IESurveyXSection.h"
#include "ieObjects/IEZelvioCalibration.h"

#include <boost/make_shared.hpp>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace jov::ie {
namespace {

using test::OstrelTestDocument;
using test::Wide;

// Writes `write` between the start tag of an element with the object's id
// and its end tag.
template <class Write>
void WriteFamilyItem(OstrelXmlElemWriter& writer, const char* name, int code, const void* object, Write&& write)
{
    // Other records find this element through an id made from the same code and address, so
    // `object` must be the very object they link to.
    writer.WriteStartTag(Wide(name), Wide("id"), writer.GetIdGenerator().GetId(code, object, false), false, false);
    write();
    writer.WriteEndTag(Wide(name));
}

TEST(OstrelFamiliesDocumentTest, EveryFamilyInOneDocumentResolvesItsReferences)
{
    OstrelTestDocument document;
    document.OpenWithUnits();
    OstrelXmlElemWriter& writer = document.Writer();
    // Only the address of this variable matters. It stands in for a coordinate system: its id is
    // made from that address below, and the scanning session is later given the same address to
    // refer to it.
    const int coordinateSystem = 0;

    DexDesignPoint point;
    point.SetId(Wide("P1"));
    DexStation station(DexStation::DefaultPointFlags, 2);
    station.Set(1, 2, 3);
    point.SetStation(station);
    DexCodeDescription code(Wide("TREE"));
    writer.WriteStartTag(Wide("jov:PlanEntities"));
    // Unlike the items written through WriteFamilyItem, the plan entity writes its own element and
    // id. That id, DPT1, is what later records holding this point refer to.
    writer.WritePlanEntity(point, false, false, nullptr);
    writer.WriteEndTag(Wide("jov:PlanEntities"));
    // The element has an id and no content, which is enough for the section point's reference to
    // the code to resolve.
    WriteFamilyItem(writer, "jov:CodeDescription", 1, &code, [] {});
    // No end tag follows because the element is closed at once by this call.
    writer.WriteStartTag(Wide("jov:CoordSystemInfo"), Wide("id"),
                         writer.GetIdGenerator().GetId(21, &coordinateSystem, false), true, false);

    DexObjectList list;
    list.AddObject(&point);
    WriteFamilyItem(writer, "jov:ObjectList", 36, &list, [&] { writer.WriteObjectList(list); });
    DexSurveyXSectionSet sections;
    auto sectionPoint = std::make_unique<DexSurveyXSectionPoint>();
    // The link is set before the point is moved into the set, since the local pointer is empty
    // afterwards.
    sectionPoint->SetCodeDescription(&code);
    sections.AddPoint(std::move(sectionPoint));
    WriteFamilyItem(writer, "jov:SurveyXSectionSet", 30, &sections, [&] { writer.WriteSurveyXSectionSet(sections); });

    // The report shares this configuration object, so writing it under config.get() defines the id
    // that the report refers to.
    const auto config = boost::make_shared<DexStakeReportConfig>(1);
    DexStakeReport report(config);
    WriteFamilyItem(writer, "jov:StakeReportConfig", 51, config.get(), [&] { writer.WriteStakeReportConfig(*config); });
    WriteFamilyItem(writer, "jov:StakeReport", 52, &report, [&] { writer.WriteStakeReport(report); });

    DexBimProject project;
    auto element = boost::make_shared<DexBimElement>();
    auto group = boost::make_shared<DexBimGroup>();
    auto layer = boost::make_shared<DexBimLayer>();
    auto set = boost::make_shared<DexBimAttributeSet>();
    auto model = boost::make_shared<DexBimModel>(Wide("M"));
    // The parts are linked from the element here and also added to the project below. Links and
    // definitions thus concern the same objects and lead to the same ids.
    element->AddGroup(group);
    element->AddLayer(layer);
    element->SetAttributeSet(set);
    element->SetModel(model);
    project.AddElement(element);
    // The root is the element already added to the project, so it must not produce a second
    // definition: BME1 is expected exactly once.
    project.SetRootElement(element);
    project.AddGroup(group);
    project.AddLayer(layer);
    project.AddAttributeSet(set);
    project.AddModel(model);
    project.SetInsertionPoint(&point);
    WriteFamilyItem(writer, "jov:BIMProject", 63, &project, [&] { writer.WriteBimProject(project); });

    const auto data = boost::make_shared<DexTransmitterData>();
    // The three records form a chain: the calibration holds the info, and the info holds the data.
    // Each is written as an item of its own, so the links between them have to resolve by id.
    const auto info = boost::make_shared<DexTransmitterInfo>(data);
    info->SetLLH(35.5, 139.25, 10);
    info->SetTransmitterPoint(&point);
    DexZelvioCalibration calibration(true);
    calibration.AddTransmitterInfo(info);
    WriteFamilyItem(writer, "jov:ZelvioTransmitterData", 53, data.get(), [&] { writer.WriteTransmitterData(*data); });
    WriteFamilyItem(writer, "jov:ZelvioTransmitterInfo", 54, info.get(), [&] { writer.WriteTransmitterInfo(*info); });
    WriteFamilyItem(writer, "jov:ZelvioCalibration", 55, &calibration,
                    [&] { writer.WriteZelvioCalibration(calibration); });

    DexScanningSession session;
    session.SetCameraCalibration(std::make_unique<DexCameraCalibration>());
    session.SetTSSettings(std::make_unique<DexTSSettingInformation>());
    // The last argument is the address used for CoordSystemInfo above. Another address would lead
    // to an id that the document does not define.
    writer.WriteStartTagWithId(Wide("jov:ScanningSession"), &session, 32, false, &coordinateSystem);
    writer.WriteScanningSession(session);
    writer.WriteEndTag(Wide("jov:ScanningSession"));

    DexOrientationJob job;
    auto oriSession = std::make_unique<DexOrientationSession>();
    // The session is given a calibration and a point before it is moved into the job, so that its
    // nested records are written too.
    oriSession->SetCameraCalibration(std::make_unique<DexTSCameraCalibration>());
    oriSession->AddOriPoint(std::make_unique<DexOrientationPoint>());
    job.AddOriSession(std::move(oriSession));
    job.AddStereoPair(std::make_unique<DexStereoPair>());
    WriteFamilyItem(writer, "jov:OrientationJob", 33, &job, [&] { writer.WriteOrientationJob(job); });

    test::OstrelIdCensus census;
    EXPECT_EQ(test::ParseOstrelDocument(document.Finish(), census), "");
    // A document without references would pass this check as well, so the loop below also demands
    // the ids by name. The 1 at the end of each marks the first object of its kind.
    test::ExpectOstrelReferencesResolve(census);
    // Each reference kind took part.
    for (const char* id : {"DPT1", "COD1", "COS1", "SRC1", "BME1", "BMG1", "BML1", "BMA1", "BMM1", "TXD1", "TXI1"})
        EXPECT_EQ(census.ids.count(id), 1u) << id;
}

} // namespace
} // namespace jov::ie
