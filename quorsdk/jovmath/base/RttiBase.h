#pragma once

// The library's own run-time type scheme. Every participating class owns one
// static name string spelled like the class; CastTo compares the *address* of
// that string, never its characters, so callers pass the library's constant
// (for example CGenericArc::s_className) and an equal text elsewhere does not
// match. A derived class compares with its own name first and then defers to
// its direct base. CRttiBase itself has no name and is never matched.
class CRttiBase
{
public:
    virtual ~CRttiBase() = default;

    virtual const char* GetClassName() const { return nullptr; }
    virtual const char* GetTypeName() const { return nullptr; }
    // This object adjusted to the named class, or null.
    virtual void* CastTo(const char* /*name*/) { return nullptr; }
};

namespace jov_math {

// Typed form of CastTo: the object as a T when it is one (or derives from one).
template <class T>
T* RttiCast(CRttiBase* object)
{
    return object ? static_cast<T*>(object->CastTo(T::s_className)) : nullptr;
}

template <class T>
const T* RttiCast(const CRttiBase* object)
{
    return RttiCast<T>(const_cast<CRttiBase*>(object));
}

} // namespace jov_math
