/*
 * Joins a plan alignment, by inheritance, with a profile held by value, so both live and die
 * together. The vertical edit methods forward to that member. GetVertical hands out the member
 * itself, so a start station set through it bypasses the overrides here and does not reach the
 * horizontal part.
 */
#pragma once

#include "alignment/AlntH.h"
#include "alignment/AlntV.h"

// A horizontal alignment that carries its vertical alignment: the start
// station and start point reach both.
class CHorzAndVertAlnt : public CAlntH
{
public:
    static constexpr char s_className[] = "CHorzAndVertAlnt";

    CHorzAndVertAlnt() = default;
    CHorzAndVertAlnt(const CHorzAndVertAlnt& other);

    const char* GetClassName() const override { return s_className; }
    const char* GetTypeName() const override { return s_className; }
    void* CastTo(const char* name) override;

    void SetStartPoint(double x, double y, double z) override;
    void SetStartStation(double station) override;

    virtual void SetDefaultValue(double value) { m_defaultValue = value; }
    virtual bool AppendVerticalElement(const CAlntVe& element);
    virtual bool InsertVerticalElement(std::size_t index, const CAlntVe& element);
    virtual bool ReplaceVerticalElement(std::size_t index, const CAlntVe& element);
    virtual void ClearVerticalElements();
    virtual bool RemoveVerticalElement(std::size_t index);
    virtual void ClearAll();

    double GetDefaultValue() const { return m_defaultValue; }
    CAlntV& GetVertical() { return m_vertical; }
    const CAlntV& GetVertical() const { return m_vertical; }

private:
    // Copied by the copy constructor and left as it is by ClearAll.
    double m_defaultValue = 100.0;
    CAlntV m_vertical;
};
