#pragma once

// Modal runs of dialogs in tests, driven by a hand that acts on the shown
// dialog.

#include "utils/Exception.h"

#include <QApplication>
#include <QDialog>
#include <QTimer>

#include <functional>

namespace hl::gui::test {

// Runs the dialog modally while the hand acts on it; whether it was
// accepted (a cancelled editing dialog throws, which counts as false).
inline bool RunModal(QDialog& dialog, const std::function<void()>& hand)
{
    QTimer::singleShot(0, &dialog, hand);
    try {
        return dialog.exec() == QDialog::Accepted;
    } catch (const utils::UserCancelledException&) {
        return false;
    }
}

// Answers the next modal dialog that opens with accept or reject.
inline void AnswerNextModal(bool accept)
{
    QTimer::singleShot(0, [accept] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog) {
            return;
        }
        if (accept) {
            dialog->accept();
        } else {
            dialog->reject();
        }
    });
}

} // namespace hl::gui::test
