#pragma once

// The user-visible, translatable names of the measurement units.

#include "utils/Units.h"

#include <QString>

namespace hl::gui {

class UnitTranslator {
public:
    // "meter", "square US survey foot"; "invalid" for the invalid unit. Any
    // other value fails the invariant check.
    QString GetString(utils::Unit unit) const;
};

} // namespace hl::gui
