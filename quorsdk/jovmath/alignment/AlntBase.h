#pragma once

#include "base/RttiBase.h"

#include <cstddef>
#include <cstdint>
#include <optional>

// The station handling every alignment shares: station = start station +
// distance along the alignment.
class CAlntBase : public virtual CRttiBase
{
public:
    static constexpr char s_className[] = "CAlntBase";
    // The index value that names no element.
    static constexpr std::size_t kNoIndex = static_cast<std::size_t>(-1);

    const char* GetClassName() const override { return s_className; }
    const char* GetTypeName() const override { return s_className; }
    void* CastTo(const char* name) override;

    virtual double GetStartStation() const = 0;
    // The station at the end; false when the length is unknown.
    virtual bool GetEndStation(double* out) const;
    virtual bool GetLength(double* out) const = 0;
    virtual double StationFromDistance(double distance) const;
    virtual double DistanceFromStation(double station) const;
    // No alignment carries one: reported, and empty.
    virtual std::optional<std::uint64_t> GetOptionalValue() const;

protected:
    // The element index of the last successful station lookup; it only
    // narrows later searches.
    mutable std::size_t m_searchHint = kNoIndex;
};
