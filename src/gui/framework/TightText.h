#pragma once

#include <QString>

namespace hl::gui {

// The text without the spare room it was built with, for texts that
// thousands of scene items keep: built piece by piece, they hold more than
// they use.
inline QString MakeTight(QString text)
{
    if (text.capacity() > text.size()) {
        text.squeeze();
    }
    return text;
}

} // namespace hl::gui
