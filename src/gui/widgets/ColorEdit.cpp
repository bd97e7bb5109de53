/*
 * Keeps the colour only as the combo box's text, which GetColor parses anew on each call. A pick
 * in the drop-down goes through SetColor, so ColorChanged, if due, precedes ColorPicked.
 */
#include "gui/widgets/ColorEdit.h"

#include "gui/framework/Conversions.h"
#include "gui/framework/WidgetHelpers.h"
#include "gui/widgets/ColorPickerWidget.h"

#include <QLineEdit>

namespace hl::gui {

ColorEdit::ColorEdit(QWidget* parent)
    : QComboBox(parent)
{
    setEditable(true);
    setMinimumContentsLength(9);
    connect(lineEdit(), &QLineEdit::editingFinished, this, &ColorEdit::ColorChanged);
}

QColor ColorEdit::GetColor() const
{
    return ToQColor(currentText());
}

void ColorEdit::SetColor(const QColor& color)
{
    const QString text = ToString(color);
    // Texts are compared, not colours: another spelling of the same colour is replaced and
    // reported.
    if (text != currentText()) {
        setEditText(text);
        Q_EMIT ColorChanged();
    }
}

void ColorEdit::showPopup()
{
    QComboBox::showPopup();
    auto* picker = new ColorPickerWidget(true, this);
    picker->setFrameShape(QFrame::Box);
    picker->setFrameShadow(QFrame::Raised);
    connect(picker, &ColorPickerWidget::Picked, this, [this, picker](const QColor& color) {
        SetColor(color);
        picker->close();
        m_popup = nullptr;
        // Sent for a pick of the present colour too, when SetColor stays silent.
        Q_EMIT ColorPicked();
    });
    m_popup = picker;
    ShowDropDown(*this, *picker);
}

void ColorEdit::hidePopup()
{
    QComboBox::hidePopup();
    m_popup = nullptr;
}

} // namespace hl::gui

namespace hl::gui {

ColorPickerWidget* ColorEdit::GetPopup() const
{
    return m_popup.data();
}

} // namespace hl::gui
