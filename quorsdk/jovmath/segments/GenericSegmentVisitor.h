/*
 * Declares the double-dispatch interfaces for segments: a segment's Accept calls the Visit
 * overload for its own kind and passes the bool back. A new kind needs an overload in both
 * classes.
 */
#pragma once

class CGenericIp;
class CGenericSpiral;
class CGenericArc;
class CGenericLine;

// Visits a segment as its most derived generic kind.
class CGenericSegmentVisitor
{
public:
    virtual ~CGenericSegmentVisitor() = default;
    virtual bool Visit(CGenericIp& ip) = 0;
    virtual bool Visit(CGenericSpiral& spiral) = 0;
    virtual bool Visit(CGenericArc& arc) = 0;
    virtual bool Visit(CGenericLine& line) = 0;
};

// Counterpart for const segments, which can be inspected but not changed.
class CGenericSegmentVisitor_const
{
public:
    virtual ~CGenericSegmentVisitor_const() = default;
    virtual bool Visit(const CGenericIp& ip) = 0;
    virtual bool Visit(const CGenericSpiral& spiral) = 0;
    virtual bool Visit(const CGenericArc& arc) = 0;
    virtual bool Visit(const CGenericLine& line) = 0;
};
