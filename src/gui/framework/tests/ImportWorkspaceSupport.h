#pragma once

// The import wizard's workspace as the import page tests use it: a project
// with its presentation settings in an object manager of its own, kept
// inside one open transaction while the test runs, as the wizard keeps it.

#include "domain/tests/SampleProject.h"
#include "presentation/Registration.h"
#include "presentation/Settings.h"
#include "serialization/ObjectFactory.h"
#include "serialization/Transaction.h"

#include <memory>

namespace hl::gui::test {

class ImportWorkspace {
public:
    ImportWorkspace()
    {
        presentation::RegisterPresentationClasses();
        m_transaction = std::make_unique<serialization::Transaction>(m_document.GetManager().GetTransactionManager());
        serialization::Create<presentation::Settings>(static_cast<domain::Object*>(&m_document.GetProject()));
    }

    domain::Project& GetProject() { return m_document.GetProject(); }

private:
    domain::test::Document m_document;
    std::unique_ptr<serialization::Transaction> m_transaction;
};

} // namespace hl::gui::test
