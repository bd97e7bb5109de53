#pragma once

// The coordinate system of an exchange document: which kind of coordinates
// its positions are in and the parts defining them. The datum, grid, geoid
// and localization may be shared with other descriptions; the grid-to-ground
// correction is owned.

#include "ieObjects/IEDatum.h"
#include "ieObjects/IEGeoid.h"
#include "ieObjects/IEGrid.h"
#include "ieObjects/IEInterfaces.h"
#include "ieObjects/IELocalization.h"

#include <boost/shared_ptr.hpp>

#include <optional>

namespace jov::ie::cs_utils {

class DexCoordinateSystemInfo : public IDexIdInterface, public IDexNameInterface {
public:
    // Kind of coordinates.
    enum TypeCS { csDatumXyz = 0, csDatumLbh = 1, csGrid = 2, csGround = 3, csLocal = 4, csUndefined = 5 };

    DexCoordinateSystemInfo() = default;
    DexCoordinateSystemInfo(const DexCoordinateSystemInfo& other, DexDataCloner* cloner);

    // Copies everything but the name. Without a cloner the parts are shared,
    // with one copied; a part the other lacks is kept.
    void CopyFrom(const DexCoordinateSystemInfo& other, DexDataCloner* cloner);

    int GetTypeCS() const { return m_typeCS; }
    void SetTypeCS(int type) { m_typeCS = type; }
    void SetDefinition(int type, const boost::shared_ptr<DexDatum>& datum, const boost::shared_ptr<DexGrid>& grid);

    bool HasDatum() const { return static_cast<bool>(m_datum); }
    boost::shared_ptr<DexDatum> GetDatum() const { return m_datum; }
    // A named model is copied into a new shared datum; an unnamed one clears.
    void SetDatum(const DexDatum& model);

    bool HasGrid() const { return static_cast<bool>(m_grid); }
    boost::shared_ptr<DexGrid> GetGrid() const { return m_grid; }

    bool HasGeoid() const { return static_cast<bool>(m_geoid); }
    boost::shared_ptr<DexGeoid> GetGeoid() const { return m_geoid; }
    void SetGeoid(const boost::shared_ptr<DexGeoid>& geoid) { m_geoid = geoid; }
    // A geoid given by its model file; an empty name clears the geoid.
    void SetGeoidFile(const jov_text::CJovStringW& type, const jov_text::CJovStringW& name,
                      const jov_text::CJovStringW& fileName);

    boost::shared_ptr<DexLocalization> GetLocalization() const { return m_localization; }
    void SetLocalization(const boost::shared_ptr<DexLocalization>& localization) { m_localization = localization; }

    const DexGrid2Ground& GetGrid2Ground() const { return m_grid2Ground; }
    DexGrid2Ground& GetGrid2Ground() { return m_grid2Ground; }
    void SetGrid2Ground(const DexGrid2Ground& grid2Ground) { m_grid2Ground = grid2Ground; }
    // The correction differs from identity; NaN values count as defaults.
    bool HasGrid2Ground() const;

    // Latitude and longitude on the datum.
    bool IsGeographic() const { return m_typeCS == csDatumLbh; }

    const std::optional<jov_text::CJovStringW>& GetNote() const { return m_note; }
    void SetNote(const std::optional<jov_text::CJovStringW>& note) { m_note = note; }
    const jov_text::CJovStringW& GetOgcWktCode() const { return m_ogcWktCode; }
    void SetOgcWktCode(const jov_text::CJovStringW& code) { m_ogcWktCode = code; }

private:
    int m_typeCS = csLocal;
    boost::shared_ptr<DexDatum> m_datum;
    boost::shared_ptr<DexGrid> m_grid;
    DexGrid2Ground m_grid2Ground;
    boost::shared_ptr<DexGeoid> m_geoid;
    boost::shared_ptr<DexLocalization> m_localization;
    std::optional<jov_text::CJovStringW> m_note;
    jov_text::CJovStringW m_ogcWktCode;
};

} // namespace jov::ie::cs_utils
