#include "gui/app/CommandKeys.h"

#include "utils/Logging.h"

namespace hl::gui {

namespace {

// Every standard key the main window binds: its commands' and the find
// pane's find-next and find-previous keys.
constexpr QKeySequence::StandardKey kMainWindowStandardKeys[] = {
    QKeySequence::Undo,        QKeySequence::Redo,   QKeySequence::New,          QKeySequence::Open,
    QKeySequence::Close,       QKeySequence::Save,   QKeySequence::SaveAs,       QKeySequence::Print,
    QKeySequence::HelpContents, QKeySequence::Preferences, QKeySequence::Quit,   QKeySequence::Paste,
    QKeySequence::Cut,         QKeySequence::Copy,   QKeySequence::Bold,         QKeySequence::Italic,
    QKeySequence::Underline,   QKeySequence::Find,   QKeySequence::Replace,      QKeySequence::SelectAll,
    QKeySequence::Delete,      QKeySequence::ZoomIn, QKeySequence::ZoomOut,      QKeySequence::FindNext,
    QKeySequence::FindPrevious,
};

} // namespace

QKeySequence GetStandardCommandKey(QKeySequence::StandardKey key)
{
    if (key == QKeySequence::SaveAs && QKeySequence(key).isEmpty()) {
        // Desktops without a Save As key (plain X11) get the usual one.
        return QKeySequence(QStringLiteral("Ctrl+Shift+S"), QKeySequence::PortableText);
    }
    if (key == QKeySequence::Close) {
        // Ctrl+W closes the current tab of the dock frame that holds the
        // focus; closing the document takes the platform's other keys.
        const QKeySequence tabKey(QStringLiteral("Ctrl+W"), QKeySequence::PortableText);
        for (const QKeySequence& binding : QKeySequence::keyBindings(key)) {
            if (binding != tabKey) {
                return binding;
            }
        }
        return {};
    }
    return QKeySequence(key);
}

QKeySequence GetFixedCommandKey(const char* portableText)
{
    const QKeySequence fixed(QString::fromLatin1(portableText), QKeySequence::PortableText);
    for (const QKeySequence::StandardKey standard : kMainWindowStandardKeys) {
        if (GetStandardCommandKey(standard) == fixed) {
            HL_LOG(info) << "MainWindow: " << portableText << " is a standard key here";
            return {};
        }
    }
    return fixed;
}

} // namespace hl::gui
