/*
 * Fills, empties and reads back form rows of an icon label and a text label. Reading relies on the
 * text sitting in the field role, where AddStatusRow puts it.
 */
#include "gui/views/StatusForm.h"

#include <QFormLayout>
#include <QLabel>
#include <QPixmap>

namespace hl::gui {

void AddStatusRow(QFormLayout& form, const QPixmap& icon, const QString& text, QWidget* parent)
{
    auto* iconLabel = new QLabel(parent);
    iconLabel->setPixmap(icon);
    form.addRow(iconLabel, new QLabel(text, parent));
}

void ClearStatusRows(QFormLayout& form)
{
    while (form.rowCount() > 0) {
        // removeRow also deletes the row's widgets, and later rows move up.
        form.removeRow(0);
    }
}

QStringList GetStatusRowTexts(const QFormLayout& form)
{
    QStringList texts;
    for (int row = 0; row < form.rowCount(); ++row) {
        if (QLayoutItem* field = form.itemAt(row, QFormLayout::FieldRole)) {
            if (const auto* label = qobject_cast<const QLabel*>(field->widget())) {
                texts << label->text();
            }
        }
    }
    return texts;
}

} // namespace hl::gui
