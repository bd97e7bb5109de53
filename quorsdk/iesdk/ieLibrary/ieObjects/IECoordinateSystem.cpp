/*
 * Copies a coordinate system description from one holder to another and fills in its datum, grid
 * and geoid. The cloner argument decides ownership during a copy: a null one leaves both
 * descriptions pointing at the same parts, while a given one makes separate parts for the copy.
 * The grid-to-ground correction is held by value, so it is assigned whole and then only its origin
 * reference is exchanged.
 */
#include "ieObjects/IECoordinateSystem.h"

#include "ieObjects/IEDataCloner.h"

#include <boost/make_shared.hpp>

#include <cmath>

namespace jov::ie::cs_utils {

namespace {

// A NaN value counts as the default.
bool Differs(double value, double identity)
{
    // NaN compares unequal to everything, so without the explicit test an unset value would look
    // like a correction.
    return !std::isnan(value) && value != identity;
}

} // namespace

DexCoordinateSystemInfo::DexCoordinateSystemInfo(const DexCoordinateSystemInfo& other, DexDataCloner* cloner)
{
    CopyFrom(other, cloner);
}

void DexCoordinateSystemInfo::CopyFrom(const DexCoordinateSystemInfo& other, DexDataCloner* cloner)
{
    SetId(other.GetId());
    m_typeCS = other.m_typeCS;
    m_note = other.m_note;
    m_ogcWktCode = other.m_ogcWktCode;

    // The datum, grid, geoid and localization are replaced only when the other has them, but the
    // kind, note, WKT code and correction are overwritten even with empty ones.
    if (other.m_datum)
        m_datum = DexDatum::ShareOrCopy(other.m_datum, cloner);
    if (other.m_grid)
        m_grid = cloner ? boost::make_shared<DexGrid>(*other.m_grid) : other.m_grid;

    m_grid2Ground = other.m_grid2Ground;
    if (cloner && other.HasGrid2Ground() && other.m_grid2Ground.HasOriginPoint()) {
        // The assignment above also took over the source's reference point, so the origin is
        // fetched, pointed at the cloner's object and written back.
        Grid2GroundOrigin origin = other.m_grid2Ground.GetOriginPoint();
        origin.RefPoint = cloner->CloneObjectInDataset(origin.RefPoint, cloner->GetSourceDataset());
        m_grid2Ground.SetOriginPoint(origin);
    }

    if (other.m_geoid) {
        if (cloner) {
            auto geoid = boost::make_shared<DexGeoid>();
            geoid->CopyFrom(*other.m_geoid, cloner);
            m_geoid = geoid;
        } else {
            m_geoid = other.m_geoid;
        }
    }
    if (other.m_localization)
        m_localization = cloner ? other.m_localization->Clone(cloner) : other.m_localization;
}

void DexCoordinateSystemInfo::SetDefinition(int type, const boost::shared_ptr<DexDatum>& datum,
                                            const boost::shared_ptr<DexGrid>& grid)
{
    m_typeCS = type;
    m_datum = datum;
    m_grid = grid;
}

void DexCoordinateSystemInfo::SetDatum(const DexDatum& model)
{
    m_datum = model.GetName().IsEmpty() ? nullptr : boost::make_shared<DexDatum>(model);
}

void DexCoordinateSystemInfo::SetGeoidFile(const jov_text::CJovStringW& type, const jov_text::CJovStringW& name,
                                           const jov_text::CJovStringW& fileName)
{
    if (name.IsEmpty()) {
        m_geoid.reset();
        return;
    }
    // Builds a new geoid instead of changing the current one, which other descriptions may share
    // and would see altered.
    auto geoid = boost::make_shared<DexGeoid>();
    geoid->SetName(name);
    DexRegionalGeoid file;
    file.SetFileName(fileName);
    geoid->SetRegionalGeoid(file, type);
    m_geoid = geoid;
}

bool DexCoordinateSystemInfo::HasGrid2Ground() const
{
    const DexGrid2Ground& g = m_grid2Ground;
    // The comparison is exact: a scale factor of 0.9996 alone gives true, while two scales of 1
    // with zeros or NaN elsewhere give false. The origin point plays no part.
    return Differs(g.GetScaleFactor(), 1.0) || Differs(g.GetRotation(), 0.0) || Differs(g.GetNorthing(), 0.0)
        || Differs(g.GetEasting(), 0.0) || Differs(g.GetElevation(), 0.0) || Differs(g.GetMapScaleFactor(), 1.0);
}

} // namespace jov::ie::cs_utils
