#pragma once

#include <QPointer>
#include <QString>

class QStatusBar;

namespace hl::gui {

// A text on the main window's status bar for the lifetime of the object;
// the text shown before comes back unless a newer message has replaced it.
class StatusMessage {
public:
    explicit StatusMessage(const QString& text);
    // On the given status bar (null: none).
    StatusMessage(QStatusBar* statusBar, const QString& text);
    ~StatusMessage();

    StatusMessage(const StatusMessage&) = delete;
    StatusMessage& operator=(const StatusMessage&) = delete;

private:
    QPointer<QStatusBar> m_statusBar;
    QString m_previous;
    QString m_text;
};

} // namespace hl::gui
