/*
 * Passes a widget's enabled state on to a fixed list of labels whenever an EnabledChange event
 * arrives for it.
 */
#include "ribbon/BuddyEnablerFilter.h"

#include <QEvent>
#include <QWidget>

#include <utility>

namespace hl::ribbon {

BuddyEnablerFilter::BuddyEnablerFilter(std::vector<QWidget*> labels, QObject* parent)
    : QObject(parent)
    , m_labels(std::move(labels))
{
}

bool BuddyEnablerFilter::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::EnabledChange && watched->isWidgetType()) {
        const bool enabled = static_cast<QWidget*>(watched)->isEnabled();
        for (QWidget* label : m_labels) {
            label->setEnabled(enabled);
        }
    }
    // Returning false lets the event travel on, so the watched widget still handles it.
    return false;
}

} // namespace hl::ribbon
