/*
 * Lets the user choose and order the columns of an object grid and stores each change in the
 * grid's settings at once. The base widget holds the selection and emits Changed; Store answers by
 * writing the whole list in a transaction.
 */
#include "gui/panels/ObjectGridViewColumnsWidget.h"

#include "gui/framework/Accessors.h"
#include "gui/framework/Transaction.h"

#include "presentation/ObjectGridViewSettings.h"

namespace hl::gui {

namespace {

// Available as a tree, a "Reset" button and an ordered "Selected:" list.
constexpr int g_listBuilderFlags = 29;

QStringList ToQStringList(const std::vector<std::string>& names)
{
    QStringList list;
    for (const std::string& name : names) {
        list.append(QString::fromStdString(name));
    }
    return list;
}

} // namespace

ObjectGridViewColumnsWidget::ObjectGridViewColumnsWidget(
    presentation::ObjectGridViewSettings& settings, const boost::uuids::uuid& rowClassId, QWidget* parent)
    : PropertySelectionWidget(g_listBuilderFlags, parent)
    , m_settings(&settings)
    , m_defaultColumns(settings.GetDefaultColumns(rowClassId))
{
    SetObjectClass(rowClassId);
    SetSelectedProperties(ToQStringList(settings.columns()));
    // Connected after the stored columns are loaded, so that loading them does not commit a
    // transaction.
    connect(this, &ListBuilderWidget::Changed, this, &ObjectGridViewColumnsWidget::Store);
}

void ObjectGridViewColumnsWidget::Reset()
{
    // Puts back the defaults for the row class, fetched once in the constructor.
    SetSelectedProperties(ToQStringList(m_defaultColumns));
    PropertySelectionWidget::Reset();
}

void ObjectGridViewColumnsWidget::Store()
{
    const auto transaction = StartTransaction(TransactionFlag::WaitCursor);
    std::vector<std::string> columns;
    // The order of the selected items becomes the order of the stored columns.
    for (const ListBuilderItem& item : GetSelectedItems()) {
        columns.push_back(item.data.toString().toStdString());
    }
    m_settings->SetProperty("columns", columns);
    transaction->Commit(tr("Set columns"));
}

} // namespace hl::gui
