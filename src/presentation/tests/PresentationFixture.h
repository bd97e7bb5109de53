#pragma once

// The shared fixture of the presentation tests: the domain tests' document
// (a project under a state manager that requires transactions) with the
// project's presentation settings root created, as the program's new
// document does.

#include "SampleProject.h"

#include "domain/Registration.h"
#include "presentation/Registration.h"
#include "presentation/Settings.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace hl::presentation::test {

using domain::test::Document;
using domain::test::SampleProject;

// Registers the domain and presentation classes; every test that makes or
// opens objects calls it first.
inline void RegisterClasses()
{
    domain::test::RegisterClasses();
    RegisterPresentationClasses();
}

// The project's settings root; fails the test when there is none.
inline Settings& GetSettings(Document& document)
{
    Settings* settings = FindSettings(document.GetProject());
    if (settings == nullptr) {
        throw std::runtime_error("the project has no settings root");
    }
    return *settings;
}

// Adds the settings root to the document's project as its own history step.
inline void AddSettingsRoot(Document& document)
{
    document.Edit("New settings", [&] { serialization::Create<Settings>(&document.GetProject()); });
}

// A new empty project with its settings root.
inline std::unique_ptr<Document> MakeEmptyWithSettings()
{
    RegisterClasses();
    auto document = std::make_unique<Document>();
    AddSettingsRoot(*document);
    return document;
}

// The domain tests' sample plan with the settings root.
inline std::unique_ptr<Document> MakeSampleWithSettings(SampleProject* sample = nullptr)
{
    RegisterClasses();
    auto document = domain::test::MakeSampleDocument(sample);
    AddSettingsRoot(*document);
    return document;
}

// Reads a project file's XML text with the presentation classes known.
inline std::unique_ptr<Document> OpenDocument(const std::string& text)
{
    RegisterClasses();
    return Document::Open(text);
}

// A test on the sample plan with its settings root.
struct PresentationFixture : ::testing::Test {
    SampleProject sample;
    std::unique_ptr<Document> document = MakeSampleWithSettings(&sample);
    domain::Project& project = document->GetProject();
    Settings& settings = GetSettings(*document);

    void Edit(const std::function<void()>& edit) { document->Edit("Edit", edit); }
};

} // namespace hl::presentation::test
