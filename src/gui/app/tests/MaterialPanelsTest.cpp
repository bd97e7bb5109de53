/*
 * These tests drive the material panels (suitabilities, unit conversions and dependencies) through
 * their trees, tables and buttons, and check the materials, the undo steps and the refreshed
 * cells. The base fixture builds a small network of materials in one edit, and the derived
 * fixtures add a host with a panel in it. Dialogs are modal, so the answer is always set up before
 * the call that opens one. A host that goes away without being accepted rolls back what its panels
 * did, which several tests use for their last check. Rows are looked up again after a change,
 * because their place in the view can move.
 */
#include "GraphicalViewTestSupport.h"
#include "PanelEditing.h"
#include "PanelTestHost.h"
#include "ShellTestApplication.h"
#include "ViewTestSupport.h"

#include "gui/framework/Accessors.h"
#include "gui/framework/Conversions.h"
#include "gui/framework/ValueTypes.h"
#include "gui/panels/MaterialDependencyWidget.h"
#include "gui/panels/MaterialWidget.h"
#include "gui/panels/UnitsWidget.h"
#include "gui/widgets/UnitItemDelegate.h"

#include "domain/Material.h"
#include "domain/Project.h"
#include "serialization/ObjectFactory.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QHeaderView>
#include <QMessageBox>
#include <QRadioButton>
#include <QTest>
#include <QTreeWidget>

#include <memory>

namespace {

namespace test = hl::gui::test;
using hl::domain::Material;

QString ItemName(const QTreeWidgetItem& item)
{
    // Column 0 holds the object itself and not its name. A row without an object gives an empty
    // string.
    const hl::domain::Object* object = hl::gui::ToObject(item.data(0, Qt::EditRole));
    return object ? QString::fromStdString(object->GetName()) : QString();
}

// The names of the tree's rows, children after their parent behind "  ".
QStringList TreeRows(const QTreeWidget& tree)
{
    // Goes two levels deep, which is enough for pairs and the refined materials under them.
    QStringList rows;
    for (int top = 0; top < tree.topLevelItemCount(); ++top) {
        const QTreeWidgetItem* item = tree.topLevelItem(top);
        rows << ItemName(*item);
        for (int child = 0; child < item->childCount(); ++child) {
            rows << QStringLiteral("  ") + ItemName(*item->child(child));
        }
    }
    return rows;
}

// Searches the top level only. A refined row is reached as a child of its pair, so a refined Sand
// is not mistaken for a Sand that is a pair itself. Gives null when no row has the name.
QTreeWidgetItem* FindTreeItem(const QTreeWidget& tree, const QString& name)
{
    for (int top = 0; top < tree.topLevelItemCount(); ++top) {
        if (ItemName(*tree.topLevelItem(top)) == name) {
            return tree.topLevelItem(top);
        }
    }
    return nullptr;
}

// The sample's Rock (cut) feeds Fill and the facility Plant, which refines
// it into Sand (no usage); Clay is a second cut material for Fill and for
// Embankment.
class MaterialPanelsTest : public ::testing::Test {
protected:
    // Makes the materials and their links as one step, so tests compare undo counts with a count
    // taken later and not with zero.
    MaterialPanelsTest()
    {
        hl::gui::RegisterCustomTypes();
        m_document.Edit(QStringLiteral("Materials"), [this] {
            rock = m_document.GetSample().rock;
            fill = m_document.GetSample().fill;
            sand = Make("Sand", "t");
            clay = Make("Clay", "m3");
            plant = Make("Plant", "t");
            embankment = Make("Embankment", "m3");
            // Refining Rock into Sand also makes Rock a source of Plant. The tests count on that
            // pair without it being added separately.
            plant->AddOrUpdateRefining(*rock, *sand, 0.8);
            fill->AddOrUpdateSource(*clay, 1.0);
            embankment->AddOrUpdateSource(*clay, 1.0);
        });
    }

    // Called from within the constructor's edit, so the new material and its name and unit belong
    // to that step.
    Material* Make(const std::string& name, const std::string& unit)
    {
        auto* material = hl::serialization::Create<Material>(static_cast<hl::domain::Object*>(&m_document.GetProject()));
        material->SetName(name);
        material->SetUnit(unit);
        return material;
    }

    // Returns the panel shown and exposed, and the caller owns it. The wait is an EXPECT because
    // an ASSERT cannot be used in a function that returns a value.
    std::unique_ptr<hl::gui::MaterialWidget> MakePanel(Material& material)
    {
        auto panel = std::make_unique<hl::gui::MaterialWidget>(material, nullptr);
        panel->resize(520, 360);
        panel->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(panel.get()));
        return panel;
    }

    // The comma expression runs the application setup for its effect. Members are initialised in
    // the order they are declared, so this one has to stay above the document, which is made next.
    bool m_applicationReady = (test::EnsureShellTestApplication(), true);
    test::SampleViewDocument m_document;
    // The materials belong to the project, so these pointers are plain and nothing here deletes
    // them.
    Material* rock = nullptr;
    Material* fill = nullptr;
    Material* sand = nullptr;
    Material* clay = nullptr;
    Material* plant = nullptr;
    Material* embankment = nullptr;
};

TEST_F(MaterialPanelsTest, TheDirectionFollowsTheMassUsageAndRefinedRowsSitUnderTheirPair)
{
    // Cut material lists its destinations, while fill and facility list their sources. Sand has no
    // usage, so its panel starts in the "to" direction with an empty tree.
    struct Case {
        Material* material;
        bool to;
        QStringList rows;
    };
    const Case cases[] = {
        {rock, true, {"Fill", "Plant", "  Sand"}},
        {fill, false, {"Clay", "Rock"}},
        {plant, false, {"Rock", "  Sand"}},
        {sand, true, {}},
    };
    for (const Case& c : cases) {
        auto panel = MakePanel(*c.material);
        SCOPED_TRACE(c.material->GetName());
        EXPECT_EQ(panel->IsDirectionTo(), c.to);
        EXPECT_EQ(panel->GetFromButton()->isChecked(), !c.to);
        // Pairs are listed by name, so Clay comes before Rock, and a refined row follows directly
        // under its pair.
        EXPECT_EQ(TreeRows(*panel->GetTree()), c.rows);
    }

    auto panel = MakePanel(*rock);
    QTreeWidgetItem* toPlant = FindTreeItem(*panel->GetTree(), QStringLiteral("Plant"));
    ASSERT_TRUE(toPlant);
    EXPECT_EQ(toPlant->text(2), QStringLiteral("m3 → t"));
    // Column 1 holds the coefficient as a NumberItem and column 2 the units. For the Sand row that
    // is the 0.8 given in the constructor.
    EXPECT_DOUBLE_EQ(*qvariant_cast<hl::gui::NumberItem>(toPlant->child(0)->data(1, Qt::EditRole)).value, 0.8);
    EXPECT_EQ(toPlant->child(0)->text(2), QStringLiteral("m3 → t"));
    EXPECT_TRUE(toPlant->isExpanded());
    test::SaveScreenshot(*panel, QStringLiteral("material-refined-rows"));

    auto fromPanel = MakePanel(*plant);
    // Seen from Plant the units still read from Rock to Plant: they follow the material's way and
    // not the panel's direction.
    EXPECT_EQ(FindTreeItem(*fromPanel->GetTree(), QStringLiteral("Rock"))->text(2), QStringLiteral("m3 → t"));
}

TEST_F(MaterialPanelsTest, AddOffersTheMaterialsOfTheDirectionAtCoefficientOne)
{
    auto toPanel = MakePanel(*rock);
    QStringList offered;
    // Sets up the answer for the dialog that Add opens. The names on offer are written to the list
    // while that dialog is up, so it is read only after Add has returned.
    test::ChooseInNextSelection({"Sand"}, &offered);
    const int steps = m_document.GetUndoCount();
    toPanel->Add();
    // Fill and Plant are linked already, Clay is cut material and Rock is the panel's own, which
    // leaves these two.
    EXPECT_EQ(offered, (QStringList {"Embankment", "Sand"}));
    EXPECT_DOUBLE_EQ(rock->GetCoeffTo(*sand), 1.0);
    EXPECT_EQ(m_document.GetUndoCount(), steps + 1);
    EXPECT_EQ(hl::gui::GetDocument()->GetLastChangeDescription(), QStringLiteral("Add suitabilities"));
    EXPECT_TRUE(FindTreeItem(*toPanel->GetTree(), QStringLiteral("Sand")));

    auto fromPanel = MakePanel(*embankment);
    test::ChooseInNextSelection({"Rock"}, &offered);
    fromPanel->Add();
    // Clay is a source of Embankment already, and Sand became a destination in the step above, so
    // Rock is the only one left.
    EXPECT_EQ(offered, (QStringList {"Rock"}));
    EXPECT_DOUBLE_EQ(embankment->GetCoeffFrom(*rock), 1.0);

    // A cancelled choice commits nothing.
    const int before = m_document.GetUndoCount();
    test::ChooseInNextSelection({});
    fromPanel->Add();
    EXPECT_EQ(m_document.GetUndoCount(), before);

    // Each Add was a step of its own, so two undos take them back, the latest first.
    hl::gui::GetDocument()->Undo();
    EXPECT_FALSE(embankment->HasSource(*rock));
    hl::gui::GetDocument()->Undo();
    EXPECT_FALSE(rock->HasDestination(*sand));
}

TEST_F(MaterialPanelsTest, AddRefinedAddsEachChoiceForEverySelectedPair)
{
    auto panel = MakePanel(*rock);
    // Both actions need a selected row, and a new panel has none selected.
    EXPECT_FALSE(panel->GetAddRefinedAction()->isEnabled());
    EXPECT_FALSE(panel->GetRemoveAction()->isEnabled());
    FindTreeItem(*panel->GetTree(), QStringLiteral("Fill"))->setSelected(true);
    FindTreeItem(*panel->GetTree(), QStringLiteral("Plant"))->setSelected(true);
    EXPECT_TRUE(panel->GetAddRefinedAction()->isEnabled());
    EXPECT_TRUE(panel->GetRemoveAction()->isEnabled());

    QStringList offered;
    test::ChooseInNextSelection({"Clay", "Rock"}, &offered);
    panel->AddRefined();
    // Cut, no usage and the material itself; two rows chosen, nothing excluded.
    EXPECT_EQ(offered, (QStringList {"Clay", "Rock", "Sand"}));
    // Two pairs times two choices make four refinings, each starting at one. The older refining of
    // Rock into Sand keeps its 0.8.
    for (const Material* facility : {fill, plant}) {
        EXPECT_DOUBLE_EQ(facility->GetRefiningCoeff(*rock, *clay), 1.0);
        EXPECT_DOUBLE_EQ(facility->GetRefiningCoeff(*rock, *rock), 1.0);
    }
    EXPECT_DOUBLE_EQ(plant->GetRefiningCoeff(*rock, *sand), 0.8);

    // One selected pair excludes what it refines already.
    panel->GetTree()->clearSelection();
    FindTreeItem(*panel->GetTree(), QStringLiteral("Plant"))->setSelected(true);
    test::ChooseInNextSelection({}, &offered);
    panel->AddRefined();
    // Plant now refines Rock into Clay, Rock and Sand, which were all that was on offer. The list
    // still held those three names, so finding it empty shows that it was filled anew.
    EXPECT_EQ(offered, QStringList {});
}

TEST_F(MaterialPanelsTest, CoefficientEditsAndRemovalsChangeTheirPairOnly)
{
    auto panel = MakePanel(*rock);
    hl::gui::NumberItem half;
    half.value = 0.5;
    // Writes to the cell under the edit role, without opening an editor. Fill's other source must
    // keep its coefficient.
    FindTreeItem(*panel->GetTree(), QStringLiteral("Fill"))->setData(1, Qt::EditRole, QVariant::fromValue(half));
    EXPECT_DOUBLE_EQ(fill->GetCoeffFrom(*rock), 0.5);
    EXPECT_DOUBLE_EQ(fill->GetCoeffFrom(*clay), 1.0);
    EXPECT_EQ(hl::gui::GetDocument()->GetLastChangeDescription(), QStringLiteral("Change: Coefficient"));
    // Lets pending events run, then finds the row again and does not rely on the earlier item.
    QCoreApplication::processEvents();
    EXPECT_DOUBLE_EQ(
        *qvariant_cast<hl::gui::NumberItem>(FindTreeItem(*panel->GetTree(), QStringLiteral("Fill"))->data(1, Qt::EditRole)).value,
        0.5);

    QTreeWidgetItem* refined = FindTreeItem(*panel->GetTree(), QStringLiteral("Plant"))->child(0);
    hl::gui::NumberItem ratio;
    ratio.value = 0.6;
    refined->setData(1, Qt::EditRole, QVariant::fromValue(ratio));
    EXPECT_DOUBLE_EQ(plant->GetRefiningCoeff(*rock, *sand), 0.6);
    QCoreApplication::processEvents();

    // Removing a refined row takes away that refining only, and the pair above it stays. Removing
    // a pair's own row, as done next with Fill, ends the pair.
    FindTreeItem(*panel->GetTree(), QStringLiteral("Plant"))->child(0)->setSelected(true);
    panel->Remove();
    EXPECT_FALSE(plant->IsRefinable(*rock, *sand));
    EXPECT_TRUE(plant->HasSource(*rock));
    FindTreeItem(*panel->GetTree(), QStringLiteral("Fill"))->setSelected(true);
    panel->Remove();
    EXPECT_FALSE(fill->HasSource(*rock));
    EXPECT_TRUE(fill->HasSource(*clay));

    // One undo takes back the last removal only. The coefficient returns as the edited 0.5 and not
    // as it was before the edit.
    hl::gui::GetDocument()->Undo();
    EXPECT_DOUBLE_EQ(fill->GetCoeffFrom(*rock), 0.5);
}

TEST_F(MaterialPanelsTest, SwitchingDirectionAsksBeforeRemovingTheSuitabilities)
{
    auto panel = MakePanel(*rock);
    const int steps = m_document.GetUndoCount();
    QString asked;
    // Set up before the click, because the click does not return until the message box is closed.
    test::AnswerNextModal<QMessageBox>([&](QMessageBox* box) {
        asked = box->text();
        box->button(QMessageBox::No)->click();
    });
    panel->GetFromButton()->click();
    EXPECT_EQ(asked, QStringLiteral("Changing mass usage will remove all existing suitabilities for this type. Proceed?"));
    // After a No everything stays as it was: the direction, the links and the undo count.
    EXPECT_TRUE(panel->IsDirectionTo());
    EXPECT_TRUE(rock->HasDestination(*fill));
    EXPECT_EQ(m_document.GetUndoCount(), steps);

    test::AnswerNextModal<QMessageBox>([](QMessageBox* box) { box->button(QMessageBox::Yes)->click(); });
    panel->GetFromButton()->click();
    EXPECT_FALSE(panel->IsDirectionTo());
    EXPECT_FALSE(rock->HasSourcesOrDestinations());
    // The links to Fill and to Plant both go, as a single step, so one undo brings them back
    // together.
    EXPECT_FALSE(plant->HasSource(*rock));
    EXPECT_EQ(m_document.GetUndoCount(), steps + 1);
    EXPECT_EQ(hl::gui::GetDocument()->GetLastChangeDescription(), QStringLiteral("Remove all suitabilities"));

    // Without suitabilities the direction simply changes.
    panel->GetToButton()->click();
    EXPECT_TRUE(panel->IsDirectionTo());
    // With no links to remove the project does not change, so switching back adds no undo step.
    EXPECT_EQ(m_document.GetUndoCount(), steps + 1);

    hl::gui::GetDocument()->Undo();
    EXPECT_TRUE(rock->HasDestination(*fill));
    // The refining belonged to the removed pair and has to come back with its own coefficient, not
    // with one.
    EXPECT_DOUBLE_EQ(plant->GetRefiningCoeff(*rock, *sand), 0.8);
}

TEST_F(MaterialPanelsTest, CancellingTheHostUndoesThePanelsSteps)
{
    const int steps = m_document.GetUndoCount();
    {
        // The host lives in this block only. Leaving the block destroys it without its being
        // accepted, which counts as cancelling. The panel belongs to the host, so the reference
        // ends with it.
        test::PanelTestHost host(QStringLiteral("Edit material"));
        auto& panel = host.AddPanel<hl::gui::MaterialWidget>(*rock);
        test::ChooseInNextSelection({"Sand"});
        panel.Add();
        FindTreeItem(*panel.GetTree(), QStringLiteral("Fill"))->setSelected(true);
        panel.Remove();
        EXPECT_TRUE(rock->HasDestination(*sand));
        EXPECT_FALSE(rock->HasDestination(*fill));
    }
    EXPECT_FALSE(rock->HasDestination(*sand));
    EXPECT_TRUE(rock->HasDestination(*fill));
    // The rolled back steps must not stay behind in the undo history either.
    EXPECT_EQ(m_document.GetUndoCount(), steps);
}

// Edits the units of Fill, whose own unit is m3, in a host that stays open during the test. The
// base constructor has run before this one, so the material is there.
class UnitsPanelTest : public MaterialPanelsTest {
protected:
    UnitsPanelTest()
    {
        m_host = std::make_unique<test::PanelTestHost>(QStringLiteral("Edit material"));
        m_units = &m_host->AddPanel<hl::gui::UnitsWidget>(*fill);
        m_host->show();
        QCoreApplication::processEvents();
    }

    hl::gui::UnitsWidget& Units() { return *m_units; }
    // Finds a row by the unit's name, or gives -1. Rows can move when a unit is added or renamed,
    // so an index is good until the next change.
    int RowOf(const QString& name)
    {
        for (int row = 0; row < m_units->GetRowCount(); ++row) {
            if (m_units->GetString(row, 0) == name) {
                return row;
            }
        }
        return -1;
    }
    // The last row is always the blank one, and typing a name there adds a unit.
    int EmptyRow() { return m_units->GetRowCount() - 1; }

    // Declared in the derived class, so it is destroyed before the document of the base class. The
    // rollback on destruction needs that document.
    std::unique_ptr<test::PanelTestHost> m_host;
    hl::gui::UnitsWidget* m_units = nullptr;
};

TEST_F(UnitsPanelTest, WithoutConversionsTheOwnUnitShowsBoldAtOneAboveAnEmptyRow)
{
    auto& table = Units();
    ASSERT_EQ(table.GetRowCount(), 2);
    EXPECT_EQ(table.GetString(0, 0), QStringLiteral("m3"));
    EXPECT_TRUE(table.IsBold(0, 0));
    EXPECT_FALSE(table.GetData(0, 0, hl::gui::UnitItemDelegate::SuffixRole).toString().isEmpty());
    EXPECT_DOUBLE_EQ(table.GetDouble(0, 1), 1.0);
    // A unit converts to itself at one, so its coefficient is shown but cannot be changed.
    EXPECT_FALSE(table.IsEditable(0, 1));
    EXPECT_FALSE(table.IsEnabled(0, 1));
    EXPECT_TRUE(table.GetString(1, 0).isEmpty());
    EXPECT_TRUE(table.IsEditable(1, 0));
    // Without a name there is nothing the coefficient could belong to, so the name has to be
    // entered first.
    EXPECT_FALSE(table.IsEditable(1, 1));
    EXPECT_EQ(table.model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Coefficient (→ m3)"));
    test::SaveScreenshot(*m_host, QStringLiteral("units-own-unit-bold"));
}

TEST_F(UnitsPanelTest, NewUnitsTakeTheTablesFactorOrOneAndOnlyOwnEntriesAreEditable)
{
    auto& table = Units();
    test::EditCell(table, EmptyRow(), 0, QStringLiteral("bucket"));
    // The name is not in the table of known units, so its factor starts at one and is left to the
    // user.
    EXPECT_EQ(fill->unitConversions(), (Material::UnitConversions {{"bucket", 1.0}}));
    const int bucket = RowOf(QStringLiteral("bucket"));
    ASSERT_GE(bucket, 0);
    EXPECT_TRUE(table.IsEditable(bucket, 1));
    EXPECT_TRUE(table.IsEnabled(bucket, 1));
    test::EditCell(table, bucket, 1, 2.5);
    EXPECT_DOUBLE_EQ(fill->unitConversions().at("bucket"), 2.5);

    test::EditCell(table, EmptyRow(), 0, QStringLiteral("yd3"));
    // A yard is 0.9144 m, and 0.9144 cubed is 0.764554857984. The factor is known, so its cell is
    // read-only, unlike the one of the bucket.
    EXPECT_NEAR(fill->unitConversions().at("yd3"), 0.764554857984, 1e-9);
    const int yard = RowOf(QStringLiteral("yd3"));
    ASSERT_GE(yard, 0);
    EXPECT_FALSE(table.IsEditable(yard, 1));
    EXPECT_FALSE(table.IsEnabled(yard, 1));
    EXPECT_TRUE(table.GetData(yard, 0, hl::gui::UnitItemDelegate::SuffixRole).toString().startsWith(" ("));
    test::SaveScreenshot(*m_host, QStringLiteral("units-read-only-greyed"));

    // A name the conversions hold already changes nothing.
    const Material::UnitConversions before = fill->unitConversions();
    test::EditCell(table, EmptyRow(), 0, QStringLiteral("bucket"));
    EXPECT_EQ(fill->unitConversions(), before);
    // Renaming a row to a name already in use is refused as well. Otherwise two conversions would
    // end up under one name.
    test::EditCell(table, yard, 0, QStringLiteral("bucket"));
    EXPECT_EQ(fill->unitConversions(), before);
}

TEST_F(UnitsPanelTest, TheOwnUnitRowRenamesTheUnitButNeverIntoAConversion)
{
    auto& table = Units();
    test::EditCell(table, EmptyRow(), 0, QStringLiteral("bucket"));
    test::EditCell(table, RowOf(QStringLiteral("m3")), 0, QStringLiteral("bucket"));
    // Were the own unit renamed to bucket, the material would hold a conversion of its unit to
    // itself, so the old name stays.
    EXPECT_EQ(fill->unit(), "m3");
    EXPECT_EQ(fill->unitConversions(), (Material::UnitConversions {{"bucket", 1.0}}));

    test::EditCell(table, RowOf(QStringLiteral("m3")), 0, QStringLiteral("cy"));
    EXPECT_EQ(fill->unit(), "cy");
    // Renaming the unit leaves the stored factors as they are, and only the heading follows the
    // new name.
    EXPECT_EQ(fill->unitConversions(), (Material::UnitConversions {{"bucket", 1.0}}));
    EXPECT_EQ(table.model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Coefficient (→ cy)"));
    EXPECT_TRUE(table.IsBold(RowOf(QStringLiteral("cy")), 0));

    // Deleting the own unit's row changes nothing; a conversion's row removes it.
    test::SelectRows(table, {RowOf(QStringLiteral("cy"))});
    // Sends the table's signal directly, in place of a key press, and then lets pending events run
    // before the result is read.
    Q_EMIT table.DeletePressed();
    QCoreApplication::processEvents();
    EXPECT_EQ(fill->unit(), "cy");
    EXPECT_EQ(fill->unitConversions().size(), 1U);
    test::SelectRows(table, {RowOf(QStringLiteral("bucket"))});
    Q_EMIT table.DeletePressed();
    QCoreApplication::processEvents();
    EXPECT_TRUE(fill->unitConversions().empty());

    // Destroying the host undoes the rename and brings back m3. The table is gone with it, so from
    // here on only the material may be read.
    m_host.reset();
    EXPECT_EQ(fill->unit(), "m3");
}

// Lays a chain over the materials: Clay, then Rock, then Sand, then Fill. Plant stays outside it
// as a material that can be linked freely.
class DependencyPanelTest : public MaterialPanelsTest {
protected:
    DependencyPanelTest()
    {
        // Fill follows Rock through Sand; Clay precedes Rock by one day.
        m_document.Edit(QStringLiteral("Dependencies"), [this] {
            sand->SetPredecessor(*rock, hl::date::TimeDuration::FromHours(8));
            fill->SetPredecessor(*sand, hl::date::TimeDuration::FromHours(0));
            rock->SetPredecessor(*clay, hl::date::TimeDuration::FromHours(8));
        });
        // Made after the dependencies, so that cancelling the host returns to them and does not
        // remove them.
        m_host = std::make_unique<test::PanelTestHost>(QStringLiteral("Edit material"));
    }

    // Opens the panel for one direction, predecessors or successors of the material. The host owns
    // the panel, so the reference is good while the host lives.
    hl::gui::MaterialDependencyWidget& Show(Material& material, bool predecessors)
    {
        auto& panel = m_host->AddPanel<hl::gui::MaterialDependencyWidget>(material, predecessors);
        m_host->show();
        QCoreApplication::processEvents();
        return panel;
    }

    std::unique_ptr<test::PanelTestHost> m_host;
};

TEST_F(DependencyPanelTest, PredecessorsThatWouldCloseACycleAreRefused)
{
    auto& table = Show(*rock, true);
    ASSERT_EQ(table.GetRowCount(), 2);
    EXPECT_EQ(hl::gui::ToObject(table.GetData(0, 0)), clay);
    // Rock cannot precede itself. Sand follows it directly and Fill through Sand, so either would
    // close a circle. Clay is listed already, and Plant has no link.
    EXPECT_FALSE(test::IsOffered(table, 0, *rock));
    EXPECT_FALSE(test::IsOffered(table, 0, *sand));
    EXPECT_FALSE(test::IsOffered(table, 0, *fill));
    EXPECT_FALSE(test::IsOffered(table, 0, *clay));
    EXPECT_TRUE(test::IsOffered(table, 0, *plant));

    // Writes to the cell past the list of offers, so the panel has to refuse the circle itself.
    // Plant is then accepted the same way and starts without delay.
    test::EditCell(table, 1, 0, hl::gui::ToQVariant(fill));
    EXPECT_FALSE(rock->HasPredecessor(*fill, false));
    test::EditCell(table, 1, 0, hl::gui::ToQVariant(plant));
    EXPECT_TRUE(rock->HasPredecessor(*plant, false));
    EXPECT_EQ(rock->GetPredecessorDelay(*plant), hl::date::TimeDuration::FromHours(0));
}

TEST_F(DependencyPanelTest, ADelayEditKeepsThePredecessorWithTheNewDelay)
{
    auto& table = Show(*rock, true);
    hl::gui::WorkTimeDurationItem twoDays {hl::date::TimeDuration::FromHours(16), nullptr};
    test::EditCell(table, 0, 1, QVariant::fromValue(twoDays));
    EXPECT_EQ(rock->GetPredecessorDelay(*clay), hl::date::TimeDuration::FromHours(16));
    // The new delay replaces the old one on the same link. A size of two would mean that a second
    // link had been added.
    EXPECT_EQ(rock->predecessors().size(), 1U);
    EXPECT_EQ(qvariant_cast<hl::gui::WorkTimeDurationItem>(table.GetData(0, 1)).duration,
        hl::date::TimeDuration::FromHours(16));

    // Clearing the material removes the link.
    test::EditCell(table, 0, 0, hl::gui::ToQVariant(nullptr));
    EXPECT_TRUE(rock->predecessors().empty());
    // Cancelling takes back both the new delay and the removal, so the first eight hours return
    // and not the sixteen.
    m_host.reset();
    EXPECT_EQ(rock->GetPredecessorDelay(*clay), hl::date::TimeDuration::FromHours(8));
}

TEST_F(DependencyPanelTest, SuccessorsShowTheDelayTheSuccessorKeeps)
{
    auto& table = Show(*rock, false);
    EXPECT_EQ(table.model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Successor"));
    ASSERT_EQ(table.GetRowCount(), 2);
    EXPECT_EQ(hl::gui::ToObject(table.GetData(0, 0)), sand);
    // The eight hours were set on Sand as the delay after Rock. The successor's panel shows that
    // value and not one kept by Rock.
    EXPECT_EQ(qvariant_cast<hl::gui::WorkTimeDurationItem>(table.GetData(0, 1)).duration,
        hl::date::TimeDuration::FromHours(8));
    // Clay precedes Rock, so it cannot follow it.
    EXPECT_FALSE(test::IsOffered(table, 0, *clay));
    EXPECT_FALSE(test::IsOffered(table, 0, *sand));
    // Fill already follows Rock through Sand, but a direct link as well closes no circle, so it is
    // on offer.
    EXPECT_TRUE(test::IsOffered(table, 0, *fill));

    test::EditCell(table, 1, 0, hl::gui::ToQVariant(plant));
    EXPECT_TRUE(plant->HasPredecessor(*rock, false));
    // Plant was entered in the second row but sorts before Sand, so Sand is now in row 1. This is
    // asserted first because the deletion below goes by row number.
    ASSERT_EQ(hl::gui::ToObject(table.GetData(1, 0)), sand);
    test::SelectRows(table, {1});
    Q_EMIT table.DeletePressed();
    QCoreApplication::processEvents();
    EXPECT_FALSE(sand->HasPredecessor(*rock, false));
}

} // namespace
