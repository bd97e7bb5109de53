#pragma once

class QFont;

namespace hl::gui {

// One lasting copy of each distinct font, for thousands of items that each
// would keep their own: an item keeps a pointer, half a QFont's room. Fonts
// that paint alike (equal, and set in the very same properties) share a copy.
// The copies live as long as the program; a plan has few distinct fonts.
const QFont& PoolFont(const QFont& font);

} // namespace hl::gui
