#pragma once

#include <tuple>
#include <type_traits>
#include <utility>

namespace jov::cloud {

// A command of the command queue.
class IAsyncCommandBase
{
public:
    virtual ~IAsyncCommandBase() = default;
    virtual bool Execute() = 0;
};

namespace details {

// Calls a member function of a connection part with stored copies of its
// arguments. A reference parameter is passed a reference to the stored copy,
// so the caller's objects may change or go away once the command is queued;
// only the target must outlive the command.
template <class C, class... Args>
class AsyncArgCaller : public IAsyncCommandBase
{
public:
    using Member = bool (C::*)(Args...);

    template <class... Given>
    AsyncArgCaller(C* target, Member member, Given&&... arguments)
        : m_target(target), m_member(member), m_arguments(std::forward<Given>(arguments)...)
    {
    }

    bool Execute() override
    {
        return std::apply([this](auto&... stored) { return (m_target->*m_member)(stored...); }, m_arguments);
    }

private:
    C* m_target;
    Member m_member;
    std::tuple<std::remove_cvref_t<Args>...> m_arguments;
};

template <class C>
using Async0ArgCaller = AsyncArgCaller<C>;
template <class C, class A1>
using Async1ArgCaller = AsyncArgCaller<C, A1>;
template <class C, class A1, class A2>
using Async2ArgCaller = AsyncArgCaller<C, A1, A2>;
template <class C, class A1, class A2, class A3>
using Async3ArgCaller = AsyncArgCaller<C, A1, A2, A3>;
template <class C, class A1, class A2, class A3, class A4>
using Async4ArgCaller = AsyncArgCaller<C, A1, A2, A3, A4>;
template <class C, class A1, class A2, class A3, class A4, class A5>
using Async5ArgCaller = AsyncArgCaller<C, A1, A2, A3, A4, A5>;
template <class C, class A1, class A2, class A3, class A4, class A5, class A6>
using Async6ArgCaller = AsyncArgCaller<C, A1, A2, A3, A4, A5, A6>;

} // namespace details
} // namespace jov::cloud
