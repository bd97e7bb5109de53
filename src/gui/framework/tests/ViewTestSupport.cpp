/*
 * Keeps a document with the sample plan current while its owner lives and commits edits as steps.
 * The document is made current before the first edit, as StartTransaction is not told which one to
 * use.
 */
#include "ViewTestSupport.h"

#include "gui/framework/Accessors.h"
#include "gui/framework/Transaction.h"

#include "serialization/HistoryManager.h"
#include "serialization/Snapshot.h"
#include "serialization/StateManager.h"

namespace hl::gui::test {

SampleViewDocument::SampleViewDocument()
    : m_document(std::make_unique<Document>(QString(), false))
{
    SetCurrentDocument(m_document.get());
    Edit(QStringLiteral("Sample plan"), [this] { m_sample = domain::test::BuildSampleProject(GetProject()); });
}

SampleViewDocument::~SampleViewDocument()
{
    // Runs before the members are destroyed, so the current document does not outlive its object.
    SetCurrentDocument(nullptr);
}

void SampleViewDocument::Edit(const QString& description, const std::function<void()>& edit)
{
    const auto transaction = StartTransaction();
    edit();
    transaction->Commit(description);
}

int SampleViewDocument::GetUndoCount() const
{
    // The root, which has no parent, is not counted.
    int count = 0;
    for (const serialization::Snapshot* node = &m_document->GetStateManager().GetHistoryManager().GetHead();
         node->GetParent() != nullptr; node = node->GetParent()) {
        ++count;
    }
    return count;
}

} // namespace hl::gui::test
