#pragma once

// ADAPTER, to be reduced to a plain IsPresent call once this layer's Filter
// class has landed: whether an object passes a report's filter. Until then
// every object passes.

#include "domain/Object.h"
#include "presentation/ViewSettingsFilter.h"

namespace hl::presentation {

// True without a filter.
bool PassesFilter(FilterRef* filter, const domain::Object& object);

} // namespace hl::presentation
