/*
 * Stores and copies the data behind the alignment records: named points with a bit for "given",
 * fixed arrays of numbers reached by index, and deep clones. An out-of-range index does not touch
 * memory: a number reads 0.0, a write is dropped, and a point read is logged and yields point 0.
 * Clone makes a new record of the same class and refills it; lines, curves and spirals go through
 * CopyPointsFrom first, while intersection points and long sections also clone the parts they own.
 * The curve alone keeps "not given" apart from 0.
 */
#include "ieObjects/IEAlignmentElements.h"

#include "jovsys/jov_logging.h"

#include <cmath>
#include <bit>
#include <cstdint>
#include <type_traits>

namespace jov::ie {

namespace {

// The alignment records report under the name of the unit that holds the
// parts, at the lines the SDK log readers know.
constexpr const char* IEAlignmentElementsSource = "IEAlignmentPartsDictionary";
constexpr int GradeLineEndGradeLine = 996;

// The curve's "not given": NaN with every bit set.
const double kUndefinedValue = std::bit_cast<double>(~std::uint64_t{0});

// An index of -1 or N gives 0.0, which the caller cannot tell from a stored 0.0.
template <std::size_t N>
double GetIn(const double (&values)[N], int index)
{
    return (index >= 0 && std::size_t(index) < N) ? values[index] : 0.0;
}

// The result says whether the value was stored; DexLine2D::SetValue needs it before it marks the
// direction, the other setters ignore it.
template <std::size_t N>
bool SetIn(double (&values)[N], int index, double value)
{
    if (index < 0 || std::size_t(index) >= N)
        return false;
    values[index] = value;
    return true;
}

} // namespace

template <int N>
void DexElementPoints<N>::Set(int index, const DexPosition2D& position, const jov_text::CJovStringW& name)
{
    if (index < 0 || index >= N)
        return;
    // Assigning through the base part changes only the coordinates, so the name has to be set
    // separately.
    static_cast<DexPosition2D&>(m_points[index]) = position;
    m_points[index].SetName(name);
    // Bit i stands for point i: with points 0 and 2 set the mask is binary 101. The 64 bits limit
    // N to 64.
    m_mask |= std::uint64_t{1} << index;
}

template <int N>
const DexNamedPosition2D& DexElementPoints<N>::Get(int index, int reportLine) const
{
    if (index < 0 || index >= N) {
        jov_logging::DbgChk(IEAlignmentElementsSource, reportLine);
        return m_points[0];
    }
    // The bit is not consulted here: a point that was not set comes back as constructed, so ask
    // IsSet where the difference matters.
    return m_points[index];
}

template <int N>
jov_text::CJovStringW DexElementPoints<N>::GetName(int index) const
{
    return (index >= 0 && index < N) ? m_points[index].GetName() : jov_text::CJovStringW();
}

// Points given only in this set stay as they are, so the result equals the other set only if this
// one started empty.
template <int N>
void DexElementPoints<N>::CopyGiven(const DexElementPoints& other)
{
    for (int i = 0; i < N; ++i)
        if (other.IsSet(i))
            Set(i, other.m_points[i], other.m_points[i].GetName());
}

// The member definitions live in this source file, so each point count used elsewhere needs its
// instantiation here: 2 for lines, 3 for spirals, 4 for curves. A new count without one would not
// link.
template class DexElementPoints<2>;
template class DexElementPoints<3>;
template class DexElementPoints<4>;

IDexAlignmentObjInterface::~IDexAlignmentObjInterface() = default;

// --- line -----------------------------------------------------------------

DexLine2D::~DexLine2D() = default;

double DexLine2D::GetValue(int index) const
{
    return GetIn(m_values, index);
}

void DexLine2D::SetValue(int index, double value)
{
    if (SetIn(m_values, index, value) && index == Direction)
        m_directionGiven = true;
}

std::unique_ptr<IDexAlignmentObjInterface> DexLine2D::Clone() const
{
    auto copy = std::make_unique<DexLine2D>();
    copy->CopyPointsFrom(*this);
    for (int i = 0; i < ValueCount; ++i)
        copy->SetValue(i, m_values[i]);
    return copy;
}

// --- curve ----------------------------------------------------------------

DexCurve::DexCurve()
{
    // The header gives this array no initialiser; without the loop the values would be
    // indeterminate.
    for (double& value : m_values)
        value = kUndefinedValue;
}

DexCurve::~DexCurve() = default;

double DexCurve::GetValue(int index) const
{
    return HasValue(index) ? m_values[index] : 0.0;
}

bool DexCurve::HasValue(int index) const
{
    // Any NaN counts as not given, so storing one through SetValue takes a value back.
    return index >= 0 && index < ValueCount && !std::isnan(m_values[index]);
}

void DexCurve::SetValue(int index, double value)
{
    SetIn(m_values, index, value);
}

std::unique_ptr<IDexAlignmentObjInterface> DexCurve::Clone() const
{
    auto copy = std::make_unique<DexCurve>();
    copy->CopyPointsFrom(*this);
    // Values not given keep the NaN from the constructor, so the clone still tells a given 0 from
    // none.
    for (int i = 0; i < ValueCount; ++i)
        if (HasValue(i))
            copy->SetValue(i, m_values[i]);
    copy->m_clockwise = m_clockwise;
    return copy;
}

// --- spiral ---------------------------------------------------------------

DexSpiral::~DexSpiral() = default;

double DexSpiral::GetValue(int index) const
{
    return GetIn(m_values, index);
}

void DexSpiral::SetValue(int index, double value)
{
    SetIn(m_values, index, value);
}

std::unique_ptr<IDexAlignmentObjInterface> DexSpiral::Clone() const
{
    auto copy = std::make_unique<DexSpiral>();
    copy->CopyPointsFrom(*this);
    for (int i = 0; i < ValueCount; ++i)
        copy->m_values[i] = m_values[i];
    copy->m_spiralType = m_spiralType;
    copy->m_clockwise = m_clockwise;
    return copy;
}

// --- intersection point ---------------------------------------------------

DexIntersectionPoint::~DexIntersectionPoint() = default;

DexPosition2D DexIntersectionPoint::GetEndPoint() const
{
    // The parts are tested against the direction of travel, last one first: with a line and a
    // curve but no exit spiral, the curve's end is returned.
    if (m_secondSpiral)
        return m_secondSpiral->GetEndPoint();
    if (m_curve)
        return m_curve->GetEndPoint();
    if (m_firstSpiral)
        return m_firstSpiral->GetEndPoint();
    if (m_line)
        return m_line->GetEndPoint();
    return m_position;
}

double DexIntersectionPoint::GetValue(int index) const
{
    return GetIn(m_values, index);
}

void DexIntersectionPoint::SetValue(int index, double value)
{
    SetIn(m_values, index, value);
}

std::unique_ptr<IDexAlignmentObjInterface> DexIntersectionPoint::Clone() const
{
    auto copy = std::make_unique<DexIntersectionPoint>(m_simplePoint);
    copy->m_position = m_position;
    for (int i = 0; i < ValueCount; ++i)
        copy->m_values[i] = m_values[i];
    // Each part's own clone is of its own class.
    const auto cloneOf = [](const auto& part) {
        using Part = std::remove_reference_t<decltype(*part)>;
        // release() passes the ownership to the new, typed pointer within the same expression; an
        // absent part stays null.
        return part ? std::unique_ptr<Part>(static_cast<Part*>(part->Clone().release())) : nullptr;
    };
    copy->m_line = cloneOf(m_line);
    copy->m_firstSpiral = cloneOf(m_firstSpiral);
    copy->m_curve = cloneOf(m_curve);
    copy->m_secondSpiral = cloneOf(m_secondSpiral);
    return copy;
}

// --- vertical records -----------------------------------------------------

DexVerticalElement::~DexVerticalElement() = default;

double DexVerticalElement::GetValue(int index) const
{
    // The report does not stop the read: the stored value is still returned, 0.0 unless one was
    // set.
    if (index == EndGrade && m_kind == KindGradeLine)
        jov_logging::DbgChk(IEAlignmentElementsSource, GradeLineEndGradeLine);
    return GetIn(m_values, index);
}

void DexVerticalElement::SetValue(int index, double value)
{
    SetIn(m_values, index, value);
}

std::unique_ptr<DexVerticalElement> DexVerticalElement::Clone() const
{
    auto copy = std::make_unique<DexVerticalElement>(m_kind);
    for (int i = 0; i < ValueCount; ++i)
        copy->m_values[i] = GetValue(i);
    return copy;
}

DexLongSection::~DexLongSection() = default;

double DexLongSection::GetValue(int index) const
{
    return GetIn(m_values, index);
}

void DexLongSection::SetValue(int index, double value)
{
    SetIn(m_values, index, value);
}

std::unique_ptr<DexLongSection> DexLongSection::Clone() const
{
    auto copy = std::make_unique<DexLongSection>(m_kind);
    for (int i = 0; i < ValueCount; ++i)
        copy->m_values[i] = m_values[i];
    // Each record owns its element, so the copy gets one of its own rather than the same pointer.
    if (m_element)
        copy->m_element = m_element->Clone();
    return copy;
}

} // namespace jov::ie
