#include "presentation/ReportFilterLink.h"

#if __has_include("presentation/Filter.h")
#include "presentation/Filter.h"
#define HL_REPORT_HAS_FILTER 1
#endif

namespace hl::presentation {

bool PassesFilter([[maybe_unused]] Filter* filter, [[maybe_unused]] const domain::Object& object)
{
#ifdef HL_REPORT_HAS_FILTER
    if (filter == nullptr) {
        return true;
    }
    if constexpr (requires { filter->IsPresent(object); }) {
        return filter->IsPresent(object);
    } else {
        return filter->IsPresent(&object);
    }
#else
    return true;
#endif
}

} // namespace hl::presentation
