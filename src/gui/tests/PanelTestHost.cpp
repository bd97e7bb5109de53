/*
 * Stacks the given widgets from top to bottom in one dialog, and accepts by passing the current
 * window title to Apply.
 */
#include "PanelTestHost.h"

#include <QVBoxLayout>

namespace hl::gui::test {

PanelTestHost::PanelTestHost(const QString& title, QWidget* parent)
    : KernelDialogBase(title, parent)
    , m_layout(new QVBoxLayout(this))
{
    resize(640, 360);
}

void PanelTestHost::AddWidget(QWidget& widget)
{
    // The layout makes the widget a child of this dialog, which deletes it if it still exists
    // then.
    m_layout->addWidget(&widget);
}

void PanelTestHost::Accept()
{
    Apply(windowTitle());
}

} // namespace hl::gui::test
