/*
 * Exercises the two table panels that edit a location's polygon and centerline, and the dialog
 * that spreads the centerline's stations anew. The fixture creates one location; tests seed its
 * geometry through document edits, then type, paste, insert and delete through the table's model
 * and signals. Results are read back from the domain object, and the name of the newest history
 * step tells which command ran. The tables catch up while events are processed, so tests do that
 * before they rely on row numbers. Answers to message boxes and modal dialogs are prepared before
 * the action that opens them is triggered.
 */
#include "GraphicalViewTestSupport.h"
#include "MainWindowTestSupport.h"
#include "PanelTestDialog.h"
#include "ShellTestApplication.h"
#include "ViewTestSupport.h"

#include "gui/framework/Accessors.h"
#include "gui/framework/Document.h"
#include "gui/framework/Transaction.h"
#include "gui/framework/ValueTypes.h"
#include "gui/panels/KernelTableWidget.h"
#include "gui/panels/LocationCenterlineWidget.h"
#include "gui/panels/LocationPolygonWidget.h"
#include "gui/widgets/CoordinateSpanDialog.h"
#include "gui/widgets/NumberEdit.h"
#include "gui/widgets/StandardItemModel.h"

#include "domain/Location.h"
#include "domain/Project.h"
#include "serialization/HistoryManager.h"
#include "serialization/Snapshot.h"
#include "serialization/ObjectFactory.h"
#include "serialization/StateManager.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QItemSelectionModel>

#include <map>
#include <memory>
#include <vector>

namespace {

namespace test = hl::gui::test;
using hl::domain::Location;
using Points = std::vector<std::pair<double, double>>;
using Line = std::map<double, std::pair<double, double>>;

class LocationGeometryPanels : public ::testing::Test {
protected:
    // The custom types are registered before a test creates a panel, and the location is created
    // inside an edit like other document changes.
    LocationGeometryPanels()
    {
        hl::gui::RegisterCustomTypes();
        m_document.Edit(QStringLiteral("Location"), [&] {
            m_location = hl::serialization::Create<Location>(m_document.GetProject());
            m_location->SetName("Ramp");
        });
    }

    // Replaces the whole polygon and sets its custom flag in the same edit. Passing false marks
    // the polygon as one generated from the centerline instead of one entered by hand.
    void SetPolygon(const Points& points, bool custom = true)
    {
        m_document.Edit(QStringLiteral("Polygon"), [&] {
            Location::Polygon polygon;
            for (const auto& [x, y] : points) {
                polygon.emplace_back(x, y);
            }
            m_location->GetProperty("polygon")->SetValue(std::any(polygon));
            m_location->GetProperty("customPolygon")->SetValue(std::any(custom));
        });
    }
    // Replaces the whole centerline, which is keyed by station; an empty map clears it.
    void SetLine(const Line& points)
    {
        m_document.Edit(QStringLiteral("Centerline"), [&] {
            Location::Centerline line;
            for (const auto& [station, point] : points) {
                line.emplace(station, hl::geometry::Point(point.first, point.second));
            }
            m_location->GetProperty("centerline")->SetValue(std::any(line));
        });
    }
    // Copies the points into plain pairs, so that tests can compare them with a literal list. The
    // comparison is exact, which suits the whole numbers used here.
    Points GetPolygon() const
    {
        Points points;
        for (const auto& point : m_location->polygon()) {
            points.emplace_back(point.x, point.y);
        }
        return points;
    }
    Line GetLine() const
    {
        Line line;
        for (const auto& [station, point] : m_location->centerline()) {
            line.emplace(station, std::make_pair(point.x, point.y));
        }
        return line;
    }
    // Reads the head of the history, the step recorded last.
    std::string LastStep()
    {
        return m_document.GetDocument().GetStateManager().GetHistoryManager().GetHead().GetName();
    }
    // Writes a cell as an editor does, which hands it to the table's hooks.
    static void Type(hl::gui::KernelTableWidget& table, int row, int column, const QVariant& value)
    {
        table.GetModel()->setData(table.GetModel()->index(row, column), value, Qt::EditRole);
        // Lets a pending refresh of the table run, so that the next call finds the rows, including
        // the trailing empty one, where it expects them.
        QCoreApplication::processEvents();
    }
    // Selects just the first cell of each row, so the delete tests also show that one selected
    // cell is enough to stand for its row.
    static void SelectRows(hl::gui::KernelTableWidget& table, std::initializer_list<int> rows)
    {
        table.clearSelection();
        for (const int row : rows) {
            table.selectionModel()->select(table.GetModel()->index(row, 0), QItemSelectionModel::Select);
        }
    }
    // Builds the value a station cell is given: a number item in metres. Coordinates are typed as
    // plain doubles instead.
    static QVariant Station(double station)
    {
        hl::gui::NumberItem item;
        item.value = station;
        item.type = hl::gui::NumberItem::Quantity;
        item.unit = QStringLiteral("m");
        return QVariant::fromValue(item);
    }

    // The comma expression runs the call for its effect and stores true. It is declared first
    // because member initializers run in order, and the application has to be ready before the
    // document is built.
    bool m_applicationReady = (test::EnsureShellTestApplication(), true);
    test::SampleViewDocument m_document;
    Location* m_location = nullptr;
};

TEST_F(LocationGeometryPanels, PolygonEditsMoveAppendInsertAndDeletePoints)
{
    SetPolygon({{0, 0}, {10, 0}, {10, 10}});
    hl::gui::LocationPolygonWidget panel(*m_location, nullptr);
    hl::gui::KernelTableWidget& table = *panel.GetTable();
    QCoreApplication::processEvents();
    ASSERT_EQ(table.GetRowCount(), 4) << "three points and the empty row";

    // Column 0 holds x and column 1 holds y, so this moves the second point from (10, 0) to (12,
    // 0).
    Type(table, 1, 0, 12.0);
    EXPECT_EQ(GetPolygon(), (Points {{0, 0}, {12, 0}, {10, 10}}));
    EXPECT_EQ(LastStep(), "Edit location polygon point");

    // Row 3 is the empty row. Typing y alone is enough to append a point, the x left out becomes
    // 0, and a new empty row follows, which makes five rows.
    Type(table, 3, 1, 7.0);
    EXPECT_EQ(GetPolygon(), (Points {{0, 0}, {12, 0}, {10, 10}, {0, 7}})) << "the empty row appends";
    ASSERT_EQ(table.GetRowCount(), 5);

    // Inserting works at the current row: a point (0, 0) takes row 1 and (12, 0) moves down to row
    // 2.
    table.setCurrentIndex(table.GetModel()->index(1, 0));
    Q_EMIT table.InsertPressed();
    EXPECT_EQ(GetPolygon(), (Points {{0, 0}, {0, 0}, {12, 0}, {10, 10}, {0, 7}}));
    EXPECT_EQ(LastStep(), "Insert location polygon point");
    QCoreApplication::processEvents();

    // The empty row stands for no point.
    SelectRows(table, {0, 2, 5});
    Q_EMIT table.DeletePressed();
    EXPECT_EQ(GetPolygon(), (Points {{0, 0}, {10, 10}, {0, 7}}));
    EXPECT_EQ(LastStep(), "Delete location polygon point");
    QCoreApplication::processEvents();
    // Three points are left, so row 3 is now the empty row, and deleting it alone must leave the
    // polygon as it is.
    SelectRows(table, {3});
    Q_EMIT table.DeletePressed();
    EXPECT_EQ(GetPolygon(), (Points {{0, 0}, {10, 10}, {0, 7}}));
    panel.show();
    test::SaveScreenshot(panel, QStringLiteral("location-polygon-points"));
}

TEST_F(LocationGeometryPanels, RemoveAllAsksOnlyWhenACenterlineCouldTakeOver)
{
    struct Case {
        const char* name;
        bool custom;
        bool withLine;
        const char* answer; // null: no question expected
        bool emptyAfter;
        bool customAfter;
    };
    // The question comes up when the polygon is custom and a centerline exists. Yes drops the
    // custom flag, so a generated polygon appears and the result is not empty; No leaves an empty
    // custom polygon; Cancel changes nothing. Removing a generated polygon has to set the custom
    // flag, because with this centerline a polygon that is not custom has points again.
    const Case cases[] = {
        {"custom without centerline", true, false, nullptr, true, true},
        {"generated", false, true, nullptr, true, true},
        {"custom, answer No", true, true, "No", true, true},
        {"custom, answer Yes", true, true, "Yes", false, false},
        {"custom, answer Cancel", true, true, "Cancel", false, true},
    };
    for (const Case& each : cases) {
        SetLine(each.withLine ? Line {{0, {0, 0}}, {100, {100, 0}}} : Line {});
        SetPolygon({{0, 0}, {5, 5}, {0, 5}}, each.custom);
        if (!each.custom) {
            // A generated case that began without points would have nothing to remove and prove
            // nothing.
            ASSERT_FALSE(m_location->polygon().empty()) << each.name;
        }
        // As inside the object dialog's transaction.
        const auto transaction = hl::gui::StartTransaction();
        hl::gui::LocationPolygonWidget panel(*m_location, nullptr);
        ASSERT_TRUE(panel.GetRemoveAllAction()->isEnabled()) << each.name;
        QString question;
        if (each.answer != nullptr) {
            // Prepared before the trigger, since the message box waits for its answer inside
            // trigger().
            test::PressInNextMessageBox(QString::fromLatin1(each.answer), &question);
        }
        panel.GetRemoveAllAction()->trigger();
        QCoreApplication::processEvents();
        if (each.answer != nullptr) {
            EXPECT_EQ(question, QStringLiteral("Do you want to use polygon generated from the centerline?")) << each.name;
        }
        EXPECT_EQ(m_location->polygon().empty(), each.emptyAfter) << each.name;
        EXPECT_EQ(m_location->customPolygon(), each.customAfter) << each.name;
        // The action stays enabled exactly as long as there are points to remove.
        EXPECT_EQ(panel.GetRemoveAllAction()->isEnabled(), !each.emptyAfter) << each.name;
        // Ends this case's transaction before the next round edits the document again.
        transaction->Commit(QStringLiteral("Remove all"));
    }
}

// Column 0 is the station, 1 is x and 2 is y. A point entered without a station gets the last
// station plus 1, or 0 when the line is empty.
TEST_F(LocationGeometryPanels, CenterlineRowsWithoutStationFollowTheLastStation)
{
    hl::gui::LocationCenterlineWidget panel(*m_location, nullptr);
    hl::gui::KernelTableWidget& table = *panel.GetTable();
    QCoreApplication::processEvents();
    ASSERT_EQ(table.GetRowCount(), 1);
    EXPECT_FALSE(panel.GetRemoveAllAction()->isEnabled());
    EXPECT_FALSE(panel.GetRemapAction()->isEnabled());

    Type(table, 0, 1, 5.0);
    EXPECT_EQ(GetLine(), (Line {{0, {5, 0}}})) << "station 0 on an empty line";
    EXPECT_EQ(LastStep(), "Edit location centerline point");
    EXPECT_TRUE(panel.GetRemoveAllAction()->isEnabled());
    // One point has no length to spread stations over, so remapping stays disabled until the
    // second point is there.
    EXPECT_FALSE(panel.GetRemapAction()->isEnabled());

    // Row 1 is the empty row: the last station is 0, so the new point gets station 1, and its
    // missing x becomes 0.
    Type(table, 1, 2, 3.0);
    EXPECT_EQ(GetLine(), (Line {{0, {5, 0}}, {1, {0, 3}}}));
    EXPECT_TRUE(panel.GetRemapAction()->isEnabled());

    // A station typed alone creates a point at (0, 0).
    Type(table, 2, 0, Station(40.0));
    EXPECT_EQ(GetLine(), (Line {{0, {5, 0}}, {1, {0, 3}}, {40, {0, 0}}}));

    // An equal station: the lower row's point takes the place.
    Type(table, 2, 0, Station(1.0));
    EXPECT_EQ(GetLine(), (Line {{0, {5, 0}}, {1, {0, 0}}}));

    // Pasted rows without stations each get a station of their own.
    QApplication::clipboard()->setText(QStringLiteral("7\t8\n9\t10\n"));
    // The paste starts at x in the empty row, so its two columns fill x and y and leave the
    // stations open. The last station is 1, so the rows get 2 and 3; if both took 2, one point
    // would overwrite the other.
    table.setCurrentIndex(table.GetModel()->index(2, 1));
    table.selectionModel()->select(table.GetModel()->index(2, 1), QItemSelectionModel::ClearAndSelect);
    table.PasteFromClipboard();
    QCoreApplication::processEvents();
    EXPECT_EQ(GetLine(), (Line {{0, {5, 0}}, {1, {0, 0}}, {2, {7, 8}}, {3, {9, 10}}}));

    // Rows 0 and 3 hold stations 0 and 3. Row 4 is the empty row and is skipped, as in the polygon
    // table.
    SelectRows(table, {0, 3, 4});
    Q_EMIT table.DeletePressed();
    EXPECT_EQ(GetLine(), (Line {{1, {0, 0}}, {2, {7, 8}}}));
    EXPECT_EQ(LastStep(), "Delete location centerline point");
    panel.show();
    test::SaveScreenshot(panel, QStringLiteral("location-centerline-points"));

    // Remove all runs inside an open transaction here too, and its effect is checked before the
    // commit.
    const auto transaction = hl::gui::StartTransaction();
    panel.GetRemoveAllAction()->trigger();
    EXPECT_TRUE(m_location->centerline().empty());
    EXPECT_FALSE(panel.GetRemoveAllAction()->isEnabled());
    transaction->Commit(QStringLiteral("Remove all"));
}

TEST_F(LocationGeometryPanels, RemappingSpreadsStationsByDistanceAlongTheLine)
{
    struct Case {
        double start;
        double end;
        Line expected;
    };
    // Both segments are 5 long, so the middle point lies at 5 of 10 and gets 100 + 0.5 * 100 =
    // 150, however uneven the old stations 0, 1 and 7 were. The start value belongs to the first
    // point of the old line, so a start above the end makes the stations fall along it.
    const Case cases[] = {
        {100, 200, {{100, {0, 0}}, {150, {3, 4}}, {200, {6, 8}}}},
        {200, 100, {{200, {0, 0}}, {150, {3, 4}}, {100, {6, 8}}}},
    };
    for (const Case& each : cases) {
        // Set anew for each case, because accepting the dialog rewrites the stations.
        SetLine({{0, {0, 0}}, {1, {3, 4}}, {7, {6, 8}}});
        hl::gui::CoordinateSpanDialog dialog(*m_location, nullptr);
        // The dialog opens with the first and last station of the line filled in.
        EXPECT_EQ(dialog.GetStartEdit()->GetValue(), std::optional<double>(0.0));
        EXPECT_EQ(dialog.GetEndEdit()->GetValue(), std::optional<double>(7.0));
        dialog.GetStartEdit()->SetValue(each.start);
        dialog.GetEndEdit()->SetValue(each.end);
        dialog.accept();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(GetLine(), each.expected) << each.start << " to " << each.end;
    }
}

TEST_F(LocationGeometryPanels, TheSpanDialogRefusesEqualEndsAndALineWithoutLength)
{
    struct Case {
        const char* name;
        Line line;
        std::optional<double> start;
        std::optional<double> end;
        const char* message;
    };
    // With coincident points the total length is 0, so there is no share of the distance to
    // compute for a point.
    const Case cases[] = {
        // Empty stations are no station 0: the first empty field is named.
        {"both empty", {{0, {0, 0}}, {5, {3, 4}}}, std::nullopt, std::nullopt, "Start station: A number is needed"},
        {"end empty", {{0, {0, 0}}, {5, {3, 4}}}, 2.0, std::nullopt, "End station: A number is needed"},
        {"equal", {{0, {0, 0}}, {5, {3, 4}}}, 20.0, 20.0, "Start station is equal to end station"},
        {"coincident points", {{0, {2, 2}}, {5, {2, 2}}}, 0.0, 10.0,
            "The centerline has no length over which to spread the stations"},
    };
    for (const Case& each : cases) {
        SetLine(each.line);
        hl::gui::CoordinateSpanDialog dialog(*m_location, nullptr);
        // Shown first, so that its visibility after accept() tells whether the dialog refused to
        // close.
        dialog.show();
        // The fields start out filled from the line, so a case without a value has to clear its
        // field explicitly.
        each.start ? dialog.GetStartEdit()->SetValue(*each.start) : dialog.GetStartEdit()->Clear();
        each.end ? dialog.GetEndEdit()->SetValue(*each.end) : dialog.GetEndEdit()->Clear();
        dialog.accept();
        EXPECT_TRUE(dialog.isVisible()) << each.name;
        // Compares the complete list of messages: a refusal shows exactly one, even when both
        // fields are empty.
        EXPECT_EQ(test::TakeMessageBoxTexts(), std::vector<QString> {QString::fromLatin1(each.message)}) << each.name;
        EXPECT_EQ(GetLine(), each.line) << each.name;
        // An empty field must not end up as a NaN key, which compares with nothing and would break
        // the order of the map.
        for (const auto& [station, point] : m_location->centerline()) {
            EXPECT_FALSE(std::isnan(station)) << each.name;
        }
    }
}

TEST_F(LocationGeometryPanels, RemapStationsIsOneStepAndCancelChangesNothing)
{
    SetLine({{0, {0, 0}}, {1, {3, 4}}});
    hl::gui::LocationCenterlineWidget panel(*m_location, nullptr);
    // Counted after the line is set, so the difference below comes from remapping alone.
    const int steps = m_document.GetUndoCount();
    // The handler is installed first because the dialog is modal and has to be answered while
    // trigger() is still running.
    test::AnswerNextModal<hl::gui::CoordinateSpanDialog>([](hl::gui::CoordinateSpanDialog* dialog) {
        test::SaveScreenshot(*dialog, QStringLiteral("coordinate-span-dialog"));
        dialog->reject();
    });
    panel.GetRemapAction()->trigger();
    EXPECT_EQ(m_document.GetUndoCount(), steps);
    EXPECT_EQ(GetLine(), (Line {{0, {0, 0}}, {1, {3, 4}}}));

    test::AnswerNextModal<hl::gui::CoordinateSpanDialog>([](hl::gui::CoordinateSpanDialog* dialog) {
        dialog->GetStartEdit()->SetValue(10.0);
        dialog->GetEndEdit()->SetValue(15.0);
        dialog->accept();
    });
    panel.GetRemapAction()->trigger();
    EXPECT_EQ(GetLine(), (Line {{10, {0, 0}}, {15, {3, 4}}}));
    // Both stations changed, yet a single undo takes the whole remapping back.
    EXPECT_EQ(m_document.GetUndoCount(), steps + 1);
    EXPECT_EQ(LastStep(), "Change Coordinate Station Span");
}

} // namespace
