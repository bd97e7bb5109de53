#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class QObject;

namespace hl::gui {

// Replaces the handler that a registered command was made with by another
// one, run in the context object's lifetime. The old handler is the one
// connected with the old receiver (the action itself when null); the
// registry's own connections stay.
void RebindCommand(const QString& id, QObject* oldReceiver, QObject* context,
                   const std::function<void(bool)>& handler);

// The property of a command made with a placeholder handler until its
// binding replaces it (RebindCommand clears it).
inline constexpr const char* kUnboundCommandProperty = "hlUnboundCommand";

// The ids of the registered commands that still have their placeholder.
QStringList FindUnboundCommands();

} // namespace hl::gui
