#pragma once

// The height part of a coordinate system: a geoid given by a model file, by
// correction tables carried in the document, or by its name alone.

#include "ieObjects/IECorrectionTable.h"
#include "ieObjects/IEDatum.h"
#include "ieObjects/IEExternalDataFile.h"
#include "ieObjects/IEInterfaces.h"
#include "ieUtils/IECsUnits.h"

#include <boost/enable_shared_from_this.hpp>
#include <boost/shared_ptr.hpp>

#include <vector>

namespace jov::ie::cs_utils {

// A geoid model file and its format name.
class DexRegionalGeoid : public DexExternalDataFile {
public:
    DexRegionalGeoid();
    DexRegionalGeoid(const DexRegionalGeoid&) = default;
    DexRegionalGeoid& operator=(const DexRegionalGeoid&) = default;

    jov_text::CJovStringW Type;
};

class DexGeoid : public IDexIdInterface,
                 public IDexNameInterface,
                 public IDexCsUnitsInterface,
                 public boost::enable_shared_from_this<DexGeoid> {
public:
    // How the geoid is given.
    enum GeoidKind { gkModelFile = 0, gkTables = 1, gkNone = 2 };

    DexGeoid();
    // Shares the datum; tables share their values.
    DexGeoid(const DexGeoid&) = default;

    // Tables and bounds are always written in metres and decimal degrees.
    int GetDistanceUnits() const override { return 0; }
    int GetLatLonUnits() const override { return 3; }

    // With a cloner the datum is copied, without one shared. The target's
    // catalogue code stays; the other's tables are appended.
    void CopyFrom(const DexGeoid& other, DexDataCloner* cloner);

    void SetCTCode(const jov_text::CJovStringW& code) { m_ctCode = code; }
    const jov_text::CJovStringW& GetCTCode() const { return m_ctCode; }
    void SetComment(const jov_text::CJovStringW& comment) { m_comment = comment; }
    const jov_text::CJovStringW& GetComment() const { return m_comment; }
    void SetEpsgCode(const jov_text::CJovStringW& code) { m_epsgCode = code; }
    const jov_text::CJovStringW& GetEpsgCode() const { return m_epsgCode; }
    void SetSource(int source) { m_source = source; }
    int GetSource() const { return m_source; }
    void SetDatumName(const jov_text::CJovStringW& name) { m_datumName = name; }
    const jov_text::CJovStringW& GetDatumName() const { return m_datumName; }
    void SetDatum(const boost::shared_ptr<DexDatum>& datum) { m_datum = datum; }
    boost::shared_ptr<DexDatum> GetDatum() const { return m_datum; }

    int GetGeoidKind() const { return m_geoidKind; }
    void SetRegionalGeoid(const DexExternalDataFile& file, const jov_text::CJovStringW& type);
    const DexRegionalGeoid& GetRegionalGeoid() const { return m_regionalGeoid; }
    DexRegionalGeoid& GetRegionalGeoid() { return m_regionalGeoid; }

    void AddCorrectionTable(const CorrectionTable& table);
    int GetCorrectionTableCount() const { return static_cast<int>(m_tables.size()); }
    // Null for an index out of range.
    const CorrectionTable* GetCorrectionTable(int index) const;

private:
    jov_text::CJovStringW m_ctCode;
    jov_text::CJovStringW m_comment;
    jov_text::CJovStringW m_epsgCode;
    int m_source = scUserDefined;
    jov_text::CJovStringW m_datumName;
    boost::shared_ptr<DexDatum> m_datum;
    int m_geoidKind = gkNone;
    DexRegionalGeoid m_regionalGeoid;
    std::vector<CorrectionTable> m_tables;
};

} // namespace jov::ie::cs_utils
