#include "GraphicalViewTestSupport.h"
#include "MainWindowTestSupport.h"
#include "ShellTestApplication.h"

#include "gui/app/DocumentCommands.h"
#include "gui/dialogs/AboutDialog.h"
#include "gui/dialogs/OptionsDialog.h"
#include "gui/framework/ApplicationSettings.h"
#include "gui/framework/ClassIdTranslator.h"
#include "gui/framework/Conversions.h"
#include "gui/framework/WebAddresses.h"
#include "gui/widgets/ActionSelectionWidget.h"
#include "gui/widgets/PropertySelectionWidget.h"

#include "domain/Project.h"
#include "domain/Task.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QTest>

#include <memory>

namespace {

namespace test = hl::gui::test;
using hl::gui::ApplicationSettings;
using hl::gui::OptionsDialog;

class OptionsDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::EnsureShellTestApplication();
        test::RemoveTestContexts();
        // The commands the action chooser offers.
        m_window = test::MakeTestMainWindow();
        m_kept = Record();
    }
    void TearDown() override
    {
        Record() = m_kept;
        m_window.reset();
        test::RemoveTestContexts();
    }

    static ApplicationSettings& Record() { return hl::gui::GetApplicationSettings(); }

    template <class Widget>
    static Widget* Find(const OptionsDialog& dialog, const char* name)
    {
        auto* widget = dialog.findChild<Widget*>(QString::fromLatin1(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }

    static void SelectClass(OptionsDialog& dialog, const boost::uuids::uuid& classId)
    {
        QComboBox* classes = dialog.GetContextMenuClassComboBox();
        const int index = classes->findData(hl::gui::ToQUuid(classId));
        ASSERT_GE(index, 0);
        classes->setCurrentIndex(index);
    }

    // Takes the first available command into the chooser's list.
    static QString AddFirstAction(OptionsDialog& dialog)
    {
        const QStringList before = SelectedActions(dialog);
        QListWidget* available = dialog.GetActionChooser()->GetAvailableList();
        available->setCurrentRow(0);
        available->item(0)->setSelected(true);
        dialog.GetActionChooser()->GetAddButton()->click();
        for (const QString& id : SelectedActions(dialog)) {
            if (!before.contains(id)) {
                return id;
            }
        }
        ADD_FAILURE() << "nothing was added";
        return {};
    }

    static QStringList SelectedActions(const OptionsDialog& dialog)
    {
        QStringList ids;
        for (const auto& item : dialog.GetActionChooser()->GetSelectedItems()) {
            ids << item.data.toString();
        }
        return ids;
    }

    std::unique_ptr<hl::gui::MainWindow> m_window;
    ApplicationSettings m_kept;
};

TEST_F(OptionsDialogTest, NumbersShowClampedAndStoreInTheirUnits)
{
    const struct {
        int autoSaveTime;
        int recentFileCount;
        int diskCacheSize;
        int shownMinutes;
        int shownRecent;
        int shownMegabytes;
        int storedAutoSaveTime;
        int storedRecent;
    } cases[] = {
        {90, 0, 52428800, 1, 1, 50, 60, 1},
        {30, 500, 1048576, 1, 100, 1, 60, 100},
        {600, 10, 1024 * 1048576, 10, 10, 1024, 600, 10},
    };
    for (const auto& entry : cases) {
        Record().autoSaveTime = entry.autoSaveTime;
        Record().recentFileCount = entry.recentFileCount;
        Record().diskCacheSize = entry.diskCacheSize;
        OptionsDialog dialog(m_window.get());
        EXPECT_EQ(Find<QSpinBox>(dialog, "autoSaveTimeSpinBox")->value(), entry.shownMinutes);
        EXPECT_EQ(Find<QSpinBox>(dialog, "recentFileCountSpinBox")->value(), entry.shownRecent);
        EXPECT_EQ(Find<QSpinBox>(dialog, "diskCacheSizeSpinBox")->value(), entry.shownMegabytes);
        dialog.accept();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(Record().autoSaveTime, entry.storedAutoSaveTime);
        EXPECT_EQ(Record().recentFileCount, entry.storedRecent);
        EXPECT_EQ(Record().diskCacheSize, entry.shownMegabytes * 1048576);
    }
}

TEST_F(OptionsDialogTest, OkStoresEveryControlAndCancelNothing)
{
    for (const bool ok : {false, true}) {
        Record() = m_kept;
        const ApplicationSettings before = Record();
        OptionsDialog dialog(m_window.get());
        Find<QCheckBox>(dialog, "showStartupDialogCheckBox")->setChecked(!before.showStartupDialog);
        Find<QCheckBox>(dialog, "autoSaveCheckBox")->setChecked(!before.autoSave);
        Find<QSpinBox>(dialog, "rendererCacheSizeSpinBox")->setValue(7);
        Find<QSpinBox>(dialog, "tileCacheSizeSpinBox")->setValue(9);
        Find<QCheckBox>(dialog, "autoUpdate")->setChecked(!before.autoUpdate);
        Find<QComboBox>(dialog, "updateChannel")->setCurrentIndex(1);
        Find<QCheckBox>(dialog, "telemetryCheckBox")->setChecked(!before.telemetry);
        if (ok) {
            dialog.accept();
            EXPECT_EQ(Record().showStartupDialog, !before.showStartupDialog);
            EXPECT_EQ(Record().autoSave, !before.autoSave);
            EXPECT_EQ(Record().rendererCacheSize, 7);
            EXPECT_EQ(Record().tileCacheSize, 9);
            EXPECT_EQ(Record().autoUpdate, !before.autoUpdate);
            EXPECT_EQ(Record().updateChannel, 1);
            EXPECT_EQ(Record().telemetry, !before.telemetry);
        } else {
            dialog.reject();
            EXPECT_EQ(Record().showStartupDialog, before.showStartupDialog);
            EXPECT_EQ(Record().autoSave, before.autoSave);
            EXPECT_EQ(Record().rendererCacheSize, before.rendererCacheSize);
            EXPECT_EQ(Record().updateChannel, before.updateChannel);
        }
    }
}

TEST_F(OptionsDialogTest, ContextMenuListsOfSeveralClassesSurviveSwitchingUntilOk)
{
    const boost::uuids::uuid task = hl::domain::Task::ClassId();
    const boost::uuids::uuid project = hl::domain::Project::ClassId();
    for (const bool ok : {false, true}) {
        Record() = m_kept;
        OptionsDialog dialog(m_window.get());
        SelectClass(dialog, task);
        const QStringList taskBefore = SelectedActions(dialog);
        EXPECT_EQ(taskBefore, Record().contextMenuActions[task]);
        const QString taskAdded = AddFirstAction(dialog);
        SelectClass(dialog, project);
        const QString projectAdded = AddFirstAction(dialog);
        const QStringList projectChanged = SelectedActions(dialog);
        EXPECT_TRUE(projectChanged.contains(projectAdded));
        SelectClass(dialog, task);
        const QStringList taskChanged = SelectedActions(dialog);
        EXPECT_TRUE(taskChanged.contains(taskAdded)) << "the edit of the class stays while switching";
        if (ok) {
            dialog.accept();
            EXPECT_EQ(Record().contextMenuActions[task], taskChanged);
            EXPECT_EQ(Record().contextMenuActions[project], projectChanged);
        } else {
            dialog.reject();
            EXPECT_EQ(Record().contextMenuActions[task], m_kept.contextMenuActions[task]);
            EXPECT_EQ(Record().contextMenuActions.count(project) ? Record().contextMenuActions[project] : QStringList(),
                m_kept.contextMenuActions.count(project) ? m_kept.contextMenuActions.at(project) : QStringList());
        }
    }
}

TEST_F(OptionsDialogTest, EveryClassOfTheContextMenuPageShowsItsIcon)
{
    OptionsDialog dialog(m_window.get());
    QComboBox* classes = dialog.GetContextMenuClassComboBox();
    ASSERT_GT(classes->count(), 1);
    const hl::gui::ClassIdTranslator& table = hl::gui::ClassIdTranslator::GetTable();
    for (int index = 0; index < classes->count(); ++index) {
        const QImage shown = classes->itemIcon(index).pixmap(16, 16).toImage();
        ASSERT_FALSE(shown.isNull()) << classes->itemText(index).toStdString();
        const boost::uuids::uuid classId = hl::gui::ToUuid(classes->itemData(index).toUuid());
        EXPECT_EQ(shown, table.GetIcon(classId, true).pixmap(16, 16).toImage())
            << classes->itemText(index).toStdString();
    }
}

TEST_F(OptionsDialogTest, ResetRestoresTheBuiltInListOfTheCurrentClassOnly)
{
    const boost::uuids::uuid task = hl::domain::Task::ClassId();
    const boost::uuids::uuid project = hl::domain::Project::ClassId();
    Record().contextMenuActions[task] = QStringList();
    Record().contextMenuActions[project] = QStringList();
    OptionsDialog dialog(m_window.get());
    SelectClass(dialog, project);
    AddFirstAction(dialog);
    const QStringList projectChanged = SelectedActions(dialog);
    SelectClass(dialog, task);
    dialog.GetActionChooser()->Reset();
    const QStringList offered = hl::gui::MakeDefaultContextMenuActions().at(task);
    const QStringList taskReset = SelectedActions(dialog);
    EXPECT_FALSE(taskReset.isEmpty());
    for (const QString& id : taskReset) {
        EXPECT_TRUE(offered.contains(id)) << id.toStdString();
    }
    dialog.accept();
    EXPECT_EQ(Record().contextMenuActions[task], taskReset);
    EXPECT_EQ(Record().contextMenuActions[project], projectChanged) << "the other class keeps its edit";
}

TEST_F(OptionsDialogTest, OnlyAnotherLanguageAsksForARestartOnce)
{
    for (const char* language : {"en", "fi"}) {
        Record().language = QStringLiteral("en");
        OptionsDialog dialog(m_window.get());
        QComboBox* languages = dialog.GetLanguageComboBox();
        EXPECT_EQ(languages->currentData().toString(), QStringLiteral("en"));
        QStringList shown;
        for (int row = 0; row < languages->count(); ++row) {
            shown << languages->itemText(row);
        }
        EXPECT_EQ(shown.first(), QStringLiteral("Dutch (Nederlands)"));
        EXPECT_EQ(shown.last(), QStringLiteral("Swedish (svenska)"));
        languages->setCurrentIndex(languages->findData(QString::fromLatin1(language)));
        Find<QSpinBox>(dialog, "tileCacheSizeSpinBox")->setValue(33);
        test::ModalBoxCloser closer;
        dialog.accept();
        EXPECT_EQ(Record().language, QString::fromLatin1(language));
        EXPECT_EQ(Record().tileCacheSize, 33) << "stored before the message";
        if (QString::fromLatin1(language) == QStringLiteral("en")) {
            EXPECT_TRUE(closer.GetTexts().isEmpty());
        } else {
            EXPECT_EQ(closer.GetTexts(),
                QStringList {QStringLiteral("Restart the application for the language change to take effect.")});
        }
    }
}

TEST_F(OptionsDialogTest, ResettingProgramSettingsIgnoresTheEditsAndLeavesTheDefaults)
{
    Record().recentFileCount = 33;
    QSettings().setValue(QStringLiteral("StartupDialog/geometry"), QByteArray("kept"));
    OptionsDialog dialog(m_window.get());
    Find<QSpinBox>(dialog, "recentFileCountSpinBox")->setValue(50);
    Find<QPushButton>(dialog, "resetSettingsButton")->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    const ApplicationSettings defaults;
    EXPECT_EQ(Record().recentFileCount, defaults.recentFileCount);
    EXPECT_EQ(Record().autoSaveTime, defaults.autoSaveTime);
    EXPECT_FALSE(QSettings().contains(QStringLiteral("StartupDialog/geometry")));
}

TEST_F(OptionsDialogTest, TheFileTypeResetActsAtOnceAndCancelKeepsIt)
{
    const QString packages =
        QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/mime/packages");
    QDir(packages).removeRecursively();
    OptionsDialog dialog(m_window.get());
    Find<QPushButton>(dialog, "resetFileTypesButton")->click();
    dialog.reject();
    const QStringList written = QDir(packages).entryList(QDir::Files);
    EXPECT_EQ(written.filter(QStringLiteral("qvp")).size(), 1) << written.join(' ').toStdString();
    EXPECT_EQ(written.filter(QStringLiteral("hl5")).size(), 1) << written.join(' ').toStdString();
}

TEST_F(OptionsDialogTest, TheUpdateFeedIsEmptyByDefaultAndOnlyAnHttpsAddressIsStored)
{
    QSettings().remove("updateFeedBase");
    const struct {
        const char* typed;
        bool stored;
    } cases[] = {{"http://feeds.test/appcast/", false}, {"feeds.test/appcast/", false},
        {"https://feeds.test/appcast", true}, {"", true}};
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.typed);
        OptionsDialog dialog(m_window.get());
        auto* feed = Find<QLineEdit>(dialog, "updateFeedBase");
        feed->setText(QString::fromLatin1(entry.typed));
        QString warning;
        if (!entry.stored) {
            test::PressInNextMessageBox(QStringLiteral("OK"), &warning);
        }
        dialog.accept();
        EXPECT_EQ(dialog.result() == QDialog::Accepted, entry.stored);
        if (entry.stored) {
            EXPECT_EQ(QSettings().value("updateFeedBase").toString(), QString::fromLatin1(entry.typed));
        } else {
            EXPECT_TRUE(warning.contains("is not an https address")) << warning.toStdString();
        }
    }
    EXPECT_TRUE(hl::gui::GetUpdateFeedBase().isEmpty());
    QSettings().setValue("updateFeedBase", "https://feeds.test/appcast");
    EXPECT_EQ(hl::gui::GetUpdateFeedBase(), "https://feeds.test/appcast/");
    QSettings().remove("updateFeedBase");
}

TEST_F(OptionsDialogTest, ThePagesSwitchByClickAndShowTheirControls)
{
    OptionsDialog dialog(m_window.get());
    QListWidget* pages = dialog.GetPageList();
    ASSERT_EQ(pages->count(), 5);
    const char* const names[] = {"options-general", "options-work-dates", "options-context-menu", "options-cloud",
        "options-advanced"};
    dialog.show();
    for (int row = 0; row < pages->count(); ++row) {
        QTest::mouseClick(pages->viewport(), Qt::LeftButton, {}, pages->visualItemRect(pages->item(row)).center());
        EXPECT_EQ(dialog.GetPageStack()->currentIndex(), row);
        test::SaveScreenshot(dialog, QString::fromLatin1(names[row]));
    }
    pages->setCurrentRow(0);
    EXPECT_EQ(dialog.GetPageStack()->currentIndex(), 4) << "moving the current entry does not switch";
    QComboBox* classes = dialog.GetContextMenuClassComboBox();
    EXPECT_EQ(classes->findData(hl::gui::ToQUuid(hl::gui::DatasetClassId())), -1);
    EXPECT_GT(classes->count(), 1);
}

TEST_F(OptionsDialogTest, TheCommandsOpenTheOptionsAndAboutDialogs)
{
    hl::gui::DocumentCommands& commands = *m_window->GetDocumentCommands();
    commands.SetRecentFiles({QStringLiteral("/projects/a.qvp"), QStringLiteral("/projects/b.qvp")});
    bool shown = false;
    test::AnswerNextModal<OptionsDialog>([&shown](OptionsDialog* dialog) {
        shown = true;
        dialog->findChild<QSpinBox*>(QStringLiteral("recentFileCountSpinBox"))->setValue(1);
        dialog->accept();
    });
    test::Command("Options")->trigger();
    EXPECT_TRUE(shown);
    EXPECT_EQ(Record().recentFileCount, 1);
    EXPECT_EQ(commands.GetRecentFiles(), QStringList {QStringLiteral("/projects/a.qvp")}) << "the list is cut at once";

    shown = false;
    test::AnswerNextModal<hl::gui::AboutDialog>([&shown](hl::gui::AboutDialog* dialog) {
        shown = true;
        dialog->accept();
    });
    test::Command("About")->trigger();
    EXPECT_TRUE(shown);
}

} // namespace
