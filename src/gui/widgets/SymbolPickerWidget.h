#pragma once

// A symbol table under a field that filters it by the symbols' names.

#include <QFrame>
#include <QStringList>

class QLineEdit;

namespace hl::gui {

class SymbolTableWidget;

class SymbolPickerWidget : public QFrame {
    Q_OBJECT

public:
    // No symbols stands for the default set.
    explicit SymbolPickerWidget(const QStringList& symbols, QWidget* parent = nullptr);
    explicit SymbolPickerWidget(QWidget* parent = nullptr);

    QLineEdit* GetFilterEdit() const { return m_filter; }
    SymbolTableWidget* GetTable() const { return m_table; }

Q_SIGNALS:
    void Clicked(const QString& symbol);

private:
    QLineEdit* m_filter = nullptr;
    SymbolTableWidget* m_table = nullptr;
};

} // namespace hl::gui
