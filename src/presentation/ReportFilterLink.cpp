/*
 * Settles at compile time how a filter is asked about an object, by reference or by pointer, and
 * lets every object pass while the filter type is plain domain::Object.
 */
#include "presentation/ReportFilterLink.h"

#include <type_traits>

namespace hl::presentation {

namespace {

template <class F>
bool IsPresentIn(F& filter, const domain::Object& object)
{
    if constexpr (std::is_same_v<F, domain::Object>) {
        return true;
    } else if constexpr (requires { filter.IsPresent(object); }) {
        return filter.IsPresent(object);
    } else {
        return filter.IsPresent(&object);
    }
}

} // namespace

bool PassesFilter(FilterRef* filter, const domain::Object& object)
{
    return filter == nullptr || IsPresentIn(*filter, object);
}

} // namespace hl::presentation
