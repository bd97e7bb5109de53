#pragma once

#include "alignment/AlntBaseImpl.h"
#include "alignment/VertAlntBase.h"
#include "alignment/VertAlntElemBase.h"

#include <memory>
#include <vector>

// A vertical alignment owning its chain of vertical elements; each element
// starts at its predecessor's end, and long-section elements also learn
// their neighbours' PVIs.
class CAlntV : public CVertAlntBase, public CAlntBaseImpl
{
public:
    static constexpr char s_className[] = "CAlntV";

    CAlntV() = default;
    CAlntV(const CAlntV&) = delete;
    CAlntV& operator=(const CAlntV&) = delete;

    const char* GetClassName() const override { return s_className; }
    const char* GetTypeName() const override { return s_className; }
    void* CastTo(const char* name) override;

    // A first long-section element's PVI, else the stored values.
    double GetStartStation() const override;
    double GetStartElevation() const override;
    bool GetLength(double* out) const override { return CAlntBaseImpl::GetLength(out); }
    std::size_t GetElementCount() const override { return m_elements.size(); }
    CVertAlntElemBase* GetElement(std::size_t index) const override { return m_elements[index].get(); }

    void EndUpdate() override;
    void SetStartStation(double station) override;
    bool ComputeLength(double* out) const override;

    // x and y are not used.
    virtual void SetStartPoint(double x, double y, double z);
    virtual void SetStartElevation(double z);

    // A copy of the element, or null when it cannot take part: a grade line
    // with a negative or non-finite length, grade, start or height.
    static std::unique_ptr<CAlntVe> ValidClone(const CAlntVe& element);

    // Append and Replace refuse what ValidClone refuses.
    bool AppendElement(const CAlntVe& element);
    void InsertElement(std::size_t index, std::unique_ptr<CAlntVe> element);
    bool ReplaceElement(std::size_t index, const CAlntVe& element);
    bool RemoveElement(std::size_t index);
    void ClearElements();
    CAlntVe* GetAlntElement(std::size_t index) const { return m_elements[index].get(); }

    // The all-ones row: the start changed, the first element is placed again.
    static constexpr std::size_t kAllRows = static_cast<std::size_t>(-1);
    void Recompute(std::size_t row);
    void CopyFrom(const CAlntV& other);

private:
    std::vector<std::unique_ptr<CAlntVe>> m_elements;
    double m_startElevation = 0.0;
};
