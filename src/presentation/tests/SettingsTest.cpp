/*
 * Checks the settings object that hangs below a project: its identity, its return from a saved
 * document, and the default filter it owns, which can be neither unset nor destroyed on its own.
 * Changes go through Edit, and CheckObjects ends the tests that reopen or change the document. A
 * clone has to bring a filter of its own.
 */
#include "PresentationFixture.h"

#include "domain/Project.h"
#include "serialization/Exception.h"

namespace hl::presentation::test {
namespace {

using SettingsTest = PresentationFixture;

TEST_F(SettingsTest, TheRootIsAnInvisibleChildOfTheProjectWithoutRunningId)
{
    EXPECT_EQ(settings.parent(), &project);
    EXPECT_TRUE(settings.IsInvisible());
    EXPECT_EQ(settings.id(), 0);
    EXPECT_TRUE(settings.IsKindOf(domain::Object::ClassId()));
}

TEST_F(SettingsTest, SurvivesSavingAndOpening)
{
    const auto reopened = OpenDocument(document->Save());
    Settings& root = GetSettings(*reopened);
    EXPECT_EQ(root.GetObjectId(), settings.GetObjectId());
    reopened->CheckObjects();
}

} // namespace
} // namespace hl::presentation::test

namespace hl::presentation::test {
namespace {

TEST_F(SettingsTest, TheRootMakesAndGuardsTheDefaultFilter)
{
    Filter* defaultFilter = settings.defaultFilter();
    ASSERT_NE(defaultFilter, nullptr);
    EXPECT_EQ(defaultFilter->parent(), &settings);
    EXPECT_EQ(defaultFilter->id(), 0);
    EXPECT_TRUE(defaultFilter->IsInvisible());
    Edit([&] {
        // The cast matters: a bare nullptr would put a std::nullptr_t into the any, not an object
        // pointer. The refusal comes back as false, without an exception.
        EXPECT_FALSE(settings.GetProperty("defaultFilter")->SetValue(std::any(static_cast<serialization::StateObject*>(nullptr))));
    });
    EXPECT_EQ(settings.defaultFilter(), defaultFilter);
    try {
        Edit([&] { defaultFilter->Destroy(); });
        // Reached if Destroy throws nothing; the expected exception passes through Edit to the
        // catch below.
        ADD_FAILURE() << "the default filter was destroyed";
    } catch (const serialization::Exception& error) {
        EXPECT_EQ(error.GetCode(), serialization::ExceptionCode::Indestructible);
    }
    EXPECT_EQ(settings.defaultFilter(), defaultFilter);

    Filter* first = nullptr;
    Edit([&] { first = serialization::Create<Filter>(&settings); });
    // The default filter keeps id 0, so it does not use up a number.
    EXPECT_EQ(first->id(), 1) << "the user's first filter takes the first running id";
    document->CheckObjects();
}

TEST_F(SettingsTest, ACloneOfTheRootHasItsOwnDefaultFilter)
{
    Settings* copy = nullptr;
    Edit([&] { copy = static_cast<Settings*>(settings.Clone()); });
    ASSERT_NE(copy->defaultFilter(), nullptr);
    EXPECT_NE(copy->defaultFilter(), settings.defaultFilter());
    EXPECT_EQ(copy->defaultFilter()->parent(), copy);
    EXPECT_EQ(copy->defaultFilter()->id(), 0);
    EXPECT_EQ(FindSettings(project), &settings) << "the first root counts";
    // Destroying a root takes its guarded children with it.
    Edit([&] { copy->Destroy(); });
    document->CheckObjects();
}

} // namespace
} // namespace hl::presentation::test
