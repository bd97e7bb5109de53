#pragma once

// The shared fixture of the project-to-project import tests: a source
// project (standing for the import workspace) and a target project, each in
// a document of its own with its presentation settings root, and helpers
// that build small plans in them.

#include "SampleProject.h"

#include "importexport/OstrelProjectImporter.h"
#include "importexport/Registration.h"

#include "domain/Dependency.h"
#include "presentation/Registration.h"
#include "presentation/Settings.h"
#include "serialization/ObjectFactory.h"
#include "serialization/Transaction.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace hl::importexport::test {

using domain::test::Document;

inline void RegisterProjectImportClasses()
{
    domain::test::RegisterClasses();
    presentation::RegisterPresentationClasses();
    RegisterImportExportClasses();
}

// A new project with its presentation settings root, committed.
inline std::unique_ptr<Document> MakeImportDocument()
{
    RegisterProjectImportClasses();
    auto document = std::make_unique<Document>();
    document->Edit("Settings", [&] {
        serialization::Create<presentation::Settings>(static_cast<domain::Object*>(&document->GetProject()));
    });
    return document;
}

// Objects made inside the caller's transaction.
inline domain::Location& AddNamedLocation(domain::Project& project, const std::string& name)
{
    auto* location = serialization::Create<domain::Location>(project);
    if (!name.empty()) {
        location->SetName(name);
    }
    return *location;
}

inline domain::Material& AddNamedMaterial(domain::Project& project, const std::string& name)
{
    auto* material = serialization::Create<domain::Material>(static_cast<domain::Object*>(&project));
    if (!name.empty()) {
        material->SetName(name);
    }
    return *material;
}

// A task of the material at the location with one interval of amounts.
inline domain::Task& AddIntervalTask(domain::Project& project, domain::Material& material, domain::Location& location,
    double from, double to, double density = 1.0)
{
    return *domain::test::AddSampleTask(project, material, location, from, to, density);
}

class ProjectImportTest : public ::testing::Test {
protected:
    std::unique_ptr<Document> m_source = MakeImportDocument();
    std::unique_ptr<Document> m_target = MakeImportDocument();

    domain::Project& Source() { return m_source->GetProject(); }
    domain::Project& Target() { return m_target->GetProject(); }

    void EditSource(const std::function<void()>& edit) { m_source->Edit("Source", edit); }
    void EditTarget(const std::function<void()>& edit) { m_target->Edit("Target", edit); }

    // Constructs an importer from the source into the target, lets the test
    // adjust it, runs it and commits, all in one transaction of the target.
    void ImportSource(const std::function<void(OstrelProjectImporter&)>& prepare = {},
        const std::function<void(OstrelProjectImporter&)>& inspect = {})
    {
        serialization::Transaction transaction(m_target->GetManager().GetTransactionManager());
        OstrelProjectImporter importer(Target(), Source());
        if (prepare) {
            prepare(importer);
        }
        importer.Run();
        if (inspect) {
            inspect(importer);
        }
        transaction.Commit("Import");
    }

    // The target object with that object id; null when there is none.
    template <class T>
    T* TargetWithId(const boost::uuids::uuid& id)
    {
        return domain::test::FindObject<T>(m_target->GetManager(), id);
    }

    template <class T>
    std::vector<T*> TargetObjects()
    {
        return domain::test::FindObjects<T>(m_target->GetManager());
    }
};

} // namespace hl::importexport::test
