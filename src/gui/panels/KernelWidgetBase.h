#pragma once

#include <QTimer>
#include <QWidget>

namespace hl::gui {

// The base of the panels that are more than one table: a deferred refresh
// bound to Update, which rebuilds the panel from the objects it edits.
template <class Base = QWidget>
class KernelWidgetBase : public Base {
public:
    explicit KernelWidgetBase(QWidget* parent = nullptr)
        : Base(parent)
        , m_updateTimer(new QTimer(this))
    {
        m_updateTimer->setSingleShot(true);
        m_updateTimer->setInterval(0);
        QObject::connect(m_updateTimer, &QTimer::timeout, this, [this] { Update(); });
    }

    // Rebuilds the panel's contents from the edited objects.
    virtual void Update() = 0;
    // Runs Update on the next turn of the event loop.
    void ScheduleUpdate() { m_updateTimer->start(0); }

protected:
    QTimer* m_updateTimer;
};

} // namespace hl::gui
