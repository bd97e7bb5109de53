/*
 * Lets the exception be copied and rethrown with its own type and message.
 */
#include "gui/framework/Exception.h"

namespace hl::gui {

Exception::Exception(QString message)
    : m_message(std::move(message))
{
}

void Exception::raise() const
{
    throw *this;
}

// The caller owns the copy.
Exception* Exception::clone() const
{
    return new Exception(*this);
}

} // namespace hl::gui
