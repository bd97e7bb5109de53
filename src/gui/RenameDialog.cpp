/*
 * Asks for a name template and applies it to a set of objects. The constructor fills in a starting
 * template, and accept hands the edited text to RenameObjects, which works out the names first and
 * then sets them in one transaction. RenameObjects is static, so it also works without a dialog.
 */
#include "gui/RenameDialog.h"

#include "gui/Accessors.h"
#include "gui/ObjectNaming.h"
#include "gui/Transaction.h"

#include "domain/Object.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>

namespace hl::gui {

RenameDialog::RenameDialog(const ObjectSet& objects, QWidget* parent)
    : QDialog(parent)
    , m_objects(objects)
{
    setWindowTitle(tr("Rename"));
    auto* layout = new QFormLayout(this);
    m_template = new QLineEdit(this);
    // One object starts with its current name, ready to edit. Several start with the placeholder,
    // which gives each its own name back if left alone.
    if (objects.size() == 1) {
        m_template->setText(QString::fromStdString((*objects.begin())->GetName()));
    } else {
        m_template->setText(QStringLiteral("[name]"));
    }
    layout->addRow(tr("Name:"), m_template);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addRow(buttons);
}

void RenameDialog::RenameObjects(const ObjectSet& objects, const QString& nameTemplate)
{
    const auto transaction = StartTransaction(TransactionFlag::WaitCursor);
    // Every name is made before the first changes, so that "[name]" means
    // the name each object had.
    std::vector<std::pair<domain::Object*, std::string>> names;
    for (domain::Object* object : objects) {
        names.emplace_back(object, GetObjectLabel(*object, nameTemplate).toStdString());
    }
    for (const auto& [object, name] : names) {
        object->SetName(name);
    }
    transaction->Commit(tr("Rename"));
}

// Renames before closing: if RenameObjects throws, the base accept is not reached and the dialog
// is not closed. Cancel goes to reject and changes nothing.
void RenameDialog::accept()
{
    RenameObjects(m_objects, m_template->text());
    QDialog::accept();
}

} // namespace hl::gui
