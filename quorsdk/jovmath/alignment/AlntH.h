#pragma once

#include "alignment/AlntBaseImpl.h"
#include "alignment/AlntHe.h"
#include "alignment/AlntProjection.h"
#include "alignment/HorzAlntBase.h"

#include <cstdint>
#include <memory>
#include <vector>

// A horizontal alignment owning its chain of elements. Every edit re-chains
// the elements from the first one it affects, so each element starts where
// its predecessor ends.
class CAlntH : public CHorzAlntBase, public CAlntBaseImpl
{
public:
    static constexpr char s_className[] = "CAlntH";

    CAlntH() = default;
    CAlntH(const CAlntH&) = delete;
    CAlntH& operator=(const CAlntH&) = delete;

    const char* GetClassName() const override { return s_className; }
    const char* GetTypeName() const override { return s_className; }
    void* CastTo(const char* name) override;

    double GetStartStation() const override { return m_startStation; }
    bool GetLength(double* out) const override { return CAlntBaseImpl::GetLength(out); }
    std::size_t GetElementCount() const override { return m_elements.size(); }
    // No range check.
    CHorzAlntElemBase* GetElement(std::size_t index) const override { return m_elements[index].get(); }
    double GetStartX() const override { return m_startX; }
    double GetStartY() const override { return m_startY; }
    bool IsClosed() const override { return m_closed; }
    std::int32_t GetIntValue() const override { return m_intValue; }

    void EndUpdate() override;
    void SetStartStation(double station) override;
    void SetParameter(double value) override;
    bool ComputeLength(double* out) const override;

    // z is not used by the horizontal alignment.
    virtual void SetStartPoint(double x, double y, double z);
    // The alignment stores a clone; false (nothing changed) for an invalid element.
    virtual bool AppendElement(const CAlntHe& element);
    // Before the entry at the index; the element count appends.
    virtual bool InsertElement(std::size_t index, const CAlntHe& element);
    virtual bool ReplaceElement(std::size_t index, const CAlntHe& element);
    virtual bool RemoveElement(std::size_t index);
    // Where the tangents around the curve at the index meet; false for a
    // straight or a spiral that belongs to no arc.
    virtual bool GetIntersectionPoint(std::size_t index, double* x, double* y) const;
    virtual std::unique_ptr<CAlntHe> CreateElement(const CAlntHe& element) const;

    // Re-chains from the element before the given one to the end.
    void Recompute(std::size_t from);
    // Replaces the content by copies of the other alignment's values and elements.
    void CopyFrom(const CAlntH& other);
    void ClearElements();
    CAlntHe* GetAlntElement(std::size_t index) const { return m_elements[index].get(); }
    void SetClosed(bool closed) { m_closed = closed; }
    void SetIntValue(std::int32_t value) { m_intValue = value; }

    static bool IsEntrySpiralOf(const CAlntHe& spiral, const CAlntHe& arc);
    static bool IsExitSpiralOf(const CAlntHe& spiral, const CAlntHe& arc);
    // The crossing of the start tangent of the first and the end tangent of
    // the last element.
    static bool IntersectGroupTangents(const CAlntHe& first, const CAlntHe& last, double* x, double* y);

protected:
    const jov_math::CAlntReachIndex* GetElementReach() const override;

private:
    // Every change of the list or of the elements' placement drops what the
    // projection keeps of them.
    void ElementsChanged() { m_reachValid = false; }
    // Null for an element that is not valid.
    std::unique_ptr<CAlntHe> ValidClone(const CAlntHe& element) const;

    std::vector<std::unique_ptr<CAlntHe>> m_elements;
    double m_startX = 0.0;
    double m_startY = 0.0;
    bool m_closed = false;
    std::int32_t m_intValue = 0;
    mutable jov_math::CAlntReachIndex m_reach;
    mutable bool m_reachValid = false;
};
