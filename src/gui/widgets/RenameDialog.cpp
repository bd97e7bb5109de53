/*
 * Expands one name template for each object and writes the results back as the objects' names. The
 * dialog's accept and the static RenameObjects both go through ApplyNames, which opens no
 * transaction itself: RenameObjects starts and commits one around it.
 */
#include "gui/widgets/RenameDialog.h"

#include "gui/framework/Accessors.h"
#include "gui/framework/ObjectNaming.h"
#include "gui/framework/Transaction.h"
#include "gui/widgets/TextEdit.h"

#include "domain/Object.h"
#include "utils/Exception.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QVBoxLayout>

#include <string>
#include <utility>
#include <vector>

namespace hl::gui {

namespace {

QString RenameDialogText(const char* text)
{
    return QCoreApplication::translate("hl::gui::RenameDialog", text);
}

} // namespace

RenameDialog::RenameDialog(const ObjectSet& objects, QWidget* parent)
    : KernelDialogBase<QDialog>(RenameDialogText("Rename"), parent)
    , m_objects(objects)
{
    // Checked before the first object is read below for its class.
    HL_ASSERT(!m_objects.empty());
    auto* layout = new QVBoxLayout(this);
    m_edit = new TextEdit(TextEdit::SingleLine, (*m_objects.begin())->GetClassId(), this);
    layout->addWidget(m_edit);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

void RenameDialog::ApplyNames(const ObjectSet& objects, const QString& nameTemplate)
{
    std::vector<std::pair<domain::Object*, std::string>> names;
    names.reserve(objects.size());
    for (domain::Object* object : objects) {
        names.emplace_back(object, GetObjectLabel(*object, nameTemplate).toStdString());
    }
    // If a label cannot be made, the first loop throws before this one has renamed anything.
    for (const auto& [object, name] : names) {
        object->SetName(name);
    }
}

void RenameDialog::RenameObjects(const ObjectSet& objects, const QString& nameTemplate)
{
    const auto transaction = StartTransaction(TransactionFlag::WaitCursor);
    ApplyNames(objects, nameTemplate);
    // Reached only when every name was set; an exception from ApplyNames skips the commit.
    transaction->Commit(RenameDialogText("Rename"));
}

void RenameDialog::accept()
{
    // Renaming comes first, so an exception leaves the dialog without closing it as accepted.
    ApplyNames(m_objects, m_edit->GetText());
    QDialog::accept();
}

} // namespace hl::gui
