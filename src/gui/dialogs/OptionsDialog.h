#pragma once

#include "gui/framework/ApplicationSettings.h"
#include "gui/framework/DialogBase.h"

#include <memory>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QSpinBox;
class QStackedWidget;

namespace hl::importexport {
struct VeyraConfiguration;
}

namespace hl::gui {

class ActionSelectionWidget;
class ColorToolButton;
class DateTimeFormatWidget;
class PropertySelectionWidget;

// Edits the user's application settings on five pages: general, work
// dates, context menus per class, cloud and advanced. Nothing is stored
// before OK, except the file-type reset, which acts at once. The cloud page
// edits the cloud settings file; its client credential is never shown.
class OptionsDialog : public DialogBase<QDialog> {
    Q_OBJECT

public:
    explicit OptionsDialog(QWidget* parent);
    ~OptionsDialog() override;

    void accept() override;

    QListWidget* GetPageList() const { return m_pageList; }
    QStackedWidget* GetPageStack() const { return m_pageStack; }
    QComboBox* GetLanguageComboBox() const { return m_languageComboBox; }
    QComboBox* GetContextMenuClassComboBox() const { return m_classComboBox; }
    ActionSelectionWidget* GetActionChooser() const { return m_actionChooser; }
    PropertySelectionWidget* GetPropertyChooser() const { return m_propertyChooser; }
    DateTimeFormatWidget* GetDateTimeFormatWidget() const { return m_dateTimeFormat; }

private:
    QWidget* AddPage(const QString& title, const QString& icon);
    void AddGeneralPage();
    void AddContextMenuPage();
    void AddCloudPage();
    void AddAdvancedPage();
    // Writes a changed cloud page to the settings file and applies it; false,
    // reported, for an address that is not https or a file not written.
    bool StoreCloudSettings();
    // An empty feed address or an https one passes; another is reported.
    bool CheckUpdateFeed();

    void OnContextMenuClassChanged(int index);
    void OnActionsChanged();
    void OnActionsReset();
    void OnPropertiesChanged();
    void OnPropertiesReset();
    boost::uuids::uuid GetCurrentClass() const;

    QListWidget* m_pageList = nullptr;
    QStackedWidget* m_pageStack = nullptr;
    QCheckBox* m_showStartupDialog = nullptr;
    DateTimeFormatWidget* m_dateTimeFormat = nullptr;
    QComboBox* m_languageComboBox = nullptr;
    QCheckBox* m_autoSave = nullptr;
    QSpinBox* m_autoSaveTime = nullptr;
    ColorToolButton* m_actualsColor = nullptr;
    QSpinBox* m_recentFileCount = nullptr;
    bool m_resetRequested = false;
    QSpinBox* m_rendererCacheSize = nullptr;
    QSpinBox* m_tileCacheSize = nullptr;
    QSpinBox* m_diskCacheSize = nullptr;
    QCheckBox* m_telemetry = nullptr;
    QCheckBox* m_invertZoomModifier = nullptr;
    QCheckBox* m_autoUpdate = nullptr;
    QComboBox* m_updateChannel = nullptr;
    QLineEdit* m_updateFeed = nullptr;
    std::unique_ptr<importexport::VeyraConfiguration> m_cloud;
    QLineEdit* m_cloudApiAddress = nullptr;
    QLineEdit* m_cloudWebAddress = nullptr;
    QLineEdit* m_cloudSupportPage = nullptr;
    QLineEdit* m_cloudCredential = nullptr;
    QCheckBox* m_cloudForgetCredential = nullptr;
    QLineEdit* m_cloudCaFile = nullptr;
    QLineEdit* m_cloudProxy = nullptr;
    ClassNameLists m_contextMenuProperties;
    ClassNameLists m_contextMenuActions;
    PropertySelectionWidget* m_propertyChooser = nullptr;
    ActionSelectionWidget* m_actionChooser = nullptr;
    QComboBox* m_classComboBox = nullptr;
};

} // namespace hl::gui
