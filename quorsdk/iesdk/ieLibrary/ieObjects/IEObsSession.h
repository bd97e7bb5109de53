#pragma once

// Observation sessions: what one instrument set-up recorded. Total-station,
// GNSS and digital-level records point at their session and borrow its
// weather and surveyor information. A session carries its id, the two
// instruments it was measured with and a data block of its own
// kind. The document keeps every session in one store, sorted by id and
// found by the session text of its surveyor information.

#include "ieObjects/IEInterfaces.h"
#include "ieObjects/IETSRawData.h"

#include "jovtext/JovString.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace jov::ie {

class DexDataCloner;

// Only copied; this system gives the members no meaning.
struct DexGnssObsSessionRecord {
    std::int32_t Values[4] = {0, 0, 0, 0};
    std::int64_t LongValue = 0;
    std::int32_t MoreValues[2] = {0, 0};
    std::optional<std::int32_t> OptionalValues[3];
};

class IDexGnssObsSessionDataInterface {
public:
    IDexGnssObsSessionDataInterface() = default;
    IDexGnssObsSessionDataInterface(const IDexGnssObsSessionDataInterface& other) { *this = other; }
    // The other block's record copied, or this one's dropped when it has none.
    IDexGnssObsSessionDataInterface& operator=(const IDexGnssObsSessionDataInterface& other);
    virtual ~IDexGnssObsSessionDataInterface();

    DexGnssObsSessionRecord* GetRecord() const { return m_record.get(); }
    void SetRecord(const DexGnssObsSessionRecord& record) { m_record = std::make_unique<DexGnssObsSessionRecord>(record); }
    void ClearRecord() { m_record.reset(); }

private:
    std::unique_ptr<DexGnssObsSessionRecord> m_record;
};

class IDexTsObsSessionDataInterface {
public:
    IDexTsObsSessionDataInterface() = default;
    IDexTsObsSessionDataInterface(const IDexTsObsSessionDataInterface&) = delete;
    IDexTsObsSessionDataInterface& operator=(const IDexTsObsSessionDataInterface&) = delete;
    virtual ~IDexTsObsSessionDataInterface();

    bool HasValue() const { return m_value != nullptr; }
    // 0 when there is none.
    std::int64_t GetValue() const { return m_value ? *m_value : 0; }
    void SetValue(std::int64_t value);
    void ClearValue() { m_value.reset(); }

private:
    std::unique_ptr<std::int64_t> m_value;
};

class IDexObsSessionInterface : public IDexObsSessionDataInterface, public IDexIdInterface, public IDexEquipment {
public:
    static constexpr int KindTotalStation = 0;
    static constexpr int KindGnss = 1;

    IDexObsSessionInterface(const IDexObsSessionInterface&) = delete;
    IDexObsSessionInterface& operator=(const IDexObsSessionInterface&) = delete;
    ~IDexObsSessionInterface() override;

    // A new session of the same kind filled by CopyFrom without a cloner.
    virtual std::unique_ptr<IDexObsSessionInterface> Clone() const = 0;
    virtual bool SetSessionValue(int value) = 0;
    virtual bool GetSessionValue(int& out) const = 0;
    // Id, session value, weather and surveyor (a source without them leaves
    // this session's), the data block, and the equipment: shared without a
    // cloner, the target document's copies with one.
    virtual void CopyFrom(const IDexObsSessionInterface& other, DexDataCloner* cloner);
    // A data block of the other kind is reported and refused.
    virtual bool GetTsData(IDexTsObsSessionDataInterface& out) const;
    virtual bool SetTsData(const IDexTsObsSessionDataInterface& in);
    virtual bool GetGnssData(IDexGnssObsSessionDataInterface& out) const;
    virtual bool SetGnssData(const IDexGnssObsSessionDataInterface& in);

    void SetFirstEquipment(DexRawDataEquipment* equipment) override { m_firstEquipment = equipment; }
    DexRawDataEquipment* GetFirstEquipment() const override { return m_firstEquipment; }
    void SetSecondEquipment(DexRawDataEquipment* equipment) override { m_secondEquipment = equipment; }
    DexRawDataEquipment* GetSecondEquipment() const override { return m_secondEquipment; }

    // All six weather values; false and `out` untouched when there is none.
    bool GetWeatherInfo(DexTSWeatherInfo& out) const;
    bool GetSurveyorInfo(DexTSSurveyorInfo& out) const;
    // Made on first use. The store files a session by its surveyor
    // information when it is added, so set that first.
    void SetWeatherInfo(const DexTSWeatherInfo& info);
    void SetSurveyorInfo(const DexTSSurveyorInfo& info);
    void ClearWeatherInfo() { m_weatherInfo.reset(); }
    void ClearSurveyorInfo() { m_surveyorInfo.reset(); }
    bool HasSurveyorInfo() const { return m_surveyorInfo != nullptr; }

protected:
    IDexObsSessionInterface() = default;

private:
    std::unique_ptr<DexTSWeatherInfo> m_weatherInfo;
    std::unique_ptr<DexTSSurveyorInfo> m_surveyorInfo;
    DexRawDataEquipment* m_firstEquipment = nullptr;
    DexRawDataEquipment* m_secondEquipment = nullptr;
};

class DexGnssObsSession : public IDexObsSessionInterface {
public:
    DexGnssObsSession() = default;
    ~DexGnssObsSession() override;

    int GetSessionKind() const override { return KindGnss; }
    std::unique_ptr<IDexObsSessionInterface> Clone() const override;
    bool SetSessionValue(int value) override;
    bool GetSessionValue(int& out) const override;
    // False when the session has no block.
    bool GetGnssData(IDexGnssObsSessionDataInterface& out) const override;
    bool SetGnssData(const IDexGnssObsSessionDataInterface& in) override;

private:
    std::unique_ptr<IDexGnssObsSessionDataInterface> m_gnssData;
    std::int32_t m_sessionValue = -1;
};

class DexTsObsSession : public IDexObsSessionInterface {
public:
    DexTsObsSession() = default;
    ~DexTsObsSession() override;

    int GetSessionKind() const override { return KindTotalStation; }
    std::unique_ptr<IDexObsSessionInterface> Clone() const override;
    // A total-station session has no session value: refused, and read as -1.
    bool SetSessionValue(int value) override;
    bool GetSessionValue(int& out) const override;
    // False when the session's block holds no value.
    bool GetTsData(IDexTsObsSessionDataInterface& out) const override;
    // Makes the session's block even when `in` holds no value (then false).
    bool SetTsData(const IDexTsObsSessionDataInterface& in) override;
    bool HasTsData() const { return m_tsData != nullptr; }

private:
    std::unique_ptr<IDexTsObsSessionDataInterface> m_tsData;
};

// The document's sessions, owned, kept in the natural order of their ids.
class DexObsSessionData {
public:
    DexObsSessionData() = default;
    DexObsSessionData(const DexObsSessionData&) = delete;
    DexObsSessionData& operator=(const DexObsSessionData&) = delete;
    virtual ~DexObsSessionData();

    // Goes before every session whose id does not sort below its own, so
    // the later of two equal ids comes first. A session with surveyor
    // information is also filed under its session text, after those filed
    // there before. Gives the session kept; none is ignored.
    IDexObsSessionInterface* AddSession(std::unique_ptr<IDexObsSessionInterface> session);
    // The first session filed under exactly `key` that is of `kind`.
    IDexObsSessionInterface* FindSession(int kind, const jov_text::CJovStringW& key) const;
    int GetSessionCount() const { return int(m_sessions.size()); }
    // Null out of range.
    IDexObsSessionInterface* GetSession(int index) const;

private:
    std::vector<std::unique_ptr<IDexObsSessionInterface>> m_sessions;
    std::multimap<jov_text::CJovStringW, IDexObsSessionInterface*> m_keyIndex;
};

} // namespace jov::ie
