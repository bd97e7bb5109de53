/*
 * Checks that the import settings live inside a project as an ordinary stored object. Get makes
 * the object on first use and Find merely looks it up, so creation happens inside an Edit, where
 * Undo can take it back. The fixture registers the classes first, and the last test sends the
 * values through Save and Open.
 */
#include "importexport/CartivoImportSettings.h"
#include "importexport/Registration.h"

#include "SampleProject.h"

#include "presentation/Registration.h"
#include "serialization/ObjectFactory.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace hl::importexport {
namespace {

using domain::test::Document;

class CartivoImportSettingsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        domain::test::RegisterClasses();
        presentation::RegisterPresentationClasses();
        RegisterImportExportClasses();
    }
};

TEST_F(CartivoImportSettingsTest, RegisteredUnderItsClassIdAndName)
{
    const auto& factory = serialization::ObjectFactory::GetInstance();
    ASSERT_TRUE(factory.IsRegistered(CartivoImportSettings::ClassId()));
    EXPECT_STREQ(factory.GetClassName(CartivoImportSettings::ClassId()), "hl::importexport::CartivoImportSettings");
    EXPECT_EQ(factory.GetClassVersion(CartivoImportSettings::ClassId()), 1);
    // A second call is harmless.
    RegisterImportExportClasses();
}

TEST_F(CartivoImportSettingsTest, GetCreatesOnceAndFindSeesIt)
{
    Document document;
    domain::Project& project = document.GetProject();
    EXPECT_EQ(CartivoImportSettings::Find(project), nullptr);
    CartivoImportSettings* first = nullptr;
    document.Edit("Settings", [&] {
        // Get may add the object to the project, which is a change, so it runs inside the Edit.
        // The second call has to return the same address, otherwise a project could end up with
        // two sets of settings.
        first = &CartivoImportSettings::Get(project);
        EXPECT_EQ(&CartivoImportSettings::Get(project), first);
    });
    EXPECT_EQ(CartivoImportSettings::Find(project), first);
    EXPECT_EQ(first->parent(), &project);
    EXPECT_TRUE(first->accountId().empty());
    EXPECT_EQ(first->nextAfter(), 0u);
    // Creating the settings was part of the Edit, so one Undo removes them and Find returns null
    // again. The pointer in first is not used after this.
    document.Undo();
    EXPECT_EQ(CartivoImportSettings::Find(project), nullptr);
}

TEST_F(CartivoImportSettingsTest, ValuesSurviveSaveAndOpen)
{
    Document document;
    // This is 18446744073709551608, which neither a signed 64-bit integer nor a double can hold
    // exactly. A detour through either type while saving or opening would change the value and
    // fail the comparison below.
    const std::uint64_t cursor = std::numeric_limits<std::uint64_t>::max() - 7;
    document.Edit("Settings", [&] {
        auto& settings = CartivoImportSettings::Get(document.GetProject());
        settings.SetAccountId("account-1");
        settings.SetSiteId("site 2");
        settings.SetNextAfter(cursor);
    });
    const std::string saved = document.Save();
    // The saved form writes the class name with "__" in place of "::".
    EXPECT_NE(saved.find("hl__importexport__CartivoImportSettings"), std::string::npos);
    const auto reopened = Document::Open(saved);
    const CartivoImportSettings* settings = CartivoImportSettings::Find(reopened->GetProject());
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(settings->accountId(), "account-1");
    EXPECT_EQ(settings->siteId(), "site 2");
    EXPECT_EQ(settings->nextAfter(), cursor);
    // Saving the reopened project must give the same text, so opening neither loses nor adds
    // anything.
    EXPECT_EQ(reopened->Save(), saved);
}

} // namespace
} // namespace hl::importexport
