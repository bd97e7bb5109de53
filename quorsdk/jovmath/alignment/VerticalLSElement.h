#pragma once

#include "alignment/VerticalElement.h"
#include "base/MathCore.h"

#include <optional>

// A long-section element with a parabolic curve: it runs from the end of
// the previous element along the incoming grade toward its own PVI and ends
// where the curve about that PVI ends. The grades come from the positions of
// the PVIs, so the element is complete only once its neighbours are known.
class CVerticalLSElement : public CAlntVe
{
public:
    static constexpr char s_className[] = "CVerticalLSElement";

    CVerticalLSElement() = default;

    const char* GetClassName() const override { return s_className; }
    const char* GetTypeName() const override { return s_className; }
    void* CastTo(const char* name) override;

    bool GetStartStation(double& station) const override;
    bool IsValid() const override { return m_valid; }

    int GetKind() const override { return 2; }
    double StartElevation() const override { return m_tangent.StartElevation(); }
    double EndElevation() const override;
    double EndStation() const override { return m_start + Length(); }
    double Length() const override;
    double StartGrade() const override { return m_tangent.StartGrade(); }
    double EndGrade() const override;
    int ElevationAtDistance(double distance, double& elevation) const override;
    bool GetGradeAtDistance(double distance, double& grade) const override;
    double GetApproximationStep(double station, double tolerance) const override;
    bool GetPvi(CVerticalPvi& pvi) const override;

    std::unique_ptr<CAlntVe> Clone() const override { return CloneUnnamed(*this); }
    bool AcceptElementVisitor(CAlntVeElementVisitor& visitor) override { return visitor.Visit(*this); }
    bool AcceptElementVisitor(CAlntVeElementVisitor& visitor) const override { return visitor.Visit(*this); }
    bool SetStart(double elevation, double station) override;
    bool UpdateFromNeighbours(const CAlntVe* previous, const CAlntVe* next) override;
    bool IsEqual(const CVertAlntElemBase* other) const override;

    bool SetPvi(const CVerticalPvi& pvi, bool force);
    // Kept and copied only; refused while the PVI itself carries a radius.
    void SetRadius(const std::optional<double>& radius);
    const std::optional<double>& GetRadius() const { return m_radius; }
    // Rebuilds the parts from the start and the PVIs; force skips the
    // consistency checks of the own PVI.
    bool Recompute(bool force);

    const CVerticalElement& GetTangentPart() const { return m_tangent; }
    const CVerticalElement& GetCurvePart() const { return m_curve; }
    bool HasCurvePart() const { return m_hasCurve; }

private:
    bool m_valid = false;
    bool m_hasCurve = false;
    CVerticalPvi m_pvi;
    CVerticalPvi m_next;
    double m_startElevation = 0.0;
    double m_start = jov_math::kUndefined;
    bool m_hasPvi = false;
    bool m_hasNext = false;
    CVerticalElement m_tangent;
    CVerticalElement m_curve;
    std::optional<double> m_radius;
};
