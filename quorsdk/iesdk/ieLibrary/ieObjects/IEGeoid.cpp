#include "ieObjects/IEGeoid.h"

#include <boost/make_shared.hpp>

namespace jov::ie::cs_utils {

DexRegionalGeoid::DexRegionalGeoid() : DexExternalDataFile(jov_text::CJovStringW(u"CSRefID\\RegionalGeoid")), Type(u"gff")
{
}

DexGeoid::DexGeoid() : m_datumName(u"WGS84") {}

void DexGeoid::CopyFrom(const DexGeoid& other, DexDataCloner* cloner)
{
    SetId(other.GetId());
    SetName(other.GetName());
    m_comment = other.m_comment;
    m_epsgCode = other.m_epsgCode;
    m_source = other.m_source;
    m_datumName = other.m_datumName;
    m_geoidKind = other.m_geoidKind;
    m_regionalGeoid = other.m_regionalGeoid;
    if (&other != this)
        m_tables.insert(m_tables.end(), other.m_tables.begin(), other.m_tables.end());
    if (other.m_datum)
        m_datum = DexDatum::ShareOrCopy(other.m_datum, cloner);
}

void DexGeoid::SetRegionalGeoid(const DexExternalDataFile& file, const jov_text::CJovStringW& type)
{
    static_cast<DexExternalDataFile&>(m_regionalGeoid) = file;
    m_regionalGeoid.Type = type;
    m_geoidKind = gkModelFile;
}

void DexGeoid::AddCorrectionTable(const CorrectionTable& table)
{
    m_tables.push_back(table);
    m_geoidKind = gkTables;
}

const CorrectionTable* DexGeoid::GetCorrectionTable(int index) const
{
    return TableAt(m_tables, index);
}

} // namespace jov::ie::cs_utils
