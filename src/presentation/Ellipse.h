#pragma once

// An ellipse drawn on a view: the one inscribed in the rectangle that two
// opposite corners span.

#include "presentation/CornerShape.h"

namespace hl::presentation {

struct EllipseTraits {
    static constexpr const char* ClassIdText = "d6263e30-49d4-4103-b269-c93732e67db7";
    static constexpr const char* ClassName = "hl::presentation::Ellipse";
};

using Ellipse = CornerShape<EllipseTraits>;

} // namespace hl::presentation
