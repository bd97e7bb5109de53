#include "ieObjects/IEStakeoutReports.h"

#include "jovsys/jov_logging.h"

namespace jov::ie {

namespace {

constexpr const char* IEStakeoutReportsSource = "IEStakeoutReports";

template <class List>
bool CheckIndex(const List& list, int index)
{
    if (index >= 0 && std::size_t(index) < list.size())
        return true;
    jov_logging::DbgChk(IEStakeoutReportsSource, __LINE__);
    return false;
}

} // namespace

DexStakeReportConfig::~DexStakeReportConfig() = default;

jov_text::CJovStringW DexStakeReportConfig::GetHeaderField(int index) const
{
    return CheckIndex(m_headerFields, index) ? m_headerFields[std::size_t(index)] : jov_text::CJovStringW();
}

void DexStakeReportConfig::SetNorthingTolerance(double tolerance)
{
    m_northingTolerance = tolerance;
    m_northingSet = true;
}

void DexStakeReportConfig::SetEastingTolerance(double tolerance)
{
    m_eastingTolerance = tolerance;
    m_eastingSet = true;
}

void DexStakeReportConfig::SetElevationTolerance(double tolerance)
{
    m_elevationTolerance = tolerance;
    m_elevationSet = true;
}

DexStakeReportRecord::~DexStakeReportRecord() = default;

jov_text::CJovStringW DexStakeReportRecord::GetFieldValue(int index) const
{
    return CheckIndex(m_fields, index) ? m_fields[std::size_t(index)].first : jov_text::CJovStringW();
}

int DexStakeReportRecord::GetFieldType(int index) const
{
    return CheckIndex(m_fields, index) ? m_fields[std::size_t(index)].second : 0;
}

DexStakeReport::~DexStakeReport() = default;

boost::shared_ptr<DexStakeReportRecord> DexStakeReport::GetRecord(int index) const
{
    return CheckIndex(m_records, index) ? m_records[std::size_t(index)] : nullptr;
}

DexStakeReportConfigDictionary::~DexStakeReportConfigDictionary() = default;

bool DexStakeReportConfigDictionary::Add(boost::shared_ptr<DexStakeReportConfig> config)
{
    if (!config)
        return false;
    m_configs.push_back(std::move(config));
    return true;
}

boost::shared_ptr<DexStakeReportConfig> DexStakeReportConfigDictionary::GetAt(int index) const
{
    return (index >= 0 && index < GetCount()) ? m_configs[std::size_t(index)] : nullptr;
}

} // namespace jov::ie
