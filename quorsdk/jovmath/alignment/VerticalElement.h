#pragma once

#include "alignment/VertAlntElemBase.h"

// A grade line (both grades equal) or a parabolic vertical curve whose grade
// changes linearly from the start grade to the end grade. A zero-length
// grade line may carry an elevation step: a vertical jump at one station.
// The element keeps its start station in its own field.
class CVerticalElement : public CAlntVe
{
public:
    static constexpr char s_className[] = "CVerticalElement";

    CVerticalElement() = default;
    CVerticalElement(double startElevation, double startStation, double length, double grade);
    CVerticalElement(double startElevation, double startStation, double length, double startGrade,
                     double endGrade);

    const char* GetClassName() const override { return s_className; }
    const char* GetTypeName() const override { return s_className; }
    void* CastTo(const char* name) override;

    bool GetLength(double& length) const override;
    bool GetStartStation(double& station) const override;
    bool IsValid() const override;

    int GetKind() const override;
    double StartElevation() const override { return m_startElevation; }
    double EndElevation() const override;
    double EndStation() const override { return m_start + m_length; }
    double Length() const override { return m_length; }
    double StartGrade() const override { return m_startGrade; }
    double EndGrade() const override { return m_endGrade; }
    int ElevationAtDistance(double distance, double& elevation) const override;
    bool GetGradeAtDistance(double distance, double& grade) const override;
    double GetApproximationStep(double station, double tolerance) const override;
    bool GetPvi(CVerticalPvi& pvi) const override;

    std::unique_ptr<CAlntVe> Clone() const override { return CloneUnnamed(*this); }
    bool AcceptElementVisitor(CAlntVeElementVisitor& visitor) override { return visitor.Visit(*this); }
    bool AcceptElementVisitor(CAlntVeElementVisitor& visitor) const override { return visitor.Visit(*this); }
    bool SetStart(double elevation, double station) override;
    bool IsEqual(const CVertAlntElemBase* other) const override;

    // The grade line between two points; an end before the start gives a
    // zero-length line, and a zero-length line keeps the rise as its step.
    void SetGradeLine(double startStation, double startElevation, double endStation, double endElevation);
    double GetElevationStep() const { return m_step; }
    // Shape setters for the long-section elements built from these parts.
    void SetLength(double length) { m_length = length; }
    void SetGrades(double startGrade, double endGrade);
    // All six values 0.
    void Clear();

private:
    bool GradesDiffer() const;

    double m_startElevation = 0.0;
    double m_start = 0.0;
    double m_length = 0.0;
    double m_startGrade = 0.0;
    double m_endGrade = 0.0;
    double m_step = 0.0;
};
