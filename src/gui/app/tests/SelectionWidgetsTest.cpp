/*
 * Tests the two chooser widgets that move entries from an available side to a selected side, one
 * for object properties and one for actions. The property tests set an object class, read the
 * available tree back as nested ListBuilderItem values and walk it, comparing each row's place and
 * text with what PropertyManager says. The action tests fill a private ActionManager with a few
 * actions and compare both sides of the chooser after SetActions and Reset. In both choosers the
 * row's data, not its text, identifies the entry.
 */
#include "MainWindowTestSupport.h"
#include "ShellTestApplication.h"
#include "ViewTestSupport.h"

#include "gui/framework/ActionManager.h"
#include "gui/framework/ContextManager.h"
#include "gui/framework/IconHelpers.h"
#include "gui/framework/ObjectNaming.h"
#include "gui/framework/PropertyManager.h"
#include "gui/widgets/ActionSelectionWidget.h"
#include "gui/widgets/OrderWidgetBase.h"
#include "gui/widgets/PropertySelectionWidget.h"

#include "domain/Baseline.h"
#include "domain/Calendar.h"
#include "domain/Location.h"
#include "domain/Resource.h"
#include "domain/Task.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QListWidget>
#include <QSignalSpy>
#include <QTreeWidget>

#include <any>
#include <functional>
#include <memory>
#include <string>

namespace {

using hl::gui::ListBuilderItem;
using hl::gui::PropertySelectionWidget;

// Looks at the given rows alone and ignores their children, so group contents do not appear in the
// result.
QStringList TopLevelTexts(const std::vector<ListBuilderItem>& items)
{
    QStringList texts;
    for (const ListBuilderItem& item : items) {
        texts.append(item.text);
    }
    return texts;
}

// Every item of the tree, depth first, with the texts of its ancestors.
void WalkChooserItems(const std::vector<ListBuilderItem>& items, const QStringList& path,
                      const std::function<void(const ListBuilderItem&, const QStringList&)>& visit)
{
    // A row is visited before its children, and its path leaves out the row itself: a property in
    // group B inside group A gets the path A, B, and a top row gets an empty path.
    for (const ListBuilderItem& item : items) {
        visit(item, path);
        WalkChooserItems(item.children, path + QStringList {item.text}, visit);
    }
}

class PropertyChooserFixture : public ::testing::Test {
protected:
    void TearDown() override { hl::gui::test::RemoveTestContexts(); }

    // Declared before the chooser, so the document exists when the widget is built and is still
    // there when it is destroyed.
    hl::gui::test::SampleViewDocument m_document;
    PropertySelectionWidget m_chooser {hl::gui::ListBuilderWidget::SelectedList};
};

TEST_F(PropertyChooserFixture, CategoriesFromPresentationOnGoUnderOther)
{
    const hl::gui::PropertyManager& properties = hl::gui::PropertyManager::GetInstance();
    const QString presentation = properties.GetCategoryString(hl::gui::PropertyCategory::PRESENTATION);
    // The comparison rests on the order of the enum's values: this category and those with higher
    // values belong under "Other".
    const auto high = static_cast<int>(hl::gui::PropertyCategory::PRESENTATION);
    for (const auto& classId : {hl::domain::Baseline::ClassId(), hl::domain::Calendar::ClassId(),
                                hl::domain::Resource::ClassId(), hl::domain::Location::ClassId(),
                                hl::domain::Task::ClassId()}) {
        m_chooser.SetObjectClass(classId);
        const std::vector<ListBuilderItem> items = m_chooser.GetAvailableItems();
        // Must be fatal, since the next line reads the last row; "Other" is looked for there
        // because it has to come after the ordinary categories.
        ASSERT_FALSE(items.empty());
        const bool hasOther = items.back().text == QStringLiteral("Other");
        bool anyHigh = false;
        // Every group row is one category, every other row a registered
        // property of it, under "Other" exactly from Presentation on.
        WalkChooserItems(items, {}, [&](const ListBuilderItem& item, const QStringList& path) {
            if (item.isGroup) {
                return;
            }
            const hl::gui::PropertyData* data = properties.FindProperty(item.data.toString());
            // Inside the lambda a failure ends the visit of this row, and the walk goes on with
            // the next.
            ASSERT_NE(data, nullptr) << item.data.toString().toStdString();
            const bool isHigh = static_cast<int>(data->category) >= high;
            anyHigh = anyHigh || isHigh;
            // The direct parent has to be the property's category, however deep the row lies. A
            // high category gives the path "Other", category; a lower one gives the category
            // alone, so first and last are the same entry.
            EXPECT_EQ(path.back(), properties.GetCategoryString(data->category)) << item.text.toStdString();
            EXPECT_EQ(path.front() == QStringLiteral("Other"), isHigh) << item.text.toStdString();
            EXPECT_EQ(item.text, data->displayName);
        });
        // The group appears exactly when it has something to hold, so an empty "Other" fails as
        // well.
        EXPECT_EQ(hasOther, anyHigh);
        // Ensures that at least one class really shows the group; otherwise the checks above could
        // pass without ever meeting it.
        if (classId == hl::domain::Location::ClassId()) {
            ASSERT_TRUE(hasOther);
            EXPECT_TRUE(items.back().isGroup);
            EXPECT_EQ(items.back().data, QVariant(QStringLiteral("-1")));
            EXPECT_TRUE(TopLevelTexts(items.back().children).contains(presentation));
        }
    }
}

TEST_F(PropertyChooserFixture, ChosenRowsShowTheirTreePathPresetOnesTheirName)
{
    m_chooser.SetObjectClass(hl::domain::Task::ClassId());
    QTreeWidget* tree = m_chooser.GetAvailableTree();
    // The wildcard with the recursive flag returns the rows of every depth, groups included, so
    // the loop has to filter them.
    const QList<QTreeWidgetItem*> found = tree->findItems(QStringLiteral("*"), Qt::MatchWildcard | Qt::MatchRecursive);
    QTreeWidgetItem* property = nullptr;
    for (QTreeWidgetItem* item : found) {
        // Takes the first property whose group is a top row. With one level above it, the expected
        // path is just the group and the property.
        if (!item->data(0, hl::gui::ListBuilderWidget::GroupRole).toBool() && item->parent()
            && !item->parent()->parent()) {
            property = item;
            break;
        }
    }
    ASSERT_NE(property, nullptr);
    property->setSelected(true);
    m_chooser.AddSelectedItems();
    const QString name = property->data(0, Qt::UserRole).toString();
    std::vector<ListBuilderItem> chosen = m_chooser.GetSelectedItems();
    ASSERT_EQ(chosen.size(), 1U);
    // A row chosen from the tree keeps its origin in the text: property B from group A reads "A >
    // B", while its data stays the bare property name.
    EXPECT_EQ(chosen.front().text, property->parent()->text(0) + QStringLiteral(" > ") + property->text(0));
    EXPECT_EQ(chosen.front().data.toString(), name);

    // The same property set by name has no tree row behind it and shows its display name alone.
    // The count of one shows that the earlier choice does not stay beside it.
    m_chooser.SetSelectedProperties({name});
    chosen = m_chooser.GetSelectedItems();
    ASSERT_EQ(chosen.size(), 1U);
    EXPECT_EQ(chosen.front().text, hl::gui::GetPropertyDisplayName(name));
    EXPECT_EQ(chosen.front().data.toString(), name);
}

TEST_F(PropertyChooserFixture, UserPropertiesListUnderCustomAndCompanionsOnce)
{
    m_document.Edit("Custom", [this] {
        // The string is built explicitly, because std::any would otherwise store a character
        // pointer instead of a std::string. The property is set before the class, so it exists
        // when the chooser lists the properties.
        m_document.GetSample().cutTask->SetDynamicProperty("custom/word", std::any(std::string("x")));
    });
    m_chooser.SetObjectClass(hl::domain::Task::ClassId());
    const QString custom =
        hl::gui::PropertyManager::GetInstance().GetCategoryString(hl::gui::PropertyCategory::CUSTOM);
    QStringList data;
    bool customFound = false;
    WalkChooserItems(m_chooser.GetAvailableItems(), {}, [&](const ListBuilderItem& item, const QStringList& path) {
        if (item.isGroup) {
            return;
        }
        data.append(item.data.toString());
        if (item.data == QVariant(QStringLiteral("custom/word"))) {
            customFound = true;
            // The shown text drops the part up to the slash, while the data keeps the full name.
            // The path of one entry puts the custom category at the top level.
            EXPECT_EQ(item.text, QStringLiteral("word"));
            EXPECT_EQ(path, QStringList {custom});
        }
    });
    EXPECT_TRUE(customFound);
    int companions = 0;
    for (const QString& name : data) {
        if (name.endsWith(QStringLiteral("_u"))) {
            ++companions;
            // A name ending in "_u" stands in for the one without it: if "length_u" is listed,
            // "length" must not be.
            EXPECT_FALSE(data.contains(name.chopped(2))) << name.toStdString();
        }
        EXPECT_EQ(data.count(name), 1) << name.toStdString();
    }
    // Without a single such name the check in the loop would prove nothing.
    EXPECT_GT(companions, 0);
}

class ActionChooserFixture : public ::testing::Test {
protected:
    ActionChooserFixture()
    {
        m_actions = std::make_unique<hl::gui::ActionManager>(m_contexts);
        // Registered in an order that is not alphabetical.
        for (const char* id : {"zoom", "copy", "paste", "bold"}) {
            // The text is the id in capitals, so the tests can tell whether a list is compared by
            // text or by id.
            auto* action = new QAction(QString::fromLatin1(id).toUpper(), &m_owner);
            action->setIcon(hl::gui::MakeIcon(QStringLiteral("table.png")));
            m_actions->Register(QString::fromLatin1(id), action, {QStringLiteral("Document")});
        }
        // Registered with neither an icon nor a context; the chooser is expected to offer it on
        // neither side.
        m_actions->Register(QStringLiteral("noIcon"), new QAction(QStringLiteral("NO ICON"), &m_owner), {});
    }

    // Members below need the application object when they are made.
    bool m_applicationReady = (hl::gui::test::EnsureShellTestApplication(), true);
    // Owns the actions. Members are destroyed in reverse order, so the manager and the contexts go
    // before the actions do.
    QObject m_owner;
    hl::gui::ContextManager m_contexts;
    std::unique_ptr<hl::gui::ActionManager> m_actions;
};

TEST_F(ActionChooserFixture, ChosenIdsGoToTheSelectedSideAndTheRestIsAlphabetical)
{
    hl::gui::ActionSelectionWidget chooser(
        hl::gui::ListBuilderWidget::SelectedList | hl::gui::ListBuilderWidget::ResetButton, *m_actions, nullptr);
    EXPECT_EQ(TopLevelTexts(chooser.GetAvailableItems()), (QStringList {"BOLD", "COPY", "PASTE", "ZOOM"}));
    EXPECT_TRUE(chooser.GetSelectedItems().empty());

    // Of the four ids, the unregistered one and the one without an icon are dropped. The other two
    // keep the order given here, "paste" before "bold", and leave the available side.
    chooser.SetActions({"paste", "unknown", "noIcon", "bold"});
    EXPECT_EQ(TopLevelTexts(chooser.GetAvailableItems()), (QStringList {"COPY", "ZOOM"}));
    const std::vector<ListBuilderItem> chosen = chooser.GetSelectedItems();
    // Must be fatal, because the two entries are read by index below.
    ASSERT_EQ(chosen.size(), 2U);
    EXPECT_EQ(chosen[0].data, QVariant(QStringLiteral("paste")));
    EXPECT_EQ(chosen[1].data, QVariant(QStringLiteral("bold")));

    // The spy has to be connected before Reset is called, or it would miss the signal.
    QSignalSpy reset(&chooser, &hl::gui::ListBuilderWidget::ItemsReset);
    chooser.Reset();
    EXPECT_EQ(reset.count(), 1);
    // Reset announces the request and leaves both chosen entries in place.
    EXPECT_EQ(chooser.GetSelectedItems().size(), 2U) << "the owner restores its choice itself";
}

} // namespace
