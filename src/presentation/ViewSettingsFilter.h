#pragma once

// ADAPTER, to be removed once this layer's Filter class and the settings
// root's defaultFilter have landed: the filter references of view settings
// name their type and find the project's default filter here. Until then a
// filter reference is a plain object and the settings root stands in for
// the default filter, so that the references are never empty.

#include "domain/Object.h"
#include "presentation/Settings.h"

#if __has_include("presentation/Filter.h")
#include "presentation/Filter.h"
namespace hl::presentation {
using FilterRef = Filter;
} // namespace hl::presentation
#else
namespace hl::presentation {
using FilterRef = domain::Object;
} // namespace hl::presentation
#endif

namespace hl::presentation {

template <class S = Settings>
FilterRef* GetDefaultFilterOf(S& settings)
{
    if constexpr (requires { settings.defaultFilter(); }) {
        return settings.defaultFilter();
    } else {
        return &settings;
    }
}

} // namespace hl::presentation
