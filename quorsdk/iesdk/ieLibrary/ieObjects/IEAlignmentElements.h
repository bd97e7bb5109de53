#pragma once

// The element records of an exchange alignment: lines, curves, spirals and
// intersection points of the horizontal alignment, and the long sections
// (points of vertical intersection) and explicit vertical elements of the
// vertical alignment. Lengths and stations are metres, directions decimal
// degrees.

#include "ieObjects/IECoords.h"
#include "ieObjects/IEInterfaces.h"

#include "jovtext/JovString.h"

#include <cstdint>
#include <memory>

class CCurveArc;
class CCurveSegment;
class CCurveSpiral;

namespace jov::ie {

// Named plane points, each with a bit saying it was given. An index past
// the last point is reported (at the owner's line) and reads point 0.
template <int N>
class DexElementPoints {
public:
    void Set(int index, const DexPosition2D& position, const jov_text::CJovStringW& name);
    const DexNamedPosition2D& Get(int index, int reportLine) const;
    jov_text::CJovStringW GetName(int index) const;
    bool IsSet(int index) const { return index >= 0 && index < N && (m_mask >> index) & 1u; }
    std::uint64_t GetMask() const { return m_mask; }
    // The given points of another set, with their names.
    void CopyGiven(const DexElementPoints& other);

private:
    DexNamedPosition2D m_points[N];
    std::uint64_t m_mask = 0;
};

class IDexAlignmentObjInterface : public IDexNameInterface {
public:
    static constexpr int TypeLine = 0;
    static constexpr int TypeCurve = 1;
    static constexpr int TypeSpiral = 2;
    static constexpr int TypeIntersectionPoint = 3;

    ~IDexAlignmentObjInterface() override;
    virtual int GetElementType() const = 0;
    virtual DexPosition2D GetStartPoint() const = 0;
    virtual DexPosition2D GetEndPoint() const = 0;
    // A copy without the element's name.
    virtual std::unique_ptr<IDexAlignmentObjInterface> Clone() const = 0;

protected:
    IDexAlignmentObjInterface() = default;
};

// What lines, curves and spirals share: their named points (a point past
// the last is reported at `ReportLine`) and the flag that the direction is
// taken from the element before.
template <int N, int ReportLine, int StartIndex, int EndIndex>
class DexPointedElement : public IDexAlignmentObjInterface {
public:
    DexPosition2D GetStartPoint() const override { return GetPoint(StartIndex); }
    DexPosition2D GetEndPoint() const override { return GetPoint(EndIndex); }

    void SetPoint(int index, const DexPosition2D& position, const jov_text::CJovStringW& name = {})
    {
        m_points.Set(index, position, name);
    }
    // The start and end points by their own setters.
    void SetStartPoint(const DexPosition2D& position, const jov_text::CJovStringW& name = {})
    {
        SetPoint(StartIndex, position, name);
    }
    void SetEndPoint(const DexPosition2D& position, const jov_text::CJovStringW& name = {})
    {
        SetPoint(EndIndex, position, name);
    }
    const DexNamedPosition2D& GetPoint(int index) const { return m_points.Get(index, ReportLine); }
    // Empty past the last point.
    jov_text::CJovStringW GetPointName(int index) const { return m_points.GetName(index); }
    bool IsPointSet(int index) const { return m_points.IsSet(index); }
    void SetAzToPrevEl() { m_azToPrevEl = true; }
    bool GetAzToPrevEl() const { return m_azToPrevEl; }

protected:
    // The given points and the flag of another element.
    void CopyPointsFrom(const DexPointedElement& other)
    {
        m_points.CopyGiven(other.m_points);
        m_azToPrevEl = other.m_azToPrevEl;
    }

private:
    DexElementPoints<N> m_points;
    bool m_azToPrevEl = false;
};

class DexLine2D : public DexPointedElement<2, 224, 0, 1> {
public:
    static constexpr int PointStart = 0;
    static constexpr int PointEnd = 1;
    static constexpr int Direction = 0;
    static constexpr int Length = 1;
    static constexpr int StartStation = 2;
    static constexpr int HandedLength = 3;
    static constexpr int ValueCount = 4;

    DexLine2D() = default;
    ~DexLine2D() override;

    int GetElementType() const override { return TypeLine; }
    std::unique_ptr<IDexAlignmentObjInterface> Clone() const override;

    // 0 past the end; setting the direction marks it given.
    double GetValue(int index) const;
    void SetValue(int index, double value);
    bool IsDirectionGiven() const { return m_directionGiven; }

    // The record of a positioned maths segment: its points, direction and
    // length, starting at the station; `length` is kept as handed over.
    static std::unique_ptr<DexLine2D> CreateFromSegment(const CCurveSegment& segment, double station, double length);

private:
    double m_values[ValueCount] = {0.0, 0.0, 0.0, 0.0};
    bool m_directionGiven = false;
};

class DexCurve : public DexPointedElement<4, 433, 0, 2> {
public:
    static constexpr int PointStart = 0;
    static constexpr int PointCenter = 1;
    static constexpr int PointEnd = 2;
    static constexpr int PointPI = 3;
    static constexpr int Length = 0;
    static constexpr int Radius = 1;
    static constexpr int EndDirection = 2;
    static constexpr int StartDirection = 3;
    static constexpr int StartStation = 4;
    static constexpr int HandedLength = 5;
    static constexpr int Delta = 6;
    static constexpr int ValueCount = 7;

    DexCurve();
    ~DexCurve() override;

    int GetElementType() const override { return TypeCurve; }
    std::unique_ptr<IDexAlignmentObjInterface> Clone() const override;

    // Values start undefined, which reads 0.
    double GetValue(int index) const;
    bool HasValue(int index) const;
    void SetValue(int index, double value);
    void SetClockwise(bool clockwise) { m_clockwise = clockwise; }
    bool IsClockwise() const { return m_clockwise; }

    // Fills in the PI from the start, centre and end points unless one was
    // given; parallel tangents leave it unset (but marked given).
    void CompletePI();
    static std::unique_ptr<DexCurve> CreateFromArc(const CCurveArc& arc, double station, double length);

private:
    double m_values[ValueCount];
    bool m_clockwise = true;
};

class DexSpiral : public DexPointedElement<3, 696, 0, 1> {
public:
    static constexpr int PointStart = 0;
    static constexpr int PointEnd = 1;
    static constexpr int PointPI = 2;
    static constexpr int Length = 0;
    static constexpr int RadiusStart = 1;
    static constexpr int EndDirection = 2;
    static constexpr int StartDirection = 3;
    static constexpr int StartStation = 4;
    static constexpr int HandedLength = 5;
    static constexpr int RadiusEnd = 6;
    static constexpr int Constant = 7;
    static constexpr int ValueCount = 8;
    // Of the sixteen spiral types only these two can be evaluated.
    static constexpr int TypeClothoid = 3;
    static constexpr int TypeCubicParabola = 6;

    DexSpiral() = default;
    ~DexSpiral() override;

    int GetElementType() const override { return TypeSpiral; }
    std::unique_ptr<IDexAlignmentObjInterface> Clone() const override;

    double GetValue(int index) const;
    void SetValue(int index, double value);
    void SetClockwise(bool clockwise) { m_clockwise = clockwise; }
    bool IsClockwise() const { return m_clockwise; }
    void SetSpiralType(std::int32_t type) { m_spiralType = type; }
    std::int32_t GetSpiralType() const { return m_spiralType; }

    // Fills in the PI from the start point, direction, length and radii
    // unless one was given; both radii 0 is reported and changes nothing.
    void CompletePI();
    static std::unique_ptr<DexSpiral> CreateFromSpiral(const CCurveSpiral& spiral, double station, double length);

private:
    double m_values[ValueCount] = {0, 0, 0, 0, 0, 0, 0, 0};
    std::int32_t m_spiralType = TypeClothoid;
    bool m_clockwise = true;
};

// A PI with the curve group around it: the tangent up to it, an entry
// spiral, the curve and an exit spiral, each optional and owned.
class DexIntersectionPoint : public IDexAlignmentObjInterface {
public:
    static constexpr int Radius = 0;
    static constexpr int FirstSpiralLength = 1;
    static constexpr int SecondSpiralLength = 2;
    static constexpr int ValueCount = 3;

    explicit DexIntersectionPoint(bool simplePoint) : m_simplePoint(simplePoint) {}
    ~DexIntersectionPoint() override;

    int GetElementType() const override { return TypeIntersectionPoint; }
    DexPosition2D GetStartPoint() const override { return m_position; }
    // The end of the last part present; the position without parts.
    DexPosition2D GetEndPoint() const override;
    std::unique_ptr<IDexAlignmentObjInterface> Clone() const override;

    void SetPosition(const DexPosition2D& position) { m_position = position; }
    const DexPosition2D& GetPosition() const { return m_position; }
    double GetValue(int index) const;
    void SetValue(int index, double value);
    bool IsSimplePoint() const { return m_simplePoint; }
    void SetLine(std::unique_ptr<DexLine2D> line) { m_line = std::move(line); }
    DexLine2D* GetLine() const { return m_line.get(); }
    void SetFirstSpiral(std::unique_ptr<DexSpiral> spiral) { m_firstSpiral = std::move(spiral); }
    DexSpiral* GetFirstSpiral() const { return m_firstSpiral.get(); }
    void SetCurve(std::unique_ptr<DexCurve> curve) { m_curve = std::move(curve); }
    DexCurve* GetCurve() const { return m_curve.get(); }
    void SetSecondSpiral(std::unique_ptr<DexSpiral> spiral) { m_secondSpiral = std::move(spiral); }
    DexSpiral* GetSecondSpiral() const { return m_secondSpiral.get(); }

private:
    DexPosition2D m_position;
    double m_values[ValueCount] = {0.0, 0.0, 0.0};
    std::unique_ptr<DexLine2D> m_line;
    std::unique_ptr<DexSpiral> m_firstSpiral;
    std::unique_ptr<DexCurve> m_curve;
    std::unique_ptr<DexSpiral> m_secondSpiral;
    bool m_simplePoint;
};

// An explicit vertical element: 0 grade line, 1 parabolic curve, 2
// circular arc.
class DexVerticalElement {
public:
    static constexpr int KindGradeLine = 0;
    static constexpr int KindParabola = 1;
    static constexpr int KindArc = 2;
    static constexpr int StartStation = 0;
    static constexpr int Length = 2;
    static constexpr int StartGrade = 3;
    static constexpr int StartElevation = 4;
    static constexpr int EndGrade = 8; // curves only
    static constexpr int ValueCount = 12;

    explicit DexVerticalElement(std::int32_t kind = KindGradeLine) : m_kind(kind) {}
    virtual ~DexVerticalElement();

    std::int32_t GetKind() const { return m_kind; }
    void SetKind(std::int32_t kind) { m_kind = kind; }
    // 0 past the end. The end grade of a grade line is reported.
    double GetValue(int index) const;
    void SetValue(int index, double value);
    std::unique_ptr<DexVerticalElement> Clone() const;

private:
    std::int32_t m_kind;
    double m_values[ValueCount] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
};

// A point of vertical intersection: 0 a parabolic curve, 1 a circular
// curve or a plain PVI.
class DexLongSection {
public:
    static constexpr int KindParabola = 0;
    static constexpr int KindCircular = 1;
    static constexpr int Station = 0;
    static constexpr int Elevation = 1;
    static constexpr int CurveLength = 2;
    static constexpr int Radius = 4;
    static constexpr int ValueCount = 5;

    explicit DexLongSection(int kind) : m_kind(kind) {}
    DexLongSection(const DexLongSection&) = delete;
    DexLongSection& operator=(const DexLongSection&) = delete;
    virtual ~DexLongSection();

    int GetKind() const { return m_kind; }
    double GetValue(int index) const;
    void SetValue(int index, double value);
    void SetVerticalElement(std::unique_ptr<DexVerticalElement> element) { m_element = std::move(element); }
    DexVerticalElement* GetVerticalElement() const { return m_element.get(); }
    // Kind, values and a clone of the vertical element.
    std::unique_ptr<DexLongSection> Clone() const;

private:
    int m_kind;
    double m_values[ValueCount] = {0, 0, 0, 0, 0};
    std::unique_ptr<DexVerticalElement> m_element;
};

} // namespace jov::ie
