/*
 * Implements comparison, definition switching and checked access for projections, grids and the
 * grid-to-ground correction. The projection's equality carries most of the weight, since a grid
 * decides whether it has a projection of its own by comparing with a default-built one.
 */
#include "ieObjects/IEGrid.h"

#include "ieObjects/IECoords.h"

namespace jov::ie::cs_utils {

namespace {

const char16_t kTableFolder[] = u"CSRefID\\TableProjection";

// Compares position by position, so the same parameters in another order are unequal. Precision
// counts as well: equal values with precision 9 and 6 do not match.
bool SameParameters(const std::vector<ProjectionParameter>& a, const std::vector<ProjectionParameter>& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (!(a[i].Name == b[i].Name) || !ValuesMatch(a[i].Value, b[i].Value) || a[i].UnitKind != b[i].UnitKind
            || a[i].Precision != b[i].Precision)
            return false;
    }
    return true;
}

} // namespace

ProjectionTable::ProjectionTable()
    : DataFile(jov_text::CJovStringW(kTableFolder)), ParameterDataFile(jov_text::CJovStringW(kTableFolder))
{
}

bool DexProjection::operator==(const DexProjection& other) const
{
    // Table and parameters are compared whatever the definition says, so a table left over from
    // before SetParameters still makes two projections differ.
    return GetName() == other.GetName() && m_epsgCode == other.m_epsgCode && m_type == other.m_type
        && m_distanceUnits == other.m_distanceUnits && m_angleUnits == other.m_angleUnits
        && m_scaleUnits == other.m_scaleUnits && m_definition == other.m_definition
        && m_table.DllName == other.m_table.DllName && m_table.DataFile == other.m_table.DataFile
        && m_table.ParameterDataFile == other.m_table.ParameterDataFile
        && SameParameters(m_parameters, other.m_parameters) && m_tables == other.m_tables;
}

void DexProjection::SetTable(const ProjectionTable& table)
{
    m_table = table;
    m_definition = pdByTable;
}

void DexProjection::SetParameters(const std::vector<ProjectionParameter>& parameters)
{
    m_parameters = parameters;
    m_definition = pdByParameters;
}

const CorrectionTable* DexProjection::GetCorrectionTable(int index) const
{
    return TableAt(m_tables, index);
}

boost::shared_ptr<DexDatum> DexProjection::GetDatum(int index) const
{
    if (index < 0 || index >= GetDatumCount())
        return boost::shared_ptr<DexDatum>();
    return m_datums[static_cast<std::size_t>(index)];
}

DexGrid::DexGrid(const jov_text::CJovStringW& name, int source) : m_source(source)
{
    SetName(name);
}

bool DexGrid::HasOwnProjection() const
{
    // Built once, on the first call. A projection that differs only in fields the comparison
    // ignores, such as an added datum, still counts as default.
    static const DexProjection kDefault;
    return m_projection != kDefault;
}

DexGrid2Ground::~DexGrid2Ground() = default;

bool DexGrid2Ground::HasOriginPoint() const
{
    return jov::ie::IsValueSet(m_origin.North) && jov::ie::IsValueSet(m_origin.East);
}

} // namespace jov::ie::cs_utils
