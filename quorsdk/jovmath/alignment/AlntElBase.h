#pragma once

#include "base/RttiBase.h"

#include "jovtext/JovString.h"

#include <optional>

// What every alignment element has: a length, a start station and an
// optional name. Stations are distances along the alignment plus its start
// station.
class CAlntElBase : public virtual CRttiBase
{
public:
    static constexpr char s_className[] = "CAlntElBase";

    const char* GetClassName() const override { return s_className; }
    const char* GetTypeName() const override { return s_className; }
    void* CastTo(const char* name) override;

    virtual bool GetLength(double& length) const = 0;
    virtual bool GetStartStation(double& station) const = 0;
    // Start station plus length; false when either fails.
    virtual bool GetEndStation(double& station) const;
    virtual std::optional<jov_text::CJovStringW> GetName() const;
    virtual bool SetName(const std::optional<jov_text::CJovStringW>& name);
    // Start station plus distance; false (station untouched) without a start station.
    virtual bool StationFromDistance(double distance, double& station) const;
    virtual bool DistanceFromStation(double station, double& distance) const;

private:
    std::optional<jov_text::CJovStringW> m_name;
};

// The mix-in that carries an element's start station.
class CAlntElemImpl : public virtual CRttiBase
{
public:
    static constexpr char s_className[] = "CAlntElemImpl";

    const char* GetClassName() const override { return s_className; }
    const char* GetTypeName() const override { return s_className; }
    void* CastTo(const char* name) override;

    // Whether the start station is defined.
    virtual bool IsValid() const;
    virtual bool GetStartStation(double& station) const;

protected:
    double m_startStation = 0.0;
};
