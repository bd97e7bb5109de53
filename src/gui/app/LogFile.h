#pragma once

// Where each run's log file goes, and the Qt message and process-exit hooks
// of the log.

#include <QString>
#include <QtGlobal>

class QMessageLogContext;

namespace hl::gui {

// "<application data folder>/logs".
QString GetLogFolder();

// Makes the folder with every missing parent and creates a new, empty log
// file "QuorvaneProject-<timestamp>.log" in it. A file of that name from an
// earlier run is never reused: the name then gets "-2", "-3" and so on.
// Returns the path, or an empty text when no file could be created.
QString CreateLogFile(const QString& folder, const QString& timestamp);

// Qt's message handler: one log record per message, "<file>(<line>): <text>".
void MessageHandler(QtMsgType type, const QMessageLogContext& context, const QString& message);

// At process exit: writes "Exit" and closes the log.
void LogExit();

} // namespace hl::gui
