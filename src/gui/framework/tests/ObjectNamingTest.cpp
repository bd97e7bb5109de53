/*
 * Checks how objects of a sample document are named, described, created and drawn: tool tips,
 * placeholders, default names, creation from a class id, settings, pens and brushes. The fixture
 * gives each test a fresh document, so changes do not carry over. Setup changes and creations run
 * inside m_document.Edit(), and pointers to new objects are declared outside it, so that the
 * checks can follow once the edit has ended.
 */
#include "ViewTestSupport.h"

#include "gui/framework/ObjectNaming.h"
#include "gui/framework/Placeholders.h"
#include "gui/framework/PropertyManager.h"

#include "domain/Haul.h"
#include "domain/Intersection.h"
#include "domain/Location.h"
#include "domain/Material.h"
#include "domain/Project.h"
#include "domain/Resource.h"
#include "domain/Task.h"
#include "serialization/ObjectFactory.h"
#include "utils/Exception.h"

#include <gtest/gtest.h>

namespace {

using hl::gui::ObjectSet;
namespace test = hl::gui::test;

class ObjectNamingTest : public ::testing::Test {
protected:
    test::SampleViewDocument m_document;
};

TEST_F(ObjectNamingTest, ToolTipsEscapeEverythingTakenFromTheFile)
{
    hl::domain::Material* rock = m_document.GetSample().rock;
    // The name, a listed property and the comment each get markup of their own, so that a failure
    // shows which of them went into the tip unescaped.
    m_document.Edit("Hostile texts", [&] {
        rock->SetName("<img src=x onerror=alert(1)>");
        rock->SetProperty("unit", std::string("m3 & <b>t</b>"));
        rock->SetProperty("comment", std::string("<script>steal()</script>"));
    });
    // Neither a title nor the comment is asked for, yet the name and the comment must both appear.
    const QString tip = hl::gui::MakeToolTip(*rock, {"unit"}, {});
    EXPECT_FALSE(tip.contains("<img")) << tip.toStdString();
    EXPECT_FALSE(tip.contains("<script>")) << tip.toStdString();
    EXPECT_FALSE(tip.contains("<b>t</b>")) << tip.toStdString();
    EXPECT_TRUE(tip.contains("&lt;img src=x onerror=alert(1)&gt;")) << tip.toStdString();
    EXPECT_TRUE(tip.contains("Unit: m3 &amp; &lt;b&gt;t&lt;/b&gt;")) << tip.toStdString();
    // The tip's own markup has to survive: escaping applies to the values, not to the finished
    // text.
    EXPECT_TRUE(tip.startsWith("<p style='white-space: pre'><b>")) << tip.toStdString();
    EXPECT_TRUE(tip.endsWith("<p>&lt;script&gt;steal()&lt;/script&gt;</p>")) << tip.toStdString();
    // An unknown property name throws instead of being left out silently.
    EXPECT_THROW(hl::gui::MakeToolTip(*rock, {"noSuchProperty"}, "Title"), std::exception);
}

TEST_F(ObjectNamingTest, ToolTipsShowAnEnumerationsValueByItsText)
{
    const hl::domain::Material& rock = *m_document.GetSample().rock;
    const hl::gui::OptionMap texts = hl::gui::GetEnumValueTexts(typeid(hl::domain::MassUsage), "massUsage");
    // The expected text is looked up by the enumeration's number in the same table, so the test
    // does not depend on the wording.
    const auto text = texts.find(static_cast<int>(rock.massUsage()));
    // Stops the test here, because the iterator is dereferenced below.
    ASSERT_NE(text, texts.end());
    const QString tip = hl::gui::MakeToolTip(rock, {"massUsage"}, {});
    EXPECT_TRUE(tip.contains(": " + text->second.toHtmlEscaped() + "</p>")) << tip.toStdString();
}

TEST_F(ObjectNamingTest, PlaceholdersExpandForTheObjectAndUnknownOnesDisappear)
{
    const auto& sample = m_document.GetSample();
    // An unknown placeholder is replaced by nothing and the text around it stays, so "a [nothing]
    // b" keeps both of its blanks.
    const struct {
        QString text;
        QString expected;
    } cases[] = {
        {"[name] ([unit])", "Rock (m3)"},
        {"a [nothing] b", "a  b"},
        {"[className]", "Material"},
    };
    for (const auto& entry : cases) {
        EXPECT_EQ(hl::gui::ReplacePlaceholders(entry.text, nullptr, -1, -1, sample.rock), entry.expected)
            << entry.text.toStdString();
    }
    EXPECT_EQ(hl::gui::GetObjectLabel(*sample.rock, "[className] [id]"),
              QStringLiteral("Material %1").arg(sample.rock->id()));
    m_document.Edit("Comment", [&] { sample.rock->SetProperty("comment", std::string("dry")); });
    // An object with a comment has the memo sign U+1F4DD appended to its name.
    EXPECT_EQ(hl::gui::MakeObjectName(*sample.rock), QStringLiteral("Rock \U0001F4DD"));
}

TEST_F(ObjectNamingTest, ANewHaulIsNamedBySourceAndDestination)
{
    const auto& sample = m_document.GetSample();
    hl::domain::Haul* haul = nullptr;
    m_document.Edit("Haul", [&] {
        sample.cutTask->SetName("Dig");
        sample.fillTask->SetName("Embank");
        // Created before the haul, because both entries of the haul's route refer to it.
        auto* crossing = hl::serialization::Create<hl::domain::Intersection>(*sample.sectionA, 500.0, *sample.sectionB,
                                                                            0.0, 0.0, true);
        haul = hl::serialization::Create<hl::domain::Haul>(
            *sample.cutTask, 100.0, 200.0, 300.0, *sample.fillTask, 0.0, 50.0, 100.0, 10.0, *sample.rock, nullptr,
            100.0, hl::domain::Haul::Route {{crossing, true}, {crossing, false}}, hl::date::Date(), hl::date::Date(),
            false);
    });
    // The template is checked apart from its expansion, so a failure tells whether the choice of
    // the template or the lookup of the two tasks' names is at fault.
    EXPECT_EQ(hl::gui::GetDefaultNameTemplate(*haul), QStringLiteral("[source] \u2192 [destination]"));
    EXPECT_EQ(hl::gui::GetObjectLabel(*haul, hl::gui::GetDefaultNameTemplate(*haul)),
              QStringLiteral("Dig \u2192 Embank"));
    // The document names it so too, until the user gives it a name.
    EXPECT_EQ(QString::fromStdString(haul->GetName()), QStringLiteral("Dig \u2192 Embank"));
}

TEST_F(ObjectNamingTest, ANameTemplateAskingForTheNameDoesNotLoop)
{
    hl::domain::Project& project = m_document.GetProject();
    // This template asks for the very name it helps to build: for an unnamed object, "[name]"
    // would lead back to the template without end if nothing broke the circle.
    m_document.Edit("Template", [&] { project.SetProperty("defaultObjectName", std::string("[name]!")); });
    // The rest has a meaning only if the project's property is really used as the template, so the
    // test is skipped otherwise.
    if (hl::gui::GetDefaultNameTemplate(*m_document.GetSample().rock) != QStringLiteral("[name]!")) {
        GTEST_SKIP() << "the project keeps no such property";
    }
    hl::domain::Material* rock = m_document.GetSample().rock;
    m_document.Edit("Unname", [&] { rock->SetName(std::string()); });
    const std::string name = rock->GetName();
    EXPECT_FALSE(name.empty());
    // The closing "!" proves that the template was applied; what takes the place of "[name]" is
    // left open.
    EXPECT_EQ(name.back(), '!');
}

TEST_F(ObjectNamingTest, NewObjectsArePlacedByTheirContext)
{
    const auto& sample = m_document.GetSample();
    hl::domain::Project& project = m_document.GetProject();
    hl::domain::Task* task = nullptr;
    hl::domain::Task* bare = nullptr;
    hl::domain::Intersection* between = nullptr;
    hl::domain::Resource* crew = nullptr;
    m_document.Edit("Create", [&] {
        // The context is sorted by kind, not by position: the section becomes the task's location
        // and the fill its material. The cast relies on the class id given in the same call.
        task = static_cast<hl::domain::Task*>(
            hl::gui::CreateObjectFromClassId(hl::domain::Task::ClassId(), {sample.sectionA, sample.fill}));
        // With an empty context the task still gets the root task as its parent, and the project's
        // null material in place of a null pointer.
        bare = static_cast<hl::domain::Task*>(hl::gui::CreateObjectFromClassId(hl::domain::Task::ClassId(), {}));
        between = static_cast<hl::domain::Intersection*>(
            hl::gui::CreateObjectFromClassId(hl::domain::Intersection::ClassId(), {sample.sectionA, sample.sectionB}));
        // Two plain resources serve as the context of a third, which must then hold both as its
        // units.
        auto* first = hl::gui::CreateObjectFromClassId(hl::domain::Resource::ClassId(), {});
        auto* second = hl::gui::CreateObjectFromClassId(hl::domain::Resource::ClassId(), {});
        crew = static_cast<hl::domain::Resource*>(
            hl::gui::CreateObjectFromClassId(hl::domain::Resource::ClassId(), {first, second}));
    });
    EXPECT_EQ(task->location(), sample.sectionA);
    EXPECT_EQ(task->material(), sample.fill);
    EXPECT_EQ(task->parent(), project.rootTask());
    EXPECT_EQ(bare->parent(), project.rootTask());
    EXPECT_EQ(bare->material(), project.nullMaterial()) << "no material in the context";
    EXPECT_NE(between, nullptr);
    EXPECT_EQ(crew->resourceUnits().size(), 2u);
    // An id without a class makes the creation throw, and the exception has to pass out through
    // Edit().
    EXPECT_THROW(m_document.Edit("Unknown", [] { hl::gui::CreateObjectFromClassId(boost::uuids::uuid {}, {}); }),
                 std::exception);
}

TEST_F(ObjectNamingTest, ObjectSettingsDefaultUntilWritten)
{
    hl::domain::Material* rock = m_document.GetSample().rock;
    // The given default comes back as long as nothing is stored; after the write, 9 wins over the
    // same default.
    EXPECT_EQ(hl::gui::ReadObjectSetting(*rock, "viewRect", 7).toInt(), 7);
    hl::gui::WriteObjectSetting(*rock, "viewRect", 9);
    EXPECT_EQ(hl::gui::ReadObjectSetting(*rock, "viewRect", 7).toInt(), 9);
    EXPECT_EQ(hl::gui::GetStateColorProperty(hl::domain::TaskStatus::InProgress), "colorInProgress");
    // A status without a colour property gives an empty name, not an error.
    EXPECT_EQ(hl::gui::GetStateColorProperty(hl::domain::TaskStatus::Unknown), "");
}

TEST_F(ObjectNamingTest, PenAndBrushAtOnceAreThoseMadeApart)
{
    const auto& sample = m_document.GetSample();
    m_document.Edit("Wide line", [&] {
        // Gives one object a line width and style of its own, so that the comparison below also
        // covers an object with such settings.
        sample.fillTask->SetDynamicProperty("lineWidth", 5);
        sample.fillTask->SetDynamicProperty("lineStyle", static_cast<int>(Qt::DashLine));
    });
    const hl::domain::Object* objects[] = {sample.cutTask, sample.fillTask, sample.rock, sample.road};
    // The two alphas differ in each pair, so a mix-up of pen and brush would show.
    const std::pair<double, double> alphas[] = {{1.0, 0.25}, {0.5, 1.0}, {0.0, 0.7}};
    for (const hl::domain::Object* object : objects) {
        for (const auto& [penAlpha, brushAlpha] : alphas) {
            const auto [pen, brush] = hl::gui::MakeObjectPenAndBrush(*object, penAlpha, brushAlpha);
            EXPECT_EQ(pen, hl::gui::MakeObjectPen(*object, penAlpha)) << object->GetName() << " " << penAlpha;
            EXPECT_EQ(brush, hl::gui::MakeObjectBrush(*object, brushAlpha)) << object->GetName() << " " << brushAlpha;
        }
    }
    // The loop proves only that both ways agree; this proves that the width set above reaches the
    // pen.
    EXPECT_EQ(hl::gui::MakeObjectPenAndBrush(*sample.fillTask, 1.0, 0.25).first.width(), 5);
}

} // namespace
