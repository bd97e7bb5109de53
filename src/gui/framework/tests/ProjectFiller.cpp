/*
 * Edits the project of an open Document in batches, each inside a Transaction on the document's
 * transaction manager. The commit comes last, so that it covers the edits made before it and gives
 * the step its description.
 */
#include "ProjectFiller.h"

#include "gui/framework/Document.h"
#include "gui/framework/Transaction.h"

#include "domain/Material.h"
#include "domain/Project.h"
#include "serialization/ObjectFactory.h"
#include "serialization/ObjectManager.h"
#include "serialization/StateManager.h"

#include <random>
#include <string>

namespace hl::gui::test {

void AddMaterials(Document& document, int count, const QString& prefix)
{
    serialization::StateManager& manager = document.GetStateManager();
    Transaction transaction(manager.GetTransactionManager(), {});
    // Asks for the room before the first object is created. The count must not be negative, as the
    // cast would turn -1 into a huge size.
    manager.GetObjectManager().Reserve(static_cast<std::size_t>(count));
    const std::string text = prefix.toStdString() + " ";
    for (int i = 0; i < count; ++i) {
        auto* material = serialization::Create<domain::Material>(static_cast<domain::Object*>(document.GetProject()));
        material->SetName(text + std::to_string(i));
    }
    transaction.Commit(QStringLiteral("Add materials"));
}

void AddBulkyMaterials(Document& document, int count, int kilobytes)
{
    serialization::StateManager& manager = document.GetStateManager();
    Transaction transaction(manager.GetTransactionManager(), {});
    // The fixed seed repeats the same letters on each run with the same standard library. One
    // generator serves the whole batch, so the comments differ from one another and compression
    // finds little to shorten.
    std::mt19937 random(7);
    std::uniform_int_distribution<int> letter('a', 'z');
    for (int i = 0; i < count; ++i) {
        auto* material = serialization::Create<domain::Material>(static_cast<domain::Object*>(document.GetProject()));
        std::string comment(static_cast<std::size_t>(kilobytes) * 1024, ' ');
        for (char& c : comment) {
            c = static_cast<char>(letter(random));
        }
        material->SetProperty("comment", comment);
    }
    transaction.Commit(QStringLiteral("Add materials"));
}

void RenameProject(Document& document, const QString& name)
{
    Transaction transaction(document.GetStateManager().GetTransactionManager(), {});
    document.GetProject()->SetName(name.toStdString());
    transaction.Commit(QStringLiteral("Rename project"));
}

} // namespace hl::gui::test
