#pragma once

// The filter references of view settings: the names that code written
// before the filter class landed uses (FilterRef, GetDefaultFilterOf),
// kept as plain aliases of the filter and the settings root's default.

#include "presentation/Filter.h"
#include "presentation/Settings.h"

namespace hl::presentation {

using FilterRef = Filter;

inline Filter* GetDefaultFilterOf(const Settings& settings)
{
    return settings.defaultFilter();
}

} // namespace hl::presentation
