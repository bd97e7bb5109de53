#pragma once

#include "alignment/AlntElBase.h"

#include <memory>

class CAlntVe;
class CAlntVeArc;
class CAlntVeLsWithArc;
class CVerticalElement;
class CVerticalLSElement;

// A point of vertical intersection as a vertical element reports it and as
// the long-section elements receive it.
struct CVerticalPvi
{
    double station = 0.0;
    double elevation = 0.0;
    double curveLength = 0.0;
    // Where the curve begins.
    double curveStart = 0.0;
    // 0 for parabolic curves and grade lines.
    double radius = 0.0;
};

// Visits a vertical element as its concrete class; nothing in the library
// implements it.
class CAlntVeElementVisitor
{
public:
    virtual ~CAlntVeElementVisitor() = default;
    virtual bool Visit(const CAlntVeLsWithArc& element) = 0;
    virtual bool Visit(const CAlntVeArc& element) = 0;
    virtual bool Visit(const CVerticalLSElement& element) = 0;
    virtual bool Visit(const CVerticalElement& element) = 0;
};

// A vertical element: elevation as a function of station over its stretch.
// Grades are in percent; lengths are station differences.
class CVertAlntElemBase : public CAlntElBase
{
public:
    static constexpr char s_className[] = "CVertAlntElemBase";

    const char* GetClassName() const override { return s_className; }
    const char* GetTypeName() const override { return s_className; }
    void* CastTo(const char* name) override;

    // 0 grade line, 1 parabola, 2 long-section parabola, 3 arc, 4 long-section arc.
    virtual int GetKind() const = 0;
    virtual double StartElevation() const = 0;
    virtual double EndElevation() const = 0;
    virtual double EndStation() const;
    virtual double Length() const = 0;
    virtual double StartGrade() const = 0;
    virtual double EndGrade() const = 0;
    // 0 inside, 1 before the start, 2 after the end.
    virtual int ElevationAtDistance(double distance, double& elevation) const = 0;
    virtual bool GetElevationAtStation(double station, double& elevation) const;
    virtual bool GetElevationAtDistance(double distance, double& elevation) const;
    virtual bool GetGradeAtDistance(double distance, double& grade) const = 0;
    virtual bool GetGradeAtStation(double station, double& grade) const;
    // The station step to the next vertex of a chord approximation within
    // the tolerance; 0 outside the element.
    virtual double GetApproximationStep(double station, double tolerance) const = 0;
    virtual bool GetPvi(CVerticalPvi& pvi) const = 0;
};

// The base of the vertical elements, with the start-station mix-in.
class CAlntVe : public CVertAlntElemBase, public CAlntElemImpl
{
public:
    static constexpr char s_className[] = "CAlntVe";

    const char* GetClassName() const override { return s_className; }
    const char* GetTypeName() const override { return s_className; }
    void* CastTo(const char* name) override;

    bool GetLength(double& length) const override;
    bool GetStartStation(double& station) const override;
    bool GetEndStation(double& station) const override;
    double EndStation() const override;
    bool IsValid() const override;

    // A copy owned by the caller; the name is not copied.
    virtual std::unique_ptr<CAlntVe> Clone() const = 0;
    virtual bool AcceptElementVisitor(CAlntVeElementVisitor& visitor) = 0;
    virtual bool AcceptElementVisitor(CAlntVeElementVisitor& visitor) const = 0;
    virtual bool SetStart(double elevation, double station) = 0;
    // Takes the start from the previous element's end; the next one is not used here.
    virtual bool UpdateFromNeighbours(const CAlntVe* previous, const CAlntVe* next);
    virtual bool IsEqual(const CVertAlntElemBase* other) const = 0;

protected:
    void* CastToBases(const char* name);
    // A clone without the name.
    template <class T>
    static std::unique_ptr<CAlntVe> CloneUnnamed(const T& element)
    {
        auto copy = std::make_unique<T>(element);
        copy->SetName(std::nullopt);
        return copy;
    }
};

namespace jov_math {

CAlntVe* ToAlntVe(CRttiBase* object);
CAlntVeLsWithArc* ToAlntVeLsWithArc(CRttiBase* object);
CVerticalLSElement* ToVerticalLSElement(CRttiBase* object);

} // namespace jov_math
