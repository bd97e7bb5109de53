#pragma once

#include "base/RttiBase.h"

#include <cstddef>
#include <cstdint>
#include <optional>

class CHorzAlntElemBase;

// The station handling every alignment shares.
class CAlntBase : public virtual CRttiBase
{
public:
    static constexpr char s_className[] = "CAlntBase";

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
};

// A horizontal alignment as its elements see it while they chain: the
// elements by index and the point where the alignment starts.
class CHorzAlntBase : public CAlntBase
{
public:
    static constexpr char s_className[] = "CHorzAlntBase";
    // The index value that names no element.
    static constexpr std::size_t kNoIndex = static_cast<std::size_t>(-1);

    const char* GetClassName() const override { return s_className; }
    const char* GetTypeName() const override { return s_className; }
    void* CastTo(const char* name) override;

    virtual std::size_t GetElementCount() const = 0;
    virtual CHorzAlntElemBase* GetElement(std::size_t index) const = 0;
    // The start point of the alignment.
    virtual double GetStartX() const = 0;
    virtual double GetStartY() const = 0;
};
