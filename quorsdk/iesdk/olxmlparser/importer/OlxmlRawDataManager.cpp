/*
 * Holds raw records with their session ids, and the sessions by id, until an attach pass hands
 * each record to the raw data of a dataset. Records and sessions may arrive in either order, as
 * long as both are in before the pass. A note carries no session lookup; it follows the record
 * attached before it. The session pointers are not owned and have to stay valid until the pass is
 * over.
 */
#include "importer/OlxmlRawDataManager.h"

#include "ieObjects/IEDLRawData.h"
#include "ieObjects/IEDataset.h"
#include "ieObjects/IEGpsRawData.h"
#include "ieObjects/IERawData.h"
#include "ieObjects/IERawDataEquipment.h"
#include "ieObjects/IETSRawData.h"

#include <algorithm>

namespace jov::ie::detail {

using jov_text::CJovStringW;

OlxmlRawDataManager::~OlxmlRawDataManager() = default;

// Orders ids by their raw code units, without regard to language: "S10" sorts before "S9" because
// '1' is below '9'.
bool OlxmlRawDataManager::CodeUnitLess::operator()(const CJovStringW& left, const CJovStringW& right) const
{
    return left.View() < right.View();
}

void OlxmlRawDataManager::Add(std::unique_ptr<IDexRawDataInterface> record, const CJovStringW& sessionId)
{
    m_records.push_back(Waiting{std::move(record), sessionId});
}

// The whole set is replaced, not merged: a null in the later one clears what the earlier one
// named.
void OlxmlRawDataManager::SetSession(const CJovStringW& sessionId, const SessionReferences& references)
{
    m_sessions[sessionId] = references;
}

// With three records of which the second fails, stopping leaves two waiting, the second and the
// third; with keepGoing none remain. The sink must not call Add, since growing the vector would
// invalidate the loop.
void OlxmlRawDataManager::Attach(const FailureSink& failure, bool keepGoing)
{
    for (Waiting& waiting : m_records) {
        if (!waiting.record) {
            continue;
        }
        CJovStringW message;
        if (!AttachOne(waiting, m_lastDataset, message)) {
            failure(message);
            if (!keepGoing) {
                break;
            }
            waiting.record.reset();
        }
    }
    // Attached records were moved out and dropped ones reset, so a null pointer marks both for
    // removal.
    m_records.erase(std::remove_if(m_records.begin(), m_records.end(),
                                   [](const Waiting& waiting) { return !waiting.record; }),
                    m_records.end());
}

// Every failure returns before the record is moved, so a failed record is still whole and
// lastDataset unchanged.
bool OlxmlRawDataManager::AttachOne(Waiting& waiting, DexDataset*& lastDataset, CJovStringW& message)
{
    IDexRawDataInterface& record = *waiting.record;
    DexDataset* dataset = nullptr;
    const SessionReferences* session = nullptr;
    if (record.GetRawDataKind() == IDexRawDataInterface::KindNote) {
        if (lastDataset == nullptr) {
            message = CJovStringW(u"Dataset not found");
            return false;
        }
        dataset = lastDataset;
    } else {
        const auto found = m_sessions.find(waiting.sessionId);
        if (found == m_sessions.end()) {
            message = jov_text::Format(u"Measurement session %s not found", waiting.sessionId.GetString());
            return false;
        }
        if (found->second.dataset == nullptr) {
            message = jov_text::Format(u"Dataset not found for Measurement session %s", waiting.sessionId.GetString());
            return false;
        }
        session = &found->second;
        dataset = found->second.dataset;
    }
    if (dataset->GetRawData() == nullptr) {
        dataset->SetRawData(std::make_unique<DexRawData>());
    }
    // Taken before the move empties waiting.record, because the session data is set after the
    // dataset's raw data has the record.
    IDexRawDataInterface* attached = waiting.record.get();
    dataset->GetRawData()->AddRawData(std::move(waiting.record));
    waiting.sessionId.Empty();
    lastDataset = dataset;
    if (session != nullptr) {
        TakeSessionData(*attached, *session);
    }
    return true;
}

void OlxmlRawDataManager::TakeSessionData(IDexRawDataInterface& record, const SessionReferences& session)
{
    switch (record.GetRawDataKind()) {
    case IDexRawDataInterface::KindTotalStation:
        if (auto* totalStation = dynamic_cast<IDexTSRawDataInterface*>(&record)) {
            totalStation->SetModelName(session.device ? session.device->GetModelName() : CJovStringW());
        }
        break;
    case IDexRawDataInterface::KindGnss:
        // The kind alone does not tell the class. A base station takes just the antenna settings,
        // a position also the device and controller; other GNSS records stay as they are.
        if (auto* base = dynamic_cast<DexGpsBaseStation*>(&record)) {
            base->SetAntennaSettings(session.antennaSetting);
        } else if (auto* position = dynamic_cast<DexGpsPosition*>(&record)) {
            position->SetAntennaSettings(session.antennaSetting);
            position->SetFirstEquipment(session.device);
            position->SetSecondEquipment(session.controller);
        }
        break;
    case IDexRawDataInterface::KindLevel:
        if (auto* sight = dynamic_cast<DexDLRawDataSight*>(&record)) {
            sight->SetRun(session.dlRun);
        }
        break;
    default:
        break;
    }
}

} // namespace jov::ie::detail
