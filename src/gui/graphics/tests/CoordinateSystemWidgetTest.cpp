/*
 * Works a CoordinateSystemWidget the way a user would, through its group box, tree, filter and
 * text field, and checks what ends up in the project's coordinateSystem property. Most tests store
 * an id first and then call Open, so that the panel starts from a known state. Results are read
 * from the project and from the undo history as well as from the widgets, which shows both what
 * was stored and whether a step was made.
 */
#include "GraphicalViewTestSupport.h"
#include "PanelTestDialog.h"
#include "ShellTestApplication.h"
#include "ViewTestSupport.h"

#include "gui/framework/Document.h"
#include "gui/panels/CoordinateSystemWidget.h"

#include "domain/Project.h"
#include "geometry/CoordinateSystemManager.h"
#include "serialization/HistoryManager.h"
#include "serialization/Snapshot.h"
#include "serialization/StateManager.h"

#include <gtest/gtest.h>

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTreeWidget>

#include <memory>

namespace {

namespace test = hl::gui::test;
using hl::gui::CoordinateSystemWidget;

class CoordinateSystemPanel : public ::testing::Test {
protected:
    // The database path is set before any panel exists, since m_panel stays null until Open.
    CoordinateSystemPanel()
    {
        // Debian's proj-data, as the program is given its own copy.
        hl::geometry::CoordinateSystemManager::SetDataFilePath("/usr/share/proj/proj.db");
    }

    // Builds the panel from the project as it stands, so call SetStored first when the test needs
    // a given starting id. The panel has no parent and belongs to m_panel.
    void Open()
    {
        m_panel = std::make_unique<CoordinateSystemWidget>(m_document.GetProject(), nullptr);
        m_panel->resize(640, 420);
    }
    // Changes the property directly in a document edit, without going through the panel.
    void SetStored(const std::string& id)
    {
        m_document.Edit(QStringLiteral("System"),
            [&] { m_document.GetProject().GetProperty("coordinateSystem")->SetValue(std::any(id)); });
    }
    std::string Stored() { return m_document.GetProject().coordinateSystem(); }
    // The name of the newest history entry, which tells disabling a system from changing it.
    std::string LastStep()
    {
        return m_document.GetDocument().GetStateManager().GetHistoryManager().GetHead().GetName();
    }
    // Matches the whole id in column 0 and gives null if there is none. Rows hidden by the filter
    // are still found.
    QTreeWidgetItem* Row(const QString& id) const
    {
        const QList<QTreeWidgetItem*> found = m_panel->GetTree()->findItems(id, Qt::MatchExactly, 0);
        return found.isEmpty() ? nullptr : found.front();
    }
    // Filtered rows stay in the tree and are merely hidden, so the hidden flag decides, not the
    // number of rows.
    QStringList VisibleIds() const
    {
        QStringList ids;
        QTreeWidget* tree = m_panel->GetTree();
        for (int row = 0; row < tree->topLevelItemCount(); ++row) {
            if (!tree->topLevelItem(row)->isHidden()) {
                ids.append(tree->topLevelItem(row)->text(0));
            }
        }
        return ids;
    }
    // QLineEdit::setText does not emit editingFinished, so the signal is raised by hand to act as
    // Enter or a loss of focus would.
    void Confirm(const QString& text)
    {
        m_panel->GetSelectedEdit()->setText(text);
        Q_EMIT m_panel->GetSelectedEdit()->editingFinished();
    }

    // Comes first because the application must exist before the members after it are created.
    bool m_applicationReady = (test::EnsureShellTestApplication(), true);
    test::SampleViewDocument m_document;
    // Declared after the document so that it is destroyed before the project it was built on.
    std::unique_ptr<CoordinateSystemWidget> m_panel;
};

TEST_F(CoordinateSystemPanel, AnEmptySystemOpensUntickedWithNothingSelected)
{
    SetStored("");
    Open();
    EXPECT_FALSE(m_panel->GetGroupBox()->isChecked());
    EXPECT_FALSE(m_panel->GetTree()->isEnabled());
    EXPECT_TRUE(m_panel->GetTree()->selectedItems().isEmpty());
    EXPECT_TRUE(m_panel->GetSelectedEdit()->text().isEmpty());
    // The list is filled from the database even while the tree is disabled.
    EXPECT_GT(m_panel->GetTree()->topLevelItemCount(), 1000);
    EXPECT_FALSE(m_panel->GetTree()->rootIsDecorated());
}

TEST_F(CoordinateSystemPanel, ItemsSortByCodeValueAndTheStoredOneIsSelected)
{
    SetStored("EPSG:3067");
    Open();
    EXPECT_TRUE(m_panel->GetGroupBox()->isChecked());
    EXPECT_EQ(m_panel->GetSelectedEdit()->text(), QStringLiteral("EPSG:3067"));
    QTreeWidget* tree = m_panel->GetTree();
    ASSERT_NE(Row("EPSG:3067"), nullptr);
    EXPECT_TRUE(Row("EPSG:3067")->isSelected());
    EXPECT_EQ(tree->selectedItems().size(), 1);
    EXPECT_EQ(Row("EPSG:3067")->text(1), QStringLiteral("ETRS89 / TM35FIN(E,N)"));
    ASSERT_NE(Row("EPSG:2000"), nullptr);
    ASSERT_NE(Row("EPSG:20002"), nullptr);
    EXPECT_LT(tree->indexOfTopLevelItem(Row("EPSG:2000")), tree->indexOfTopLevelItem(Row("EPSG:3067")));
    // By value 3067 comes before 20002; as text, "20002" would come first because "2" sorts before
    // "3".
    EXPECT_LT(tree->indexOfTopLevelItem(Row("EPSG:3067")), tree->indexOfTopLevelItem(Row("EPSG:20002")))
        << "codes compare by value, not letter by letter";
}

TEST_F(CoordinateSystemPanel, UntickingStoresNothingAsTheSystemAndTickingWaitsForAChoice)
{
    SetStored("EPSG:3067");
    Open();
    m_panel->show();
    m_panel->GetGroupBox()->setChecked(false);
    // setChecked emits toggled but not clicked, so clicked is sent separately, once the box
    // already has its new state.
    Q_EMIT m_panel->GetGroupBox()->clicked(false);
    EXPECT_EQ(Stored(), "");
    EXPECT_EQ(LastStep(), "Disable coordinate system");
    EXPECT_TRUE(m_panel->GetSelectedEdit()->text().isEmpty());

    // Ticking the box again must neither add a step nor store an id; that waits until a row is
    // chosen.
    const int steps = m_document.GetUndoCount();
    m_panel->GetGroupBox()->setChecked(true);
    Q_EMIT m_panel->GetGroupBox()->clicked(true);
    EXPECT_EQ(m_document.GetUndoCount(), steps);
    EXPECT_EQ(Stored(), "");

    QTreeWidgetItem* row = Row("EPSG:2000");
    // The row has to be scrolled into view first, because visualItemRect gives its place in the
    // viewport, and the click is sent to that point.
    m_panel->GetTree()->scrollToItem(row);
    const QRect rect = m_panel->GetTree()->visualItemRect(row);
    QTest::mouseClick(m_panel->GetTree()->viewport(), Qt::LeftButton, {}, rect.center());
    EXPECT_EQ(Stored(), "EPSG:2000");
    EXPECT_EQ(LastStep(), "Change coordinate system");
    EXPECT_EQ(m_panel->GetSelectedEdit()->text(), QStringLiteral("EPSG:2000"));
}

TEST_F(CoordinateSystemPanel, ALowerCaseFilterMatchesIdsAndNamesAndSurvivesARefresh)
{
    SetStored("EPSG:3067");
    Open();
    m_panel->GetFilterEdit()->setText(QStringLiteral("tm35fin"));
    const QStringList visible = VisibleIds();
    EXPECT_TRUE(visible.contains(QStringLiteral("EPSG:3067")));
    for (const QString& id : visible) {
        EXPECT_TRUE(Row(id)->text(1).contains(QStringLiteral("TM35FIN"), Qt::CaseInsensitive)) << id.toStdString();
    }
    // A refresh must apply the filter text again instead of showing all rows.
    m_panel->Update();
    EXPECT_EQ(VisibleIds(), visible);
    m_panel->show();
    QCoreApplication::processEvents();
    test::SaveScreenshot(*m_panel, QStringLiteral("coordinate-system-filtered"));

    // Here the filter hits the id column: "epsg:306" is part of EPSG:3067 whatever the case, but
    // not of EPSG:2000.
    m_panel->GetFilterEdit()->setText(QStringLiteral("epsg:306"));
    EXPECT_TRUE(VisibleIds().contains(QStringLiteral("EPSG:3067")));
    EXPECT_FALSE(VisibleIds().contains(QStringLiteral("EPSG:2000")));

    m_panel->GetFilterEdit()->clear();
    EXPECT_EQ(VisibleIds().size(), m_panel->GetTree()->topLevelItemCount());
}

// An id of the right form is stored even if the database lacks it, with a warning; text of another
// form leaves the project as it was.
TEST_F(CoordinateSystemPanel, TypedIdsAreStoredWithAWarningWhenUnknownAndOtherTextsAreRefused)
{
    Open();
    Confirm(QStringLiteral("EPSG:999999"));
    EXPECT_EQ(Stored(), "EPSG:999999");
    EXPECT_EQ(LastStep(), "Change coordinate system");
    // The panel is never shown in this test, so isVisible would be false regardless; isHidden
    // reports the label's own state.
    EXPECT_FALSE(m_panel->GetWarningLabel()->isHidden());
    EXPECT_EQ(m_panel->GetWarningLabel()->text(), QStringLiteral("Unknown coordinate system"));
    m_panel->Update();
    // An unknown id has no row, so nothing is selected after the refresh.
    EXPECT_TRUE(m_panel->GetTree()->selectedItems().isEmpty());

    Confirm(QStringLiteral("EPSG:3067"));
    EXPECT_EQ(Stored(), "EPSG:3067");
    EXPECT_TRUE(m_panel->GetWarningLabel()->isHidden());

    const int steps = m_document.GetUndoCount();
    // The last text starts with a valid id, so it is refused only if the whole text is judged and
    // not just its beginning.
    for (const char* text : {"+proj=utm +zone=35 +ellps=GRS80", "/usr/share/proj/proj.db", "https://example.com/crs",
             "EPSG:3067 +towgs84=0,0,0"}) {
        Confirm(QString::fromLatin1(text));
        EXPECT_EQ(Stored(), "EPSG:3067") << text;
        // Each refused text brings up exactly one message box, and the field then returns to the
        // stored id.
        EXPECT_EQ(test::TakeMessageBoxTexts().size(), 1u) << text;
        EXPECT_EQ(m_panel->GetSelectedEdit()->text(), QStringLiteral("EPSG:3067")) << text;
    }
    // Four refusals leave no step in the undo history.
    EXPECT_EQ(m_document.GetUndoCount(), steps);
}

} // namespace
