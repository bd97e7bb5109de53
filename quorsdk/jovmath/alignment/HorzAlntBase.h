#pragma once

#include "alignment/AlntBase.h"
#include "base/BoundingBox2D.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>

class CHorzAlntElemBase;
namespace jov_math {
class CAlntReachIndex;
}

// A horizontal alignment: a chain of horizontal elements measured in
// stations. Turns stations into plan points and directions and plan points
// into station and offset (positive to the left of the direction of travel).
// Beyond either end the extended operations continue along the end tangents.
class CHorzAlntBase : public CAlntBase
{
public:
    static constexpr char s_className[] = "CHorzAlntBase";

    CHorzAlntBase();
    // The copy gets a mutex of its own.
    CHorzAlntBase(const CHorzAlntBase& other);
    CHorzAlntBase& operator=(const CHorzAlntBase&) = delete;
    ~CHorzAlntBase() override;

    const char* GetClassName() const override { return s_className; }
    const char* GetTypeName() const override { return s_className; }
    void* CastTo(const char* name) override;

    virtual std::size_t GetElementCount() const = 0;
    virtual CHorzAlntElemBase* GetElement(std::size_t index) const = 0;
    // The start point, used when there are no elements.
    virtual double GetStartX() const = 0;
    virtual double GetStartY() const = 0;
    // The last element's end point; the start point without elements.
    virtual bool GetEndPoint(double* x, double* y) const;
    // The box of every element's geometry, grown into the given box.
    virtual CBoundingBox2D& CalcBoundary(CBoundingBox2D& box) const;
    // Only on the alignment; the hint works as in FindElementAtStation.
    virtual bool GetPointAtStationInside(double station, double* x, double* y, std::size_t* hint = nullptr) const;
    // Degrees in [0, 360]; at a joint between elements the bisector of the
    // two directions.
    virtual bool GetDirectionAtStation(double station, double* degrees) const;
    virtual bool GetDirectionAtStation(double station, bool useJointBisector, double* degrees) const;
    // ProjectPoint, extended along the end tangents.
    virtual bool GetStationOffset(double x, double y, double* station, double* offset, bool* extended,
                                  std::size_t* index = nullptr, bool* atJoint = nullptr) const;
    // The nearest element the point projects onto, or the outside of a kink
    // between two elements (atJoint). Serialised by the alignment's mutex.
    virtual bool ProjectPoint(double x, double y, double* station, double* offset, std::size_t* index = nullptr,
                              bool* atJoint = nullptr) const;
    // A first-order guess of station and offset near a known station.
    virtual bool GetStationOffsetNear(double station, double x, double y, double* outStation, double* outOffset) const;
    virtual bool GetPointAtStation(double station, double* x, double* y, bool* extended) const;
    virtual bool GetPointAtStation(double station, double* x, double* y) const;
    // Extended beyond both ends along the end tangents.
    virtual bool GetPointAtStationOffset(double station, double offset, double* x, double* y,
                                         bool* extended = nullptr) const;
    // Degrees; beyond the ends the direction of the end tangent.
    virtual bool GetAzimuthAtStation(double station, double* degrees) const;
    virtual bool GetCurvatureAtStation(double station, double* curvature) const;
    // The element holding the station (the later one at a joint) and the
    // distance into it; the first and last elements take stations up to
    // 0.001 beyond their ends.
    virtual CHorzAlntElemBase* FindElementAtStation(double station, double* distance = nullptr,
                                                    std::size_t* index = nullptr) const;
    virtual bool IsClosed() const = 0;
    virtual std::int32_t GetIntValue() const = 0;

    bool UseJointBisector() const { return m_useJointBisector; }

protected:
    // An alignment that knows when its elements change may keep what the
    // projection reads of them; null makes the projection read it afresh.
    // Called under the projection mutex.
    virtual const jov_math::CAlntReachIndex* GetElementReach() const { return nullptr; }

private:
    // The nearest element after (or before) the index whose length is not
    // zero; readable turns false when a length cannot be read.
    const CHorzAlntElemBase* NeighbourWithLength(std::size_t index, bool forward, bool& readable) const;
    // The direction halfway between one element's end and the next one's start.
    static bool JointBisector(const CHorzAlntElemBase& before, const CHorzAlntElemBase& after, double* degrees);
    // The first (or, searching backward, last) element from an index whose
    // length is not below the degenerate limit; null when none.
    const CHorzAlntElemBase* NonDegenerate(std::size_t& index, bool forward) const;

    bool m_useJointBisector = true;
    std::unique_ptr<std::recursive_mutex> m_projectMutex;
};
