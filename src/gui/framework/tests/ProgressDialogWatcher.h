#pragma once

// Watches the progress dialogs as they show, keeps their labels and presses
// Cancel at once in those whose label it is told to cancel.

#include "gui/framework/ProgressDialog.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QString>

#include <vector>

namespace hl::gui::test {

class ProgressDialogWatcher : public QObject {
public:
    // Cancels every dialog with cancelAll, else the ones of cancelLabel.
    explicit ProgressDialogWatcher(bool cancelAll, const QString& cancelLabel = {})
        : m_cancelAll(cancelAll)
        , m_cancelLabel(cancelLabel)
    {
        QApplication::instance()->installEventFilter(this);
    }
    ~ProgressDialogWatcher() override { QApplication::instance()->removeEventFilter(this); }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* dialog = qobject_cast<ProgressDialog*>(watched);
        if (event->type() == QEvent::Show && dialog != nullptr) {
            const QLabel* label = dialog->findChild<QLabel*>();
            const QString text = label ? label->text() : QString();
            labels.push_back(text);
            const bool cancel = m_cancelAll || (!m_cancelLabel.isEmpty() && text == m_cancelLabel);
            if (cancel && !dialog->IsCancelled()) {
                dialog->GetButtonBox()->button(QDialogButtonBox::Cancel)->click();
                cancelled = true;
            }
        }
        return false;
    }

    // In the order they showed.
    std::vector<QString> labels;
    bool cancelled = false;

private:
    bool m_cancelAll;
    QString m_cancelLabel;
};

} // namespace hl::gui::test
