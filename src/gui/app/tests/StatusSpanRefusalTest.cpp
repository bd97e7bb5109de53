/*
 * Types bad status dates into the window's date span and checks that each is refused with a reason
 * while the project keeps its dates. A spy on the InputRefusals singleton counts the refusals
 * across the whole test, so the second part expects a total of two.
 */
#include "SampleWindowTest.h"

#include "gui/app/MainWindow.h"
#include "gui/framework/Accessors.h"
#include "gui/framework/DateText.h"
#include "gui/framework/InputRefusal.h"
#include "gui/widgets/DateSpanWidget.h"
#include "gui/widgets/DateTimeEdit.h"

#include "domain/Project.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTest>

#include <gtest/gtest.h>

namespace {

namespace test = hl::gui::test;
using hl::date::Date;

class StatusSpanRefusalTest : public test::SampleWindowTest {
protected:
    // Types the text into the edit and leaves it, as the ribbon's user does.
    static void TypeDate(hl::gui::DateTimeEdit& edit, const QString& text)
    {
        edit.lineEdit()->setText(text);
        // QLineEdit::setText clears the modified flag, so it is set afterwards to make the text
        // look typed.
        edit.lineEdit()->setModified(true);
        // The edit never had the focus to lose, so the signal that leaving it would give is sent
        // by hand.
        Q_EMIT edit.lineEdit()->editingFinished();
        QApplication::processEvents();
    }
};

TEST_F(StatusSpanRefusalTest, AStatusDateThatDoesNotReadOrEndsBeforeItStartsChangesNothing)
{
    test::Edit("Status", [] {
        hl::gui::GetProject()->SetStatusStartTime(Date(2024, 5, 1));
        hl::gui::GetProject()->SetStatusFinishTime(Date(2024, 6, 1));
    });
    Settle();
    hl::gui::DateSpanWidget& span = *m_window->GetDateSpanWidget();
    // Read back from the project after settling, so the later checks compare with what it really
    // holds.
    const Date start = hl::gui::GetProject()->statusStartTime();
    const Date finish = hl::gui::GetProject()->statusFinishTime();
    QSignalSpy refusals(&hl::gui::InputRefusals::GetInstance(), &hl::gui::InputRefusals::Refused);

    TypeDate(*span.GetStartEdit(), QStringLiteral("someday"));
    ASSERT_EQ(refusals.count(), 1);
    // The first index picks the signal, the second its argument. Only the start of the message is
    // fixed here.
    EXPECT_TRUE(refusals[0][0].toString().startsWith("Status start: 'someday' is not a date"))
        << refusals[0][0].toString().toStdString();
    EXPECT_EQ(m_window->statusBar()->currentMessage(), refusals[0][0].toString()) << "the status bar says why";
    EXPECT_EQ(hl::gui::GetProject()->statusStartTime(), start) << "not cleared";

    // A finish before the start.
    span.SetDates(QDate(2024, 5, 1), QDate(2024, 5, 31));
    // 1 April lies before the start of 1 May set just above, so the date reads well and only the
    // order can be refused.
    TypeDate(*span.GetFinishEdit(), hl::gui::ToString(QDate(2024, 4, 1)));
    ASSERT_EQ(refusals.count(), 2);
    EXPECT_TRUE(refusals[1][0].toString().startsWith("Status finish:")) << refusals[1][0].toString().toStdString();
    EXPECT_EQ(hl::gui::GetProject()->statusFinishTime(), finish);
}

} // namespace
