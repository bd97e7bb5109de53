#pragma once

#include "alignment/AlntElBase.h"
#include "base/Angle.h"

#include <cstdint>

class CGenericSegmentVisitor_const;

// A horizontal alignment element: answers every station-to-point and
// point-to-station question for its own stretch. Station arguments are
// turned into distances with DistanceFromStation first; results in degrees
// are 0 for an undefined direction. Offsets are positive toward increasing
// angle (left of the direction of travel).
class CHorzAlntElemBase : public CAlntElBase
{
public:
    static constexpr char s_className[] = "CHorzAlntElemBase";

    const char* GetClassName() const override { return s_className; }
    const char* GetTypeName() const override { return s_className; }
    void* CastTo(const char* name) override;

    // 0 straight, 1 arc, 2 spiral, 3 intersection point.
    virtual int GetKind() const = 0;
    virtual bool GetStartPoint(double& x, double& y) const = 0;
    virtual bool GetEndPoint(double& x, double& y) const = 0;
    virtual void GetStartDirection(CAngle& direction) const = 0;
    virtual bool GetEndDirection(CAngle& direction) const = 0;
    virtual bool GetPointAtDistance(double distance, double& x, double& y) const = 0;
    virtual bool GetPointAtStation(double station, double& x, double& y) const;
    // Beyond either end along the element's end tangents.
    virtual bool GetPointAtStationExtended(double station, double& x, double& y) const;
    virtual bool GetAzimuthAtDistance(double distance, double& degrees) const = 0;
    virtual bool GetAzimuthAtStation(double station, double& degrees) const;
    virtual bool GetAzimuthAtStationExtended(double station, double& degrees) const;
    // The length of the next chord from the station within the tolerance.
    virtual double GetApproximationStep(double station, double tolerance) const = 0;
    // The station one chord on and its point; the given station when that fails.
    virtual double GetNextApproximationStation(double station, double tolerance, double& x, double& y) const;
    virtual bool FindNearestPoint(double x, double y, double& distanceToPoint, double& distance) const = 0;
    virtual bool GetStationOffset(double x, double y, double& station, double& offset) const;
    virtual bool GetDistanceOffset(double x, double y, double& distance, double& offset) const = 0;
    virtual bool GetDistanceToPoint(double x, double y, double& distance) const = 0;
    virtual bool GetPointAtDistanceOffset(double distance, double offset, double& x, double& y) const;
    // Extended beyond both ends like GetPointAtStationExtended.
    virtual bool GetPointAtStationOffset(double station, double offset, double& x, double& y) const;
    virtual bool GetCurvatureAtDistance(double distance, double& curvature) const = 0;
    virtual bool GetCurvatureAtStation(double station, double& curvature) const;
    virtual bool AcceptSegmentVisitor(CGenericSegmentVisitor_const& visitor) const = 0;
    virtual bool IsValid() const = 0;
    virtual void SetUserData(std::uint64_t value) = 0;
    virtual std::uint64_t GetUserData() const = 0;

protected:
    // The point moved by a signed offset square to a direction in degrees;
    // offsets below 1e-5 leave it where it is.
    static void OffsetPoint(double& x, double& y, double degrees, double offset);
};
