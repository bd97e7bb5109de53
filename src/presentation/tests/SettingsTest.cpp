#include "PresentationFixture.h"

#include "domain/Project.h"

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
