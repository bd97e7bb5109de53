#pragma once

#include <boost/uuid/uuid.hpp>

#include <QString>

namespace hl::gui {

// The id of the project explorer node that groups the reports, charts and
// mass curves.
const boost::uuids::uuid& GetReportsNodeId();

// Ends a report column's list of group break points: the last step repeats
// without end.
inline const QString g_breakPointsRepeat = QStringLiteral("...");

} // namespace hl::gui
