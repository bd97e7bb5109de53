#pragma once

#include "alignment/AlntElBase.h"
#include "alignment/HorzAlntBase.h"
#include "alignment/HorzAlntElemBase.h"

#include <cstddef>
#include <cstdint>
#include <memory>

class CAlntHeIp;
class CAlntHeSpiral;
class CAlntHeArc;
class CAlntHeSegment;

// Visits a horizontal element as its concrete class. Nothing in the library
// implements it; the slots follow the element kinds.
class CAlntHeElementVisitor
{
public:
    virtual ~CAlntHeElementVisitor() = default;
    virtual bool Visit(const CAlntHeIp& element) = 0;
    virtual bool Visit(const CAlntHeSpiral& element) = 0;
    virtual bool Visit(const CAlntHeArc& element) = 0;
    virtual bool Visit(const CAlntHeSegment& element) = 0;
};

// The base of the horizontal elements: the element interface with its start
// station, opaque user data and the flag saying that the start direction was
// set explicitly and survives chaining.
class CAlntHe : public CHorzAlntElemBase, public CAlntElemImpl
{
public:
    static constexpr char s_className[] = "CAlntHe";

    explicit CAlntHe(bool fixedDirection) : m_fixedDirection(fixedDirection) {}
    CAlntHe(const CAlntHe& other);
    CAlntHe& operator=(const CAlntHe&) = delete;

    const char* GetClassName() const override { return s_className; }
    const char* GetTypeName() const override { return s_className; }
    void* CastTo(const char* name) override;

    bool GetStartStation(double& station) const override;
    bool IsValid() const override;
    void SetUserData(std::uint64_t value) override { m_userData = value; }
    std::uint64_t GetUserData() const override { return m_userData; }

    // A new element of the same class owned by the caller.
    virtual std::unique_ptr<CAlntHe> Clone() const = 0;
    // Places the element after its predecessor in the alignment; returns the
    // index of the first element its geometry depends on.
    virtual std::size_t UpdateFromAlignment(CHorzAlntBase& alignment, std::size_t index) = 0;
    virtual bool AcceptElementVisitor(CAlntHeElementVisitor& visitor) = 0;
    virtual bool AcceptElementVisitor(CAlntHeElementVisitor& visitor) const = 0;
    // Same class and shape; position, station, name and user data take no part.
    virtual bool IsEqual(const CHorzAlntElemBase* other) const = 0;

    bool HasFixedDirection() const { return m_fixedDirection; }
    // Cleared, the element takes its start direction from its predecessor.
    void SetFixedDirection(bool fixed) { m_fixedDirection = fixed; }
    void SetStartStation(double station) { m_startStation = station; }

protected:
    // For the concrete classes: the name cast shared by every element.
    void* CastToBases(const char* name);

    std::uint64_t m_userData = 0;
    bool m_fixedDirection = false;
};

namespace jov_math {

// Null unless the object is of that class.
CAlntHe* ToAlntHe(CRttiBase* object);
CAlntHeArc* ToAlntHeArc(CRttiBase* object);
CAlntHeIp* ToAlntHeIp(CRttiBase* object);
CAlntHeSpiral* ToAlntHeSpiral(CRttiBase* object);

} // namespace jov_math
