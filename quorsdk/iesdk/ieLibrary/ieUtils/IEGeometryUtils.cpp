#include "ieUtils/IEGeometryUtils.h"

#include "ieObjects/IEArcs.h"
#include "ieObjects/IECoordinateSystem.h"
#include "ieObjects/IEPolyLine.h"
#include "ieObjects/IESurface.h"

#include "jovsys/jov_logging.h"
#include "surface/Surface.h"

#include <boost/make_shared.hpp>

#include <cmath>
#include <numbers>
#include <vector>

namespace jov::ie {

namespace {

constexpr const char* IEGeometryUtilsSource = "IEGeometryUtils";
constexpr double TwoPi = 2.0 * std::numbers::pi;
constexpr int GeodeticKind = 1;

void Cross(const double a[3], const double b[3], double out[3])
{
    out[0] = a[1] * b[2] - a[2] * b[1];
    out[1] = a[2] * b[0] - a[0] * b[2];
    out[2] = a[0] * b[1] - a[1] * b[0];
}

void Normalise(double v[3])
{
    const double length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    if (length > 0.0)
        for (int i = 0; i < 3; ++i)
            v[i] /= length;
}

double ToRadians(double degrees)
{
    return degrees * std::numbers::pi / 180.0;
}

} // namespace

DexCircle3d::DexCircle3d() : m_center(DexStation::DefaultPointFlags, DexStation::DefaultCoordinateKind) {}

DexCircle3d::~DexCircle3d() = default;

void DexCircle3d::SetCenter(const DexStation& center)
{
    if (&center == &m_center)
        return;
    const jov_text::CJovStringW name = m_center.GetName();
    m_center = center;
    if (name.GetLength() != 0 && center.GetName().GetLength() == 0)
        m_center.SetName(name);
}

void DexCircle3d::SetNormal(const DexPosition3D& normal)
{
    double n[3] = {normal.X, normal.Y, normal.Z};
    Normalise(n);
    m_normal = DexPosition3D(n[0], n[1], n[2]);
    const double limit = 1.0 / 64.0;
    const double w[3] = {0.0, (std::fabs(n[0]) < limit && std::fabs(n[1]) < limit) ? 1.0 : 0.0,
                         (std::fabs(n[0]) < limit && std::fabs(n[1]) < limit) ? 0.0 : 1.0};
    Cross(w, n, m_firstAxis);
    Normalise(m_firstAxis);
    Cross(n, m_firstAxis, m_secondAxis);
    Normalise(m_secondAxis);
    for (int i = 0; i < 3; ++i)
        m_normalAxis[i] = n[i];
}

void DexCircle3d::ComputePoint(double angle, DexPosition3D& point) const
{
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    point.X = m_center.X + m_radius * (c * m_firstAxis[0] + s * m_secondAxis[0]);
    point.Y = m_center.Y + m_radius * (c * m_firstAxis[1] + s * m_secondAxis[1]);
    point.Z = m_center.Z + m_radius * (c * m_firstAxis[2] + s * m_secondAxis[2]);
}

bool DexCircle3d::PointAt(double angle, DexPosition3D& point) const
{
    ComputePoint(angle, point);
    return true;
}

DexArc3d::~DexArc3d() = default;

void DexArc3d::SetAngles(double start, double end)
{
    m_startAngle = start;
    m_endAngle = end;
}

double DexArc3d::GetSweep() const
{
    const double span = std::fmod(std::fabs(m_endAngle - m_startAngle), TwoPi);
    return m_endAngle > m_startAngle ? span : TwoPi - span;
}

bool DexArc3d::PointAt(double angle, DexPosition3D& point) const
{
    if (std::fmod(angle - m_startAngle, TwoPi) > GetSweep())
        return false;
    ComputePoint(angle, point);
    return true;
}

IDexPointNameProvider::~IDexPointNameProvider() = default;

void IDexPointNameProvider::GetName(jov_text::CJovStringW& name)
{
    name = jov_text::CJovStringW();
}

IDexLineApproximation::~IDexLineApproximation() = default;

ApproximationWithNameProvider::ApproximationWithNameProvider(boost::shared_ptr<IDexPointNameProvider> provider)
    : m_provider(provider ? std::move(provider) : boost::make_shared<IDexPointNameProvider>())
{
}

ApproximationWithNameProvider::~ApproximationWithNameProvider() = default;

Arc3DApproxBase::Arc3DApproxBase(const DexCircle3d& circle, double sweep,
                                 boost::shared_ptr<IDexPointNameProvider> provider, int coordinateKind)
    : ApproximationWithNameProvider(std::move(provider)), m_circle(circle),
      m_point(DexStation::DefaultPointFlags, coordinateKind), m_radius(circle.GetRadius()), m_sweep(sweep)
{
}

Arc3DApproxBase::~Arc3DApproxBase() = default;

void Arc3DApproxBase::Reset()
{
    m_angleReached = 0.0;
    m_lastTolerance = 0.0;
    m_angleStep = 0.0;
    m_state = StateFirst;
}

bool Arc3DApproxBase::StepByLength(double length)
{
    m_mode = 0;
    m_angleStep = length / m_radius;
    return Advance();
}

bool Arc3DApproxBase::StepByTolerance(double tolerance)
{
    if (m_mode != 1 || m_lastTolerance != tolerance) {
        m_angleStep = tolerance < m_radius ? 2.0 * std::acos(1.0 - tolerance / m_radius) : std::numbers::pi;
        m_mode = 1;
        m_lastTolerance = tolerance;
    }
    return Advance();
}

bool Arc3DApproxBase::Advance()
{
    if (m_state == StateLast)
        return false;
    m_angleReached += m_angleStep;
    if (m_angleReached >= m_sweep) {
        m_angleReached = m_sweep;
        m_state = StateLast;
    } else {
        m_state = StateInner;
    }
    return true;
}

int Arc3DApproxBase::GetDistance(double& length) const
{
    length = m_radius * m_angleReached;
    return m_state;
}

const DexStation& Arc3DApproxBase::PlacePoint(double angle, bool onCurve)
{
    DexPosition3D position;
    if (onCurve)
        m_circle.PointAt(angle, position);
    else
        m_circle.ComputePoint(angle, position);
    m_point.X = position.X;
    m_point.Y = position.Y;
    m_point.Z = position.Z;
    jov_text::CJovStringW name;
    GetNameProvider().GetName(name);
    m_point.SetName(name);
    return m_point;
}

Arc3dApproximation::Arc3dApproximation(const DexArc3d& arc, boost::shared_ptr<IDexPointNameProvider> provider,
                                       int coordinateKind)
    : Arc3DApproxBase(arc, arc.GetSweep(), std::move(provider), coordinateKind), m_arc(arc)
{
}

Arc3dApproximation::~Arc3dApproximation() = default;

const DexStation& Arc3dApproximation::GetPoint()
{
    switch (GetState()) {
    case StateFirst:
        return PlacePoint(m_arc.GetStartAngle(), false);
    case StateLast:
        return PlacePoint(m_arc.GetEndAngle(), false);
    case StateInner: {
        const double angle = m_arc.GetStartAngle() + GetAngleReached();
        DexPosition3D probe;
        if (!m_arc.PointAt(angle, probe))
            jov_logging::DbgChk(IEGeometryUtilsSource, 1697);
        return PlacePoint(angle, false);
    }
    default:
        jov_logging::DbgChk(IEGeometryUtilsSource, 1701);
        return CurrentPoint();
    }
}

Circle3dApproximation::Circle3dApproximation(const DexCircle3d& circle,
                                             boost::shared_ptr<IDexPointNameProvider> provider, int coordinateKind)
    : Arc3DApproxBase(circle, TwoPi, std::move(provider), coordinateKind)
{
}

Circle3dApproximation::~Circle3dApproximation() = default;

const DexStation& Circle3dApproximation::GetPoint()
{
    switch (GetState()) {
    case StateFirst:
    case StateLast:
        return PlacePoint(0.0, false);
    case StateInner:
        return PlacePoint(GetAngleReached(), false);
    default:
        jov_logging::DbgChk(IEGeometryUtilsSource, 1664);
        return CurrentPoint();
    }
}

namespace {

double ToleranceFor(const cs_utils::DexCoordinateSystemInfo& cs)
{
    return cs.IsGeographic() ? 1e-8 : 0.001;
}

void TakeLayerAndDrawing(const DexObject& source, DexPolyLine& target)
{
    target.SetLayer(source.GetLayer(), false);
    if (const IDexDrawProperties* properties = source.GetDrawProperties())
        target.SetDrawProperties(properties->Clone(nullptr));
}

void Walk(IDexLineApproximation& approximation, double tolerance, DexPolyLine& target)
{
    do {
        target.AddVertex(approximation.GetPoint(), false);
    } while (approximation.StepByTolerance(tolerance));
}

} // namespace

void ApproximateArc(const DexArc& arc, const DexPosition3D& normal, const cs_utils::DexCoordinateSystemInfo& cs,
                    DexPolyLine& target)
{
    DexArc3d arc3d;
    arc3d.SetCenter(arc.GetStation());
    arc3d.SetAngles(ToRadians(arc.GetValue(DexArc::StartAngle)), ToRadians(arc.GetValue(DexArc::EndAngle)));
    arc3d.SetRadius(arc.GetValue(DexArc::Radius));
    arc3d.SetNormal(normal);
    TakeLayerAndDrawing(arc, target);
    Arc3dApproximation approximation(arc3d, nullptr, arc.GetStation().GetCoordinateKind());
    Walk(approximation, ToleranceFor(cs), target);
}

void ApproximateCircle(const DexCircle& circle, const DexPosition3D& normal,
                       const cs_utils::DexCoordinateSystemInfo& cs, DexPolyLine& target)
{
    DexCircle3d circle3d;
    circle3d.SetCenter(circle.GetStation());
    circle3d.SetRadius(circle.GetValue(0));
    circle3d.SetNormal(normal);
    TakeLayerAndDrawing(circle, target);
    Circle3dApproximation approximation(circle3d, nullptr, circle.GetStation().GetCoordinateKind());
    Walk(approximation, ToleranceFor(cs), target);
}

namespace {

// The triangulator's line kind of a breakline kind.
int LineKind(int breaklineKind)
{
    switch (breaklineKind) {
    case DexBreakline::KindStandard:
    case DexBreakline::KindNonDestructive:
        return 0;
    case DexBreakline::KindBorder:
        return 1;
    case DexBreakline::KindHole:
        return 2;
    default:
        jov_logging::DbgChk(IEGeometryUtilsSource, 746);
        return 0;
    }
}

// The breakline's vertices as plane position and effective height; false
// when a vertex or a referenced point is missing.
bool CollectVertices(const DexBreakline& breakline, std::vector<jov_math::TCoords3>& vertices)
{
    vertices.clear();
    const auto add = [&](const DexStation& station) {
        vertices.push_back({station.X, station.Y, station.GetEffectiveHeight()});
    };
    if (breakline.IsReferenceMode()) {
        for (int i = 0; i < breakline.GetReferenceCount(); ++i) {
            const auto* point = dynamic_cast<const DexSingleStationObject*>(breakline.GetReferencedObject(i));
            if (!point)
                return false;
            add(point->GetStation());
        }
        return true;
    }
    for (int i = 0; i < breakline.GetVertexCount(); ++i)
        add(breakline.GetVertex(i));
    return true;
}

} // namespace

bool TriangulateSurface(DexSurface& surface)
{
    jov_math::Surface triangulator;
    for (std::int32_t i = 0; i < surface.GetPointCount(); ++i) {
        const DexPosition3D& point = surface.GetPoint(i);
        // A point without plane coordinates has no place in the network.
        if (!IsValueSet(point.X) || !IsValueSet(point.Y))
            continue;
        if (triangulator.AddPoint({point.X, point.Y, point.Z}) < 0)
            return false;
    }

    bool failed = false;
    std::vector<jov_math::TCoords3> vertices;
    for (std::int32_t i = 0; i < surface.GetBreaklineCount(); ++i) {
        const boost::shared_ptr<DexBreakline> breakline = surface.GetBreakline(i);
        if (!breakline)
            return false;
        if (breakline->GetKind() == DexBreakline::KindContour || failed)
            continue;
        if (!CollectVertices(*breakline, vertices)) {
            failed = true;
            continue;
        }
        if (vertices.size() < 2)
            continue;
        if (!triangulator.AddBreakline(vertices, LineKind(breakline->GetKind()), breakline->IsClosed(), nullptr))
            failed = true;
    }
    if (failed || !triangulator.Build(nullptr))
        return false;

    surface.ResizePoints(0);
    surface.ResizeTriangles(0);
    surface.ReservePoints(triangulator.GetPointCount());
    for (const jov_math::TCoords3& point : triangulator.GetPoints())
        surface.AddPoint(DexPosition3D(point.x, point.y, point.z));
    surface.ReserveTriangles(std::int32_t(triangulator.GetTriangles().size()));
    for (const jov_math::SurfaceTriangle& triangle : triangulator.GetTriangles()) {
        DexTriangle record;
        record.Vertices[0] = triangle.a;
        record.Vertices[1] = triangle.b;
        record.Vertices[2] = triangle.c;
        surface.AddTriangle(record);
    }
    return true;
}

} // namespace jov::ie
