#pragma once

// A document made current for a view benchmark: the sample plan plus what
// the benchmark adds, committed in one step, and the manager its views are
// made with. Views made with the manager must go before this object.

#include "GuiBenchApplication.h"

#include "gui/framework/Accessors.h"
#include "gui/framework/Document.h"
#include "gui/framework/DocumentViewManager.h"
#include "gui/framework/Transaction.h"

#include "domain/Haul.h"
#include "domain/Project.h"
#include "domain/Task.h"
#include "domain/tests/SampleProject.h"
#include "serialization/ObjectFactory.h"

#include <memory>

namespace hl::gui::bench {

class SampleBenchDocument {
public:
    // `fill(project, sample)` adds the benchmark's objects in the transaction.
    template <class Fill>
    explicit SampleBenchDocument(Fill&& fill)
    {
        EnsureGuiBenchApplication();
        m_document = std::make_unique<Document>(QString(), false);
        SetCurrentDocument(m_document.get());
        {
            const auto transaction = StartTransaction();
            domain::Project& project = *GetProject();
            sample = domain::test::BuildSampleProject(project);
            fill(project, sample);
            transaction->Commit(QStringLiteral("Bench tasks"));
        }
        manager = std::make_unique<DocumentViewManager>();
    }
    ~SampleBenchDocument()
    {
        manager.reset();
        SetCurrentDocument(nullptr);
    }
    SampleBenchDocument(const SampleBenchDocument&) = delete;
    SampleBenchDocument& operator=(const SampleBenchDocument&) = delete;

    domain::test::SampleProject sample;
    std::unique_ptr<DocumentViewManager> manager;

private:
    std::unique_ptr<Document> m_document;
};

// A haul of `material` over the first half of each task's stations.
inline domain::Haul& AddBenchHaul(domain::Task& source, domain::Task& destination, domain::Material& material,
    double value, const date::Date& start, const date::Date& finish)
{
    const double s0 = *source.GetStartStation();
    const double d0 = *destination.GetStartStation();
    return *serialization::Create<domain::Haul>(source, s0, s0 + 50.0, s0 + 100.0, destination, d0, d0 + 50.0,
        d0 + 100.0, 10.0, material, nullptr, value, domain::Haul::Route(), start, finish, false);
}

} // namespace hl::gui::bench
