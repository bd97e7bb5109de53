#pragma once

#include "utils/Flags.h"

namespace hl::gui {

// How a click or a band changes a view's selection.
enum class SelectFlag : unsigned {
    // Start from the given (or the current) selection instead of nothing.
    Add = 1,
    // An object already in the starting selection leaves it.
    Toggle = 2,
    // Exactly this flag on an already selected item changes nothing, so that
    // a drag moves the whole selection.
    KeepSelected = 4,
};

using SelectFlags = utils::Flags<SelectFlag>;

inline SelectFlags WithoutKeepSelected(SelectFlags flags)
{
    SelectFlags result;
    for (const SelectFlag flag : {SelectFlag::Add, SelectFlag::Toggle}) {
        if (flags.IsSet(flag)) {
            result |= flag;
        }
    }
    return result;
}

// The flags of the modifier keys of a gesture: Ctrl toggles, Shift adds.
inline SelectFlags MakeModifierSelectFlags(bool ctrl, bool shift)
{
    if (ctrl) {
        return SelectFlags(SelectFlag::Add) | SelectFlag::Toggle;
    }
    return shift ? SelectFlags(SelectFlag::Add) : SelectFlags();
}

} // namespace hl::gui
