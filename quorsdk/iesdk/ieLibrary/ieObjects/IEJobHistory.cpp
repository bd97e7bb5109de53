#include "ieObjects/IEJobHistory.h"

#include "ieObjects/IEIndexedValues.h"

namespace jov::ie {

namespace {

// Takes the part unless it is the one already held: releasing it then keeps
// a single owner.
template <class Part>
void TakePart(std::unique_ptr<Part>& held, std::unique_ptr<Part> part)
{
    if (part && part.get() == held.get()) {
        (void)part.release();
        return;
    }
    held = std::move(part);
}

} // namespace

DexCommonJobHistoryRecord::~DexCommonJobHistoryRecord() = default;

jov_text::CJovStringW DexCommonJobHistoryRecord::GetText(int index) const
{
    return GetInGroup(m_texts, index);
}

void DexCommonJobHistoryRecord::SetText(int index, const jov_text::CJovStringW& text)
{
    SetInGroup(m_texts, index, text);
}

std::int64_t DexCommonJobHistoryRecord::GetValue(int index) const
{
    return GetInGroup(m_values, index);
}

void DexCommonJobHistoryRecord::SetValue(int index, std::int64_t value)
{
    SetInGroup(m_values, index, value);
}

DexJobHistoryUnits::~DexJobHistoryUnits() = default;

std::int32_t DexJobHistoryUnits::GetUnit(int index) const
{
    return GetInGroup(m_units, index);
}

void DexJobHistoryUnits::SetUnit(int index, std::int32_t unit)
{
    SetInGroup(m_units, index, unit);
}

DexBackSightJobHistoryRecord::~DexBackSightJobHistoryRecord() = default;

std::int64_t DexBackSightJobHistoryRecord::GetValue(int index) const
{
    return GetInGroup(m_values, index);
}

void DexBackSightJobHistoryRecord::SetValue(int index, std::int64_t value)
{
    SetInGroup(m_values, index, value);
}

DexJobHistoryInterface::~DexJobHistoryInterface() = default;

void DexJobHistoryInterface::CopyTo(DexJobHistoryInterface* target) const
{
    if (!target)
        return;
    if (m_commonRecord)
        target->SetCommonRecord(std::make_unique<DexCommonJobHistoryRecord>(*m_commonRecord));
    if (m_units)
        target->SetUnits(std::make_unique<DexJobHistoryUnits>(*m_units));
    if (m_backSightRecord)
        target->SetBackSightRecord(std::make_unique<DexBackSightJobHistoryRecord>(*m_backSightRecord));
    if (m_historyStation)
        target->SetHistoryStation(m_historyStation->Clone());
}

void DexJobHistoryInterface::SetCommonRecord(std::unique_ptr<DexCommonJobHistoryRecord> record)
{
    TakePart(m_commonRecord, std::move(record));
}

void DexJobHistoryInterface::SetUnits(std::unique_ptr<DexJobHistoryUnits> units)
{
    TakePart(m_units, std::move(units));
}

void DexJobHistoryInterface::SetBackSightRecord(std::unique_ptr<DexBackSightJobHistoryRecord> record)
{
    TakePart(m_backSightRecord, std::move(record));
}

void DexJobHistoryInterface::SetHistoryStation(std::unique_ptr<DexStation> station)
{
    TakePart(m_historyStation, std::move(station));
}

} // namespace jov::ie
