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
