/*
 * Tests the advanced filter dialog by driving its buttons and tree cells and then checking the
 * criteria in a sample document. The fixture creates one filter for tasks and one for hauls; most
 * tests add a small tree of criteria and open a dialog over it. The dialog edits the criteria
 * directly, so results can be read from them at once, while the tree is read after Refresh has let
 * pending events run. Closing a dialog without OK has to undo its edits, which some tests rely on
 * between cases.
 */
#include "DocumentTestSupport.h"
#include "GraphicalViewTestSupport.h"
#include "ModalTestSupport.h"
#include "ViewTestSupport.h"

#include "gui/framework/Accessors.h"
#include "gui/framework/ValueTypes.h"
#include "gui/panels/AdvancedFilterDialog.h"
#include "gui/widgets/NumberEdit.h"

#include "date/Date.h"
#include "domain/Haul.h"
#include "domain/Intersection.h"
#include "domain/Task.h"
#include "presentation/Criterion.h"
#include "presentation/Filter.h"
#include "presentation/ObjectFilter.h"
#include "presentation/RouteCriterion.h"
#include "presentation/Settings.h"
#include "serialization/ObjectFactory.h"
#include "serialization/ObjectManager.h"

#include <QCoreApplication>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

using hl::gui::AdvancedFilterDialog;
using hl::presentation::Criterion;
using hl::presentation::RouteCriterion;
using hl::domain::Value;
using namespace hl::gui::test;

// The criteria are held as raw pointers to objects of m_document. They stay null until SetUp or
// AddTree fills them, and a pointer to a criterion that a test removes must not be used
// afterwards.
class AdvancedFilterDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Objects are created inside Edit, here and in the tests, so that the changes form a step
        // of the document's undo history.
        m_document.Edit(QStringLiteral("Filter"), [this] {
            m_filter = hl::serialization::Create<hl::presentation::Filter>(
                static_cast<hl::domain::Object*>(hl::gui::GetSettings()));
            m_tasks = m_filter->GetOrCreateFilterForClass(hl::domain::Task::ClassId());
            m_hauls = m_filter->GetOrCreateFilterForClass(hl::domain::Haul::ClassId());
        });
    }

    // Root AND { rule "name" contains "Cut", OR { rule "quantity" > 100 } }.
    void AddTree()
    {
        m_document.Edit(QStringLiteral("Criteria"), [this] {
            m_root = hl::serialization::Create<Criterion>(m_tasks, Criterion::AND);
            m_nameRule = hl::serialization::Create<Criterion>(m_root, "name", Criterion::CONTAINS, Value(std::string("Cut")));
            m_group = hl::serialization::Create<Criterion>(m_root, Criterion::OR);
            m_quantityRule = hl::serialization::Create<Criterion>(m_group, "quantity", Criterion::GREATER, Value(100.0));
        });
    }

    // Finds the tree item that stands for a criterion, or null. The wildcard search comes first
    // and a walk over the whole tree follows for the items it misses. Tests call this again after
    // a change rather than keep the item, since a refill of the tree can replace its items.
    static QTreeWidgetItem* FindItem(const AdvancedFilterDialog& dialog, const Criterion* criterion)
    {
        const QList<QTreeWidgetItem*> items
            = dialog.GetTree()->findItems(QStringLiteral("*"), Qt::MatchWildcard | Qt::MatchRecursive);
        for (QTreeWidgetItem* item : items) {
            if (dialog.GetCriterion(item) == criterion) {
                return item;
            }
        }
        // A group's first cell holds a number, which the wildcard does not match.
        std::vector<QTreeWidgetItem*> pending {dialog.GetTree()->invisibleRootItem()};
        // A depth-first walk with an explicit stack; it starts at the invisible root so that
        // top-level items are reached as children.
        while (!pending.empty()) {
            QTreeWidgetItem* item = pending.back();
            pending.pop_back();
            if (dialog.GetCriterion(item) == criterion) {
                return item;
            }
            for (int child = 0; child < item->childCount(); ++child) {
                pending.push_back(item->child(child));
            }
        }
        return nullptr;
    }

    // Gives the place of a property in the list that the dialog offers, or -1 if it is not
    // offered. The property cell takes this index plus 2, because the values 0 and 1 are not
    // properties there.
    static int PropertyIndex(const AdvancedFilterDialog& dialog, const std::string& name)
    {
        const auto& properties = dialog.GetAvailableProperties();
        const auto found = std::find_if(
            properties.begin(), properties.end(), [&name](const auto& property) { return property.name == name; });
        return found == properties.end() ? -1 : static_cast<int>(found - properties.begin());
    }

    // Reads the choices from the cell's edit data, in the order offered, so a comparison with an
    // expected list checks the order as well.
    static QStringList OperatorTexts(const QTreeWidgetItem& item)
    {
        QStringList texts;
        for (const auto& [value, text] :
             item.data(AdvancedFilterDialog::OperatorColumn, Qt::EditRole).value<hl::gui::OptionItem>().options) {
            texts.append(text);
        }
        return texts;
    }

    // Runs the pending events, so that a tree update queued by a change has happened before the
    // tree is read.
    static void Refresh() { QCoreApplication::processEvents(); }

    // A route criterion's own SetProperty names its rule's property.
    template <class T>
    static void Set(RouteCriterion& criterion, const char* name, const T& value)
    {
        static_cast<hl::serialization::StateObject&>(criterion).SetProperty(name, value);
    }

    SampleViewDocument m_document;
    hl::presentation::Filter* m_filter = nullptr;
    hl::presentation::ObjectFilter* m_tasks = nullptr;
    hl::presentation::ObjectFilter* m_hauls = nullptr;
    Criterion* m_root = nullptr;
    Criterion* m_nameRule = nullptr;
    Criterion* m_group = nullptr;
    Criterion* m_quantityRule = nullptr;
};

// The first click has to create two criteria, a root group to hold rules and a rule inside it. The
// rule starts as a test of "name" for equality with an empty string.
TEST_F(AdvancedFilterDialogTest, AddOnAnEmptyFilterMakesAnAndRootWithANameRule)
{
    AdvancedFilterDialog dialog(*m_tasks, hl::domain::Task::ClassId());
    EXPECT_EQ(dialog.windowTitle(), "Advanced Filter");
    // Tasks get no route button; the haul test further down expects one.
    EXPECT_EQ(dialog.GetAddRouteButton(), nullptr);
    EXPECT_EQ(dialog.GetTree()->topLevelItemCount(), 0);
    dialog.GetAddButton()->click();
    Criterion* root = m_tasks->criterion();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->op(), Criterion::AND);
    ASSERT_EQ(root->GetCriteria().size(), 1U);
    const Criterion* rule = root->GetCriteria().front();
    EXPECT_EQ(rule->property(), "name");
    EXPECT_EQ(rule->op(), Criterion::EQUAL);
    EXPECT_EQ(rule->value(), Value(std::string()));
    // The criteria above are checked straight away, but the item for the new rule needs the tree
    // to catch up first.
    Refresh();
    const QTreeWidgetItem* ruleItem = FindItem(dialog, rule);
    ASSERT_NE(ruleItem, nullptr);
    EXPECT_EQ(ruleItem->data(AdvancedFilterDialog::OperatorColumn, Qt::EditRole).value<hl::gui::OptionItem>()
                  .GetDisplayText(),
        "equals");
}

// The current item decides where a new rule goes: a group takes it inside, a rule passes it to its
// own group, and with no current item it goes to the root.
TEST_F(AdvancedFilterDialogTest, AddPutsTheNewRuleBesideOrInsideTheCurrentItem)
{
    AddTree();
    struct Case {
        const char* current;
        Criterion* const* current_;
        // Points at the fixture's member rather than at a criterion, so that null can stand for
        // "no current item".
        Criterion* const* target;
    };
    const Case cases[] = {
        {"nothing", nullptr, &m_root},
        {"a rule of the root", &m_nameRule, &m_root},
        {"a group", &m_group, &m_group},
        {"a rule of the group", &m_quantityRule, &m_group},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.current);
        {
            // The inner block ends the dialog's life before the counts are checked again, so the
            // next case starts from the same tree.
            AdvancedFilterDialog dialog(*m_tasks, hl::domain::Task::ClassId());
            if (c.current_) {
                dialog.GetTree()->setCurrentItem(FindItem(dialog, *c.current_));
            }
            const std::size_t before = (*c.target)->GetCriteria().size();
            dialog.Add(false);
            EXPECT_EQ((*c.target)->GetCriteria().size(), before + 1);
            // The existing root has to be reused; a new group around it would also raise the count
            // of rules somewhere.
            EXPECT_EQ(m_tasks->criterion(), m_root);
        }
        // Closing without OK took the rule away again.
        EXPECT_EQ(m_root->GetCriteria().size(), 2U);
        // Back to the counts that AddTree made: the name rule and the group in the root, and the
        // quantity rule in the group.
        EXPECT_EQ(m_group->GetCriteria().size(), 1U);
    }
}

// A filter may hold a lone rule instead of a group. As a rule takes no children, adding a second
// one needs a new AND group that becomes the root and takes in the old rule, which must survive as
// the same object.
TEST_F(AdvancedFilterDialogTest, ARuleAtTheRootIsWrappedIntoANewAndGroup)
{
    Criterion* single = nullptr;
    m_document.Edit(QStringLiteral("Rule"), [&] {
        single = hl::serialization::Create<Criterion>(m_tasks, "name", Criterion::STARTS_WITH, Value(std::string("F")));
    });
    AdvancedFilterDialog dialog(*m_tasks, hl::domain::Task::ClassId());
    dialog.GetAddButton()->click();
    Criterion* root = m_tasks->criterion();
    ASSERT_NE(root, single);
    EXPECT_EQ(root->op(), Criterion::AND);
    const std::vector<Criterion*> criteria = root->GetCriteria();
    ASSERT_EQ(criteria.size(), 2U);
    // Membership is checked rather than position, so the order of the two rules is left open.
    EXPECT_NE(std::find(criteria.begin(), criteria.end(), single), criteria.end());
    EXPECT_EQ(single->GetCriterionParent(), root);
}

// Choosing a property has to discard the old operator and value, since these may not suit the new
// type: the rule starts as contains "Cut", which means nothing for a date or a number.
TEST_F(AdvancedFilterDialogTest, ChoosingAPropertyResetsOperatorAndValueByType)
{
    AddTree();
    struct Case {
        std::string property;
        Value value;
        QStringList operators;
    };
    const QStringList equality {"equals", "does not equal"};
    const QStringList ordered {"equals", "does not equal", "is less than", "is less than or equal to",
        "is greater than", "is greater than or equal to"};
    const QStringList texts {"equals", "does not equal", "contains", "does not contain", "starts with", "ends with"};
    // Pairs a property with the value expected after choosing it and the operators then offered.
    // Dates and quantities can be ordered, strings can be searched, and the remaining properties
    // allow equality tests alone, including "constraintType", although its value is a number.
    const Case cases[] = {
        {"startTime", hl::date::Date::Now().GetDayStart(), ordered},
        {"quantity", 0.0, ordered},
        {"completion", 0.0, ordered},
        {"comment", std::string(), texts},
        {"milestone", false, equality},
        {"material", Value(std::in_place_type<hl::domain::Object*>, nullptr), equality},
        {"constraintType", 0.0, equality},
    };
    // One dialog and one rule serve for the whole table, so a case starts from the property and
    // value that the case before left behind.
    AdvancedFilterDialog dialog(*m_tasks, hl::domain::Task::ClassId());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.property);
        const int index = PropertyIndex(dialog, c.property);
        ASSERT_GE(index, 0);
        // An index of 3, for example, is written as 5, past the two values that stand for groups.
        FindItem(dialog, m_nameRule)->setData(AdvancedFilterDialog::PropertyColumn, Qt::EditRole, 2 + index);
        EXPECT_EQ(m_nameRule->property(), c.property);
        EXPECT_EQ(m_nameRule->op(), Criterion::EQUAL);
        EXPECT_EQ(m_nameRule->value(), c.value);
        Refresh();
        EXPECT_EQ(OperatorTexts(*FindItem(dialog, m_nameRule)), c.operators);
    }
    // Integers are never offered.
    for (const char* integer : {"priority", "materialBasedId", "outlineLevel"}) {
        EXPECT_EQ(PropertyIndex(dialog, integer), -1) << integer;
    }

    // Another operator is found by its text.
    FindItem(dialog, m_nameRule)->setData(AdvancedFilterDialog::PropertyColumn, Qt::EditRole,
        2 + PropertyIndex(dialog, "comment"));
    Refresh();
    // The cell's data is a copy, so the option is changed here and written back as a whole.
    auto option = FindItem(dialog, m_nameRule)->data(AdvancedFilterDialog::OperatorColumn, Qt::EditRole).value<hl::gui::OptionItem>();
    // Counted from zero in the list of texts, 3 is "does not contain".
    option.value = 3;
    FindItem(dialog, m_nameRule)->setData(AdvancedFilterDialog::OperatorColumn, Qt::EditRole, QVariant::fromValue(option));
    EXPECT_EQ(m_nameRule->op(), Criterion::DOES_NOT_CONTAIN);

    // A group becomes an OR group through its first cell.
    FindItem(dialog, m_root)->setData(AdvancedFilterDialog::PropertyColumn, Qt::EditRole, 1);
    EXPECT_EQ(m_root->op(), Criterion::OR);
}

// Typing letters into a number cell and pressing Return must leave the rule's value at 100,
// neither cleared nor set to zero.
TEST_F(AdvancedFilterDialogTest, LettersForANumberAreRefusedAndTheRuleKeepsItsValue)
{
    AddTree();
    AdvancedFilterDialog dialog(*m_tasks, hl::domain::Task::ClassId());
    dialog.show();
    QTreeWidgetItem* item = FindItem(dialog, m_quantityRule);
    ASSERT_NE(item, nullptr);
    dialog.GetTree()->setCurrentItem(item, AdvancedFilterDialog::ValueColumn);
    dialog.GetTree()->editItem(item, AdvancedFilterDialog::ValueColumn);
    // The editor exists while the cell is being edited, so it is looked up by type after editItem
    // has opened it.
    auto* editor = dialog.GetTree()->findChild<hl::gui::NumberEdit*>();
    ASSERT_NE(editor, nullptr);
    editor->setFocus();
    // Selects the present text first, so that accepted letters would replace the number and the
    // checks below would notice.
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(editor, QStringLiteral("abc"));
    EXPECT_FALSE(editor->GetText().contains(QLatin1Char('a')));
    QTest::keyClick(editor, Qt::Key_Return);
    Refresh();
    EXPECT_EQ(m_quantityRule->value(), Value(100.0));
}

// A filter can name a property that the class does not offer. The rule must then stay visible by
// its raw name, with an icon and without editing, and must stay in the filter until the user
// removes it.
TEST_F(AdvancedFilterDialogTest, ARuleOnAnUnknownPropertyIsShownWithAWarningAndKept)
{
    AddTree();
    Criterion* unknown = nullptr;
    m_document.Edit(QStringLiteral("Unknown"), [&] {
        unknown = hl::serialization::Create<Criterion>(m_root, "formerField", Criterion::EQUAL, Value(1.0));
    });
    AdvancedFilterDialog dialog(*m_tasks, hl::domain::Task::ClassId());
    dialog.show();
    // Shown dialogs take their remembered size: widen it afterwards.
    dialog.resize(820, 300);
    QCoreApplication::processEvents();
    const QTreeWidgetItem* item = FindItem(dialog, unknown);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text(AdvancedFilterDialog::PropertyColumn), "formerField");
    EXPECT_FALSE(item->icon(AdvancedFilterDialog::PropertyColumn).isNull());
    EXPECT_FALSE(item->flags() & Qt::ItemIsEditable);
    // Without a known property there is no type to choose operators by, so the cell stays empty.
    EXPECT_TRUE(item->text(AdvancedFilterDialog::OperatorColumn).isEmpty());

    const QTreeWidgetItem* andItem = FindItem(dialog, m_root);
    const QTreeWidgetItem* orItem = FindItem(dialog, m_group);
    // The two kinds of group are told apart by background colour, so both are pinned here.
    EXPECT_EQ(andItem->background(0).color(), QColor(255, 232, 158));
    EXPECT_EQ(orItem->background(0).color(), QColor(218, 247, 204));
    EXPECT_TRUE(andItem->isFirstColumnSpanned());
    EXPECT_TRUE(andItem->font(0).bold());
    // Groups and route criteria come before rules, rules by property name.
    ASSERT_EQ(andItem->childCount(), 3);
    EXPECT_EQ(dialog.GetCriterion(andItem->child(0)), m_group);
    // "formerField" sorts before "name", although it was added last.
    EXPECT_EQ(dialog.GetCriterion(andItem->child(1)), unknown);
    EXPECT_EQ(dialog.GetCriterion(andItem->child(2)), m_nameRule);
    SaveScreenshot(dialog, QStringLiteral("AdvancedFilterDialog_Groups"));

    // The next refill keeps it; it can be removed.
    dialog.Update();
    EXPECT_NE(FindItem(dialog, unknown), nullptr);
    // RemoveSelected works on the whole selection, so an item left selected would be removed as
    // well and the count below would be wrong.
    dialog.GetTree()->clearSelection();
    FindItem(dialog, unknown)->setSelected(true);
    dialog.GetRemoveButton()->click();
    // The root had three criteria; the name rule and the group are left.
    EXPECT_EQ(m_root->GetCriteria().size(), 2U);
}

// Removing the group also removes the rule inside it, so the dialog must cope with a selected rule
// that is already gone when its turn comes.
TEST_F(AdvancedFilterDialogTest, RemovingAGroupWithItsSelectedRuleRemovesBoth)
{
    AddTree();
    // The ids are taken beforehand because the pointers cannot be used once the objects are
    // removed.
    const boost::uuids::uuid groupId = m_group->GetObjectId();
    const boost::uuids::uuid ruleId = m_quantityRule->GetObjectId();
    AdvancedFilterDialog dialog(*m_tasks, hl::domain::Task::ClassId());
    FindItem(dialog, m_quantityRule)->setSelected(true);
    FindItem(dialog, m_group)->setSelected(true);
    dialog.RemoveSelected();
    auto& objects = m_tasks->GetStateManager().GetObjectManager();
    EXPECT_EQ(objects.GetObject(groupId), nullptr);
    EXPECT_EQ(objects.GetObject(ruleId), nullptr);
    EXPECT_EQ(m_root->GetCriteria(), std::vector<Criterion*> {m_nameRule});
}

// Moving an item in the tree has to move the criterion as well. A drop on a group is carried out,
// while a drop on a rule is refused and the item returns to its old place.
TEST_F(AdvancedFilterDialogTest, ARuleDroppedOnAGroupMovesIntoIt)
{
    AddTree();
    AdvancedFilterDialog dialog(*m_tasks, hl::domain::Task::ClassId());
    // What an internal move does to the tree: the item leaves its place and
    // is inserted under the item it was dropped on.
    const auto move = [&dialog](const Criterion* moved, const Criterion* target) {
        QTreeWidgetItem* item = FindItem(dialog, moved);
        // takeChild hands the item over to the caller, and addChild gives it to its new parent.
        QTreeWidgetItem* taken = item->parent()->takeChild(item->parent()->indexOfChild(item));
        FindItem(dialog, target)->addChild(taken);
    };
    // The refused drop comes first, so that the later move still starts with the rule in the root.
    move(m_nameRule, m_quantityRule);
    Refresh();
    EXPECT_EQ(m_nameRule->GetCriterionParent(), m_root) << "a rule takes no rules";
    ASSERT_NE(FindItem(dialog, m_nameRule), nullptr);
    EXPECT_EQ(FindItem(dialog, m_nameRule)->parent(), FindItem(dialog, m_root));

    move(m_nameRule, m_group);
    Refresh();
    EXPECT_EQ(m_nameRule->GetCriterionParent(), m_group);
    // The rule must leave its old parent as well as join the new one.
    EXPECT_EQ(m_root->GetCriteria(), std::vector<Criterion*> {m_group});
    EXPECT_EQ(FindItem(dialog, m_nameRule)->parent(), FindItem(dialog, m_group));
}

// Mixes adding, changing and removing before the dialog is cancelled, then compares the archived
// document and the number of undo steps with those from before. A leftover object or an extra undo
// step would make one of the two differ.
TEST_F(AdvancedFilterDialogTest, CancelAfterManyEditsLeavesTheFilterAsItWas)
{
    AddTree();
    const std::string before = GetArchiveText(m_document.GetDocument());
    const int steps = m_document.GetUndoCount();
    {
    // The inner block destroys the dialog before the document is compared.
    AdvancedFilterDialog dialog(*m_tasks, hl::domain::Task::ClassId());
    // The steps run while the dialog is modal; false is the result expected after reject.
    EXPECT_FALSE(RunModal(dialog, [&dialog, this] {
        dialog.GetAddButton()->click();
        dialog.Update();
        FindItem(dialog, m_nameRule)->setData(AdvancedFilterDialog::PropertyColumn, Qt::EditRole, 1);
        dialog.Update();
        FindItem(dialog, m_quantityRule)->setSelected(true);
        dialog.RemoveSelected();
        dialog.Update();
        // With no current item the next rule goes into the root again.
        dialog.GetTree()->setCurrentItem(nullptr);
        dialog.GetAddButton()->click();
        dialog.reject();
    }));
    }
    EXPECT_EQ(m_document.GetUndoCount(), steps);
    // Comparing inside EXPECT_TRUE keeps two long archive texts out of the message when the test
    // fails.
    EXPECT_TRUE(GetArchiveText(m_document.GetDocument()) == before);
}

// Cancelling the route dialog takes back the route criterion but not the group created to hold it.
// Accepting on the second try must then leave exactly one route in that same group.
TEST_F(AdvancedFilterDialogTest, RouteCriteriaAreForHaulsAndACancelledOneIsGone)
{
    AdvancedFilterDialog dialog(*m_hauls, hl::domain::Haul::ClassId());
    ASSERT_NE(dialog.GetAddRouteButton(), nullptr);
    EXPECT_EQ(dialog.GetAddRouteButton()->text(), "Add route criterion...");

    // The answer is set up before the click, because the click opens a modal dialog and does not
    // return until that closes.
    AnswerNextModal(false);
    dialog.GetAddRouteButton()->click();
    ASSERT_NE(m_hauls->criterion(), nullptr) << "the group made for it stays";
    EXPECT_TRUE(m_hauls->criterion()->GetCriteria().empty());

    Refresh();
    AnswerNextModal(true);
    dialog.GetAddRouteButton()->click();
    ASSERT_EQ(m_hauls->criterion()->GetCriteria().size(), 1U);
    const Criterion* route = m_hauls->criterion()->GetCriteria().front();
    EXPECT_TRUE(route->IsKindOf(RouteCriterion::ClassId()));
    Refresh();
    const QTreeWidgetItem* item = FindItem(dialog, route);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text(0), "Route contains: (None)");
    // A route criterion is not edited in its cell, unlike a rule.
    EXPECT_FALSE(item->flags() & Qt::ItemIsEditable);
}

// Checks the text shown for a route criterion, from one with nothing set to ones with a place, a
// direction or road classes.
TEST_F(AdvancedFilterDialogTest, RouteCriteriaDescribeThemselves)
{
    const auto& sample = m_document.GetSample();
    hl::domain::Intersection* crossing = nullptr;
    m_document.Edit(QStringLiteral("Crossing"), [&] {
        sample.road->SetName("Road");
        sample.sectionA->SetName("Section A");
        // An intersection joins two objects and has a name of its own, which lets the table tell
        // it apart from a road.
        crossing = hl::serialization::Create<hl::domain::Intersection>(*sample.road, *sample.sectionA);
        crossing->SetName("Crossing");
    });
    struct Case {
        std::function<void(RouteCriterion&)> set;
        QString text;
    };
    // A station is shown for a road but left out for the crossing, even though it is set there.
    // With useRoadClasses the text speaks of classes instead of a place: one class gives the
    // singular, an empty list gives the plural with nothing after the colon, and roadClassAllow
    // set to false turns the sentence negative.
    const Case cases[] = {
        {[](RouteCriterion&) {}, "Route contains: (None)"},
        {[&](RouteCriterion& r) {
             Set<hl::domain::Object*>(r, "object", sample.road);
             Set(r, "station", std::optional<double>(250.0));
         },
            "Route contains: Road: 250"},
        {[&](RouteCriterion& r) {
             // The template argument is given because T would otherwise be deduced as a pointer to
             // Intersection instead of the base class.
             Set<hl::domain::Object*>(r, "object", crossing);
             Set(r, "station", std::optional<double>(250.0));
             Set(r, "direction", RouteCriterion::BACKWARD);
         },
            "Route contains: Crossing (Backward)"},
        {[&](RouteCriterion& r) {
             Set<hl::domain::Object*>(r, "object", sample.road);
             Set(r, "direction", RouteCriterion::FORWARD);
         },
            "Route contains: Road (Forward)"},
        {[](RouteCriterion& r) {
             Set(r, "useRoadClasses", true);
             Set(r, "roadClasses", RouteCriterion::RoadClasses {"Gravel"});
         },
            "Route uses road class: Gravel"},
        {[](RouteCriterion& r) {
             Set(r, "useRoadClasses", true);
             Set(r, "roadClassAllow", false);
         },
            "Route doesn't use road classes: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        RouteCriterion* route = nullptr;
        // The route is placed directly under the haul filter, without a group, since its
        // description needs no tree around it.
        m_document.Edit(QStringLiteral("Route"), [&] {
            route = hl::serialization::Create<RouteCriterion>(m_hauls);
            c.set(*route);
        });
        EXPECT_EQ(hl::gui::DescribeRouteCriterion(*route), c.text);
        // Destroyed after its check so that the next case does not find an earlier route in the
        // filter.
        m_document.Edit(QStringLiteral("Gone"), [&] { route->Destroy(); });
    }
}

} // namespace
