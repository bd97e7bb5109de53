#pragma once

#include <QString>

namespace hl::dock {

// Reads a whole layout text without touching any docking object and throws a
// runtime error naming the first fault and its line. A text that passes can be
// rebuilt without tearing the layout down half way.
class DockStateCheck {
public:
    // Deepest element nesting a layout text may have; real layouts stay far below.
    static constexpr int MaxDepth = 64;

    static void Check(const QString& text, bool hasCentralDropArea);
};

} // namespace hl::dock
