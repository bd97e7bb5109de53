/*
 * Presents the application's options on pages picked from a list and writes them back when the
 * dialog is accepted. Each Add function builds one page from the current settings, and accept
 * collects the widgets' values again. Context menu choices are edited in working copies, because
 * one pair of choosers serves every class in turn. The cloud page has its own settings file, which
 * StoreCloudSettings checks, writes and applies before accept changes any application setting. A
 * refused address or a failed write keeps the dialog open.
 */
#include "gui/dialogs/OptionsDialog.h"

#include "gui/framework/ClassIdTranslator.h"
#include "gui/framework/Collator.h"
#include "gui/framework/Conversions.h"
#include "gui/framework/FormatManager.h"
#include "gui/framework/IconHelpers.h"
#include "gui/framework/WebAddresses.h"
#include "gui/widgets/ActionSelectionWidget.h"
#include "gui/widgets/ColorToolButton.h"
#include "gui/widgets/DateTimeFormatWidget.h"
#include "gui/widgets/PropertySelectionWidget.h"

#include "importexport/VeyraSettingsFile.h"
#include "utils/Exception.h"
#include "utils/Logging.h"
#include "utils/ProtectedText.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QStackedWidget>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <iterator>
#include <map>
#include <vector>

namespace hl::gui {

namespace {

// Codes offered in the language box. Each needs a display name in AddGeneralPage, which asserts
// that the two lists agree.
const char* const LANGUAGES[] = {"en", "fi", "sv", "nb", "de", "es", "it", "nl"};

// The disk cache size is stored in bytes but shown in megabytes; both conversions use this.
constexpr int kBytesPerMegabyte = 1048576;
constexpr int kChooserFlags = 29;

QSpinBox* MakeSpinBox(const QString& name, int minimum, int maximum, int value, QWidget* parent)
{
    auto* box = new QSpinBox(parent);
    box->setObjectName(name);
    // The range must be set before the value: a new QSpinBox allows 0 to 99, so a stored 512 would
    // be cut to 99 first and stay there.
    box->setRange(minimum, maximum);
    box->setSingleStep(1);
    // A stored value outside the range shows clamped, and OK stores that.
    box->setValue(value);
    return box;
}

// A class without an entry yields an empty list and, unlike operator[], adds none to the map.
QStringList ListOf(const ClassNameLists& lists, const boost::uuids::uuid& classId)
{
    const auto found = lists.find(classId);
    return found == lists.end() ? QStringList() : found->second;
}

// Collects the identifiers kept in the items' data, in the chooser's order, and not the texts the
// user sees.
QStringList SelectedData(const ListBuilderWidget& chooser)
{
    QStringList data;
    for (const ListBuilderItem& item : chooser.GetSelectedItems()) {
        data.append(item.data.toString());
    }
    return data;
}

} // namespace

OptionsDialog::~OptionsDialog() = default;

// The pages are created in the order of their list entries. "General" has to stay first, because
// CheckUpdateFeed returns to it by index 0.
OptionsDialog::OptionsDialog(QWidget* parent)
    : DialogBase<QDialog>(tr("%1 Options").arg(QGuiApplication::applicationDisplayName()), parent)
{
    setObjectName(QStringLiteral("OptionsDialog"));
    auto* layout = new QVBoxLayout(this);
    auto* row = new QHBoxLayout();
    m_pageList = new QListWidget(this);
    m_pageList->setIconSize(QSize(32, 32));
    m_pageStack = new QStackedWidget(this);
    m_pageStack->setFrameShape(QFrame::StyledPanel);
    m_pageStack->setFrameShadow(QFrame::Plain);
    row->addWidget(m_pageList);
    row->addWidget(m_pageStack, 1);
    layout->addLayout(row);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &OptionsDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    // Only a click switches pages; moving the current entry does not.
    connect(m_pageList, &QListWidget::itemClicked, this,
        [this](QListWidgetItem* item) { m_pageStack->setCurrentIndex(m_pageList->row(item)); });

    AddGeneralPage();
    auto* workDates = AddPage(tr("Work dates"), QStringLiteral("date.png"));
    auto* workDatesLayout = new QVBoxLayout(workDates);
    m_dateTimeFormat = new DateTimeFormatWidget(workDates);
    m_dateTimeFormat->SetFormat(GetApplicationSettings().dateTimeFormat);
    workDatesLayout->addWidget(m_dateTimeFormat);
    AddContextMenuPage();
    AddCloudPage();
    AddAdvancedPage();

    // Measured after the last page was added, so the width fits the longest title; the frame
    // counts once for each side.
    m_pageList->setFixedWidth(m_pageList->sizeHintForColumn(0) + 2 * m_pageList->frameWidth());
    // The list and the stack are set separately, since changing the current row is not a click and
    // does not switch the page.
    m_pageList->setCurrentRow(0);
    m_pageStack->setCurrentIndex(0);
}

// Adds one entry to the list and one page to the stack in the same call. That keeps row and stack
// index equal, which the click handler and the jumps to a faulty field rely on.
QWidget* OptionsDialog::AddPage(const QString& title, const QString& icon)
{
    new QListWidgetItem(MakeIcon(icon), title, m_pageList);
    auto* page = new QWidget(m_pageStack);
    m_pageStack->addWidget(page);
    return page;
}

void OptionsDialog::AddGeneralPage()
{
    const ApplicationSettings& settings = GetApplicationSettings();
    QWidget* page = AddPage(tr("General"), QStringLiteral("cog.png"));
    auto* form = new QFormLayout(page);

    m_showStartupDialog = new QCheckBox(tr("Show startup dialog"), page);
    m_showStartupDialog->setObjectName(QStringLiteral("showStartupDialogCheckBox"));
    m_showStartupDialog->setChecked(settings.showStartupDialog);
    form->addRow(m_showStartupDialog);

    const std::map<QString, QString> languageNames = {
        {QStringLiteral("en"), tr("English (English)")},
        {QStringLiteral("fi"), tr("Finnish (suomi)")},
        {QStringLiteral("sv"), tr("Swedish (svenska)")},
        {QStringLiteral("nb"), tr("Norwegian (norsk)")},
        {QStringLiteral("de"), tr("German (Deutsch)")},
        {QStringLiteral("es"), tr("Spanish (español)")},
        {QStringLiteral("it"), tr("Italian (italiano)")},
        {QStringLiteral("nl"), tr("Dutch (Nederlands)")},
    };
    // Equal sizes together with the lookup in the loop mean that neither list has a code the other
    // lacks. A ninth code added to only one of them gives 9 against 8 and fails here.
    HL_ASSERT(languageNames.size() == std::size(LANGUAGES));
    m_languageComboBox = new QComboBox(page);
    m_languageComboBox->setObjectName(QStringLiteral("languageComboBox"));
    for (const char* code : LANGUAGES) {
        const QString language = QString::fromLatin1(code);
        HL_ASSERT(languageNames.find(language) != languageNames.end());
        m_languageComboBox->addItem(QIcon(), languageNames.at(language), language);
        // Selected while filling, when the new item is the last one. If no code matches, the box
        // stays on the first item added, because QComboBox makes that one current by itself.
        if (language == settings.language) {
            m_languageComboBox->setCurrentIndex(m_languageComboBox->count() - 1);
        }
    }
    // By character code, not by the locale; the current item stays current.
    m_languageComboBox->model()->sort(0);
    form->addRow(tr("Language:"), m_languageComboBox);

    m_actualsColor = new ColorToolButton(0, page);
    m_actualsColor->setObjectName(QStringLiteral("actualsColorToolButton"));
    m_actualsColor->SetColor(settings.actualsColor);
    form->addRow(tr("Actuals color:"), m_actualsColor);

    m_autoSave = new QCheckBox(tr("Save AutoRecover information every:"), page);
    m_autoSave->setObjectName(QStringLiteral("autoSaveCheckBox"));
    m_autoSave->setChecked(settings.autoSave);
    // Stored in seconds, shown in whole minutes: 300 gives 5. A stored 30 divides to 0, which the
    // box raises to its minimum of 1.
    m_autoSaveTime = MakeSpinBox(QStringLiteral("autoSaveTimeSpinBox"), 1, 120, settings.autoSaveTime / 60, page);
    m_autoSaveTime->setSuffix(tr(" minutes"));
    form->addRow(m_autoSave, m_autoSaveTime);

    m_recentFileCount =
        MakeSpinBox(QStringLiteral("recentFileCountSpinBox"), 1, 100, settings.recentFileCount, page);
    form->addRow(tr("Recent projects:"), m_recentFileCount);

    m_invertZoomModifier = new QCheckBox(tr("Invert zoom modifier (Ctrl)"), page);
    m_invertZoomModifier->setObjectName(QStringLiteral("invertZoomModifierCheckBox"));
    m_invertZoomModifier->setChecked(settings.invertZoomModifier);
    form->addRow(m_invertZoomModifier);

    m_autoUpdate = new QCheckBox(tr("Automatically check for updates:"), page);
    m_autoUpdate->setObjectName(QStringLiteral("autoUpdate"));
    m_autoUpdate->setChecked(settings.autoUpdate);
    m_updateChannel = new QComboBox(page);
    m_updateChannel->setObjectName(QStringLiteral("updateChannel"));
    // The index of the chosen entry is what gets stored, "Alpha" as 0 up to "Stable" as 3.
    // Reordering these or inserting one would change the meaning of values already saved.
    m_updateChannel->addItems({tr("Alpha"), tr("Beta"), tr("Release Candidate"), tr("Stable")});
    m_updateChannel->setCurrentIndex(settings.updateChannel);
    form->addRow(m_autoUpdate, m_updateChannel);

    // Not part of the application settings: accept writes it under a QSettings key of its own.
    m_updateFeed = new QLineEdit(GetUpdateFeedBase(), page);
    m_updateFeed->setObjectName(QStringLiteral("updateFeedBase"));
    m_updateFeed->setPlaceholderText(tr("No update channel"));
    form->addRow(tr("Update feed address:"), m_updateFeed);
}

// Returns true when accept may go on. An empty address is allowed and means that there is no
// update channel.
bool OptionsDialog::CheckUpdateFeed()
{
    const QString feed = m_updateFeed->text().trimmed();
    if (feed.isEmpty()) {
        return true;
    }
    const QUrl address(feed, QUrl::StrictMode);
    if (address.isValid() && address.scheme() == QLatin1String("https") && !address.host().isEmpty()) {
        return true;
    }
    // Brings up the "General" page, so that the field is visible behind the message and has the
    // focus after it.
    m_pageList->setCurrentRow(0);
    m_pageStack->setCurrentIndex(0);
    m_updateFeed->setFocus();
    QMessageBox::warning(this, QString(),
        tr("The update feed address \"%1\" is not an https address. Updates are fetched only over https.").arg(feed),
        QMessageBox::Ok);
    return false;
}

void OptionsDialog::AddContextMenuPage()
{
    QWidget* page = AddPage(tr("Context menu"), QStringLiteral("menu.png"));
    auto* layout = new QVBoxLayout(page);
    auto* row = new QHBoxLayout();
    row->addWidget(new QLabel(tr("View/Object:"), page));
    m_classComboBox = new QComboBox(page);
    m_classComboBox->setObjectName(QStringLiteral("contextMenuClassComboBox"));
    row->addWidget(m_classComboBox, 1);
    layout->addLayout(row);

    // Holds pointers to the table's own entries, so that only pointers and class ids move while
    // sorting.
    std::vector<std::pair<boost::uuids::uuid, const ClassIdTranslator::Entry*>> entries;
    for (const auto& [classId, entry] : ClassIdTranslator::GetTable()) {
        if (classId != DatasetClassId()) {
            entries.emplace_back(classId, &entry);
        }
    }
    // Sorted by the displayed singular name with the collator; entries that compare equal keep the
    // order of the table.
    const Collator collator;
    std::stable_sort(entries.begin(), entries.end(), [&collator](const auto& a, const auto& b) {
        return collator.Compare(a.second->singular, b.second->singular) < 0;
    });
    for (const auto& [classId, entry] : entries) {
        // The class id travels as item data. After sorting, the index in the box says nothing
        // about the class.
        m_classComboBox->addItem(
            ClassIdTranslator::GetTable().GetIcon(classId, true), entry->singular, ToQUuid(classId));
    }

    auto* actions = new QGroupBox(tr("Actions"), page);
    auto* actionsLayout = new QVBoxLayout(actions);
    m_actionChooser = new ActionSelectionWidget(kChooserFlags, actions);
    actionsLayout->addWidget(m_actionChooser);
    layout->addWidget(actions);
    auto* properties = new QGroupBox(tr("Properties"), page);
    auto* propertiesLayout = new QVBoxLayout(properties);
    m_propertyChooser = new PropertySelectionWidget(kChooserFlags, properties);
    propertiesLayout->addWidget(m_propertyChooser);
    layout->addWidget(properties);

    const ApplicationSettings& settings = GetApplicationSettings();
    // Working copies for all classes. The choosers change only these, and accept copies them back,
    // so Cancel drops the edits without further work.
    m_contextMenuActions = settings.contextMenuActions;
    m_contextMenuProperties = settings.contextMenuProperties;
    m_classComboBox->setCurrentIndex(0);
    // Called directly to fill the choosers for the first class, as no signal is connected yet.
    OnContextMenuClassChanged(0);

    // Connected after the first filling, so that the initial lists are not taken for edits of the
    // user.
    connect(m_classComboBox, qOverload<int>(&QComboBox::currentIndexChanged), this,
        &OptionsDialog::OnContextMenuClassChanged);
    connect(m_actionChooser, &ListBuilderWidget::Changed, this, &OptionsDialog::OnActionsChanged);
    connect(m_actionChooser, &ListBuilderWidget::ItemsReset, this, &OptionsDialog::OnActionsReset);
    connect(m_propertyChooser, &ListBuilderWidget::Changed, this, &OptionsDialog::OnPropertiesChanged);
    connect(m_propertyChooser, &ListBuilderWidget::ItemsReset, this, &OptionsDialog::OnPropertiesReset);
}

// Reads the settings file once when the dialog is built. The result is kept as the state that
// StoreCloudSettings later copies and compares with.
void OptionsDialog::AddCloudPage()
{
    try {
        m_cloud = std::make_unique<importexport::VeyraConfiguration>(
            importexport::ReadVeyraSettingsFile(importexport::GetVeyraSettingsPath()));
    } catch (const std::exception& error) {
        // Shown empty; OK writes a sound file in its place.
        HL_LOG(warning) << "OptionsDialog: " << error.what();
        // Either way a configuration exists from here on, so the code that uses it needs no null
        // test.
        m_cloud = std::make_unique<importexport::VeyraConfiguration>(importexport::MakeEmptyVeyraConfiguration());
    }
    QWidget* page = AddPage(tr("Cloud"), QStringLiteral("connect.png"));
    auto* form = new QFormLayout(page);
    const auto addEdit = [&](const char* name, const std::string& value, const QString& label) {
        auto* edit = new QLineEdit(QString::fromStdString(value), page);
        edit->setObjectName(QString::fromLatin1(name));
        form->addRow(label, edit);
        return edit;
    };
    m_cloudApiAddress = addEdit("cloudApiAddress", m_cloud->endpoints.apiAddress, tr("Site service address:"));
    m_cloudWebAddress = addEdit("cloudWebAddress", m_cloud->endpoints.webAddress, tr("Web address:"));
    m_cloudSupportPage =
        addEdit("cloudSupportPage", m_cloud->endpoints.supportPageAddress, tr("Remote support page:"));
    // Always starts empty, whatever is stored. StoreCloudSettings therefore reads an empty field
    // as "leave the credential alone", and removing it needs the separate check box.
    m_cloudCredential = addEdit("cloudCredential", std::string(), tr("Client credential:"));
    // Never shown back: a stored credential is only replaced or removed.
    m_cloudCredential->setEchoMode(QLineEdit::Password);
    m_cloudCredential->setPlaceholderText(m_cloud->endpoints.protectedCredential.empty()
            ? tr("Not set")
            : tr("Stored; type a new one to replace it"));
    m_cloudForgetCredential = new QCheckBox(tr("Remove the stored client credential"), page);
    m_cloudForgetCredential->setObjectName(QStringLiteral("cloudForgetCredential"));
    // Can be ticked only when there is a stored credential to remove.
    m_cloudForgetCredential->setEnabled(!m_cloud->endpoints.protectedCredential.empty());
    form->addRow(m_cloudForgetCredential);
    m_cloudCaFile = addEdit("cloudCaFile", m_cloud->service.extraCaFile, tr("Further trusted certificates (PEM file):"));
    m_cloudProxy = addEdit("cloudProxy", m_cloud->service.proxy, tr("Proxy:"));
    auto* note = new QLabel(tr("The cloud connection needs the site service address, the web address and the client "
                               "credential that your administrator gives you. Further settings are read from %1.")
                                .arg(QString::fromStdString(importexport::GetVeyraSettingsPath().string())),
        page);
    note->setWordWrap(true);
    form->addRow(note);
}

// Returns true when the settings were stored or nothing had changed, and false after telling the
// user why the dialog stays open. All changes go into a copy, so the loaded configuration keeps
// its state if anything fails.
bool OptionsDialog::StoreCloudSettings()
{
    const QLineEdit* const addresses[] = {m_cloudApiAddress, m_cloudWebAddress, m_cloudSupportPage};
    for (const QLineEdit* edit : addresses) {
        const QString address = edit->text().trimmed();
        if (!address.isEmpty() && !address.startsWith(QLatin1String("https://"))) {
            // Each edit's parent is its page, so the page is found from the field itself and no
            // index has to be kept in step with the page order.
            m_pageList->setCurrentRow(m_pageStack->indexOf(edit->parentWidget()));
            m_pageStack->setCurrentWidget(edit->parentWidget());
            QMessageBox::warning(this, QString(),
                tr("The cloud address \"%1\" is not an https address. The cloud service is reached only over https.")
                    .arg(address),
                QMessageBox::Ok);
            return false;
        }
    }
    // Starting from the loaded configuration carries along the settings that this page does not
    // show.
    importexport::VeyraConfiguration changed = *m_cloud;
    changed.endpoints.apiAddress = m_cloudApiAddress->text().trimmed().toStdString();
    changed.endpoints.webAddress = m_cloudWebAddress->text().trimmed().toStdString();
    changed.endpoints.supportPageAddress = m_cloudSupportPage->text().trimmed().toStdString();
    changed.service.extraCaFile = m_cloudCaFile->text().trimmed().toStdString();
    changed.service.proxy = m_cloudProxy->text().trimmed().toStdString();
    // Removal comes before the typed text is looked at. With the box ticked and a new credential
    // typed, the new one wins.
    if (m_cloudForgetCredential->isChecked()) {
        changed.endpoints.protectedCredential.clear();
    }
    if (!m_cloudCredential->text().isEmpty()) {
        QByteArray typed = m_cloudCredential->text().trimmed().toUtf8();
        changed.endpoints.protectedCredential = utils::ProtectText(std::string_view(typed.constData(), typed.size()));
        // Wipes the plain bytes of this copy. It has to follow ProtectText, which reads the same
        // buffer through a string view.
        typed.fill('\0');
        m_cloudCredential->clear();
    }
    const auto& a = changed;
    const auto& b = *m_cloud;
    // Compares just the fields this page can change, to spare the file a needless rewrite. A field
    // added to the page must be added here as well, or an edit of that field alone would count as
    // no change and be dropped.
    if (a.endpoints.apiAddress == b.endpoints.apiAddress && a.endpoints.webAddress == b.endpoints.webAddress &&
        a.endpoints.supportPageAddress == b.endpoints.supportPageAddress &&
        a.endpoints.protectedCredential == b.endpoints.protectedCredential &&
        a.service.extraCaFile == b.service.extraCaFile && a.service.proxy == b.service.proxy) {
        return true;
    }
    try {
        // Written before it is applied: if writing throws, the running configuration and the
        // loaded copy both stay as they were.
        importexport::WriteVeyraSettingsFile(importexport::GetVeyraSettingsPath(), changed);
    } catch (const std::exception& error) {
        HL_LOG(warning) << "OptionsDialog: " << error.what();
        QMessageBox::warning(this, QString(), tr("The cloud settings cannot be stored."), QMessageBox::Ok);
        return false;
    }
    // Reached only after a successful write. The loaded copy is then brought up to date, so a
    // later comparison is made with what the file holds.
    importexport::ApplyVeyraConfiguration(changed);
    *m_cloud = changed;
    return true;
}

void OptionsDialog::AddAdvancedPage()
{
    const ApplicationSettings& settings = GetApplicationSettings();
    QWidget* page = AddPage(tr("Advanced"), QStringLiteral("warning.png"));
    auto* form = new QFormLayout(page);

    auto* resetSettings = new QPushButton(tr("Reset"), page);
    resetSettings->setObjectName(QStringLiteral("resetSettingsButton"));
    connect(resetSettings, &QPushButton::clicked, this, [this] {
        // The flag must be set before accept is called, which looks at it first and then skips all
        // other pages.
        m_resetRequested = true;
        accept();
    });
    form->addRow(tr("Reset program settings, window positions and window sizes:"), resetSettings);

    auto* resetFileTypes = new QPushButton(tr("Reset"), page);
    resetFileTypes->setObjectName(QStringLiteral("resetFileTypesButton"));
    // Takes effect at the click and not on OK, so Cancel does not take it back.
    connect(resetFileTypes, &QPushButton::clicked, this, [] {
        FormatManager::RegisterFileTypes(FormatManager::Format::Project, false);
        FormatManager::RegisterFileTypes(FormatManager::Format::Haulora, false);
    });
    form->addRow(tr("Reset file type associations:"), resetFileTypes);

    m_rendererCacheSize =
        MakeSpinBox(QStringLiteral("rendererCacheSizeSpinBox"), 1, 1024, settings.rendererCacheSize, page);
    form->addRow(tr("Renderer cache size:"), m_rendererCacheSize);
    m_tileCacheSize = MakeSpinBox(QStringLiteral("tileCacheSizeSpinBox"), 1, 1024, settings.tileCacheSize, page);
    form->addRow(tr("Tile cache size:"), m_tileCacheSize);
    // Whole megabytes: a stored 52428800 bytes shows as 50. Less than one megabyte divides to 0
    // and shows as the minimum of 1.
    m_diskCacheSize = MakeSpinBox(
        QStringLiteral("diskCacheSizeSpinBox"), 1, 1024, settings.diskCacheSize / kBytesPerMegabyte, page);
    m_diskCacheSize->setSuffix(tr(" MB"));
    form->addRow(tr("Disk cache size:"), m_diskCacheSize);

    m_telemetry = new QCheckBox(tr("Automatically send usage statistics and crash reports"), page);
    m_telemetry->setObjectName(QStringLiteral("telemetryCheckBox"));
    m_telemetry->setChecked(settings.telemetry);
    form->addRow(m_telemetry);
}

// The class whose lists the choosers show now, and thus the key under which their changes are
// filed.
boost::uuids::uuid OptionsDialog::GetCurrentClass() const
{
    return ToUuid(m_classComboBox->currentData().toUuid());
}

// Loads the working lists of the newly chosen class. Nothing has to be saved for the previous one,
// since each change was filed when it was made.
void OptionsDialog::OnContextMenuClassChanged(int index)
{
    const boost::uuids::uuid classId = ToUuid(m_classComboBox->itemData(index).toUuid());
    m_actionChooser->SetActions(ListOf(m_contextMenuActions, classId));
    // The class is set before the selection, because the selected names are properties of that
    // class.
    m_propertyChooser->SetObjectClass(classId);
    m_propertyChooser->SetSelectedProperties(ListOf(m_contextMenuProperties, classId));
}

void OptionsDialog::OnActionsChanged()
{
    // Replaces the whole list. Removing the last action leaves an empty list under the class, not
    // a missing entry.
    m_contextMenuActions[GetCurrentClass()] = SelectedData(*m_actionChooser);
}

void OptionsDialog::OnActionsReset()
{
    const boost::uuids::uuid classId = GetCurrentClass();
    // Only the shown class returns to its defaults, and still only in the working copy until OK. A
    // class without defaults gets an empty list.
    m_contextMenuActions[classId] = ListOf(MakeDefaultContextMenuActions(), classId);
    m_actionChooser->SetActions(m_contextMenuActions[classId]);
}

void OptionsDialog::OnPropertiesChanged()
{
    // Filed under the class at once, as for actions, so switching to another class loses nothing.
    m_contextMenuProperties[GetCurrentClass()] = SelectedData(*m_propertyChooser);
}

void OptionsDialog::OnPropertiesReset()
{
    const boost::uuids::uuid classId = GetCurrentClass();
    // Stored first and then shown from the map, so the chooser and the working copy hold the same
    // list.
    m_contextMenuProperties[classId] = ListOf(MakeDefaultContextMenuProperties(), classId);
    m_propertyChooser->SetSelectedProperties(m_contextMenuProperties[classId]);
}

// Runs for OK and for the reset button. Everything that can refuse comes first; after that the
// values are copied without further checks, as the widgets already limit their ranges.
void OptionsDialog::accept()
{
    ApplicationSettings& settings = GetApplicationSettings();
    // Returns before the fields are checked or read: a bad address cannot block a reset, and edits
    // on other pages are not stored.
    if (m_resetRequested) {
        ResetApplicationSettings(settings);
        QDialog::accept();
        return;
    }
    // The feed check goes first because it only looks, while StoreCloudSettings writes a file. A
    // refused feed address thus leaves the cloud settings untouched.
    if (!CheckUpdateFeed() || !StoreCloudSettings()) {
        return;
    }
    QSettings().setValue(QStringLiteral("updateFeedBase"), m_updateFeed->text().trimmed());
    settings.showStartupDialog = m_showStartupDialog->isChecked();
    settings.dateTimeFormat = m_dateTimeFormat->GetFormat();
    settings.autoSave = m_autoSave->isChecked();
    // Back from minutes to seconds: 5 becomes 300.
    settings.autoSaveTime = m_autoSaveTime->value() * 60;
    settings.actualsColor = m_actualsColor->GetColor();
    settings.recentFileCount = m_recentFileCount->value();
    settings.rendererCacheSize = m_rendererCacheSize->value();
    settings.tileCacheSize = m_tileCacheSize->value();
    // The box's maximum of 1024 gives 1073741824, which fits a 32-bit int. A maximum of 2048 would
    // overflow it.
    settings.diskCacheSize = m_diskCacheSize->value() * kBytesPerMegabyte;
    settings.invertZoomModifier = m_invertZoomModifier->isChecked();
    settings.autoUpdate = m_autoUpdate->isChecked();
    settings.updateChannel = m_updateChannel->currentIndex();
    // Both maps are replaced as a whole, with the lists of every class that was edited.
    settings.contextMenuProperties = m_contextMenuProperties;
    settings.contextMenuActions = m_contextMenuActions;
    settings.telemetry = m_telemetry->isChecked();
    const QString language = m_languageComboBox->currentData().toString();
    // Compares codes, not display names, so the restart message appears only after a real change
    // of language.
    if (language != settings.language) {
        settings.language = language;
        QMessageBox::information(
            this, QString(), tr("Restart the application for the language change to take effect."), QMessageBox::Ok);
    }
    QDialog::accept();
}

} // namespace hl::gui
