#pragma once

// Positions and stations: every coordinate of an exchange document lives in
// one of these records. They are plain values that own their texts and
// nothing else. A double counts as set only when IsValueSet says so; the
// constructors and the clearing operations write the largest double.

#include "ieObjects/IEInterfaces.h"

#include "jovsys/jov_time.h"
#include "jovtext/JovString.h"

#include <cfloat>
#include <memory>

namespace jov::ie {

inline constexpr double kUnsetValue = DBL_MAX;

// Finite, not NaN, and neither the largest double nor the smallest positive
// normal one (both are used as "unset" by the files this model reads).
bool IsValueSet(double value);
// False only when the value lies outside [-tolerance, tolerance]; NaN passes.
bool IsWithinTolerance(double value, double tolerance);

class DexPosition3D {
public:
    DexPosition3D() = default;
    DexPosition3D(double x, double y, double z) : X(x), Y(y), Z(z) {}
    DexPosition3D(const DexPosition3D&) = default;
    DexPosition3D& operator=(const DexPosition3D&) = default;
    virtual ~DexPosition3D();

    virtual void ClearHeight();
    // Scales, shifts and then rotates (degrees) about the shift; unset
    // coordinates stay unset.
    virtual void Transform(const DexPosition3D& shift, double scaleX, double scaleY, double scaleZ, double rotation);

    std::unique_ptr<DexPosition3D> Clone() const;

    // X and Y are taken only as a pair of set values, else both become unset;
    // an unset z clears the height.
    void Set(double x, double y, double z);
    void ClearPlane();

    bool IsValid() const;
    bool HasHeight() const;
    // Every coordinate differs by less than the tolerance (strictly); a NaN
    // difference counts as within.
    bool IsEqual(const DexPosition3D& other, double tolerance) const;
    // out = other x this
    void CrossProduct(const DexPosition3D& other, DexPosition3D& out) const;
    void Normalize();

    double X = kUnsetValue;
    double Y = kUnsetValue;
    double Z = kUnsetValue;
};

class DexPosition2D {
public:
    DexPosition2D() = default;
    DexPosition2D(double x, double y) : X(x), Y(y) {}

    bool IsValid() const;

    double X = kUnsetValue;
    double Y = kUnsetValue;
};

class DexNamedPosition2D : public IDexNameInterface, public DexPosition2D {
public:
    DexNamedPosition2D() = default;
    DexNamedPosition2D(const DexNamedPosition2D& other);
    DexNamedPosition2D& operator=(const DexNamedPosition2D& other);
    ~DexNamedPosition2D() override;
};

// A boundary vertex; the bulge is not transformed.
class DexPositionWithBulge : public DexPosition3D {
public:
    DexPositionWithBulge() = default;
    DexPositionWithBulge(double x, double y, double z, double bulge) : DexPosition3D(x, y, z), Bulge(bulge) {}

    double Bulge = 0.0;
};

class ICoordInfo {
public:
    virtual bool HasPlaneCoordinates() const = 0;
    virtual bool HasHeight() const = 0;
    virtual ~ICoordInfo();

protected:
    ICoordInfo() = default;
    ICoordInfo(const ICoordInfo&) = default;
    ICoordInfo& operator=(const ICoordInfo&) = default;
};

// A surveyed or designed point.
class DexStation : public DexPosition3D, public IDexNameInterface, public IDexIdInterface, public ICoordInfo {
public:
    // Point flags: bit n set means flag n.
    static constexpr int FlagUnknown = 1;
    static constexpr int FlagManual = 2;
    static constexpr int FlagTopo = 3;
    static constexpr int FlagAutoTopo = 4;
    static constexpr int FlagControl = 5;
    static constexpr int FlagStaked = 6;
    static constexpr int FlagCheckpoint = 7;

    // What every station made by the exchange model starts with.
    static constexpr int DefaultPointFlags = 1 << FlagUnknown;
    static constexpr int DefaultCoordinateKind = 5;

    DexStation(int pointFlags, int coordinateKind);
    DexStation(const DexStation& other);
    DexStation& operator=(const DexStation& other);
    // Lets lists of stations grow without copying every station again.
    DexStation(DexStation&& other) noexcept;
    ~DexStation() override;

    void ClearHeight() override;
    virtual void Reset();
    // The position's transform, then the geoid height scaled by scaleZ and
    // shifted by shift.Z, whether or not it is flagged as given.
    virtual void TransformWithHeight(const DexPosition3D& shift, double scaleX, double scaleY, double scaleZ,
                                     double rotation);

    bool HasPlaneCoordinates() const override;
    bool HasHeight() const override;

    std::unique_ptr<DexStation> Clone() const;

    // Adds one flag and checks that "unknown" is set exactly when none of
    // "manual", "topo" and "auto_topo" is; a violation is only reported.
    void SetPointFlag(int bit);
    bool HasPointFlag(int bit) const;
    void SetPointFlags(int flags) { m_pointFlags = flags; }
    int GetPointFlags() const { return m_pointFlags; }

    void SetCoordinateKind(int kind) { m_coordinateKind = kind; }
    int GetCoordinateKind() const { return m_coordinateKind; }

    void SetNotes(const jov_text::CJovStringW& notes) { m_notes = notes; }
    const jov_text::CJovStringW& GetNotes() const { return m_notes; }
    void SetTimeStamp(const CTime& time) { m_timeStamp = time; }
    const CTime& GetTimeStamp() const { return m_timeStamp; }

    // The flag follows whether the value is set.
    void SetGeoidHeight(double height);
    bool HasGeoidHeight() const { return m_hasGeoidHeight; }
    // The geoid height when flagged, else Z.
    double GetGeoidHeight() const;
    // The flagged and set geoid height, else Z; 0 when neither is set.
    double GetEffectiveHeight() const;

    void SetPrimaryHeight(int primaryHeight) { m_primaryHeight = primaryHeight; }
    int GetPrimaryHeight() const { return m_primaryHeight; }
    void SetBulge(double bulge) { m_bulge = bulge; }
    double GetBulge() const { return m_bulge; }
    void SetFactor(double factor) { m_factor = factor; }
    double GetFactor() const { return m_factor; }

private:
    void Assign(const DexStation& other);

    int m_pointFlags;
    int m_coordinateKind;
    jov_text::CJovStringW m_notes;
    CTime m_timeStamp;
    bool m_hasGeoidHeight = false;
    double m_geoidHeight = 0.0;
    int m_primaryHeight = 0;
    double m_bulge = 0.0;
    double m_factor = 1.0;
};

// A station with the set-up and offset data it was measured with. Reset and
// the transforms leave that data alone.
class DexOffsetStation : public DexStation {
public:
    DexOffsetStation(int pointFlags, int coordinateKind) : DexStation(pointFlags, coordinateKind) {}
    DexOffsetStation(const DexOffsetStation&) = default;
    DexOffsetStation& operator=(const DexOffsetStation&) = default;
    ~DexOffsetStation() override;

    std::unique_ptr<DexOffsetStation> Clone() const;
    void CopyOffsetData(const DexOffsetStation& other);

    double InstrumentHeight = 0.0;
    jov_text::CJovStringW BacksightPoint;
    double BacksightAzimuth = 0.0;
    jov_text::CJovStringW OccupationPoint;
    double TargetHeight = 0.0;
    double Deltas[3] = {0.0, 0.0, 0.0};
    double OffsetDirection = 0.0;
    double OffsetDistance = 0.0;
    double AlignChainage = 0.0;
    double AlignEquationChainage = 0.0;
    double AlignOffset = 0.0;
    double AlignDelta = 0.0;
    bool UseInAverageHoriz = false;
    bool UseInAverageVert = false;
};

} // namespace jov::ie
