/*
 * Checks the about dialog's text, links and credits, and the error that a long press on its logo
 * raises. The fixture replaces the application version and the dialog's clock and puts both back
 * after each test. The clock reads m_now, which Hold moves on between press and release, so a hold
 * of a minute takes no real time.
 */
#include "GraphicalViewTestSupport.h"
#include "MainWindowTestSupport.h"
#include "ShellTestApplication.h"

#include "LogCapture.h"

#include "gui/dialogs/AboutDialog.h"
#include "gui/framework/Accessors.h"
#include "gui/framework/EventDispatchGuard.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTest>
#include <QUrl>

#include <cstdint>
#include <string>
#include <vector>

namespace {

namespace test = hl::gui::test;
using hl::gui::AboutDialog;

class AboutDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::EnsureShellTestApplication();
        m_version = QCoreApplication::applicationVersion();
        // Has a pre-release and a build part, to show that the dialog prints the version whole.
        QCoreApplication::setApplicationVersion(QStringLiteral("8.1.2-rc.3+build.77"));
        // The clock reads this fixture's m_now, so TearDown must put the previous one back before
        // the fixture is gone.
        m_previous = AboutDialog::SetClock([this] { return m_now; });
        test::CloseMessageBoxes();
    }
    void TearDown() override
    {
        test::CloseMessageBoxes();
        AboutDialog::SetClock(std::move(m_previous));
        QCoreApplication::setApplicationVersion(m_version);
    }

    // Holds the button on the widget for the time, dispatched as the
    // application does: a failure becomes a log line and a warning box.
    void Hold(QWidget* widget, std::int64_t milliseconds)
    {
        hl::gui::DispatchGuarded([&] {
            QTest::mousePress(widget, Qt::LeftButton);
            return true;
        });
        // Has to lie between press and release, which is why the two are dispatched separately.
        m_now += milliseconds;
        hl::gui::DispatchGuarded([&] {
            QTest::mouseRelease(widget, Qt::LeftButton);
            return true;
        });
    }

    // Never set back within a test: the second hold on the logo runs from 10900 to 20899 and must
    // still count as 9999.
    std::int64_t m_now = 1000;
    AboutDialog::Clock m_previous;
    QString m_version;
};

TEST_F(AboutDialogTest, ShowsTheVersionsAndLinksToTheLegalDocuments)
{
    AboutDialog dialog(nullptr);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("About"));
    const QStringList lines = dialog.findChild<QPlainTextEdit*>()->toPlainText().split(QLatin1Char('\n'));
    // Stops the test here, since the lines up to index 4 are read below.
    ASSERT_GE(lines.size(), 5);
    EXPECT_EQ(lines[0], QGuiApplication::applicationDisplayName());
    EXPECT_EQ(lines[1], QStringLiteral("Version: 8.1.2-rc.3+build.77"));
    EXPECT_EQ(lines[2], QStringLiteral("Qt: %1").arg(QString::fromLatin1(qVersion())));
    EXPECT_TRUE(lines[3].isEmpty());
    EXPECT_TRUE(lines[4].contains(QString::number(QDate::currentDate().year())));
    QStringList links;
    for (const QLabel* label : dialog.findChildren<QLabel*>()) {
        if (label->openExternalLinks()) {
            links << label->text();
        }
    }
    // Compares the order too: the licence comes before the credits.
    EXPECT_EQ(links,
        (QStringList {QStringLiteral("<a href=\"%1\">License</a>")
                          .arg(QUrl::fromLocalFile(hl::gui::GetDataPath(QStringLiteral("license.rtf"))).toString()),
            QStringLiteral("<a href=\"%1\">Credits</a>")
                .arg(QUrl::fromLocalFile(hl::gui::GetDataPath(QStringLiteral("credits.txt"))).toString())}));
    dialog.show();
    test::SaveScreenshot(dialog, QStringLiteral("about-dialog"));
}

TEST_F(AboutDialogTest, CreditsTheIconSetsAsTheirLicencesAsk)
{
    AboutDialog dialog(nullptr);
    const QString text = dialog.findChild<QPlainTextEdit*>()->toPlainText();
    // Searched piece by piece, so the wording and line breaks between the pieces may change.
    for (const char* credit : {"Silk icon set 1.3 by Mark James", "Creative Commons Attribution 2.5 License",
             "Tango Desktop Project", "public domain", "Adwaita icon theme",
             "Creative Commons Attribution-Share Alike 3.0 License"}) {
        EXPECT_TRUE(text.contains(QString::fromLatin1(credit))) << credit;
    }
}

TEST_F(AboutDialogTest, OnlyTenSecondsOnTheLogoRaiseTheError)
{
    AboutDialog dialog(nullptr);
    dialog.show();
    // A text edit gets its mouse events through the viewport, not through the outer widget.
    QWidget* text = dialog.findChild<QPlainTextEdit*>()->viewport();
    // 9999 and 10000 lie on either side of the limit; the last case holds just as long, but beside
    // the logo.
    const struct {
        bool onLogo;
        std::int64_t held;
        bool fails;
    } cases[] = {
        {true, 9900, false},
        {true, 9999, false},
        {true, 10000, true},
        {true, 60000, true},
        {false, 60000, false},
    };
    for (const auto& entry : cases) {
        // Made anew for each case, so that the line of an earlier failure is not found again.
        const hl::serialization::test::LogCapture log;
        Hold(entry.onLogo ? static_cast<QWidget*>(dialog.GetLogo()) : text, entry.held);
        const std::vector<QMessageBox*> boxes = test::GetShownMessageBoxes();
        const std::string label = std::to_string(entry.onLogo) + " " + std::to_string(entry.held);
        EXPECT_EQ(boxes.size(), entry.fails ? 1u : 0u) << label;
        // The log carries the text of the failed condition, so rewording that condition in the
        // dialog means changing it here.
        EXPECT_EQ(log.GetText().find("timer.elapsed() < 10000") != std::string::npos, entry.fails) << label;
        EXPECT_TRUE(dialog.isVisible()) << "the dialog stays";
        // The next case counts the open boxes from zero again.
        test::CloseMessageBoxes();
    }
}

} // namespace
