#pragma once

#include "gui/framework/DialogBase.h"

#include <cstdint>
#include <functional>

class QLabel;

namespace hl::gui {

// The about box: logo, name and versions, the legal notice, and links to
// the licence and credits documents of the data folder. Holding the mouse
// button on the logo for ten seconds raises an error on release, which
// travels the normal error-reporting path.
class AboutDialog : public DialogBase<QDialog> {
    Q_OBJECT

public:
    // Monotonic milliseconds.
    using Clock = std::function<std::int64_t()>;

    explicit AboutDialog(QWidget* parent);

    bool eventFilter(QObject* object, QEvent* event) override;

    QLabel* GetLogo() const { return m_logo; }

    // Replaces the clock the logo press is timed with (empty: the steady
    // clock); returns the one it replaces.
    static Clock SetClock(Clock clock);

private:
    QLabel* m_logo = nullptr;
};

} // namespace hl::gui
