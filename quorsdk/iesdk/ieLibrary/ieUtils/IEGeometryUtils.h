#pragma once

// Geometry on exchange records: circles and arcs in space walked as
// polylines within a chord tolerance (used where a block insert with unequal
// axis scales is exploded), the triangulation of a surface record from its
// points and breaklines through the maths library, and the bridge from the
// alignment records to the maths library: factories of maths elements, the
// conversion of each element record into a maths element and the
// completion of element records from them.

#include "ieObjects/IECoords.h"

#include <boost/shared_ptr.hpp>

#include <memory>

class CAlntHe;
class CCurveArc;
class CCurveSpiral;
class CAlntHeArc;
class CAlntVe;
class CAlntVeArc;
class CAlntVeLsWithArc;
class CVerticalElement;
class CVerticalLSElement;

namespace jov::ie {

class DexArc;
class DexCircle;
class DexPolyLine;
class DexSurface;

namespace cs_utils {
class DexCoordinateSystemInfo;
}

class DexCircle3d {
public:
    DexCircle3d();
    DexCircle3d(const DexCircle3d&) = default;
    DexCircle3d& operator=(const DexCircle3d&) = default;
    virtual ~DexCircle3d();

    virtual void SetRadius(double radius) { m_radius = radius; }
    virtual double GetRadius() const { return m_radius; }
    // A nameless station keeps the centre's name.
    virtual void SetCenter(const DexStation& center);
    virtual const DexStation& GetCenter() const { return m_center; }
    // Stored as a unit vector; the plane's axes follow the arbitrary-axis
    // rule of drawing exchange files.
    virtual void SetNormal(const DexPosition3D& normal);
    virtual const DexPosition3D& GetNormal() const { return m_normal; }
    // The point at that angle (radians) from the first axis; false when it
    // is not on the curve.
    virtual bool PointAt(double angle, DexPosition3D& point) const;

    void ComputePoint(double angle, DexPosition3D& point) const;

private:
    DexStation m_center;
    DexPosition3D m_normal;
    double m_firstAxis[3] = {0.0, 0.0, 0.0};
    double m_secondAxis[3] = {0.0, 0.0, 0.0};
    double m_normalAxis[3] = {0.0, 0.0, 0.0};
    double m_radius = 0.0;
};

class DexArc3d : public DexCircle3d {
public:
    DexArc3d() = default;
    ~DexArc3d() override;

    // Radians.
    void SetAngles(double start, double end);
    double GetStartAngle() const { return m_startAngle; }
    double GetEndAngle() const { return m_endAngle; }
    // From the start towards increasing angles; equal angles are a full
    // circle.
    double GetSweep() const;

    bool PointAt(double angle, DexPosition3D& point) const override;

private:
    double m_startAngle = 0.0;
    double m_endAngle = 0.0;
};

// Names the points an approximation makes; this one leaves them nameless.
class IDexPointNameProvider {
public:
    virtual ~IDexPointNameProvider();
    virtual void GetName(jov_text::CJovStringW& name);
};

class IDexLineApproximation {
public:
    // Where the walk stands.
    static constexpr int StateFirst = 0;
    static constexpr int StateInner = 1;
    static constexpr int StateLast = 2;

    virtual ~IDexLineApproximation();
    virtual void Reset() = 0;
    // False once the last point was reached.
    virtual bool StepByLength(double length) = 0;
    virtual bool StepByTolerance(double tolerance) = 0;
    // The length walked; answers the state.
    virtual int GetDistance(double& length) const = 0;
    virtual const DexStation& GetPoint() = 0;
};

class ApproximationWithNameProvider : public IDexLineApproximation {
public:
    // An empty provider leaves the points nameless.
    explicit ApproximationWithNameProvider(boost::shared_ptr<IDexPointNameProvider> provider);
    ~ApproximationWithNameProvider() override;

protected:
    IDexPointNameProvider& GetNameProvider() const { return *m_provider; }

private:
    boost::shared_ptr<IDexPointNameProvider> m_provider;
};

class Arc3DApproxBase : public ApproximationWithNameProvider {
public:
    ~Arc3DApproxBase() override;

    void Reset() override;
    bool StepByLength(double length) override;
    bool StepByTolerance(double tolerance) override;
    int GetDistance(double& length) const override;

protected:
    Arc3DApproxBase(const DexCircle3d& circle, double sweep, boost::shared_ptr<IDexPointNameProvider> provider,
                    int coordinateKind);

    // Sets the current point at the angle and names it.
    const DexStation& PlacePoint(double angle, bool onCurve);
    const DexCircle3d& GetCircle() const { return m_circle; }
    double GetAngleReached() const { return m_angleReached; }
    int GetState() const { return m_state; }
    DexStation& CurrentPoint() { return m_point; }

private:
    bool Advance();

    const DexCircle3d& m_circle;
    DexStation m_point;
    double m_lastTolerance = 0.0;
    double m_angleStep = 0.0;
    double m_angleReached = 0.0;
    double m_radius;
    double m_sweep;
    int m_mode = 0; // 0 by length, 1 by tolerance
    int m_state = StateFirst;
};

class Arc3dApproximation : public Arc3DApproxBase {
public:
    Arc3dApproximation(const DexArc3d& arc, boost::shared_ptr<IDexPointNameProvider> provider, int coordinateKind);
    ~Arc3dApproximation() override;

    const DexStation& GetPoint() override;

private:
    const DexArc3d& m_arc;
};

class Circle3dApproximation : public Arc3DApproxBase {
public:
    Circle3dApproximation(const DexCircle3d& circle, boost::shared_ptr<IDexPointNameProvider> provider,
                          int coordinateKind);
    ~Circle3dApproximation() override;

    const DexStation& GetPoint() override;
};

// Fills the empty target with the arc's points from its start angle towards
// increasing angles, within 0.001 (1e-8 for geographic coordinates); the
// target takes the arc's layer and a copy of its drawing.
void ApproximateArc(const DexArc& arc, const DexPosition3D& normal, const cs_utils::DexCoordinateSystemInfo& cs,
                    DexPolyLine& target);
// The same for a circle, closing on its first point.
void ApproximateCircle(const DexCircle& circle, const DexPosition3D& normal,
                       const cs_utils::DexCoordinateSystemInfo& cs, DexPolyLine& target);

// Replaces the surface's points and triangles by a triangulation of its
// points and breaklines; false, the surface unchanged, when it cannot be
// triangulated. Points without plane coordinates take no part.
bool TriangulateSurface(DexSurface& surface);

class DexIntersectionPoint;
class DexLongSection;
class DexVerticalElement;
class IDexAlignmentObjInterface;

// Conversion outcomes.
inline constexpr int kConvertDone = 0;
inline constexpr int kConvertSpiralTypeUnsupported = 1;
inline constexpr int kConvertNothing = 2;

class IHAlElmFactory {
public:
    virtual ~IHAlElmFactory();
    virtual std::unique_ptr<CAlntHe> CreateSegment() const = 0;
    virtual std::unique_ptr<CAlntHe> CreateSpiral() const = 0;
    virtual std::unique_ptr<CAlntHe> CreateArc() const = 0;
    virtual std::unique_ptr<CAlntHe> CreateIntersectionPoint() const = 0;
    // Options of the elements made; none for the maths library.
    virtual const void* GetOptions() const { return nullptr; }
};

class HAlFactoryJovMath : public IHAlElmFactory {
public:
    std::unique_ptr<CAlntHe> CreateSegment() const override;
    std::unique_ptr<CAlntHe> CreateSpiral() const override;
    std::unique_ptr<CAlntHe> CreateArc() const override;
    std::unique_ptr<CAlntHe> CreateIntersectionPoint() const override;
};

class IVAlElmFactory {
public:
    virtual ~IVAlElmFactory();
    virtual std::unique_ptr<CAlntVe> CreateParabola(double startElevation, double startStation, double length,
                                                    double startGrade, double endGrade) const = 0;
    virtual std::unique_ptr<CAlntVe> CreateGradeLine(double startElevation, double startStation, double length,
                                                     double grade) const = 0;
    virtual std::unique_ptr<CVerticalElement> CreateElement() const = 0;
    virtual std::unique_ptr<CAlntVeArc> CreateArc() const = 0;
    virtual std::unique_ptr<CAlntVeLsWithArc> CreateLongSectionWithArc() const = 0;
    virtual std::unique_ptr<CVerticalLSElement> CreateLongSection() const = 0;
};

class VAlElmFactoryJovMath : public IVAlElmFactory {
public:
    std::unique_ptr<CAlntVe> CreateParabola(double startElevation, double startStation, double length,
                                            double startGrade, double endGrade) const override;
    std::unique_ptr<CAlntVe> CreateGradeLine(double startElevation, double startStation, double length,
                                             double grade) const override;
    std::unique_ptr<CVerticalElement> CreateElement() const override;
    std::unique_ptr<CAlntVeArc> CreateArc() const override;
    std::unique_ptr<CAlntVeLsWithArc> CreateLongSectionWithArc() const override;
    std::unique_ptr<CVerticalLSElement> CreateLongSection() const override;
};

// A maths element for the record, or null with the reason in `status`.
// A chained element may take its direction from the element before it.
std::unique_ptr<CAlntHe> ConvertHorizontalElement(const IDexAlignmentObjInterface* record, bool chained, int& status,
                                                  const IHAlElmFactory* factory);
// The same with a fresh maths-library factory.
std::unique_ptr<CAlntHe> MakeHorizontalElement(const IDexAlignmentObjInterface* record, bool chained, int& status);
std::unique_ptr<CAlntVe> ConvertLongSection(const DexLongSection* record);
std::unique_ptr<CAlntVe> ConvertVerticalElement(const DexVerticalElement* record);

// Completes a line, curve or spiral from what it gives, starting at
// `previousEnd` when it has no start point of its own. Other elements are
// left alone (true); false when the element cannot be converted.
bool CompleteElementGeometry(const DexPosition2D& previousEnd, IDexAlignmentObjInterface* element);
// Adds the parts an intersection point lacks (tangent from `previous`,
// spirals and curve toward `next`), stationed from `station`.
void ExpandIntersectionPoint(const DexPosition2D& previous, const DexPosition2D& next, double station,
                             DexIntersectionPoint* point);
// Where the start and end tangents of a placed arc or spiral meet; false
// for parallel tangents or a curve that is not placed.
bool TangentIntersection(const CCurveArc& arc, DexPosition2D& out);
bool TangentIntersection(const CCurveSpiral& spiral, DexPosition2D& out);

} // namespace jov::ie
