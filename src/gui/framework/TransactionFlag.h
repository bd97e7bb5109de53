#pragma once

#include "utils/Flags.h"

namespace hl::gui {

// Flags of a gui transaction.
enum class TransactionFlag : unsigned {
    // A wait cursor shows while the transaction is open.
    WaitCursor = 1,
};

using TransactionFlags = utils::Flags<TransactionFlag>;

} // namespace hl::gui
