#pragma once

#include "utils/Flags.h"

namespace hl::serialization {

enum class CommitFlag {
    // Record a history step even when nothing changed.
    AllowEmpty = 1,
    // Fold the new step into the current head and give the head the new message.
    Amend = 2,
};

using CommitFlags = utils::Flags<CommitFlag>;

} // namespace hl::serialization
