#pragma once

// An editable combo box that holds a symbol as text; its drop-down is a
// symbol picker.

#include <QComboBox>
#include <QPointer>

namespace hl::gui {

class SymbolPickerWidget;

class SymbolEdit : public QComboBox {
    Q_OBJECT

public:
    explicit SymbolEdit(QWidget* parent = nullptr);

    QString GetSymbol() const;
    // Emits SymbolChanged when the text changes.
    void SetSymbol(const QString& symbol);

    void showPopup() override;
    void hidePopup() override;
    SymbolPickerWidget* GetPopup() const;

Q_SIGNALS:
    void SymbolChanged();
    void SymbolPicked();

private:
    QPointer<SymbolPickerWidget> m_popup;
};

} // namespace hl::gui
