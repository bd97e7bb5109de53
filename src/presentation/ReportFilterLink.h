#pragma once

// ADAPTER, to be reduced to a plain IsPresent call once this layer's Filter
// class has landed: whether an object passes a report's filter. Until then
// every object passes.

#include "domain/Object.h"

namespace hl::presentation {

class Filter;

// True without a filter.
bool PassesFilter(Filter* filter, const domain::Object& object);

} // namespace hl::presentation
