#pragma once

// What the panel tests do to a table as the user would: write a cell through
// the model, as an editor commits it, and let the deferred refill run.

#include "MainWindowTestSupport.h"
#include "PanelTestHost.h"

#include "gui/widgets/ItemDelegate.h"
#include "gui/widgets/ObjectSelectionDialog.h"
#include "gui/widgets/TableWidget.h"

#include "domain/Object.h"

#include <QCoreApplication>
#include <QTest>
#include <QStringList>
#include <QTreeWidget>
#include <QVariant>

#include <gtest/gtest.h>

#include <utility>

namespace hl::gui::test {

// Makes the panel in the host, shows the host and lets the first refill run.
template <class Panel, class... Args>
Panel& ShowPanel(PanelTestHost& host, Args&&... args)
{
    Panel& panel = host.AddPanel<Panel>(std::forward<Args>(args)...);
    host.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&host));
    QCoreApplication::processEvents();
    return panel;
}

// Writes the value as the user's edit and lets the refill that follows run.
inline void EditCell(TableWidget& table, int row, int column, const QVariant& value)
{
    QAbstractItemModel* model = table.model();
    model->setData(model->index(row, column), value, Qt::EditRole);
    QCoreApplication::processEvents();
}

// Selects the cells of the rows in the first column.
inline void SelectRows(TableWidget& table, std::initializer_list<int> rows)
{
    table.clearSelection();
    for (const int row : rows) {
        table.Select(row, 0, row, 0);
    }
}

// Whether the editor of the column's object cells offers the object.
inline bool IsOffered(const TableWidget& table, int column, const domain::Object& object)
{
    const auto* delegate = qobject_cast<const ItemDelegate*>(table.itemDelegateForColumn(column));
    return delegate && (!delegate->GetObjectFilter() || delegate->GetObjectFilter()(object));
}

// Answers the next object selection dialog: keeps the names it offers,
// sorted, and chooses those of the list; an empty list cancels.
inline void ChooseInNextSelection(const QStringList& chosen, QStringList* offered = nullptr)
{
    AnswerNextModal<ObjectSelectionDialog>([chosen, offered](ObjectSelectionDialog* dialog) {
        QStringList names;
        QTreeWidget* tree = dialog->GetTree();
        for (int row = 0; row < tree->topLevelItemCount(); ++row) {
            QTreeWidgetItem* item = tree->topLevelItem(row);
            const domain::Object* object = ObjectSelectionDialog::GetItemObject(*item);
            const QString name = object ? QString::fromStdString(object->GetName()) : QString();
            names << name;
            item->setSelected(chosen.contains(name));
        }
        names.sort();
        if (offered) {
            *offered = names;
        }
        if (chosen.isEmpty()) {
            dialog->reject();
        } else {
            dialog->accept();
        }
    });
}

} // namespace hl::gui::test
