/*
 * Declares a vertical element that answers for its start from a grade line and for its end from an
 * arc, with the length as the sum of both. The PVI and radius are inputs kept beside this derived
 * geometry. After SetPvi the two parts are placeholders until UpdateFromNeighbours has run, and a
 * later change to a neighbour calls for another update.
 */
#pragma once

#include "alignment/AlntVeArc.h"
#include "alignment/VerticalElement.h"
#include "base/MathCore.h"

// A long-section element with a circular curve of given radius at its PVI:
// a grade line from the previous element's end to the arc's beginning, then
// the arc whose tangents meet at the PVI.
class CAlntVeLsWithArc : public CAlntVe
{
public:
    static constexpr char s_className[] = "CAlntVeLsWithArc";

    CAlntVeLsWithArc() = default;

    const char* GetClassName() const override { return s_className; }
    const char* GetTypeName() const override { return s_className; }
    void* CastTo(const char* name) override;

    bool GetStartStation(double& station) const override { return m_tangent.GetStartStation(station); }
    bool IsValid() const override;

    // UpdateFromNeighbours tests this number on the next element to decide whether its PVI can
    // serve as the target of the outgoing grade.
    int GetKind() const override { return 4; }
    double StartElevation() const override { return m_tangent.StartElevation(); }
    double EndElevation() const override { return m_arc.EndElevation(); }
    double EndStation() const override { return m_arc.EndStation(); }
    double Length() const override { return m_tangent.Length() + m_arc.Length(); }
    double StartGrade() const override { return m_tangent.StartGrade(); }
    double EndGrade() const override { return m_arc.EndGrade(); }
    int ElevationAtDistance(double distance, double& elevation) const override;
    bool GetGradeAtDistance(double distance, double& grade) const override;
    double GetApproximationStep(double station, double tolerance) const override;
    bool GetPvi(CVerticalPvi& pvi) const override;

    std::unique_ptr<CAlntVe> Clone() const override { return CloneUnnamed(*this); }
    bool AcceptElementVisitor(CAlntVeElementVisitor& visitor) override { return visitor.Visit(*this); }
    bool AcceptElementVisitor(CAlntVeElementVisitor& visitor) const override { return visitor.Visit(*this); }
    // Moves the grade line's start only; the arc is not refitted until UpdateFromNeighbours runs.
    bool SetStart(double elevation, double station) override { return m_tangent.SetStart(elevation, station); }
    bool UpdateFromNeighbours(const CAlntVe* previous, const CAlntVe* next) override;
    bool IsEqual(const CVertAlntElemBase* other) const override;

    void SetPvi(double station, double elevation, double radius);
    void Reset();

    const CVerticalElement& GetTangentPart() const { return m_tangent; }
    const CAlntVeArc& GetArcPart() const { return m_arc; }
    // The radius asked for. The arc's own radius is 0 while the element is built without a curve,
    // so the two can differ.
    double GetRadius() const { return m_radius; }

private:
    // Grade line to the PVI and a zero-length arc there.
    void BuildSimple(double startStation);

    // Runs from the element's start to the arc's beginning, or to the PVI when there is no curve.
    CVerticalElement m_tangent;
    CAlntVeArc m_arc;
    // Undefined until SetPvi is called, which keeps IsValid false and makes the queries that check
    // it fail.
    double m_pviStation = jov_math::kUndefined;
    double m_pviElevation = jov_math::kUndefined;
    double m_radius = 0.0;
};
