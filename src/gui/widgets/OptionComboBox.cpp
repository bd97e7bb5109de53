#include "gui/widgets/OptionComboBox.h"

#include "gui/framework/SortedTexts.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QLineEdit>

namespace hl::gui {

OptionComboBox::OptionComboBox(const OptionMap& options, QWidget* parent)
    : QComboBox(parent)
{
    for (const auto& [value, text] : options) {
        addItem(text);
        setItemData(count() - 1, value, ValueRole);
    }
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    setMaxVisibleItems(30);
    FitListWidth();
    setCurrentIndex(-1);
    completer()->setCaseSensitivity(Qt::CaseInsensitive);
    completer()->setCompletionMode(QCompleter::PopupCompletion);
    completer()->setFilterMode(Qt::MatchStartsWith);
}

OptionComboBox::OptionComboBox(const QStringList& texts, QWidget* parent)
    : OptionComboBox(ToOptionMap(texts), parent)
{
}

void OptionComboBox::FitListWidth()
{
    view()->setMinimumWidth(view()->sizeHintForColumn(0));
}

std::optional<int> OptionComboBox::GetValue() const
{
    const QString text = currentText();
    const int current = currentIndex();
    if (current >= 0 && text == itemText(current)) {
        return itemData(current, ValueRole).toInt();
    }
    // The completion counts only while it still completes the text.
    const QString completion = completer() ? completer()->currentCompletion() : QString();
    if (!text.isEmpty() && completion.startsWith(text, Qt::CaseInsensitive)) {
        for (int i = 0; i < count(); ++i) {
            if (itemText(i) == completion) {
                return itemData(i, ValueRole).toInt();
            }
        }
    }
    return std::nullopt;
}

void OptionComboBox::SetValue(int value)
{
    for (int i = count() - 1; i >= 0; --i) {
        const QVariant data = itemData(i, ValueRole);
        if (data.isValid() && data.toInt() == value) {
            setCurrentIndex(i);
            return;
        }
    }
}

void OptionComboBox::SetValueText(const QString& text)
{
    const Qt::CaseSensitivity sensitivity = completer() ? completer()->caseSensitivity() : Qt::CaseSensitive;
    const int found = findText(text, Qt::MatchFixedString | (sensitivity == Qt::CaseSensitive
                                                                   ? Qt::MatchCaseSensitive
                                                                   : Qt::MatchFlags()));
    setCurrentIndex(found);
    if (found < 0) {
        setEditText(text);
    }
}

} // namespace hl::gui
