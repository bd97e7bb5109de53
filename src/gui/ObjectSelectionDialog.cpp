/*
 * Lists the given objects by name and turns the selected rows back into objects. The constructor
 * sorts its own copy of the pointers and adds one row for each in that order, so a row number is
 * also an index into m_objects. GetChosenObjects depends on that match.
 */
#include "gui/ObjectSelectionDialog.h"

#include "gui/ClassIdTranslator.h"

#include "domain/Object.h"

#include <QDialogButtonBox>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace hl::gui {

ObjectSelectionDialog::ObjectSelectionDialog(const ObjectSet& objects, QWidget* parent)
    : QDialog(parent)
    , m_objects(objects.begin(), objects.end())
{
    setWindowTitle(tr("Select Objects"));
    // Must come before the rows are added: row 2 stands for m_objects[2], and sorting either side
    // later would return the wrong objects.
    std::sort(m_objects.begin(), m_objects.end(), domain::Object::NameLess());
    auto* layout = new QVBoxLayout(this);
    m_list = new QListWidget(this);
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    const ClassIdTranslator& classes = ClassIdTranslator::GetTable();
    for (const domain::Object* object : m_objects) {
        m_list->addItem(new QListWidgetItem(classes.GetIcon(object->GetClassId(), true),
                                            QString::fromStdString(object->GetName())));
    }
    layout->addWidget(m_list);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    QPushButton* selectAll = buttons->addButton(tr("Select all"), QDialogButtonBox::ActionRole);
    connect(selectAll, &QPushButton::clicked, m_list, &QListWidget::selectAll);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

// Reads the selection however the dialog was closed, so a caller has to check for Cancel itself.
// No selected row gives an empty set.
ObjectSet ObjectSelectionDialog::GetChosenObjects() const
{
    ObjectSet result;
    for (int row = 0; row < m_list->count(); ++row) {
        if (m_list->item(row)->isSelected()) {
            result.insert(m_objects[static_cast<std::size_t>(row)]);
        }
    }
    return result;
}

} // namespace hl::gui
