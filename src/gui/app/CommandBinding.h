#pragma once

#include <QString>

#include <functional>

class QObject;

namespace hl::gui {

// Replaces the handler that a registered command was made with by another
// one, run in the context object's lifetime. The old handler is the one
// connected with the old receiver (the action itself when null); the
// registry's own connections stay.
void RebindCommand(const QString& id, QObject* oldReceiver, QObject* context,
                   const std::function<void(bool)>& handler);

} // namespace hl::gui
