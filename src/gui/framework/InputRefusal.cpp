#include "gui/framework/InputRefusal.h"

#include "gui/framework/Exception.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QCursor>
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
    refusals.m_lastReason = reason;
    const QPoint where = field != nullptr ? field->mapToGlobal(QPoint(0, field->height())) : QCursor::pos();
    QToolTip::showText(where, reason, field);
    Q_EMIT refusals.Refused(reason);
}

void RefuseField(QWidget* field, const QString& label, const QString& reason)
{
    QString name = label.trimmed();
    if (name.endsWith(QLatin1Char(':'))) {
        name.chop(1);
    }
    const QString message = QStringLiteral("%1: %2").arg(name, reason);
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
