// The survey side of the document: observation information, equipment, the
// coordinate systems, all raw observations and the measurement sessions
// they point to.

#include "exporter/OstrelXmlExporter.h"
#include "exporter/OstrelXmlItemList.h"

#include "ieObjects/IECoordinateSystem.h"
#include "ieObjects/IEData.h"
#include "ieObjects/IEDataset.h"
#include "ieObjects/IEDLRawData.h"
#include "ieObjects/IEGpsAntennaSettings.h"
#include "ieObjects/IEGpsRawData.h"
#include "ieObjects/IEObservationInfo.h"
#include "ieObjects/IERawData.h"
#include "ieObjects/IERawDataEquipment.h"
#include "ieObjects/IERawNote.h"
#include "ieObjects/IETSRawData.h"

namespace jov::ie {

using jov_text::CJovStringW;

namespace {

// Writes the survey part of the document in one run: observation infos, equipment, runs, antenna
// settings, coordinate systems, the raw observations and last the measurement sessions.
// WriteMeasurementSessions sets the order and stops at the first section that returns false. The
// sections share two members: m_rawDataDataset, which has to be indexed before the observations
// are written, and m_sessions, which is emptied at the start and written out at the end, after
// AddDatasetSessions has filled the gaps. The id generator is asked by code and address, so a
// definition and its references must pass the same pair.
constexpr int kRunCode = 10;
constexpr int kAntennaSettingCode = 11;
constexpr int kEquipmentDeviceCode = 12;
constexpr int kEquipmentControllerCode = 13;
constexpr int kRawNoteCode = 27;
// Serves both the definition in WriteObservationInfos and the reference in AddDatasetSessions. The
// two must stay on one code, or a session would not name the info element that was written.
constexpr int kObservationInfoItemCode = 37;

// Stops at the first total station record; a dataset without raw data counts as having none. The
// answer is worked out here because WriteObservationInfo receives the info record but not the
// dataset.
bool HasTotalStationRecord(const DexDataset& dataset)
{
    const DexRawData* raw = dataset.GetRawData();
    if (!raw) {
        return false;
    }
    for (int i = 0; i < raw->GetRawDataCount(); ++i) {
        if (raw->GetRawData(i)->GetRawDataKind() == IDexRawDataInterface::KindTotalStation) {
            return true;
        }
    }
    return false;
}

// A working list as an item section; null entries take no id.
template <class Record, class Write>
bool WriteEquipmentList(OstrelXmlElemWriter& writer, IdGenerator& ids, const char16_t* section,
                        const char16_t* item, int code, const std::vector<const Record*>& records, Write write)
{
    return item_list::WriteItemList(writer, ids, section, item, code, int(records.size()),
                                    [&](int i) { return records[std::size_t(i)]; }, write);
}

} // namespace

// Sorts equipment, runs and antenna settings into working lists, then writes section after
// section. The first false ends the method, so no later section is tried and no session is
// written.
bool OstrelXmlExporter::WriteMeasurementSessions()
{
    // Entries left from an earlier call would make AddDatasetSessions take a dataset as covered
    // when it is not.
    m_sessions.clear();
    // Must come before WriteObservationSession, which writes nothing while m_rawDataDataset is
    // empty.
    IndexRawData();
    std::vector<const DexRawDataEquipment*> devices;
    std::vector<const DexRawDataEquipment*> controllers;
    for (auto it = m_document->EquipmentBegin(); it != m_document->EquipmentEnd(); ++it) {
        const DexRawDataEquipment* equipment = it->second.get();
        // A null entry fails this test and goes to the devices, so the controller list holds no
        // null. WriteControllers relies on the kind tested here for its downcast.
        if (equipment && equipment->GetKind() == DexRawDataEquipment::KindController) {
            controllers.push_back(equipment);
        } else {
            devices.push_back(equipment);
        }
    }
    std::vector<const DexDLRun*> runs;
    for (auto it = m_document->DlRunsBegin(); it != m_document->DlRunsEnd(); ++it) {
        runs.push_back(it->second.get());
    }
    std::vector<const DexGpsAntennaSettings*> antennas;
    for (int i = 0; i < m_document->GetGpsAntennaSettingsCount(); ++i) {
        antennas.push_back(m_document->GetGpsAntennaSettings(i));
    }

    if (!WriteObservationInfos()) {
        return false;
    }
    // For the four working lists the emptiness check is made here, so an empty list leaves out its
    // section tags too.
    if (!devices.empty() && !WriteDevices(devices)) {
        return false;
    }
    if (!controllers.empty() && !WriteControllers(controllers)) {
        return false;
    }
    if (!runs.empty() && !WriteDlRuns(runs)) {
        return false;
    }
    if (!antennas.empty() && !WriteAntennaSettings(antennas)) {
        return false;
    }
    if (!WriteCoordSystems() || !WriteObservationSession()) {
        return false;
    }
    // Comes after the observations so that it sees the sessions gathered up to then and adds only
    // those still lacking.
    AddDatasetSessions();
    if (m_sessions.empty()) {
        return true;
    }
    try {
        m_writer->WriteStartTag(CJovStringW(u"jov:MeasurementSessions"));
        // The map is sorted by key, so sessions come out in key order and not in the order in
        // which they were added.
        for (const auto& [key, session] : m_sessions) {
            m_writer->WriteMeasurementSession(session);
        }
        m_writer->WriteEndTag(CJovStringW(u"jov:MeasurementSessions"));
    } catch (const XmlWriter::Exception&) {
        return false;
    }
    return true;
}

// One dataset is enough to open the section, which stays empty when no dataset has an info. Infos
// are reached through the datasets, so one that belongs to no dataset is not written.
bool OstrelXmlExporter::WriteObservationInfos()
{
    if (m_document->GetDatasetCount() == 0) {
        return true;
    }
    try {
        m_writer->WriteStartTag(CJovStringW(u"jov:ObservationInfos"));
        for (int d = 0; d < m_document->GetDatasetCount(); ++d) {
            const DexDataset* dataset = m_document->GetDataset(d);
            const DexObservationInfo* info = m_document->FindObservationInfo(dataset);
            if (!info) {
                continue;
            }
            // A record shared by two datasets is defined once per dataset;
            // the generator numbers the second definition anew.
            WriteItemStart(u"jov:ObservationInfo", kObservationInfoItemCode, info);
            m_writer->WriteObservationInfo(*info, HasTotalStationRecord(*dataset));
            m_writer->WriteEndTag(CJovStringW(u"jov:ObservationInfo"));
        }
        m_writer->WriteEndTag(CJovStringW(u"jov:ObservationInfos"));
    } catch (const XmlWriter::Exception&) {
        return false;
    }
    return true;
}

bool OstrelXmlExporter::WriteDevices(const std::vector<const DexRawDataEquipment*>& devices)
{
    return WriteEquipmentList(*m_writer, m_ids, u"jov:Devices", u"jov:Device", kEquipmentDeviceCode, devices,
                              [this](const DexRawDataEquipment& device) { m_writer->WriteDevice(device); });
}

// The cast to the controller type is unchecked. It holds because WriteMeasurementSessions fills
// this list only with entries of KindController; another caller would have to do the same.
bool OstrelXmlExporter::WriteControllers(const std::vector<const DexRawDataEquipment*>& controllers)
{
    return WriteEquipmentList(*m_writer, m_ids, u"jov:Controllers", u"jov:Controller", kEquipmentControllerCode,
                              controllers, [this](const DexRawDataEquipment& controller) {
                                  m_writer->WriteController(
                                      static_cast<const DexControllerRawDataEquipment&>(controller));
                              });
}

bool OstrelXmlExporter::WriteDlRuns(const std::vector<const DexDLRun*>& runs)
{
    return WriteEquipmentList(*m_writer, m_ids, u"jov:DLRuns", u"jov:DLRun", kRunCode, runs,
                              [this](const DexDLRun& run) { m_writer->WriteDlRun(run); });
}

bool OstrelXmlExporter::WriteAntennaSettings(const std::vector<const DexGpsAntennaSettings*>& antennas)
{
    return WriteEquipmentList(*m_writer, m_ids, u"jov:AntennaSettings", u"jov:GPSAntennaSetting", kAntennaSettingCode,
                              antennas,
                              [this](const DexGpsAntennaSettings& settings) { m_writer->WriteGpsAntennaSetting(settings); });
}

// Writes one element per dataset, in dataset order. The section tags are written even when the
// document has no dataset.
bool OstrelXmlExporter::WriteCoordSystems()
{
    try {
        m_writer->WriteStartTag(CJovStringW(u"jov:CoordSystems"));
        for (int d = 0; d < m_document->GetDatasetCount(); ++d) {
            // Kept as a reference because the id is tied to this address. AddDatasetSessions asks
            // for the same address; a local copy would have another one and the references would
            // miss it.
            const cs_utils::DexCoordinateSystemInfo& system = m_document->GetDataset(d)->GetCoordinateSystem();
            // The dataset's name travels with its coordinate system.
            WriteItemStart(u"jov:CoordSystemInfo", object_code::CoordinateSystem, &system, u"name",
                           m_document->GetDataset(d)->GetName());
            m_writer->WriteCoordSystemInfo(system);
            m_writer->WriteEndTag(CJovStringW(u"jov:CoordSystemInfo"));
        }
        m_writer->WriteEndTag(CJovStringW(u"jov:CoordSystems"));
    } catch (const XmlWriter::Exception&) {
        return false;
    }
    return true;
}

// Takes the datasets in order and the records of each in stored order. An empty index means there
// is no record to write, and then the section is left out.
bool OstrelXmlExporter::WriteObservationSession()
{
    if (m_rawDataDataset.empty()) {
        return true;
    }
    try {
        m_writer->WriteStartTag(CJovStringW(u"jov:ObservationSession"));
        for (int d = 0; d < m_document->GetDatasetCount(); ++d) {
            const DexRawData* raw = m_document->GetDataset(d)->GetRawData();
            if (!raw) {
                continue;
            }
            for (int i = 0; i < raw->GetRawDataCount(); ++i) {
                const IDexRawDataInterface* record = raw->GetRawData(i);
                // The kind decides the downcast, so each case must name the type that belongs to
                // it. Level sights and notes get their start and end tags here around the content;
                // total station and GNSS records are handed over without a tag opened here. A
                // record of another kind is passed over silently.
                switch (record->GetRawDataKind()) {
                case IDexRawDataInterface::KindTotalStation:
                    m_writer->WriteTsRawData(static_cast<const IDexTSRawDataInterface&>(*record), false);
                    break;
                case IDexRawDataInterface::KindGnss:
                    m_writer->WriteGnssRawData(static_cast<const IDexGpsRawDataInterface&>(*record), false);
                    break;
                case IDexRawDataInterface::KindLevel:
                    m_writer->WriteStartTagWithId(CJovStringW(u"jov:DLRawDataSight"), record,
                                                  object_code::LevelRawData, false, nullptr);
                    m_writer->WriteDlRawData(static_cast<const DexDLRawDataSight&>(*record));
                    m_writer->WriteEndTag(CJovStringW(u"jov:DLRawDataSight"));
                    break;
                case IDexRawDataInterface::KindNote:
                    m_writer->WriteStartTagWithId(CJovStringW(u"jov:RawNote"), record, kRawNoteCode, false, nullptr);
                    m_writer->WriteRawNote(static_cast<const DexRawNote&>(*record));
                    m_writer->WriteEndTag(CJovStringW(u"jov:RawNote"));
                    break;
                default:
                    break;
                }
            }
        }
        m_writer->WriteEndTag(CJovStringW(u"jov:ObservationSession"));
    } catch (const XmlWriter::Exception&) {
        return false;
    }
    return true;
}

// Gives each dataset a session that names its coordinate system and info, even if it has no
// observations. With two datasets of which only the first is matched by a session, the loop adds
// exactly one session, for the second.
void OstrelXmlExporter::AddDatasetSessions()
{
    for (int d = 0; d < m_document->GetDatasetCount(); ++d) {
        const DexDataset* dataset = m_document->GetDataset(d);
        const DexObservationInfo* info = m_document->FindObservationInfo(dataset);
        const cs_utils::DexCoordinateSystemInfo* system = &dataset->GetCoordinateSystem();
        // A dataset without an info compares with empty text, so only a session whose info
        // reference is empty as well can cover it.
        const CJovStringW infoId = info ? m_ids.GetId(kObservationInfoItemCode, info, true) : CJovStringW();
        const CJovStringW systemId = m_ids.GetId(object_code::CoordinateSystem, system, true);
        bool covered = false;
        for (const auto& [key, session] : m_sessions) {
            if (session[MeasurementSessionRefs::CoordSystem] == systemId &&
                session[MeasurementSessionRefs::ObservationInfo] == infoId) {
                covered = true;
                break;
            }
        }
        if (!covered) {
            // Called for the session it registers; the returned id is not used. Equipment, run,
            // antenna and observation session are null because a dataset alone does not determine
            // them.
            GetMeasurementSessionId(nullptr, nullptr, nullptr, nullptr, system, info, nullptr);
        }
    }
}

} // namespace jov::ie
