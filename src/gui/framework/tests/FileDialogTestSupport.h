#pragma once

// Answers the file dialog that opens next: with a file name it is chosen and
// the dialog accepted, without one the dialog is cancelled.

#include <QApplication>
#include <QFileDialog>
#include <QString>
#include <QTimer>

namespace hl::gui::test {

inline void AnswerNextFileDialog(const QString& fileName)
{
    QTimer::singleShot(0, [fileName] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog) {
            return;
        }
        if (fileName.isEmpty()) {
            dialog->reject();
            return;
        }
        dialog->selectFile(fileName);
        static_cast<QDialog*>(dialog)->accept();
    });
}

} // namespace hl::gui::test
