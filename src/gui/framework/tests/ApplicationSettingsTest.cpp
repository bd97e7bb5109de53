/*
 * Checks how application settings move between the QSettings store and an ApplicationSettings
 * value: the defaults from an empty store, a save and load round trip, stored values of odd form,
 * and a full reset. Tests write through SaveApplicationSettings or straight into QSettings, and
 * read back mostly through the fixture's Load. The store outlives a single test, so the fixture
 * clears it before and after each one; without that, one test's values would reach the next.
 */
#include "ShellTestApplication.h"

#include "gui/framework/ApplicationSettings.h"

#include "domain/Task.h"
#include "presentation/GanttViewSettings.h"

#include <gtest/gtest.h>

#include <QLocale>
#include <QSettings>

namespace {

using hl::gui::ApplicationSettings;

class ApplicationSettingsStoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A default-constructed QSettings finds its store by the names set on the application
        // object, so the application comes before the clearing.
        hl::gui::test::EnsureShellTestApplication();
        QSettings().clear();
    }
    void TearDown() override { QSettings().clear(); }

    // Fills a new value on each call, so nothing in the result can be left over from an earlier
    // load.
    static ApplicationSettings Load()
    {
        ApplicationSettings settings;
        hl::gui::LoadApplicationSettings(settings);
        return settings;
    }
};

TEST_F(ApplicationSettingsStoreTest, AnEmptyStoreGivesTheDefaults)
{
    const ApplicationSettings settings = Load();
    EXPECT_TRUE(settings.showStartupDialog);
    EXPECT_EQ(settings.fontFamily, "Calibri");
    EXPECT_EQ(settings.fontSize, 11);
    EXPECT_EQ(settings.fontColor, QColor(Qt::black));
    EXPECT_EQ(settings.locationColor, QColor(Qt::white));
    EXPECT_EQ(settings.actualsColor, QColor(Qt::blue));
    // Taken from the locale at run time, so the test holds under different regional settings.
    EXPECT_EQ(settings.dateTimeFormat, QLocale().dateFormat(QLocale::ShortFormat));
    EXPECT_EQ(settings.language, "en");
    EXPECT_EQ(settings.lineStyle, 1);
    EXPECT_TRUE(settings.autoSave);
    EXPECT_EQ(settings.autoSaveTime, 600);
    EXPECT_EQ(settings.recentFileCount, 10);
    EXPECT_EQ(settings.rendererCacheSize, 10);
    EXPECT_EQ(settings.tileCacheSize, 256);
    EXPECT_EQ(settings.diskCacheSize, 52428800);
    EXPECT_FALSE(settings.invertZoomModifier);
    EXPECT_EQ(settings.updateChannel, 3);
    EXPECT_TRUE(settings.telemetry);
    // An empty store has no id, so the load has made one; it differs from load to load, and only
    // its presence can be checked.
    EXPECT_FALSE(settings.clientId.isNull());
    EXPECT_EQ(settings.contextMenuActions, hl::gui::MakeDefaultContextMenuActions());
    EXPECT_EQ(settings.contextMenuProperties, hl::gui::MakeDefaultContextMenuProperties());
    EXPECT_EQ(settings.contextMenuActions.at(hl::domain::Task::ClassId()).size(), 11);
}

TEST_F(ApplicationSettingsStoreTest, SavedValuesComeBackAndTheClientIdStays)
{
    ApplicationSettings settings = Load();
    settings.fontSize = 14;
    settings.autoSave = false;
    settings.objectColor = QColor(10, 20, 30);
    settings.updateChannel = 1;
    hl::gui::SaveApplicationSettings(settings);
    const ApplicationSettings loaded = Load();
    EXPECT_EQ(loaded.fontSize, 14);
    EXPECT_FALSE(loaded.autoSave);
    EXPECT_EQ(loaded.objectColor, QColor(10, 20, 30));
    EXPECT_EQ(loaded.updateChannel, 1);
    // The first load made this id and the save stored it, so the second load finds it instead of
    // making another.
    EXPECT_EQ(loaded.clientId, settings.clientId);
    // Without a stored id each load makes a new one.
    QSettings().remove(QStringLiteral("clientId"));
    // Neither load writes the id it makes back to the store, or the second would return the first
    // one's.
    EXPECT_NE(Load().clientId, Load().clientId);
}

TEST_F(ApplicationSettingsStoreTest, LanguagesAreNormalised)
{
    // Several numbers may give one language, as 1053 and 2077 both give sv. Codes match by exact
    // case, so fi stays but FI becomes en, as does whatever else is not recognised: an empty text,
    // an unlisted number or a negative one.
    const std::pair<const char*, const char*> cases[] = {
        {"1035", "fi"}, {"1053", "sv"}, {"2077", "sv"}, {"1044", "nb"}, {"2068", "en"}, {"1031", "de"},
        {"3082", "es"}, {"1040", "it"}, {"1043", "nl"}, {"1033", "en"}, {"1036", "en"}, {"fi", "fi"},
        {"FI", "en"}, {"fr", "en"}, {"", "en"}, {"99999", "en"}, {"-1035", "en"}, {"nl", "nl"},
    };
    for (const auto& [stored, language] : cases) {
        EXPECT_EQ(hl::gui::NormalizeLanguage(QString::fromLatin1(stored)), QString::fromLatin1(language)) << stored;
    }
    // Stored as a number, not as text. Normalising is part of loading, so the caller gets fi
    // without a further step.
    QSettings().setValue(QStringLiteral("language"), 1035);
    EXPECT_EQ(Load().language, "fi");
}

TEST_F(ApplicationSettingsStoreTest, DefaultContextMenusAreNotStoredAndEmptiedOnesBehaveAsSpecified)
{
    ApplicationSettings settings = Load();
    hl::gui::SaveApplicationSettings(settings);
    // Lists equal to the defaults leave no key, and a load reads a missing key as the defaults.
    EXPECT_FALSE(QSettings().contains(QStringLiteral("contextMenuActions")));
    EXPECT_FALSE(QSettings().contains(QStringLiteral("contextMenuProperties")));

    // An emptied action list is kept; an emptied property list comes back
    // as the defaults.
    settings.contextMenuActions.clear();
    settings.contextMenuProperties.clear();
    hl::gui::SaveApplicationSettings(settings);
    const ApplicationSettings emptied = Load();
    EXPECT_TRUE(emptied.contextMenuActions.empty());
    EXPECT_EQ(emptied.contextMenuProperties, hl::gui::MakeDefaultContextMenuProperties());

    // A changed list survives, keyed by the class id in braces.
    settings.contextMenuActions = hl::gui::MakeDefaultContextMenuActions();
    settings.contextMenuActions[hl::presentation::GanttViewSettings::ClassId()] = QStringList {"InsertTask"};
    hl::gui::SaveApplicationSettings(settings);
    EXPECT_TRUE(QSettings()
                    .value(QStringLiteral("contextMenuActions"))
                    .toMap()
                    .contains(QStringLiteral("{e3af64e9-ccfd-4f79-b1f7-21325d3fea48}")));
    // Compares the whole map, so the classes left alone must keep their default lists beside the
    // changed one.
    EXPECT_EQ(Load().contextMenuActions, settings.contextMenuActions);
}

// A stored value that does not convert does not fall back to its default: the unknown colour name
// gives an invalid QColor instead of black, and the text under fontSize gives 0 instead of 11.
TEST_F(ApplicationSettingsStoreTest, StoredValuesThatDoNotConvert)
{
    QSettings store;
    store.setValue(QStringLiteral("fontColor"), QStringLiteral("no such colour"));
    store.setValue(QStringLiteral("locationColor"), QStringLiteral("#00ff00"));
    store.setValue(QStringLiteral("fontSize"), QStringLiteral("large"));
    store.sync();
    const ApplicationSettings settings = Load();
    EXPECT_FALSE(settings.fontColor.isValid());
    EXPECT_EQ(settings.locationColor, QColor(Qt::green));
    EXPECT_EQ(settings.fontSize, 0);
}

// The store gets a plain key, a list, a key nested in groups and a setting away from its default.
// The reset has to remove them all, and the value passed in ends with the default size 11, not the
// stored 20.
TEST_F(ApplicationSettingsStoreTest, ResetClearsEveryKeyOfTheApplication)
{
    QSettings store;
    store.setValue(QStringLiteral("geometry"), QByteArray("x"));
    store.setValue(QStringLiteral("recentFiles"), QStringList {"a.qvp"});
    store.setValue(QStringLiteral("Properties/1234/visible"), true);
    store.setValue(QStringLiteral("fontSize"), 20);
    store.sync();
    ApplicationSettings settings;
    hl::gui::ResetApplicationSettings(settings);
    EXPECT_TRUE(QSettings().allKeys().isEmpty());
    EXPECT_EQ(settings.fontSize, 11);
}

} // namespace
