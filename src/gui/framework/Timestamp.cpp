/*
 * Formats the local clock, largest unit first and without colons.
 */
#include "gui/framework/Timestamp.h"

#include <QDateTime>

namespace hl::gui {

QString MakeTimestamp()
{
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd_HH-mm-ss"));
}

} // namespace hl::gui
