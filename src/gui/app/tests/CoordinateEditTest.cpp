/*
 * Checks that CoordinateEdit translates between its inner editor and scene coordinates by way of
 * its view. A stub view with a date axis across and a number axis down supplies the conversions,
 * so the expected numbers can be worked out by hand. Each test builds its editors on the fixture's
 * one view, sets them by coordinate or by text, and reads GetValue back. The stub's counter shows
 * whether a conversion to a coordinate was asked for at all.
 */
#include "MainWindowTestSupport.h"
#include "ViewTestSupport.h"

#include "gui/framework/DocumentViewManager.h"
#include "gui/framework/PlaceholderDocumentView.h"
#include "gui/widgets/CoordinateEdit.h"
#include "gui/widgets/DateTimeEdit.h"
#include "gui/widgets/NumberEdit.h"

#include "presentation/TimeLocationViewSettings.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QSignalSpy>

namespace {

using hl::gui::CoordinateEdit;
using hl::gui::DocumentView;

// A view with a calendar across and stations down: a day is one unit of
// the scene across, a station two units down. It counts what it is asked.
class TwoAxisView : public hl::gui::PlaceholderDocumentView {
public:
    explicit TwoAxisView(hl::gui::DocumentViewManager& manager)
        : PlaceholderDocumentView(manager, hl::presentation::TimeLocationViewSettings::ClassId())
    {
    }

    CoordinateType GetAxisCoordinateType(Qt::Orientation orientation) const override
    {
        return orientation == Qt::Horizontal ? CoordinateType::DATE : CoordinateType::NUMBER;
    }
    double ToCoordinate(Qt::Orientation orientation, const QVariant& value) const override
    {
        ++asked;
        if (orientation == Qt::Horizontal) {
            // Whole days since Origin, with the time of day dropped: 10 February 2024, 15:00,
            // gives 40.
            return static_cast<double>(Origin().daysTo(value.toDateTime().date()));
        }
        return value.toDouble() * 2.0;
    }
    QVariant FromCoordinate(Qt::Orientation orientation, double coordinate) const override
    {
        if (orientation == Qt::Horizontal) {
            // The cast cuts off the fraction, so 40.7 gives midnight of 10 February 2024, and only
            // whole days come back unchanged.
            return QDateTime(Origin().addDays(static_cast<qint64>(coordinate)), QTime(0, 0));
        }
        return coordinate / 2.0;
    }

    static QDate Origin() { return QDate(2024, 1, 1); }

    // Mutable because ToCoordinate is const. FromCoordinate does not raise it, so setting a value
    // leaves it alone.
    mutable int asked = 0;
};

class CoordinateEditFixture : public ::testing::Test {
protected:
    void TearDown() override { hl::gui::test::RemoveTestContexts(); }

    hl::gui::test::SampleViewDocument m_document;
    hl::gui::DocumentViewManager m_manager;
    // Declared after the manager it is built on, so it is destroyed first.
    TwoAxisView m_view {m_manager};
};

TEST_F(CoordinateEditFixture, TheEditorSuitsTheAxis)
{
    CoordinateEdit across(m_view, Qt::Horizontal);
    CoordinateEdit down(m_view, Qt::Vertical);
    EXPECT_NE(qobject_cast<hl::gui::DateTimeEdit*>(across.GetEditor()), nullptr);
    EXPECT_NE(qobject_cast<hl::gui::NumberEdit*>(down.GetEditor()), nullptr);
}

TEST_F(CoordinateEditFixture, AnEmptyOrUnreadableEditGivesNoValueWithoutAskingTheView)
{
    CoordinateEdit across(m_view, Qt::Horizontal);
    CoordinateEdit down(m_view, Qt::Vertical);
    for (const QString& text : {QString(), QStringLiteral("no date")}) {
        static_cast<hl::gui::DateTimeEdit*>(across.GetEditor())->setEditText(text);
        EXPECT_FALSE(across.GetValue().has_value()) << text.toStdString();
    }
    static_cast<hl::gui::NumberEdit*>(down.GetEditor())->Clear();
    EXPECT_FALSE(down.GetValue().has_value());
    // Both editors share the view, so this one zero covers the date and the number.
    EXPECT_EQ(m_view.asked, 0);
}

TEST_F(CoordinateEditFixture, ValuesGoThroughTheView)
{
    CoordinateEdit down(m_view, Qt::Vertical);
    QSignalSpy downChanged(&down, &CoordinateEdit::ValueChanged);
    static_cast<hl::gui::NumberEdit*>(down.GetEditor())->SetDecimals(2);
    // Coordinate 250.5 is station 125.25, which needs the two decimals set above to be written out
    // exactly.
    down.SetValue(250.5);
    ASSERT_TRUE(down.GetValue().has_value());
    EXPECT_NEAR(*down.GetValue(), 250.5, 0.01);
    // The two axes differ here: setting the number is expected to emit nothing, setting the date
    // below to emit once.
    EXPECT_EQ(downChanged.count(), 0);

    CoordinateEdit across(m_view, Qt::Horizontal);
    QSignalSpy acrossChanged(&across, &CoordinateEdit::ValueChanged);
    across.SetValue(40.0);
    ASSERT_TRUE(across.GetValue().has_value());
    EXPECT_DOUBLE_EQ(*across.GetValue(), 40.0);
    EXPECT_EQ(acrossChanged.count(), 1);
    across.SetValue(40.0);
    EXPECT_EQ(acrossChanged.count(), 1) << "the same date again is no change";
}

} // namespace
