/*
 * Logs a text and shows it on a status bar, saving the message it displaces for the destructor to
 * put back.
 */
#include "gui/framework/StatusMessage.h"

#include "gui/framework/Accessors.h"
#include "gui/framework/Shell.h"
#include "utils/Logging.h"

#include <QMainWindow>
#include <QStatusBar>

namespace hl::gui {

static QStatusBar* FindMainStatusBar()
{
    Shell* window = GetShell();
    // Without a shell the message is only logged.
    return window != nullptr ? window->GetWindow()->statusBar() : nullptr;
}

StatusMessage::StatusMessage(const QString& text)
    : StatusMessage(FindMainStatusBar(), text)
{
}

StatusMessage::StatusMessage(QStatusBar* statusBar, const QString& text)
    : m_statusBar(statusBar)
    , m_text(text)
{
    HL_LOG(info) << "Status: " << text.toStdString();
    if (m_statusBar) {
        m_previous = m_statusBar->currentMessage();
        m_statusBar->showMessage(m_text);
    }
}

StatusMessage::~StatusMessage()
{
    // The pointer is null once the bar is destroyed; a differing current text is left standing.
    if (m_statusBar && m_statusBar->currentMessage() == m_text) {
        m_statusBar->showMessage(m_previous);
    }
}

} // namespace hl::gui
