#pragma once

// What was staked out in the field: reports of rows, each report following
// a configuration that names its kind, header fields and tolerances. The
// document shares its configurations with the reports that use them.

#include "ieObjects/IEInterfaces.h"

#include "jovtext/JovString.h"

#include <boost/enable_shared_from_this.hpp>
#include <boost/shared_ptr.hpp>

#include <utility>
#include <vector>

namespace jov::ie {

class DexStakeReportConfig : public IDexNameInterface, public boost::enable_shared_from_this<DexStakeReportConfig> {
public:
    // 0 "undefined", 1 "point", 2 "line_or_arc", 3 "road", 4 "surface",
    // 5 "slope".
    explicit DexStakeReportConfig(int reportType) : m_reportType(reportType) {}
    ~DexStakeReportConfig() override;

    int GetReportType() const { return m_reportType; }

    void AddHeaderField(const jov_text::CJovStringW& field) { m_headerFields.push_back(field); }
    int GetHeaderFieldCount() const { return int(m_headerFields.size()); }
    jov_text::CJovStringW GetHeaderField(int index) const;

    // Metres; each setter also marks its tolerance as given.
    void SetNorthingTolerance(double tolerance);
    void SetEastingTolerance(double tolerance);
    void SetElevationTolerance(double tolerance);
    double GetNorthingTolerance() const { return m_northingTolerance; }
    double GetEastingTolerance() const { return m_eastingTolerance; }
    double GetElevationTolerance() const { return m_elevationTolerance; }
    bool HasNorthingTolerance() const { return m_northingSet; }
    bool HasEastingTolerance() const { return m_eastingSet; }
    bool HasElevationTolerance() const { return m_elevationSet; }

private:
    int m_reportType;
    std::vector<jov_text::CJovStringW> m_headerFields;
    double m_northingTolerance = 0;
    double m_eastingTolerance = 0;
    double m_elevationTolerance = 0;
    bool m_northingSet = false;
    bool m_eastingSet = false;
    bool m_elevationSet = false;
};

class DexStakeReportRecord {
public:
    // 0 "common", 1 "location", 2 "time".
    static constexpr int FieldCommon = 0;
    static constexpr int FieldLocation = 1;
    static constexpr int FieldTime = 2;

    virtual ~DexStakeReportRecord();

    void AddField(const jov_text::CJovStringW& value, int type) { m_fields.emplace_back(value, type); }
    int GetFieldCount() const { return int(m_fields.size()); }
    jov_text::CJovStringW GetFieldValue(int index) const;
    int GetFieldType(int index) const;
    // Kept as read, not parsed.
    void SetDateTime(const jov_text::CJovStringW& dateTime) { m_dateTime = dateTime; }
    const jov_text::CJovStringW& GetDateTime() const { return m_dateTime; }

private:
    std::vector<std::pair<jov_text::CJovStringW, int>> m_fields;
    jov_text::CJovStringW m_dateTime;
};

class DexStakeReport : public IDexNameInterface, public boost::enable_shared_from_this<DexStakeReport> {
public:
    explicit DexStakeReport(boost::shared_ptr<DexStakeReportConfig> config) : m_config(std::move(config)) {}
    ~DexStakeReport() override;

    void SetConfig(boost::shared_ptr<DexStakeReportConfig> config) { m_config = std::move(config); }
    boost::shared_ptr<DexStakeReportConfig> GetConfig() const { return m_config; }

    void AddRecord(boost::shared_ptr<DexStakeReportRecord> record) { m_records.push_back(std::move(record)); }
    int GetRecordCount() const { return int(m_records.size()); }
    boost::shared_ptr<DexStakeReportRecord> GetRecord(int index) const;

private:
    boost::shared_ptr<DexStakeReportConfig> m_config;
    std::vector<boost::shared_ptr<DexStakeReportRecord>> m_records;
};

class DexStakeReportConfigDictionary {
public:
    virtual ~DexStakeReportConfigDictionary();

    // An empty pointer is refused; anything else is kept, repeats too.
    bool Add(boost::shared_ptr<DexStakeReportConfig> config);
    int GetCount() const { return int(m_configs.size()); }
    boost::shared_ptr<DexStakeReportConfig> GetAt(int index) const;

private:
    std::vector<boost::shared_ptr<DexStakeReportConfig>> m_configs;
};

} // namespace jov::ie
