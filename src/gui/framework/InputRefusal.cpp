/*
 * Tells the user that an entry was refused and, through RefuseField, ends the action that needed
 * it. RefuseField finds a name for the field with GetFieldName if the caller gives none, marks the
 * text, and hands the finished message to ReportRefusedInput before throwing it.
 * ReportRefusedInput keeps the reason in the one shared InputRefusals object, which also emits the
 * signal.
 */
#include "gui/framework/InputRefusal.h"

#include "gui/framework/Exception.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QToolTip>
#include <QWidget>

namespace hl::gui {

InputRefusals& InputRefusals::GetInstance()
{
    static InputRefusals instance;
    return instance;
}

void ReportRefusedInput(const QString& reason, QWidget* field)
{
    InputRefusals& refusals = InputRefusals::GetInstance();
    // Stored before the signal goes out, so a slot that calls GetLastReason already reads the new
    // reason.
    refusals.m_lastReason = reason;
    // The tip shows under a field the user is looking at; the status bar
    // (the signal) says it in any case.
    if (field != nullptr && field->isVisible() && field->isActiveWindow()) {
        QToolTip::showText(field->mapToGlobal(QPoint(0, field->height())), reason, field);
    }
    Q_EMIT refusals.Refused(reason);
}

QString GetFieldName(const QWidget& field)
{
    const auto withoutColon = [](QString text) {
        text = text.trimmed();
        if (text.endsWith(QLatin1Char(':'))) {
            text.chop(1);
        }
        return text;
    };
    for (const QWidget* holder = field.parentWidget(); holder != nullptr; holder = holder->parentWidget()) {
        // findChildren also finds forms nested deeper, and labelForField gives null for a form
        // that does not hold the field, so the climb goes on to outer widgets until a labelled row
        // turns up.
        for (const QFormLayout* form : holder->findChildren<QFormLayout*>()) {
            const auto* label = qobject_cast<const QLabel*>(form->labelForField(const_cast<QWidget*>(&field)));
            if (label == nullptr) {
                continue;
            }
            QString name = withoutColon(label->text());
            // Only the innermost box with a title counts; untitled boxes are passed over.
            for (const QWidget* up = field.parentWidget(); up != nullptr; up = up->parentWidget()) {
                if (const auto* box = qobject_cast<const QGroupBox*>(up); box && !box->title().isEmpty()) {
                    name = QStringLiteral("%1: %2").arg(withoutColon(box->title()), name);
                    break;
                }
            }
            return name;
        }
    }
    return {};
}

void RefuseField(QWidget* field, const QString& label, const QString& reason)
{
    QString name = label.trimmed();
    if (name.isEmpty() && field != nullptr) {
        name = GetFieldName(*field);
    }
    if (name.endsWith(QLatin1Char(':'))) {
        name.chop(1);
    }
    const QString message = name.isEmpty() ? reason : QStringLiteral("%1: %2").arg(name, reason);
    if (field != nullptr) {
        field->setFocus(Qt::OtherFocusReason);
        if (auto* lineEdit = qobject_cast<QLineEdit*>(field)) {
            lineEdit->selectAll();
        } else if (auto* spinBox = qobject_cast<QAbstractSpinBox*>(field)) {
            spinBox->selectAll();
        } else if (auto* combo = qobject_cast<QComboBox*>(field); combo && combo->lineEdit()) {
            combo->lineEdit()->selectAll();
        }
    }
    ReportRefusedInput(message, field);
    throw Exception(message);
}

} // namespace hl::gui
