#pragma once

// Raw observations of an exchange document wait here until the measurement
// sessions they belong to are known; then each goes to the raw data of its
// session's dataset and takes the session's equipment.

#include "jovtext/JovString.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace jov::ie {

class DexDataset;
class DexDLRun;
class DexGpsAntennaSettings;
class DexRawDataEquipment;
class IDexRawDataInterface;
class OstrelXmlElemReader;

namespace detail {

class OlxmlRawDataManager {
public:
    // What a measurement session refers to; null for what it does not name.
    struct SessionReferences {
        DexDataset* dataset = nullptr;
        DexRawDataEquipment* device = nullptr;
        DexRawDataEquipment* controller = nullptr;
        DexDLRun* dlRun = nullptr;
        DexGpsAntennaSettings* antennaSetting = nullptr;
    };

    // Called with the message of each record that cannot be attached.
    using FailureSink = std::function<void(const jov_text::CJovStringW& message)>;

    OlxmlRawDataManager() = default;
    OlxmlRawDataManager(const OlxmlRawDataManager&) = delete;
    OlxmlRawDataManager& operator=(const OlxmlRawDataManager&) = delete;
    virtual ~OlxmlRawDataManager();

    // Keeps the record, in document order, with its session id.
    void Add(std::unique_ptr<IDexRawDataInterface> record, const jov_text::CJovStringW& sessionId);
    // A session of the same id replaces the one before.
    void SetSession(const jov_text::CJovStringW& sessionId, const SessionReferences& references);

    // Attaches the waiting records in document order. The first record that
    // cannot be attached goes to `failure` and, unless `keepGoing`, ends the
    // pass; records attached leave the manager, the others stay. With
    // `keepGoing` every record that cannot be attached goes to `failure` and
    // is left out.
    void Attach(const FailureSink& failure, bool keepGoing);

    std::size_t GetWaitingCount() const { return m_records.size(); }

private:
    struct Waiting {
        std::unique_ptr<IDexRawDataInterface> record;
        jov_text::CJovStringW sessionId;
    };
    struct CodeUnitLess {
        bool operator()(const jov_text::CJovStringW& left, const jov_text::CJovStringW& right) const;
    };

    // Hands the record to its dataset's raw data; false with a message.
    bool AttachOne(Waiting& waiting, DexDataset*& lastDataset, jov_text::CJovStringW& message);
    static void TakeSessionData(IDexRawDataInterface& record, const SessionReferences& session);

    // Where the last attached record went: a note follows it there.
    DexDataset* m_lastDataset = nullptr;
    std::vector<Waiting> m_records;
    std::map<jov_text::CJovStringW, SessionReferences, CodeUnitLess> m_sessions;
};

} // namespace detail
} // namespace jov::ie
