/*
 * Writes a document as exchange XML in numbered steps: -2 opens the output, -1 to 26 write the
 * root attributes and one section each, 27 writes nothing, and 28 closes the file. DoStep advances
 * the counter and RunStep does the work, turning a failed section into a failed run with its
 * output removed. Raw data records also get a reference to a measurement session, derived from
 * their equipment, run, antenna, coordinate system and observation info. That reference depends on
 * IndexRawData having filled the record-to-dataset map beforehand.
 */
#include "exporter/OstrelXmlExporter.h"

#include "ieObjects/IEData.h"
#include "ieObjects/IEDataset.h"
#include "ieObjects/IEDLRawData.h"
#include "ieObjects/IEGpsRawData.h"
#include "ieObjects/IEObsSession.h"
#include "ieObjects/IERawData.h"
#include "ieObjects/IERawDataEquipment.h"
#include "ieObjects/IETSRawData.h"
#include "ieUtils/IEEventCollector.h"
#include "ieUtils/IEResultCodes.h"

#include "fs/jov_file_system.h"

namespace jov::ie {

using jov_text::CJovStringW;

namespace {

// Type codes of the parts of a measurement session.
constexpr int kDlRunCode = 10;
constexpr int kAntennaCode = 11;
constexpr int kDeviceCode = 12;
constexpr int kControllerCode = 13;
constexpr int kObservationInfoCode = 37;
constexpr int kSessionCode = 34;

// An absent part gives an empty string and no id is requested for it, so its slot in the session
// refs stays blank.
CJovStringW PartId(IdGenerator& ids, int code, const void* part)
{
    return part ? ids.GetId(code, part, true) : CJovStringW();
}

} // namespace

// The writer receives pointers to m_ids and to this exporter, so it must not outlive either of
// them.
OstrelXmlExporter::OstrelXmlExporter(DexData* document, const CJovStringW& outputPath, const DexFormat* format)
    : DexExporterImpl(document, outputPath, format),
      m_writer(std::make_unique<OstrelXmlElemWriter>(outputPath, OstrelXmlWriter::DocumentExchange, &m_ids, this))
{
}

// The writer goes first, while m_ids and the other members it may reach through its pointers still
// exist; otherwise the declaration order of the members would decide.
OstrelXmlExporter::~OstrelXmlExporter()
{
    m_writer.reset();
}

// The counter moves on before the step runs, so a failed step is not repeated by the next call.
bool OstrelXmlExporter::DoStep()
{
    const int step = m_step++;
    return RunStep(step);
}

void OstrelXmlExporter::FailRun()
{
    m_result = result_code::Failure;
    RemovePartialOutput();
}

// Leaves m_writer null, so no step that writes or closes may run afterwards. Callers have to stop
// once a step has returned false.
void OstrelXmlExporter::RemovePartialOutput()
{
    // The writer closes the file when it goes; only then can it be removed.
    m_writer.reset();
    jov::fs::removeFile(m_outputPath, false);
}

bool OstrelXmlExporter::CloseOutput()
{
    try {
        // Close answers false in every case; a failure to write the end
        // tag or to close the file is thrown.
        m_writer->Close();
        return true;
    } catch (const XmlWriter::Exception&) {
        return false;
    }
}

// The result tells whether to go on, not whether the export succeeded: the closing step returns
// false on success too. A failed section or a failed close is told apart by m_result, which
// FailRun sets.
bool OstrelXmlExporter::RunStep(int step)
{
    if (step == -2) {
        // With an archive already open, the XML goes into it as an entry; otherwise it becomes a
        // file of its own.
        const bool opened = m_zip.IsOpen() ? m_writer->OpenInZip(&m_zip) : m_writer->Open();
        if (!opened) {
            DexEventCollector::Instance()->NotifyMessage(
                DexEventCollector::SeverityError,
                jov_text::Format(u"The file %s cannot be created", m_outputPath.GetString()));
            return false;
        }
        if (m_document) {
            m_document->AddOutputFile(RecordedOutputPath());
        }
        return true;
    }
    // Handled ahead of the document check below, so closing does not depend on a document being
    // present.
    if (step == 28) {
        if (!CloseOutput()) {
            FailRun();
        }
        return false;
    }
    if (step == 27) {
        return true;
    }
    // Steps -2, 27 and 28 have returned by now, so the switch sees -1 to 26. A number such as 29
    // ends the run without touching the output.
    if (!m_document || step < -1 || step > 28) {
        return false;
    }
    // Starts as false, so a step number without a case counts as a failed write.
    bool written = false;
    try {
        // The case numbers fix the order of the sections in the file, so renumbering them changes
        // the document layout.
        switch (step) {
        case -1: written = m_writer->WriteRootAttributes(); break;
        case 0: written = m_writer->WriteApplicationInfo(m_document->GetJobInfo()); break;
        case 1: written = m_writer->WriteProjectInfo(m_document->GetJobInfo(), m_document->GetSettings()); break;
        case 2: written = m_writer->WriteUnits(m_document->GetSettings(), m_document->GetJobInfo()); break;
        case 3: written = WriteLayers(); break;
        case 4: written = WriteCodeDescriptions(); break;
        case 5: written = WriteBlockDefinitions(); break;
        case 6: written = WriteMeasurementSessions(); break;
        case 7: written = WritePlanEntities(); break;
        case 8: written = WriteRoads(); break;
        case 9: written = WriteSurfaces(); break;
        case 10: written = WriteScanningSessions(); break;
        case 11: written = WriteOrientationJobs(); break;
        case 12: written = WriteFieldReports(); break;
        case 13: written = WriteRegions(); break;
        case 14: written = WriteObjectLists(); break;
        case 15: written = WriteCustomStyles(); break;
        case 16: written = WriteManagement(); break;
        case 17: written = WriteBackgroundImages(); break;
        case 18: written = WriteFavorites(); break;
        case 19: written = WriteEquipmentCalibrations(); break;
        case 20: written = WriteStakeReportConfigs(); break;
        case 21: written = WriteStakeReports(); break;
        case 22: written = WriteInsertedImages(); break;
        case 23: written = WritePlanes(); break;
        case 24: written = WriteSurveyXSections(); break;
        case 25: written = WriteBimProjects(); break;
        case 26: written = WritePrismInfos(); break;
        default: break;
        }
    } catch (const XmlWriter::Exception&) {
        // A thrown write error and a writer that answers false end in the same cleanup below.
        written = false;
    }
    if (!written) {
        // A document cut off inside a step is no document: nothing of it
        // stays on disk, and the run does not report success.
        FailRun();
    }
    return written;
}

// Rebuilds the map from record address to dataset index. It needs a document, and it has to run
// again when records are added or replaced, because the addresses are the keys.
void OstrelXmlExporter::IndexRawData()
{
    m_rawDataDataset.clear();
    for (int d = 0; d < m_document->GetDatasetCount(); ++d) {
        const DexRawData* raw = m_document->GetDataset(d)->GetRawData();
        if (!raw) {
            continue;
        }
        // emplace leaves an existing key alone: a record held by datasets 0 and 2 stays mapped to
        // 0.
        for (int i = 0; i < raw->GetRawDataCount(); ++i) {
            // The first dataset that holds a record is its dataset.
            m_rawDataDataset.emplace(static_cast<const void*>(raw->GetRawData(i)), d);
        }
    }
}

// Adds measIdRef to the tags of raw data records. Other objects are not in the index, so their
// tags stay as they are.
void OstrelXmlExporter::OnObjectWritten(XmlTag& tag, const void* object)
{
    if (!m_document) {
        return;
    }
    const auto found = m_rawDataDataset.find(object);
    if (found == m_rawDataDataset.end()) {
        return;
    }
    const DexDataset* dataset = m_document->GetDataset(found->second);
    // The cast from void is valid only because the address was found in the index, which holds the
    // pointers returned by GetRawData.
    const auto* record = static_cast<const IDexRawDataInterface*>(object);

    const DexRawDataEquipment* device = nullptr;
    const DexRawDataEquipment* controller = nullptr;
    const DexDLRun* run = nullptr;
    const DexGpsAntennaSettings* antenna = nullptr;
    const IDexObsSessionInterface* session = nullptr;
    // Each kind keeps its references in a different place: total station records give only a
    // session, GNSS records add an antenna, and level sights add a run. Other kinds leave all of
    // them null and are identified by their dataset alone.
    switch (record->GetRawDataKind()) {
    case IDexRawDataInterface::KindTotalStation:
        session = static_cast<const IDexTSRawDataInterface*>(record)->GetSession();
        break;
    case IDexRawDataInterface::KindGnss: {
        const auto* gnss = static_cast<const IDexGpsRawDataInterface*>(record);
        if (gnss->GetGpsRecordKind() == IDexGpsRawDataInterface::KindBaseStation) {
            const auto* station = static_cast<const DexGpsBaseStation*>(gnss);
            antenna = station->GetAntennaSettings();
            session = station->GetSession();
        } else if (gnss->GetGpsRecordKind() == IDexGpsRawDataInterface::KindPosition) {
            const auto* position = static_cast<const DexGpsPosition*>(gnss);
            antenna = position->GetAntennaSettings();
            session = position->GetSession();
        }
        break;
    }
    case IDexRawDataInterface::KindLevel: {
        const auto* sight = static_cast<const DexDLRawDataSight*>(record);
        run = sight->GetRun();
        session = sight->GetSession();
        break;
    }
    default:
        break;
    }
    // Device and controller come from the session, as its first and second equipment, so a record
    // without a session has neither.
    if (session) {
        device = session->GetFirstEquipment();
        controller = session->GetSecondEquipment();
    }
    // The coordinate system and observation info belong to the dataset. Two records of one dataset
    // with the same equipment, run, antenna and session therefore get the same id.
    const CJovStringW id =
        GetMeasurementSessionId(device, controller, run, antenna, &dataset->GetCoordinateSystem(),
                                m_document->FindObservationInfo(dataset), session);
    tag.AddAttribute(CJovStringW(u"measIdRef"), id);
}

// Turns the parts into ids, joins them into a key and looks up the session stored under it. Equal
// parts lead to the same entry and so to the same id; a new combination creates an entry.
CJovStringW OstrelXmlExporter::GetMeasurementSessionId(const DexRawDataEquipment* device,
                                                       const DexRawDataEquipment* controller, const DexDLRun* run,
                                                       const DexGpsAntennaSettings* antenna,
                                                       const cs_utils::DexCoordinateSystemInfo* coordinateSystem,
                                                       const DexObservationInfo* observationInfo,
                                                       const IDexObsSessionInterface* session)
{
    MeasurementSessionRefs refs;
    refs[MeasurementSessionRefs::Device] = PartId(m_ids, kDeviceCode, device);
    refs[MeasurementSessionRefs::Controller] = PartId(m_ids, kControllerCode, controller);
    refs[MeasurementSessionRefs::DlRun] = PartId(m_ids, kDlRunCode, run);
    refs[MeasurementSessionRefs::GpsAntenna] = PartId(m_ids, kAntennaCode, antenna);
    refs[MeasurementSessionRefs::CoordSystem] =
        PartId(m_ids, object_code::CoordinateSystem, coordinateSystem);
    refs[MeasurementSessionRefs::ObservationInfo] = PartId(m_ids, kObservationInfoCode, observationInfo);
    CJovStringW key;
    refs.MakeKey(key);
    // The session's own id is part of the key, so two sessions with the same equipment remain
    // separate.
    if (session) {
        key += session->GetId();
    }
    // Finds or creates the entry. For a repeated key the assignment stores the same refs again.
    MeasurementSessionRefs& stored = m_sessions[key];
    stored = refs;
    // The id is tied to the address of the stored entry, so m_sessions must not move its entries
    // while ids are being handed out.
    return m_ids.GetId(kSessionCode, &stored, true);
}

// Stops at the first dataset with an alignment; a missing document counts as having none.
bool OstrelXmlExporter::HasAlignments() const
{
    if (!m_document) {
        return false;
    }
    for (int d = 0; d < m_document->GetDatasetCount(); ++d) {
        if (m_document->GetDataset(d)->GetAlignmentCount() > 0) {
            return true;
        }
    }
    return false;
}

void OstrelXmlExporter::WriteItemStart(const char16_t* name, int code, const void* object)
{
    m_writer->WriteStartTag(CJovStringW(name), CJovStringW(u"id"), m_ids.GetId(code, object, false), false, false);
}

// Builds the tag by hand so that a second attribute can follow the id. An empty value drops that
// attribute entirely, so no blank one is written.
void OstrelXmlExporter::WriteItemStart(const char16_t* name, int code, const void* object,
                                       const char16_t* extraAttribute, const CJovStringW& extraValue)
{
    XmlTag tag{CJovStringW(name)};
    tag.AddAttribute(CJovStringW(u"id"), m_ids.GetId(code, object, false));
    if (!extraValue.IsEmpty())
        tag.AddAttribute(CJovStringW(extraAttribute), extraValue);
    m_writer->WriteStartTag(tag, false, false);
}

} // namespace jov::ie
