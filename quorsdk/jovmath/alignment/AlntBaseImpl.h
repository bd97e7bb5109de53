#pragma once

#include "base/MathCore.h"
#include "base/RttiBase.h"

#include <cstdint>
#include <optional>

// What the concrete alignments share: the start station, the cached total
// length (undefined until asked, cleared by every recomputation) and values
// stored for the owner.
class CAlntBaseImpl : public virtual CRttiBase
{
public:
    static constexpr char s_className[] = "CAlntBaseImpl";

    const char* GetClassName() const override { return s_className; }
    const char* GetTypeName() const override { return s_className; }
    void* CastTo(const char* name) override { return name == s_className ? this : nullptr; }

    // The cached length, computed when undefined.
    virtual bool GetLength(double* out) const;
    virtual double GetStartStation() const { return m_startStation; }
    virtual double GetParameter() const { return m_parameter; }
    // Resumes recomputation.
    virtual void EndUpdate() { m_updateSuspended = false; }
    virtual bool HasUserData() const { return m_userData != 0; }
    virtual std::uint64_t GetUserData() const { return m_userData; }
    virtual void SetUserData(std::uint64_t value) { m_userData = value; }
    virtual void SetStartStation(double station) { m_startStation = station; }
    virtual void SetParameter(double value) { m_parameter = value; }
    virtual bool ComputeLength(double* out) const = 0;

    // Suspends recomputation until EndUpdate.
    void BeginUpdate() { m_updateSuspended = true; }
    bool IsUpdateSuspended() const { return m_updateSuspended; }
    const std::optional<double>& GetOptionalDouble() const { return m_optionalValue; }
    void SetOptionalDouble(const std::optional<double>& value) { m_optionalValue = value; }

protected:
    // Copies every value of the mix-in; the update flag is cleared.
    void CopyImplFrom(const CAlntBaseImpl& other);

    double m_startStation = 0.0;
    mutable double m_cachedLength = jov_math::kUndefined;
    bool m_updateSuspended = false;
    std::uint64_t m_userData = 0;
    double m_parameter = 0.0;
    std::optional<double> m_optionalValue;
};
