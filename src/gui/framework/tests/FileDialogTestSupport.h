#pragma once

// Answers the file dialog that opens next: with a file name it is chosen and
// the dialog accepted, without one the dialog is cancelled.

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QString>
#include <QTimer>

namespace hl::gui::test {

// Puts the name into the dialog's name field, as typing it does. Choosing
// it with selectFile() would leave the dialog without a choice while the
// name field has the focus and the folder, which the dialog lists in the
// background, is not listed yet; on a busy machine it may stay unlisted.
inline void TypeFileName(QFileDialog& dialog, const QString& fileName)
{
    if (auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) {
        name->setText(fileName);
    } else {
        dialog.selectFile(fileName);
    }
}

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
        TypeFileName(*dialog, fileName);
        static_cast<QDialog*>(dialog)->accept();
    });
}

} // namespace hl::gui::test
