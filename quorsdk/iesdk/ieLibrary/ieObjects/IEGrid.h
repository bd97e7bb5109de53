/*
 * Holds the data of a map projection, the grid that contains it and the grid-to-ground correction;
 * no coordinates are transformed here. A grid stores its projection by value, so copying the grid
 * copies the projection, while the datums behind it stay shared. A projection can carry a table
 * and parameters at the same time, and its definition tells which one applies. The correction
 * records for most of its values whether they were set, because the defaults are themselves valid
 * numbers.
 */
#pragma once

// The plane part of a coordinate system: a named grid owning its map
// projection, and the correction from grid to ground coordinates.

#include "ieObjects/IECorrectionTable.h"
#include "ieObjects/IEDatum.h"
#include "ieObjects/IEExternalDataFile.h"
#include "ieObjects/IEInterfaces.h"
#include "ieUtils/IECsUnits.h"

#include <boost/enable_shared_from_this.hpp>
#include <boost/shared_ptr.hpp>

#include <cfloat>
#include <vector>

namespace jov::ie {
class DexObject;
}

namespace jov::ie::cs_utils {

// First axis in the high four bits, second in the low four; N 1, E 2, S 4, W 8.
enum AxesCode { axNE = 18, axNW = 24, axEN = 33, axES = 36, axSE = 66, axSW = 72, axWN = 129, axWS = 132 };

struct ProjectionParameter {
    jov_text::CJovStringW Name;
    double Value = 0.0;
    // 0 no units, 1 distance, 2 angle, 3 pressure, 4 temperature, 6 scale, 7 volume.
    int UnitKind = 0;
    int Precision = 9;
};

// Both data files are constructed with the same table folder, so even a default table is not blank
// in that respect. DllName starts out empty.
struct ProjectionTable {
    ProjectionTable();
    jov_text::CJovStringW DllName;
    DexExternalDataFile DataFile;
    DexExternalDataFile ParameterDataFile;
};

class DexProjection : public IDexCsUnitsInterface, public IDexNameInterface {
public:
    // How the projection is given.
    enum Definition { pdByType = 0, pdByTable = 1, pdByParameters = 2 };

    // Has to be spelled out, because declaring a copy constructor suppresses the implicit default
    // one. The declared copies also suppress the implicit moves, so moving a projection copies its
    // strings and lists.
    DexProjection() = default;
    DexProjection(const DexProjection&) = default;
    DexProjection& operator=(const DexProjection&) = default;

    int GetDistanceUnits() const override { return m_distanceUnits; }
    // Fixed for projections and independent of SetAngleUnits; the two agree only while
    // m_angleUnits keeps its default of 6.
    int GetLatLonUnits() const override { return 6; }

    // Catalogue code, display name, comment, axes and datums are not compared.
    bool operator==(const DexProjection& other) const;
    bool operator!=(const DexProjection& other) const { return !(*this == other); }

    void SetCTCode(const jov_text::CJovStringW& code) { m_ctCode = code; }
    const jov_text::CJovStringW& GetCTCode() const { return m_ctCode; }
    void SetDisplayName(const jov_text::CJovStringW& name) { m_displayName = name; }
    const jov_text::CJovStringW& GetDisplayName() const { return m_displayName; }
    void SetComment(const jov_text::CJovStringW& comment) { m_comment = comment; }
    const jov_text::CJovStringW& GetComment() const { return m_comment; }
    void SetEpsgCode(const jov_text::CJovStringW& code) { m_epsgCode = code; }
    const jov_text::CJovStringW& GetEpsgCode() const { return m_epsgCode; }
    void SetAxes(int axes) { m_axes = axes; }
    int GetAxes() const { return m_axes; }
    void SetType(const jov_text::CJovStringW& type) { m_type = type; }
    const jov_text::CJovStringW& GetType() const { return m_type; }
    void SetDistanceUnits(int units) { m_distanceUnits = units; }
    void SetAngleUnits(int units) { m_angleUnits = units; }
    int GetAngleUnits() const { return m_angleUnits; }
    void SetScaleUnits(int units) { m_scaleUnits = units; }
    int GetScaleUnits() const { return m_scaleUnits; }
    // Changes the tag alone and accepts any integer. A definition that must differ from the one
    // SetTable or SetParameters implies has to be set after that call.
    void SetDefinition(int definition) { m_definition = definition; }
    int GetDefinition() const { return m_definition; }

    // Switches the definition to pdByTable but keeps stored parameters, just as SetParameters
    // keeps the table. The later call wins: SetTable followed by SetParameters ends as
    // pdByParameters with both still held.
    void SetTable(const ProjectionTable& table);
    const ProjectionTable& GetTable() const { return m_table; }
    // Edits made through this reference do not touch the definition, so filling in the table this
    // way leaves a pdByType projection as it was.
    ProjectionTable& GetTable() { return m_table; }
    void SetParameters(const std::vector<ProjectionParameter>& parameters);
    const std::vector<ProjectionParameter>& GetParameters() const { return m_parameters; }

    void AddCorrectionTable(const CorrectionTable& table) { m_tables.push_back(table); }
    int GetCorrectionTableCount() const { return static_cast<int>(m_tables.size()); }
    // Null for an index out of range.
    const CorrectionTable* GetCorrectionTable(int index) const;

    int GetDatumCount() const { return static_cast<int>(m_datums.size()); }
    // Null for an index out of range.
    boost::shared_ptr<DexDatum> GetDatum(int index) const;
    // Neither null pointers nor duplicates are filtered out. A null from GetDatum can therefore
    // also be a stored entry, and only GetDatumCount tells that from a bad index.
    void AddDatum(const boost::shared_ptr<DexDatum>& datum) { m_datums.push_back(datum); }

private:
    jov_text::CJovStringW m_ctCode;
    jov_text::CJovStringW m_displayName;
    jov_text::CJovStringW m_comment;
    jov_text::CJovStringW m_epsgCode;
    // The value is 18, that is 1 * 16 + 2: north as first axis, east as second.
    int m_axes = axNE;
    jov_text::CJovStringW m_type;
    int m_distanceUnits = 27;
    int m_angleUnits = 6;
    int m_scaleUnits = 4;
    int m_definition = pdByType;
    ProjectionTable m_table;
    std::vector<ProjectionParameter> m_parameters;
    std::vector<CorrectionTable> m_tables;
    // Copies of a projection share these datum objects, so a change to a datum shows in every copy
    // that refers to it.
    std::vector<boost::shared_ptr<DexDatum>> m_datums;
};

// Ties a name, an id and a projection together. Its axes and EPSG code are separate from those of
// the projection; setting one side does not update the other. Calling shared_from_this requires
// that a shared_ptr already owns the grid.
class DexGrid : public IDexIdInterface, public IDexNameInterface, public boost::enable_shared_from_this<DexGrid> {
public:
    explicit DexGrid(const jov_text::CJovStringW& name = jov_text::CJovStringW(), int source = scUndefined);
    // The copy does not join the ownership of the original: enable_shared_from_this leaves its
    // weak reference behind, so the copy needs a shared_ptr of its own before shared_from_this
    // works on it.
    DexGrid(const DexGrid&) = default;

    void SetProjection(const DexProjection& projection) { m_projection = projection; }
    const DexProjection& GetProjection() const { return m_projection; }
    // Gives direct access to the stored projection, so changes take effect in the grid at once and
    // can alter what HasOwnProjection returns.
    DexProjection& GetProjection() { return m_projection; }
    // The projection differs from a default one.
    bool HasOwnProjection() const;

    void SetCTCode(const jov_text::CJovStringW& code) { m_ctCode = code; }
    const jov_text::CJovStringW& GetCTCode() const { return m_ctCode; }
    void SetDisplayName(const jov_text::CJovStringW& name) { m_displayName = name; }
    const jov_text::CJovStringW& GetDisplayName() const { return m_displayName; }
    void SetComment(const jov_text::CJovStringW& comment) { m_comment = comment; }
    const jov_text::CJovStringW& GetComment() const { return m_comment; }
    void SetRegion(const jov_text::CJovStringW& region) { m_region = region; }
    const jov_text::CJovStringW& GetRegion() const { return m_region; }
    void SetAxes(int axes) { m_axes = axes; }
    int GetAxes() const { return m_axes; }
    void SetSource(int source) { m_source = source; }
    int GetSource() const { return m_source; }
    void SetEpsgCode(const jov_text::CJovStringW& code) { m_epsgCode = code; }
    const jov_text::CJovStringW& GetEpsgCode() const { return m_epsgCode; }

private:
    jov_text::CJovStringW m_ctCode;
    jov_text::CJovStringW m_displayName;
    jov_text::CJovStringW m_comment;
    jov_text::CJovStringW m_region;
    int m_axes = axNE;
    int m_source = scUndefined;
    jov_text::CJovStringW m_epsgCode;
    DexProjection m_projection;
};

// DBL_MAX stands for a coordinate that has not been given, since 0.0 is a valid one. Height, name
// and point object are optional extras that HasOriginPoint does not look at.
struct Grid2GroundOrigin {
    double North = DBL_MAX;
    double East = DBL_MAX;
    double Height = DBL_MAX;
    jov_text::CJovStringW Name;
    // A point object of the same document; not owned.
    DexObject* RefPoint = nullptr;
};

class DexGrid2Ground {
public:
    DexGrid2Ground() = default;
    DexGrid2Ground(const DexGrid2Ground&) = default;
    DexGrid2Ground& operator=(const DexGrid2Ground&) = default;
    virtual ~DexGrid2Ground();

    // Has no flag, unlike the setters below: a factor of 1.0 that was set cannot be told from the
    // default.
    void SetScaleFactor(double value) { m_scaleFactor = value; }
    double GetScaleFactor() const { return m_scaleFactor; }
    // Setting the default value still counts as given: after SetRotation(0.0), HasRotation returns
    // true. The flags set here and below are not cleared by any method of this class; assigning a
    // fresh object resets them.
    void SetRotation(double value) { m_rotation = value; m_hasRotation = true; }
    double GetRotation() const { return m_rotation; }
    bool HasRotation() const { return m_hasRotation; }
    void SetNorthing(double value) { m_northing = value; m_hasNorthing = true; }
    double GetNorthing() const { return m_northing; }
    bool HasNorthing() const { return m_hasNorthing; }
    void SetEasting(double value) { m_easting = value; m_hasEasting = true; }
    double GetEasting() const { return m_easting; }
    bool HasEasting() const { return m_hasEasting; }
    void SetMapScaleFactor(double value) { m_mapScaleFactor = value; m_hasMapScaleFactor = true; }
    double GetMapScaleFactor() const { return m_mapScaleFactor; }
    bool HasMapScaleFactor() const { return m_hasMapScaleFactor; }
    void SetElevation(double value) { m_elevation = value; m_hasElevation = true; }
    double GetElevation() const { return m_elevation; }
    bool HasElevation() const { return m_hasElevation; }

    // Replaces the whole origin, including the point object pointer. That object must outlive its
    // use through this correction, and a copied correction points at the same one.
    void SetOriginPoint(const Grid2GroundOrigin& origin) { m_origin = origin; }
    const Grid2GroundOrigin& GetOriginPoint() const { return m_origin; }
    // North and east are both given.
    bool HasOriginPoint() const;

private:
    double m_scaleFactor = 1.0;
    double m_rotation = 0.0;
    double m_northing = 0.0;
    double m_easting = 0.0;
    double m_mapScaleFactor = 1.0;
    double m_elevation = 0.0;
    Grid2GroundOrigin m_origin;
    // Each flag belongs to the value of the same name and is raised by its setter, so a new value
    // of this sort needs its flag set in the same place.
    bool m_hasRotation = false;
    bool m_hasNorthing = false;
    bool m_hasEasting = false;
    bool m_hasMapScaleFactor = false;
    bool m_hasElevation = false;
};

} // namespace jov::ie::cs_utils
