/*
 * Turns the child events of a QSplitter into signals, sent after the base class has updated its
 * own list of children.
 */
#include "dock/Splitter.h"

#include <QChildEvent>

namespace hl::dock {

Splitter::Splitter(Qt::Orientation orientation, QWidget* parent)
    : QSplitter(orientation, parent)
{
    // Otherwise a handle could be dragged until a child has no size left.
    setChildrenCollapsible(false);
}

void Splitter::childEvent(QChildEvent* event)
{
    QSplitter::childEvent(event);
    QObject* child = event->child();
    if (event->added() && child->isWidgetType()) {
        emit ChildAdded(static_cast<QWidget*>(child));
    } else if (event->removed() && child->isWidgetType()) {
        emit ChildRemoved(child);
    }
}

} // namespace hl::dock
