/*
 * Moves the preference record between memory and QSettings, with the defaults of a fresh
 * ApplicationSettings standing in for missing keys. GetApplicationSettings loads the shared record
 * once; later edits stay in memory until SaveApplicationSettings is called. Load and save must use
 * the same key texts and compatible value forms, since nothing else ties them together. Context
 * menu lists take their own route: they are stored as a map keyed by class id text, and left out
 * of the store while they equal the defaults. Language text is normalized on loading, so the
 * record gets an offered code from there.
 */
#include "gui/framework/ApplicationSettings.h"

#include "domain/Baseline.h"
#include "domain/Calendar.h"
#include "domain/Location.h"
#include "domain/Material.h"
#include "domain/Project.h"
#include "domain/Resource.h"
#include "domain/Task.h"
#include "presentation/GanttViewSettings.h"
#include "presentation/MapViewSettings.h"
#include "presentation/MassHaulViewSettings.h"
#include "presentation/TimeLocationViewSettings.h"

#include <boost/uuid/string_generator.hpp>
#include <boost/uuid/uuid_io.hpp>

#include <QLocale>
#include <QSettings>
#include <QVariantMap>

#include <algorithm>
#include <array>

namespace hl::gui {

namespace {

// NormalizeLanguage accepts exactly these codes, compared with case, so a new interface language
// has to be added here or its setting falls back to "en". The list is built during static
// initialization and must not be needed by another file's static initializers.
const QStringList g_offeredLanguages {QStringLiteral("en"), QStringLiteral("fi"), QStringLiteral("sv"),
    QStringLiteral("nb"), QStringLiteral("de"), QStringLiteral("es"), QStringLiteral("it"), QStringLiteral("nl")};

// Windows locale numbers carry the language in their low ten bits; the
// sublanguage above them only matters for Norwegian (Bokmål or Nynorsk).
QString LanguageOfWindowsLocale(unsigned number)
{
    struct PrimaryLanguage {
        unsigned id;
        const char* code;
    };
    static constexpr std::array<PrimaryLanguage, 24> languages {{
        {0x01, "ar"}, {0x02, "bg"}, {0x03, "ca"}, {0x04, "zh"}, {0x05, "cs"}, {0x06, "da"}, {0x07, "de"},
        {0x08, "el"}, {0x09, "en"}, {0x0a, "es"}, {0x0b, "fi"}, {0x0c, "fr"}, {0x0e, "hu"}, {0x0f, "is"},
        {0x10, "it"}, {0x11, "ja"}, {0x12, "ko"}, {0x13, "nl"}, {0x15, "pl"}, {0x16, "pt"}, {0x19, "ru"},
        {0x1d, "sv"}, {0x1f, "tr"}, {0x25, "et"},
    }};
    // 1035 is 0x40b: the low ten bits give 0x0b, which is "fi". The same language under another
    // sublanguage number gives the same code.
    const unsigned primary = number & 0x3ffu;
    if (primary == 0x14) {
        // 1044 is 0x414, primary 0x14 with sublanguage 1, and gives "nb"; 2068 is 0x814,
        // sublanguage 2, and gives "nn".
        return (number >> 10) == 2 ? QStringLiteral("nn") : QStringLiteral("nb");
    }
    const auto found = std::find_if(
        languages.begin(), languages.end(), [primary](const PrimaryLanguage& entry) { return entry.id == primary; });
    // An empty text tells the caller that the number is not in the table.
    return found == languages.end() ? QString() : QString::fromLatin1(found->code);
}

// Handles both forms a stored colour can come back in: a QColor variant, or text such as "#ff0000"
// that QColor parses. A missing key yields the fallback as a QColor variant and so takes the first
// branch.
QColor ReadColor(const QSettings& store, const QString& key, const QColor& fallback)
{
    const QVariant value = store.value(key, fallback);
    if (value.userType() == QMetaType::QColor) {
        return value.value<QColor>();
    }
    return QColor(value.toString());
}

// Turns the stored map back into lists per class. A value that is not a map converts to an empty
// one, so the result is then empty rather than an error.
ClassNameLists ReadClassNameLists(const QVariant& stored)
{
    ClassNameLists lists;
    const QVariantMap map = stored.toMap();
    for (auto entry = map.begin(); entry != map.end(); ++entry) {
        const QUuid id(entry.key());
        // A key that does not parse as an id gives a null QUuid; the entry is dropped and the rest
        // are still read.
        if (id.isNull()) {
            continue;
        }
        boost::uuids::uuid classId {};
        // toRfc4122 gives the 16 bytes in the order in which boost's uuid holds them, so a plain
        // copy keeps the id equal to the ClassId() values used for lookup.
        const QByteArray bytes = id.toRfc4122();
        std::copy(bytes.begin(), bytes.end(), classId.begin());
        lists[classId] = entry.value().toStringList();
    }
    return lists;
}

void WriteClassNameLists(QSettings& store, const QString& key, const ClassNameLists& lists, const ClassNameLists& defaults)
{
    // Removing the key instead of storing a copy of the defaults means that a user who changed
    // nothing gets whatever defaults the program has at the next load. The comparison ignores the
    // order of classes but not the order of names within a list.
    if (lists == defaults) {
        store.remove(key);
        return;
    }
    QVariantMap map;
    for (const auto& [classId, names] : lists) {
        // The braces give the usual QUuid text form, which ReadClassNameLists parses back.
        map.insert(QStringLiteral("{%1}").arg(QString::fromStdString(boost::uuids::to_string(classId))), names);
    }
    store.setValue(key, map);
}

QStringList MakeNameList(std::initializer_list<const char*> names)
{
    QStringList list;
    for (const char* name : names) {
        list << QString::fromLatin1(name);
    }
    return list;
}

} // namespace

// Builds a new map on each call. LoadApplicationSettings uses it when the key is absent, and
// SaveApplicationSettings compares against it, so a change here also decides which lists count as
// unchanged.
ClassNameLists MakeDefaultContextMenuActions()
{
    return {
        {domain::Task::ClassId(),
            MakeNameList({"DeleteHauls", "SplitTasksByStation", "SplitTasksInIntervals", "SplitTasksByPercentage",
                "MergeTasks", "ChainTasks", "UpdateBaseline", "AddToSumTask", "AddToFilter", "NewTask", "NewHaul"})},
        {domain::Project::ClassId(),
            MakeNameList({"CalculateHauls", "DeleteHauls", "ApplyMaterialDependencies", "UpdateBaseline"})},
        {domain::Location::ClassId(),
            MakeNameList({"ApplyMaterialDependencies", "AddToFilter", "NewLocation", "NewTask", "NewUsageBreak",
                "NewIntersection"})},
        {domain::Calendar::ClassId(), MakeNameList({"SetDefaultCalendar"})},
        {domain::Baseline::ClassId(), MakeNameList({"SetProjectBaseline", "UpdateBaseline"})},
        {domain::Material::ClassId(), MakeNameList({"AddToFilter", "NewTask"})},
        {domain::Resource::ClassId(), MakeNameList({"NewResource"})},
        {presentation::MassHaulViewSettings::ClassId(), MakeNameList({"ShowHaul", "HideHaul", "InsertTask"})},
        {presentation::GanttViewSettings::ClassId(), MakeNameList({"ShowDependency", "HideDependency", "InsertTask"})},
        {presentation::TimeLocationViewSettings::ClassId(),
            MakeNameList({"ShowDependency", "HideDependency", "InsertTask"})},
        {presentation::MapViewSettings::ClassId(), MakeNameList({"InsertLocation", "InsertIntersection"})},
    };
}

// Works like the default actions, except that loading also falls back to these when the stored map
// is empty or has no readable class id.
ClassNameLists MakeDefaultContextMenuProperties()
{
    return {
        {domain::Task::ClassId(), MakeNameList({"order", "constraintType"})},
        {presentation::GanttViewSettings::ClassId(), MakeNameList({"showMaterialDependencies"})},
        {presentation::TimeLocationViewSettings::ClassId(), MakeNameList({"showMaterialDependencies"})},
    };
}

// Takes either a language code or a decimal Windows locale number. "1036" becomes "fr", which is
// not offered, and so ends as "en"; "2068" becomes "nn" and ends as "en" too.
QString NormalizeLanguage(const QString& text)
{
    QString language = text;
    bool isNumber = false;
    const unsigned number = text.toUInt(&isNumber, 10);
    if (isNumber) {
        const QString fromLocale = LanguageOfWindowsLocale(number);
        // For an unknown number the digits stay in place, match no offered code and fall through
        // to "en".
        if (!fromLocale.isEmpty()) {
            language = fromLocale;
        }
    }
    return g_offeredLanguages.contains(language) ? language : QStringLiteral("en");
}

ApplicationSettings& GetApplicationSettings()
{
    // The static is initialized once, even with several threads calling, but later reads and
    // writes of the shared record have no lock. QSettings finds its store by the application's
    // organization and name, so these must be set before the first call.
    static ApplicationSettings settings = [] {
        ApplicationSettings loaded;
        LoadApplicationSettings(loaded);
        return loaded;
    }();
    return settings;
}

// Overwrites the fields that have a key and leaves the others, such as mapRequestLimitMs, as the
// caller had them.
void LoadApplicationSettings(ApplicationSettings& settings)
{
    const QSettings store;
    // A fresh record supplies the fallbacks, so the initial values in the struct are the one place
    // to change a default.
    const ApplicationSettings defaults;
    settings.showStartupDialog = store.value(QStringLiteral("showStartupDialog"), defaults.showStartupDialog).toBool();
    settings.fontFamily = store.value(QStringLiteral("fontFamily"), defaults.fontFamily).toString();
    settings.fontSize = store.value(QStringLiteral("fontSize"), defaults.fontSize).toInt();
    settings.fontColor = ReadColor(store, QStringLiteral("fontColor"), defaults.fontColor);
    settings.objectColor = ReadColor(store, QStringLiteral("objectColor"), defaults.objectColor);
    settings.locationColor = ReadColor(store, QStringLiteral("locationColor"), defaults.locationColor);
    // The struct leaves this format empty, so the fallback is the short date format of the current
    // default locale instead.
    settings.dateTimeFormat =
        store.value(QStringLiteral("dateTimeFormat"), QLocale().dateFormat(QLocale::ShortFormat)).toString();
    settings.language = NormalizeLanguage(store.value(QStringLiteral("language"), defaults.language).toString());
    settings.lineStyle = store.value(QStringLiteral("lineStyle"), defaults.lineStyle).toInt();
    settings.autoSave = store.value(QStringLiteral("autoSave"), defaults.autoSave).toBool();
    settings.autoSaveTime = store.value(QStringLiteral("autoSaveTime"), defaults.autoSaveTime).toInt();
    settings.actualsColor = ReadColor(store, QStringLiteral("actualsColor"), defaults.actualsColor);
    settings.recentFileCount = store.value(QStringLiteral("recentFileCount"), defaults.recentFileCount).toInt();
    settings.rendererCacheSize = store.value(QStringLiteral("rendererCacheSize"), defaults.rendererCacheSize).toInt();
    settings.showWarnings = store.value(QStringLiteral("showWarnings"), defaults.showWarnings).toBool();
    settings.showInfos = store.value(QStringLiteral("showInfos"), defaults.showInfos).toBool();
    settings.autoUpdate = store.value(QStringLiteral("autoUpdate"), defaults.autoUpdate).toBool();
    settings.tileCacheSize = store.value(QStringLiteral("tileCacheSize"), defaults.tileCacheSize).toInt();
    settings.diskCacheSize = store.value(QStringLiteral("diskCacheSize"), defaults.diskCacheSize).toInt();
    settings.tileMetadataAddress = store.value(QStringLiteral("tileMetadataAddress"), defaults.tileMetadataAddress).toString();
    settings.tileMetadataKey = store.value(QStringLiteral("tileMetadataKey"), defaults.tileMetadataKey).toString();
    settings.tileServiceDomain = store.value(QStringLiteral("tileServiceDomain"), defaults.tileServiceDomain).toString();
    settings.invertZoomModifier =
        store.value(QStringLiteral("invertZoomModifier"), defaults.invertZoomModifier).toBool();
    settings.updateChannel = store.value(QStringLiteral("updateChannel"), defaults.updateChannel).toInt();

    // An emptied property list comes back as the defaults; an emptied action
    // list stays empty.
    settings.contextMenuProperties = ReadClassNameLists(store.value(QStringLiteral("contextMenuProperties")));
    if (settings.contextMenuProperties.empty()) {
        settings.contextMenuProperties = MakeDefaultContextMenuProperties();
    }
    // The test is for the key, not for an empty result. When the user removes every action, the
    // empty lists differ from the defaults and are saved as an empty map; the key then exists and
    // the menu stays empty. Without the key the defaults apply.
    settings.contextMenuActions = store.contains(QStringLiteral("contextMenuActions"))
        ? ReadClassNameLists(store.value(QStringLiteral("contextMenuActions")))
        : MakeDefaultContextMenuActions();

    settings.telemetry = store.value(QStringLiteral("telemetry"), defaults.telemetry).toBool();
    // With no stored id every load makes a new random one, which lasts beyond this run only if the
    // settings are saved afterwards.
    settings.clientId = store.value(QStringLiteral("clientId"), QUuid::createUuid()).toUuid();
}

// Writes the values as they are, without range checks. QSettings may keep them in memory for a
// while and writes them out by itself at the latest when its object is destroyed.
void SaveApplicationSettings(const ApplicationSettings& settings)
{
    QSettings store;
    store.setValue(QStringLiteral("showStartupDialog"), settings.showStartupDialog);
    store.setValue(QStringLiteral("fontFamily"), settings.fontFamily);
    store.setValue(QStringLiteral("fontSize"), settings.fontSize);
    store.setValue(QStringLiteral("fontColor"), settings.fontColor);
    store.setValue(QStringLiteral("objectColor"), settings.objectColor);
    store.setValue(QStringLiteral("locationColor"), settings.locationColor);
    store.setValue(QStringLiteral("dateTimeFormat"), settings.dateTimeFormat);
    store.setValue(QStringLiteral("language"), settings.language);
    store.setValue(QStringLiteral("lineStyle"), settings.lineStyle);
    store.setValue(QStringLiteral("autoSave"), settings.autoSave);
    store.setValue(QStringLiteral("autoSaveTime"), settings.autoSaveTime);
    store.setValue(QStringLiteral("actualsColor"), settings.actualsColor);
    store.setValue(QStringLiteral("recentFileCount"), settings.recentFileCount);
    store.setValue(QStringLiteral("rendererCacheSize"), settings.rendererCacheSize);
    store.setValue(QStringLiteral("showWarnings"), settings.showWarnings);
    store.setValue(QStringLiteral("showInfos"), settings.showInfos);
    store.setValue(QStringLiteral("autoUpdate"), settings.autoUpdate);
    store.setValue(QStringLiteral("tileCacheSize"), settings.tileCacheSize);
    store.setValue(QStringLiteral("diskCacheSize"), settings.diskCacheSize);
    store.setValue(QStringLiteral("tileMetadataAddress"), settings.tileMetadataAddress);
    store.setValue(QStringLiteral("tileServiceDomain"), settings.tileServiceDomain);
    store.setValue(QStringLiteral("invertZoomModifier"), settings.invertZoomModifier);
    store.setValue(QStringLiteral("updateChannel"), settings.updateChannel);
    // The defaults passed here must be the same ones that loading falls back to, because a
    // matching list is removed from the store and rebuilt from them.
    WriteClassNameLists(store, QStringLiteral("contextMenuProperties"), settings.contextMenuProperties,
        MakeDefaultContextMenuProperties());
    WriteClassNameLists(
        store, QStringLiteral("contextMenuActions"), settings.contextMenuActions, MakeDefaultContextMenuActions());
    store.setValue(QStringLiteral("telemetry"), settings.telemetry);
    store.setValue(QStringLiteral("clientId"), settings.clientId);
}

void ResetApplicationSettings(ApplicationSettings& settings)
{
    QSettings store;
    store.clear();
    // Pushes the cleared state to permanent storage at once. Clearing has to come before loading,
    // or the old values would be read back. The defaults themselves are not written here, and the
    // record gets a new client id.
    store.sync();
    LoadApplicationSettings(settings);
}

} // namespace hl::gui
