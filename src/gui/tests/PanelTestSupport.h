#pragma once

// What the panel and editing-dialog tests share: a dialog that hosts a
// panel inside the dialog's open transaction, and modal runs driven by a
// hand that acts on the shown dialog.

#include "gui/KernelDialogBase.h"

#include "utils/Exception.h"

#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <QVBoxLayout>

#include <functional>
#include <utility>

namespace hl::gui::test {

// An editing dialog holding one panel: what the panel changes without a
// transaction of its own stands or falls with the dialog.
class PanelHostDialog : public KernelDialogBase<QDialog> {
public:
    PanelHostDialog()
        : KernelDialogBase(QStringLiteral("Panel host"), nullptr)
        , m_layout(new QVBoxLayout(this))
    {
    }

    // Builds the panel with the arguments and this dialog as its parent.
    template <class Panel, class... Args>
    Panel& AddPanel(Args&&... args)
    {
        auto* panel = new Panel(std::forward<Args>(args)..., this);
        m_layout->addWidget(panel);
        return *panel;
    }

private:
    QVBoxLayout* m_layout;
};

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
inline void AnswerNextModal(bool accept, const std::function<void(QDialog&)>& hand = {})
{
    QTimer::singleShot(0, [accept, hand] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog) {
            return;
        }
        if (hand) {
            hand(*dialog);
        }
        if (accept) {
            dialog->accept();
        } else {
            dialog->reject();
        }
    });
}

} // namespace hl::gui::test
