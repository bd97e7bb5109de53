#pragma once

// The job-history entry that some raw-data records carry: a kind fixed at
// construction and up to four optional parts, each owned by the entry. The
// carrying record supplies the time operations, so it keeps a single time.

#include "ieObjects/IECoords.h"
#include "ieObjects/IEInterfaces.h"

#include "jovtext/JovString.h"

#include <cstdint>
#include <memory>

namespace jov::ie {

class DexCommonJobHistoryRecord {
public:
    static constexpr int TextCount = 4;
    static constexpr int ValueCount = 3;

    DexCommonJobHistoryRecord() = default;
    DexCommonJobHistoryRecord(const DexCommonJobHistoryRecord&) = default;
    DexCommonJobHistoryRecord& operator=(const DexCommonJobHistoryRecord&) = default;
    virtual ~DexCommonJobHistoryRecord();

    // Indices outside the group read empty or 0 and are not stored.
    jov_text::CJovStringW GetText(int index) const;
    void SetText(int index, const jov_text::CJovStringW& text);
    std::int64_t GetValue(int index) const;
    void SetValue(int index, std::int64_t value);

private:
    jov_text::CJovStringW m_texts[TextCount];
    std::int64_t m_values[ValueCount] = {0, 0, 0};
};

class DexJobHistoryUnits {
public:
    static constexpr int UnitCount = 4;

    DexJobHistoryUnits() = default;
    DexJobHistoryUnits(const DexJobHistoryUnits&) = default;
    DexJobHistoryUnits& operator=(const DexJobHistoryUnits&) = default;
    virtual ~DexJobHistoryUnits();

    // An index outside 0..3 reads 0 and is not stored.
    std::int32_t GetUnit(int index) const;
    void SetUnit(int index, std::int32_t unit);

private:
    std::int32_t m_units[UnitCount] = {0, 3, 0, 1};
};

class DexBackSightJobHistoryRecord {
public:
    static constexpr int ValueCount = 2;

    DexBackSightJobHistoryRecord() = default;
    DexBackSightJobHistoryRecord(const DexBackSightJobHistoryRecord&) = default;
    DexBackSightJobHistoryRecord& operator=(const DexBackSightJobHistoryRecord&) = default;
    virtual ~DexBackSightJobHistoryRecord();

    DexStation& GetStation() { return m_station; }
    const DexStation& GetStation() const { return m_station; }
    std::int64_t GetValue(int index) const;
    void SetValue(int index, std::int64_t value);

private:
    DexStation m_station{DexStation::DefaultPointFlags, DexStation::DefaultCoordinateKind};
    std::int64_t m_values[ValueCount] = {0, 0};
};

class DexJobHistoryInterface : public IDexTimeInterface {
public:
    explicit DexJobHistoryInterface(int kind) : m_kind(kind) {}
    DexJobHistoryInterface(const DexJobHistoryInterface&) = delete;
    DexJobHistoryInterface& operator=(const DexJobHistoryInterface&) = delete;
    ~DexJobHistoryInterface() override;

    // Gives the target a copy of each part this entry has; the target's
    // other parts, its kind and its time stay.
    virtual void CopyTo(DexJobHistoryInterface* target) const;
    virtual int GetKind() const { return m_kind; }

    // The setters take the part and destroy the one held before; handing
    // back the part already held changes nothing.
    virtual DexCommonJobHistoryRecord* GetCommonRecord() const { return m_commonRecord.get(); }
    virtual void SetCommonRecord(std::unique_ptr<DexCommonJobHistoryRecord> record);
    virtual DexJobHistoryUnits* GetUnits() const { return m_units.get(); }
    virtual void SetUnits(std::unique_ptr<DexJobHistoryUnits> units);
    virtual DexBackSightJobHistoryRecord* GetBackSightRecord() const { return m_backSightRecord.get(); }
    virtual void SetBackSightRecord(std::unique_ptr<DexBackSightJobHistoryRecord> record);
    virtual DexStation* GetHistoryStation() const { return m_historyStation.get(); }
    virtual void SetHistoryStation(std::unique_ptr<DexStation> station);

private:
    int m_kind;
    std::unique_ptr<DexCommonJobHistoryRecord> m_commonRecord;
    std::unique_ptr<DexJobHistoryUnits> m_units;
    std::unique_ptr<DexBackSightJobHistoryRecord> m_backSightRecord;
    std::unique_ptr<DexStation> m_historyStation;
};

} // namespace jov::ie
