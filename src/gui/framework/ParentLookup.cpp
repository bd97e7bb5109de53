/*
 * Walks the QObject parent chain upwards, starting with the given object itself, and returns the
 * first one that qobject_cast accepts as the wanted type. A null start skips the loop and gives
 * null.
 */
#include "gui/framework/ParentLookup.h"

#include "gui/framework/View.h"

#include "dock/DockWidget.h"

namespace hl::gui {

namespace {

template <class T>
T* FindSelfOrAncestor(QObject* object)
{
    for (QObject* current = object; current != nullptr; current = current->parent()) {
        if (auto* found = qobject_cast<T*>(current)) {
            return found;
        }
    }
    return nullptr;
}

} // namespace

dock::DockWidget* GetParentDockWidget(QObject* object)
{
    return FindSelfOrAncestor<dock::DockWidget>(object);
}

View* GetParentView(QObject* object)
{
    return FindSelfOrAncestor<View>(object);
}

} // namespace hl::gui
