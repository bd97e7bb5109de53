/*
 * Lets a user type a symbol or pick one from a grid shown as the combo box's drop-down, and
 * reports both ways of changing it through SymbolChanged.
 */
#include "gui/widgets/SymbolEdit.h"

#include "gui/framework/WidgetHelpers.h"
#include "gui/widgets/SymbolPickerWidget.h"

#include <QLineEdit>

namespace hl::gui {

SymbolEdit::SymbolEdit(QWidget* parent)
    : QComboBox(parent)
{
    setEditable(true);
    setMinimumContentsLength(1);
    connect(lineEdit(), &QLineEdit::editingFinished, this, &SymbolEdit::SymbolChanged);
}

QString SymbolEdit::GetSymbol() const
{
    return currentText();
}

void SymbolEdit::SetSymbol(const QString& symbol)
{
    if (symbol != currentText()) {
        setEditText(symbol);
        // Text set from code does not make the line edit emit editingFinished, so the change is
        // announced here.
        Q_EMIT SymbolChanged();
    }
}

void SymbolEdit::showPopup()
{
    QComboBox::showPopup();
    auto* picker = new SymbolPickerWidget(this);
    picker->setFrameShape(QFrame::Box);
    picker->setFrameShadow(QFrame::Raised);
    connect(picker, &SymbolPickerWidget::Clicked, this, [this, picker](const QString& symbol) {
        // Runs first, so listeners get SymbolChanged before SymbolPicked; picking the symbol
        // already held sends only SymbolPicked.
        SetSymbol(symbol);
        picker->close();
        m_popup = nullptr;
        Q_EMIT SymbolPicked();
    });
    m_popup = picker;
    ShowDropDown(*this, *picker);
}

void SymbolEdit::hidePopup()
{
    QComboBox::hidePopup();
    m_popup = nullptr;
}

} // namespace hl::gui

namespace hl::gui {

SymbolPickerWidget* SymbolEdit::GetPopup() const
{
    return m_popup.data();
}

} // namespace hl::gui
