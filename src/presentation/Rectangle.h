#pragma once

// A rectangle drawn on a view, spanned by two opposite corners.

#include "presentation/CornerShape.h"

namespace hl::presentation {

struct RectangleTraits {
    static constexpr const char* ClassIdText = "c793fef3-1483-403d-8280-bc58d5a1a9b7";
    static constexpr const char* ClassName = "hl::presentation::Rectangle";
};

using Rectangle = CornerShape<RectangleTraits>;

} // namespace hl::presentation
