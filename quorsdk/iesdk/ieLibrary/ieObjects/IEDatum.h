#pragma once

// The geodetic part of a coordinate system: a datum with its reference
// ellipsoid and the transformations between it and other datums. All three
// are shared records.

#include "ieObjects/IECorrectionTable.h"
#include "ieObjects/IEExternalDataFile.h"
#include "ieObjects/IEInterfaces.h"
#include "ieUtils/IECsUnits.h"
#include "jovsys/jov_time.h"

#include <boost/enable_shared_from_this.hpp>
#include <boost/shared_ptr.hpp>

#include <cstddef>
#include <vector>

namespace jov::ie {
class DexDataCloner;
}

namespace jov::ie::cs_utils {

// Where a coordinate-system part comes from.
enum SourceCode { scUndefined = 0, scPredefined = 1, scExternal = 2, scUserDefined = 3 };

class DexEllipsoidDefinition : public IDexIdInterface,
                               public boost::enable_shared_from_this<DexEllipsoidDefinition> {
public:
    // Which value defines the ellipsoid together with A.
    enum ParamType { ptInvF = 0, ptE = 1, ptB = 2, ptNone = 3 };

    jov_text::CJovStringW CTCode;
    jov_text::CJovStringW Name;
    jov_text::CJovStringW Comment;
    jov_text::CJovStringW EpsgCode;
    int Units = 0;
    int Source = scUndefined;
    double A = 0.0;
    double InvF = 0.0;
    double E = 0.0;
    double B = 0.0;
    int ParamType = ptNone;

    // The other two values, derived from the defining one.
    double GetInverseFlattening() const;
    double GetEccentricity() const;
    double GetSemiMinorAxis() const;
};

struct HelmertBlock {
    double DX = 0.0, DY = 0.0, DZ = 0.0;
    double RX = 0.0, RY = 0.0, RZ = 0.0;
    double Scale = 1.0;
    // 0 strict, 1 linearized.
    int Method = 0;
};

struct HelmertParameters : HelmertBlock {
    float HorizontalQuality = 0.0f;
    float VerticalQuality = 0.0f;
};

struct HelmertTimeDependentParameters : HelmertBlock {
    CTime T0;
    double VDX = 0.0, VDY = 0.0, VDZ = 0.0;
    double VRX = 0.0, VRY = 0.0, VRZ = 0.0;
    double VScale = 0.0;
    float HorizontalQuality = 0.0f;
    float VerticalQuality = 0.0f;
};

struct MolodenskyBadekasParameters : HelmertBlock {
    double P0X = 0.0, P0Y = 0.0, P0Z = 0.0;
    float HorizontalQuality = 0.0f;
    float VerticalQuality = 0.0f;
};

struct CustomTransformation {
    CustomTransformation();
    jov_text::CJovStringW DllName;
    DexExternalDataFile DataFile;
    DexExternalDataFile ParameterDataFile;
    jov_text::CJovStringW ReferenceDatum;
};

struct MolodenskyBLHParameters {
    bool IsAbridged = false;
    double DX = 0.0, DY = 0.0, DZ = 0.0;
    double RX = 0.0, RY = 0.0, RZ = 0.0;
    double Scale = 1.0;
    double DA = 0.0;
    double DF = 0.0;
    float HorizontalQuality = 0.0f;
    float VerticalQuality = 0.0f;
};

class DexDatumTransformation : public IDexIdInterface,
                               public IDexNameInterface,
                               public IDexCsUnitsInterface,
                               public boost::enable_shared_from_this<DexDatumTransformation> {
public:
    // Which parameter block is in force.
    enum ParameterKind { pkNone = 0, pkHelmert, pkHelmertTimeDependent, pkMolodenskyBadekas, pkCustom, pkMolodenskyBLH };

    DexDatumTransformation();

    int GetDistanceUnits() const override { return m_distanceUnits; }
    int GetLatLonUnits() const override { return m_latLonUnits; }

    void SetCTCode(const jov_text::CJovStringW& code) { m_ctCode = code; }
    const jov_text::CJovStringW& GetCTCode() const { return m_ctCode; }
    void SetEpsgCode(const jov_text::CJovStringW& code) { m_epsgCode = code; }
    const jov_text::CJovStringW& GetEpsgCode() const { return m_epsgCode; }
    void SetSource(int source) { m_source = source; }
    int GetSource() const { return m_source; }
    void SetToLocal(bool toLocal) { m_toLocal = toLocal; }
    bool GetToLocal() const { return m_toLocal; }
    void SetDatumToFrom(const jov_text::CJovStringW& name) { m_datumToFrom = name; }
    const jov_text::CJovStringW& GetDatumToFrom() const { return m_datumToFrom; }
    int GetParameterKind() const { return m_parameterKind; }

    void SetHelmert(const HelmertParameters& p) { m_helmert = p; m_parameterKind = pkHelmert; }
    const HelmertParameters& GetHelmert() const { return m_helmert; }
    void SetHelmertTimeDependent(const HelmertTimeDependentParameters& p) { m_helmertTime = p; m_parameterKind = pkHelmertTimeDependent; }
    const HelmertTimeDependentParameters& GetHelmertTimeDependent() const { return m_helmertTime; }
    void SetMolodenskyBadekas(const MolodenskyBadekasParameters& p) { m_badekas = p; m_parameterKind = pkMolodenskyBadekas; }
    const MolodenskyBadekasParameters& GetMolodenskyBadekas() const { return m_badekas; }
    void SetCustom(const CustomTransformation& p) { m_custom = p; m_parameterKind = pkCustom; }
    const CustomTransformation& GetCustom() const { return m_custom; }
    CustomTransformation& GetCustom() { return m_custom; }
    void SetMolodenskyBLH(const MolodenskyBLHParameters& p) { m_blh = p; m_parameterKind = pkMolodenskyBLH; }
    const MolodenskyBLHParameters& GetMolodenskyBLH() const { return m_blh; }

    void SetDistanceUnits(int units) { m_distanceUnits = units; }
    void SetAngleUnits(int units) { m_angleUnits = units; }
    int GetAngleUnits() const { return m_angleUnits; }
    void SetScaleUnits(int units) { m_scaleUnits = units; }
    int GetScaleUnits() const { return m_scaleUnits; }
    void SetLatLonUnits(int units) { m_latLonUnits = units; }

    void SetBoundaries(const Bounds& bounds);
    const Bounds& GetBoundaries() const { return m_boundaries; }
    bool HasBoundaries() const { return m_hasBoundaries; }

    void AddCorrectionTable(const CorrectionTable& table) { m_tables.push_back(table); }
    int GetCorrectionTableCount() const { return static_cast<int>(m_tables.size()); }
    // Null for an index out of range.
    const CorrectionTable* GetCorrectionTable(int index) const;

private:
    jov_text::CJovStringW m_ctCode;
    jov_text::CJovStringW m_epsgCode;
    int m_source = scUndefined;
    bool m_toLocal = false;
    jov_text::CJovStringW m_datumToFrom;
    int m_parameterKind = pkNone;
    HelmertParameters m_helmert;
    HelmertTimeDependentParameters m_helmertTime;
    MolodenskyBadekasParameters m_badekas;
    CustomTransformation m_custom;
    MolodenskyBLHParameters m_blh;
    int m_distanceUnits = 0;
    int m_angleUnits = 5;
    int m_scaleUnits = 1;
    int m_latLonUnits = 3;
    Bounds m_boundaries;
    bool m_hasBoundaries = false;
    std::vector<CorrectionTable> m_tables;
};

class DexDatum : public IDexIdInterface, public IDexNameInterface, public boost::enable_shared_from_this<DexDatum> {
public:
    using EllipsoidPtr = boost::shared_ptr<DexEllipsoidDefinition>;
    using TransformationPtr = boost::shared_ptr<DexDatumTransformation>;

    DexDatum();
    // Shares the ellipsoid and the transformations.
    DexDatum(const DexDatum& other) = default;
    DexDatum& operator=(const DexDatum& other) = default;

    // Without a cloner the ellipsoid and transformations are shared, with
    // one copied. The target's catalogue code stays.
    void CopyFrom(const DexDatum& other, DexDataCloner* cloner);
    // The datum itself without a cloner, else a new datum filled by CopyFrom.
    static boost::shared_ptr<DexDatum> ShareOrCopy(const boost::shared_ptr<DexDatum>& datum, DexDataCloner* cloner);

    void SetCTCode(const jov_text::CJovStringW& code) { m_ctCode = code; }
    const jov_text::CJovStringW& GetCTCode() const { return m_ctCode; }
    void SetDisplayName(const jov_text::CJovStringW& name) { m_displayName = name; }
    const jov_text::CJovStringW& GetDisplayName() const { return m_displayName; }
    void SetComment(const jov_text::CJovStringW& comment) { m_comment = comment; }
    const jov_text::CJovStringW& GetComment() const { return m_comment; }
    void SetSource(int source) { m_source = source; }
    int GetSource() const { return m_source; }
    void SetAliasDatum(const jov_text::CJovStringW& alias) { m_aliasDatum = alias; }
    const jov_text::CJovStringW& GetAliasDatum() const { return m_aliasDatum; }
    void SetEpsgCode(const jov_text::CJovStringW& code) { m_epsgCode = code; }
    const jov_text::CJovStringW& GetEpsgCode() const { return m_epsgCode; }

    void SetEllipsoid(const EllipsoidPtr& ellipsoid) { m_ellipsoid = ellipsoid; }
    EllipsoidPtr GetEllipsoid() const { return m_ellipsoid; }
    // Names the ellipsoid; a datum without one gets a default one first.
    void SetEllipsoidName(const jov_text::CJovStringW& name);

    int GetTransformationCount() const { return static_cast<int>(m_transformations.size()); }
    // Null for an index out of range.
    TransformationPtr GetTransformation(int index) const;
    void AddTransformation(const TransformationPtr& transformation) { m_transformations.push_back(transformation); }

    std::size_t GetActiveIndex() const { return m_activeIndex; }
    bool HasActiveTransformation() const { return m_activeIndex < m_transformations.size(); }
    TransformationPtr GetActiveTransformation() const;
    // A listed transformation becomes active; another one is appended first.
    void SetActiveTransformation(const TransformationPtr& transformation);

private:
    jov_text::CJovStringW m_ctCode;
    jov_text::CJovStringW m_displayName;
    EllipsoidPtr m_ellipsoid;
    jov_text::CJovStringW m_comment;
    int m_source = scUndefined;
    jov_text::CJovStringW m_aliasDatum;
    jov_text::CJovStringW m_epsgCode;
    std::size_t m_activeIndex = 0;
    std::vector<TransformationPtr> m_transformations;
};

} // namespace jov::ie::cs_utils
