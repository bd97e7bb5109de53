/*
 * Keeps an editable text and a list of check boxes in step. A tick changed in the model reaches
 * OnCheckStateChanged, which rebuilds the chosen options from the ticks and hands them to
 * SetValue; that writes the joined text and then corrects the ticks. GetValue reads the text
 * alone, so the text is what counts as the value. Because SetValue changes the same model whose
 * changes start the handler, two flags cut the loop between them.
 */
#include "gui/widgets/MultiOptionComboBox.h"

#include "gui/framework/ClassIdTranslator.h"
#include "gui/framework/SortedTexts.h"
#include "utils/StringConversion.h"

#include <QAbstractItemView>
#include <QMouseEvent>
#include <QStandardItemModel>

#include <algorithm>
#include <utility>
#include <vector>

namespace hl::gui {

namespace {

// Natural order: numbers by value, case ignored.
bool IsOptionTextBefore(const QString& a, const QString& b)
{
    return utils::NaturalCompare(a.toStdString(), b.toStdString(), true) < 0;
}

} // namespace

// Leaves the class id at its default; GetValue fills it in afterwards.
MultiOptionItem ParseMultiOptions(const QString& text, const OptionMap& options)
{
    MultiOptionItem item;
    item.options = options;
    item.selected = ParseSelectedOptions(text, options);
    return item;
}

MultiOptionComboBox::MultiOptionComboBox(const boost::uuids::uuid& classId, const OptionMap& options, QWidget* parent)
    : QComboBox(parent)
    , m_items(new QStandardItemModel(this))
    , m_classId(classId)
{
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    std::vector<std::pair<int, QString>> sorted(options.begin(), options.end());
    // Options with equal texts keep the order they have in the map. "Item 2" comes before "Item
    // 10".
    std::stable_sort(sorted.begin(), sorted.end(),
        [](const auto& a, const auto& b) { return IsOptionTextBefore(a.second, b.second); });
    const bool withIcon = !classId.is_nil();
    const QIcon icon = withIcon ? ClassIdTranslator::GetTable().GetIcon(classId, true) : QIcon();
    for (const auto& [value, text] : sorted) {
        auto* row = withIcon ? new QStandardItem(icon, text) : new QStandardItem(text);
        row->setData(value, ValueRole);
        // Without the selectable flag a row can be ticked but not picked as the one current entry.
        row->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
        // A view draws a check box only for a row that has check state data, so the unticked state
        // must be set too.
        row->setData(Qt::Unchecked, Qt::CheckStateRole);
        m_items->appendRow(row);
    }
    setModel(m_items);
    connect(m_items, &QStandardItemModel::dataChanged, this, &MultiOptionComboBox::OnCheckStateChanged);
    view()->setMinimumWidth(view()->sizeHintForColumn(0));
    // Mouse events go to the viewport and not to the view, so the filter has to sit there.
    view()->viewport()->installEventFilter(this);
    // Setting a model can make its first row current; this starts the box with no choice.
    setCurrentIndex(-1);
}

bool MultiOptionComboBox::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == view()->viewport() && event->type() == QEvent::MouseButtonRelease) {
        const QModelIndex index = view()->indexAt(static_cast<QMouseEvent*>(event)->pos());
        // A release below the last row finds no item and ticks nothing.
        if (QStandardItem* item = m_items->itemFromIndex(index)) {
            item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
        }
        // Consuming the release keeps the combo box from choosing the row and closing the list.
        return true;
    }
    return QComboBox::eventFilter(watched, event);
}

OptionMap MultiOptionComboBox::GetOptions() const
{
    OptionMap options;
    for (int row = 0; row < m_items->rowCount(); ++row) {
        const QStandardItem* item = m_items->item(row);
        options[item->data(ValueRole).toInt()] = item->text();
    }
    return options;
}

MultiOptionItem MultiOptionComboBox::GetValue() const
{
    MultiOptionItem value = ParseMultiOptions(currentText(), GetOptions());
    value.classId = m_classId;
    return value;
}

void MultiOptionComboBox::SetValue(const MultiOptionItem& chosen)
{
    // Each tick changed below runs the handler, which calls back into this method with a
    // half-updated set of ticks. That inner call must end here, or it would overwrite the text.
    if (m_setting) {
        return;
    }
    const bool wasSetting = std::exchange(m_setting, true);
    QStringList texts;
    for (const auto& entry : chosen.selected) {
        texts << entry.second;
    }
    std::stable_sort(texts.begin(), texts.end(), &IsOptionTextBefore);
    setEditText(texts.join(QStringLiteral("; ")));
    for (int row = 0; row < m_items->rowCount(); ++row) {
        QStandardItem* item = m_items->item(row);
        const bool ticked = chosen.selected.count(item->data(ValueRole).toInt()) != 0;
        const Qt::CheckState state = ticked ? Qt::Checked : Qt::Unchecked;
        if (item->checkState() != state) {
            item->setCheckState(state);
        }
    }
    m_setting = wasSetting;
}

void MultiOptionComboBox::OnCheckStateChanged()
{
    if (m_checking) {
        return;
    }
    const bool wasChecking = std::exchange(m_checking, true);
    const MultiOptionItem typed = ParseMultiOptions(currentText(), GetOptions());
    MultiOptionItem chosen;
    chosen.classId = m_classId;
    chosen.options = typed.options;
    for (int row = 0; row < m_items->rowCount(); ++row) {
        const QStandardItem* item = m_items->item(row);
        if (item->checkState() != Qt::Checked) {
            continue;
        }
        const int value = item->data(ValueRole).toInt();
        const auto found = typed.selected.find(value);
        // The ticks decide which options stay, the typed text only how they read: wording the
        // parser kept for an option survives when another box is ticked.
        chosen.selected[value] = found != typed.selected.end() ? found->second : item->text();
    }
    SetValue(chosen);
    m_checking = wasChecking;
}

} // namespace hl::gui
