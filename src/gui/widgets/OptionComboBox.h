#pragma once

// An editable combo box that chooses one of a list of options, each an int
// value with a display text.

#include "gui/framework/ValueTypes.h"

#include <QComboBox>
#include <QStringList>

#include <optional>

namespace hl::gui {

class OptionComboBox : public QComboBox {
    Q_OBJECT

public:
    // The role under which each item keeps its option value.
    static constexpr int ValueRole = Qt::UserRole + 1;

    // One item per option in ascending order of value.
    explicit OptionComboBox(const OptionMap& options, QWidget* parent = nullptr);
    // The texts numbered 0, 1, 2 ... in list order.
    explicit OptionComboBox(const QStringList& texts, QWidget* parent = nullptr);

    // The value of the option the text names: the current item's when the
    // text is its text, else the completion's. Empty when the text names no
    // option, so that a typed text is never taken for a real value.
    std::optional<int> GetValue() const;
    // Makes the (last) item with the value current; an unknown value keeps
    // the current item.
    void SetValue(int value);
    // Makes the item with that text current; without one there is no
    // current item and the text is shown as typed.
    void SetValueText(const QString& text);

protected:
    // The list view at least as wide as its widest item.
    void FitListWidth();
};

} // namespace hl::gui
