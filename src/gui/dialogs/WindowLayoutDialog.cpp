/*
 * Shows the layout files in a list and renames or deletes them directly on disk. Each item carries
 * its file's path as user data, and Rename and Delete work on the path of the current item. Both
 * then call Update, which reads the folder again, so the list follows what is really on disk and
 * not what the operation was meant to do.
 */
#include "gui/dialogs/WindowLayoutDialog.h"

#include "gui/framework/WindowLayouts.h"

#include "utils/Exception.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace hl::gui {

WindowLayoutDialog::WindowLayoutDialog(QWidget* parent)
    : DialogBase<QDialog>(tr("Manage Window Layouts"), parent)
{
    setObjectName(QStringLiteral("WindowLayoutDialog"));
    auto* layout = new QVBoxLayout(this);
    auto* row = new QHBoxLayout();
    m_list = new QListWidget(this);
    row->addWidget(m_list);
    auto* buttonColumn = new QVBoxLayout();
    m_renameButton = new QPushButton(tr("Rename"), this);
    m_deleteButton = new QPushButton(tr("Delete"), this);
    // Disabled from the start: with an empty folder no row ever becomes current, so
    // currentRowChanged would not come to disable them.
    m_renameButton->setEnabled(false);
    m_deleteButton->setEnabled(false);
    buttonColumn->addWidget(m_renameButton);
    buttonColumn->addWidget(m_deleteButton);
    buttonColumn->addStretch(1);
    row->addLayout(buttonColumn);
    layout->addLayout(row);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);

    // Clearing the list reports row -1, for which item returns null. The connection precedes the
    // first Update so that selecting the first row enables the buttons.
    connect(m_list, &QListWidget::currentRowChanged, this, [this](int row) {
        const bool entry = m_list->item(row) != nullptr;
        m_renameButton->setEnabled(entry);
        m_deleteButton->setEnabled(entry);
    });
    connect(m_renameButton, &QPushButton::clicked, this, &WindowLayoutDialog::Rename);
    connect(m_deleteButton, &QPushButton::clicked, this, &WindowLayoutDialog::Delete);
    Update();
}

void WindowLayoutDialog::Update()
{
    // Read before clear, which resets it to -1. It is the position that is kept, not the layout:
    // deleting row 1 of three selects the entry that followed it.
    const int row = m_list->currentRow();
    m_list->clear();
    for (const QFileInfo& file : ListWindowLayoutFiles()) {
        auto* item = new QListWidgetItem(file.baseName(), m_list);
        item->setData(Qt::UserRole, file.canonicalFilePath());
    }
    // After the bottom row was deleted the row lies past the end: none.
    m_list->setCurrentRow(row >= 0 ? row : 0);
}

void WindowLayoutDialog::Rename()
{
    const QListWidgetItem* item = m_list->currentItem();
    HL_ASSERT(item);
    // Copied before the input box opens, since that runs its own event loop; the item is not used
    // afterwards.
    const QString path = item->data(Qt::UserRole).toString();
    const QString name = QInputDialog::getText(
        this, tr("Rename Window Layout"), tr("Name:"), QLineEdit::Normal, QFileInfo(path).baseName());
    // Cancelling returns an empty string too, so both cases leave the file as it is.
    if (name.isEmpty()) {
        return;
    }
    // A name leading out of the layouts folder is refused here.
    const QString target = MakeWindowLayoutPath(name);
    // An existing file of that name is left alone: the rename fails silently.
    QFile::rename(path, target);
    Update();
}

void WindowLayoutDialog::Delete()
{
    const QListWidgetItem* item = m_list->currentItem();
    // The button is disabled without a current item; any other caller must make sure there is one.
    HL_ASSERT(item);
    // The result is not looked at: a file that could not be removed is simply listed again.
    QFile::remove(item->data(Qt::UserRole).toString());
    Update();
}

} // namespace hl::gui
