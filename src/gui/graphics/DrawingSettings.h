#pragma once

// What the insert modes share: where their new objects go and how their
// creation is committed.

#include <QString>

namespace hl::domain {
class Object;
}

namespace hl::presentation {
class ViewSettings;
}

namespace hl::gui {

class Transaction;
class View;

// The settings object of the view that new drawings go under; throws when
// the view has none.
presentation::ViewSettings& GetDrawingSettings(View& view);

// Commits the creation of the object as "New <class name>" (the caller's
// translation of that text with %1) and makes it the view's selection.
void CommitNewObject(Transaction& transaction, const QString& description, domain::Object& object, View& view);

} // namespace hl::gui
