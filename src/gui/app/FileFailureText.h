#pragma once

// What a planner reads when a project file cannot be opened or saved: the
// file, and what is wrong with it in words; the technical reason stays in
// the log.

#include <QString>

namespace hl::gui {

enum class FileAction { Open, Save };

QString DescribeFileFailure(FileAction action, const QString& fileName, const QString& reason);

} // namespace hl::gui
