#pragma once

// The user's program-wide preferences: loaded from the per-user settings
// store on first use, edited in memory, written back when the main window
// closes.

#include <boost/functional/hash.hpp>
#include <boost/uuid/uuid.hpp>

#include <QColor>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <unordered_map>

namespace hl::gui {

// Names per class id: the properties or commands a view's context menu
// offers for objects of that class.
using ClassNameLists = std::unordered_map<boost::uuids::uuid, QStringList, boost::hash<boost::uuids::uuid>>;

struct ApplicationSettings {
    bool showStartupDialog = true;
    QString fontFamily = QStringLiteral("Calibri");
    int fontSize = 11;
    QColor fontColor = Qt::black;
    QColor objectColor = Qt::black;
    QColor locationColor = Qt::white;
    QString dateTimeFormat;
    QString language = QStringLiteral("en");
    int lineStyle = 1;
    bool autoSave = true;
    int autoSaveTime = 600;
    QColor actualsColor = Qt::blue;
    int recentFileCount = 10;
    int rendererCacheSize = 10;
    bool showWarnings = true;
    bool showInfos = true;
    bool autoUpdate = true;
    int tileCacheSize = 256;
    int diskCacheSize = 52428800;
    // The imagery metadata service of the tile-server preset: its address,
    // its key (never logged or shown) and the domain of its tile addresses.
    QString tileMetadataAddress;
    QString tileMetadataKey;
    QString tileServiceDomain;
    // How long a background map render waits for its server; not stored.
    int mapRequestLimitMs = 10000;
    bool invertZoomModifier = false;
    int updateChannel = 3;
    ClassNameLists contextMenuProperties;
    ClassNameLists contextMenuActions;
    bool telemetry = true;
    QUuid clientId;
};

// The one record, loaded on the first call.
ApplicationSettings& GetApplicationSettings();
void LoadApplicationSettings(ApplicationSettings& settings);
void SaveApplicationSettings(const ApplicationSettings& settings);
// Clears every key of the application's store, the main window's and the
// objects' ones included, and loads the defaults.
void ResetApplicationSettings(ApplicationSettings& settings);

ClassNameLists MakeDefaultContextMenuActions();
ClassNameLists MakeDefaultContextMenuProperties();

// A language code out of the stored text: a Windows locale number becomes
// its language ("1035" is "fi"); anything but the offered languages is "en".
QString NormalizeLanguage(const QString& text);

} // namespace hl::gui
