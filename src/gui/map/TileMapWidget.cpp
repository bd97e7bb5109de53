/*
 * Edits the tile source of a map layer by preset, and the coordinate system of the project. A
 * choice in the preset, imagery or layer combo runs ApplyPreset, which asks the metadata service
 * for the source and lets ApplyImageryMetadata write the answer to the layer. A changed url comes
 * back through its signal to UpdateFromLayer, which sets the combos with their signals blocked, so
 * that the circle ends there. The coordinate system takes its own path and its own transaction.
 */
#include "gui/map/TileMapWidget.h"

#include "gui/framework/Accessors.h"
#include "gui/framework/ApplicationSettings.h"
#include "gui/framework/Exception.h"
#include "gui/framework/IconHelpers.h"
#include "gui/framework/NetworkManager.h"
#include "gui/framework/ProgressDialog.h"
#include "gui/framework/Transaction.h"
#include "gui/panels/CoordinateSystemWidget.h"
#include "domain/Project.h"
#include "presentation/TileMap.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <QStackedLayout>
#include <QUrl>
#include <QVBoxLayout>

#include <cstdint>
#include <exception>
#include <functional>
#include <string>
#include <vector>

namespace hl::gui {


TileMapWidget::TileMapWidget(presentation::TileMap* layer, QWidget* parent)
    : QWidget(parent)
    , m_layer(layer)
{
    m_presetCombo = new QComboBox(this);
    m_presetCombo->addItem(MakeIcon(QStringLiteral("cog.png")), tr("Custom"), static_cast<int>(Custom));
    m_presetCombo->addItem(MakeIcon(QStringLiteral("bing_maps.png")), tr("Bing Maps"), static_cast<int>(Imagery));
    m_imagerySetCombo = new QComboBox(this);
    m_imagerySetCombo->addItems({QStringLiteral("Aerial"), QStringLiteral("AerialWithLabelsOnDemand"),
        QStringLiteral("CanvasDark"), QStringLiteral("CanvasLight"), QStringLiteral("CanvasGray"),
        QStringLiteral("OrdnanceSurvey"), QStringLiteral("RoadOnDemand")});
    m_mapLayerCombo = new QComboBox(this);
    m_mapLayerCombo->addItems({QStringLiteral("Basemap"), QStringLiteral("Background"), QStringLiteral("Foreground"),
        QStringLiteral("TrafficFlow"), QStringLiteral("Buildings")});
    m_coordinateSystemCombo = new QComboBox(this);
    // Editable without inserting: an id missing from the list can be typed, and the list itself
    // stays unchanged.
    m_coordinateSystemCombo->setEditable(true);
    m_coordinateSystemCombo->setInsertPolicy(QComboBox::NoInsert);
    m_coordinateSystemCombo->addItems(GetSortedCoordinateSystemIds());
    const domain::Project* project = GetProject();
    m_coordinateSystemCombo->setCurrentText(project ? QString::fromStdString(project->coordinateSystem()) : QString());

    auto* presetForm = new QFormLayout;
    presetForm->addRow(tr("Preset:"), m_presetCombo);
    auto* optionsBox = new QGroupBox(tr("Options"), this);
    m_optionsStack = new QStackedLayout(optionsBox);
    auto* customPage = new QWidget(optionsBox);
    auto* customLayout = new QVBoxLayout(customPage);
    auto* customLabel = new QLabel(tr("Adjust custom tile server properties on the Properties tab."), customPage);
    customLabel->setWordWrap(true);
    customLayout->addWidget(customLabel);
    customLayout->addStretch();
    auto* imageryPage = new QWidget(optionsBox);
    auto* imageryForm = new QFormLayout(imageryPage);
    imageryForm->addRow(tr("Imagery set:"), m_imagerySetCombo);
    imageryForm->addRow(tr("Map layer:"), m_mapLayerCombo);
    // The pages must be added in the order of the preset entries, because the combo's index is
    // used directly as the page index.
    m_optionsStack->addWidget(customPage);
    m_optionsStack->addWidget(imageryPage);
    auto* projectBox = new QGroupBox(tr("Project"), this);
    auto* projectForm = new QFormLayout(projectBox);
    projectForm->addRow(tr("Coordinate system:"), m_coordinateSystemCombo);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(presetForm);
    layout->addWidget(optionsBox, 1);
    layout->addWidget(projectBox);

    // Connected after the combos are filled: the first item added to an empty combo changes its
    // index and would otherwise start ApplyPreset during construction.
    connect(m_presetCombo, qOverload<int>(&QComboBox::currentIndexChanged), this, &TileMapWidget::OnPresetChanged);
    connect(m_imagerySetCombo, qOverload<int>(&QComboBox::currentIndexChanged), this, &TileMapWidget::ApplyPreset);
    connect(m_mapLayerCombo, qOverload<int>(&QComboBox::currentIndexChanged), this, &TileMapWidget::ApplyPreset);
    // Once per finished edit, not per typed letter.
    connect(m_coordinateSystemCombo->lineEdit(), &QLineEdit::editingFinished, this, &TileMapWidget::CommitCoordinateSystem);
    // Picking an entry and leaving the field can both report the same value;
    // CommitCoordinateSystem ignores the second report.
    connect(m_coordinateSystemCombo, qOverload<int>(&QComboBox::activated), this, &TileMapWidget::CommitCoordinateSystem);
    m_layer->GetProperty("url")->GetChangedSignal().Connect(*this, [this] { UpdateFromLayer(); });
    UpdateFromLayer();
}

void TileMapWidget::UpdateFromLayer()
{
    // Without the blockers, setting an index here would run ApplyPreset and send a request merely
    // for showing the layer's state.
    const QSignalBlocker blockPreset(m_presetCombo);
    const QSignalBlocker blockImagery(m_imagerySetCombo);
    const QSignalBlocker blockMapLayer(m_mapLayerCombo);
    QString url = QString::fromStdString(m_layer->url());
    // Placeholders such as {s} in the host would keep the address from being parsed, so each
    // becomes an x; the end of the host, which is what gets compared, is not affected.
    url.replace(QRegularExpression(QStringLiteral("\\{[a-z]\\}")), QStringLiteral("x"));
    const QUrl parsed(url, QUrl::TolerantMode);
    const QString domain = GetApplicationSettings().tileServiceDomain;
    // Every string ends with an empty one, so an unset domain must be ruled out first or any host
    // would match. QUrl returns hosts in lower case and the comparison is case sensitive, so the
    // setting has to be lower case too.
    const bool imagery = !domain.isEmpty() && parsed.host().endsWith(domain, Qt::CaseSensitive);
    if (imagery) {
        const auto select = [](QComboBox* combo, const std::string& text) {
            const int index = combo->findText(QString::fromStdString(text), Qt::MatchExactly | Qt::MatchCaseSensitive);
            // A stored value that is not in the list leaves the combo's selection as it was.
            if (index >= 0) {
                combo->setCurrentIndex(index);
            }
        };
        select(m_imagerySetCombo, m_layer->GetProperty<std::string>("bingMapsImagerySet", std::string()));
        select(m_mapLayerCombo, m_layer->GetProperty<std::string>("bingMapsMapLayer", std::string()));
    }
    m_presetCombo->setCurrentIndex(m_presetCombo->findData(static_cast<int>(imagery ? Imagery : Custom)));
    // The combo's signal is blocked, so OnPresetChanged does not run and the page has to be
    // switched here.
    m_optionsStack->setCurrentIndex(m_presetCombo->currentIndex());
}

void TileMapWidget::OnPresetChanged()
{
    m_optionsStack->setCurrentIndex(m_presetCombo->currentIndex());
    ApplyPreset();
}

// Runs for a change of any of the three combos. The custom preset changes no property of the
// layer; the imagery preset waits for the service's answer before the transaction is committed.
void TileMapWidget::ApplyPreset()
{
    // Drops a call that arrives while an earlier one is still waiting in the dialog. The rollback
    // object resets the flag on every way out, including the rethrow below.
    if (m_busy) {
        return;
    }
    const QScopedValueRollback<bool> busy(m_busy, true);
    const auto transaction = StartTransaction(TransactionFlag::WaitCursor);
    if (m_presetCombo->currentData().toInt() == Imagery) {
        const ApplicationSettings& settings = GetApplicationSettings();
        // The three values are passed to a single arg call, so a percent sign inside one of them
        // is not taken for a placeholder.
        const QString url = settings.tileMetadataAddress
            + QStringLiteral("/REST/V1/Imagery/Metadata/%1?output=json&include=ImageryProviders&ml=%2&key=%3")
                  .arg(m_imagerySetCombo->currentText(), m_mapLayerCombo->currentText(), settings.tileMetadataKey);
        // A failed request ends the wait and is raised here, never inside
        // Qt's event dispatch; what the answer changed stays one step.
        std::exception_ptr failure;
        ProgressDialog dialog(tr("Connecting..."), this);
        try {
            dialog.RunWithTimeout(
                [this, &url, &failure](ProgressDialog& progress) {
                    // Both callbacks copy the closer, because this local is gone by the time the
                    // answer arrives.
                    const std::function<void()> close = progress.GetCloser();
                    NetworkManager::GetInstance().Get(
                        url, &progress,
                        [this, close](const QByteArray& body) {
                            // An answer without a resource waits for the time limit.
                            if (ApplyImageryMetadata(body)) {
                                close();
                            }
                        },
                        [&failure, close](const QString& error) {
                            failure = std::make_exception_ptr(Exception(error));
                            close();
                        });
                },
                settings.mapRequestLimitMs);
        } catch (...) {
            // An exception from the dialog itself replaces an error that the request may have
            // stored before.
            failure = std::current_exception();
        }
        if (failure) {
            transaction->Commit(tr("Change tile server preset"));
            std::rethrow_exception(failure);
        }
    }
    transaction->Commit(tr("Change tile server preset"));
}

// Writes the first resource of the answer to the layer and returns whether there was one. On false
// the layer has not been touched.
bool TileMapWidget::ApplyImageryMetadata(const QByteArray& body)
{
    // No step needs its own check: broken JSON, a missing key or an empty array turns into an
    // empty or undefined value that passes down the chain and fails the isObject test.
    const QJsonValue resource = QJsonDocument::fromJson(body)
                                    .object()
                                    .value(QStringLiteral("resourceSets"))
                                    .toArray()
                                    .at(0)
                                    .toObject()
                                    .value(QStringLiteral("resources"))
                                    .toArray()
                                    .at(0);
    if (!resource.isObject()) {
        return false;
    }
    const QJsonObject object = resource.toObject();
    QString url = object.value(QStringLiteral("imageUrl")).toString();
    // The service's long placeholder names become single letters, the form that the pattern in
    // UpdateFromLayer recognises.
    url.replace(QStringLiteral("{subdomain}"), QStringLiteral("{s}"));
    url.replace(QStringLiteral("{quadkey}"), QStringLiteral("{q}"));
    std::vector<std::string> subdomains;
    for (const QJsonValue& subdomain : object.value(QStringLiteral("imageUrlSubdomains")).toArray()) {
        subdomains.push_back(subdomain.toString().toStdString());
    }
    // Set before url: its change signal runs UpdateFromLayer, which reads these two properties
    // back into the combos.
    m_layer->SetProperty("bingMapsImagerySet", m_imagerySetCombo->currentText().toStdString());
    m_layer->SetProperty("bingMapsMapLayer", m_mapLayerCombo->currentText().toStdString());
    m_layer->SetProperty("name", std::string("Bing Maps"));
    m_layer->SetProperty("url", url.toStdString());
    m_layer->SetProperty("subdomains", subdomains);
    // toInt gives 0 for a number that is missing or not an integer, so such a field is stored as
    // 0.
    m_layer->SetProperty("minZoom", static_cast<std::int32_t>(object.value(QStringLiteral("zoomMin")).toInt()));
    m_layer->SetProperty("maxZoom", static_cast<std::int32_t>(object.value(QStringLiteral("zoomMax")).toInt()));
    m_layer->SetProperty("tileWidth", static_cast<std::int32_t>(object.value(QStringLiteral("imageWidth")).toInt()));
    m_layer->SetProperty("tileHeight", static_cast<std::int32_t>(object.value(QStringLiteral("imageHeight")).toInt()));
    return true;
}

// Compares the trimmed text with the project's value first, so leaving the field unchanged, or
// adding only blanks around it, starts no transaction. Without a project the text is ignored.
void TileMapWidget::CommitCoordinateSystem()
{
    domain::Project* project = GetProject();
    const std::string system = m_coordinateSystemCombo->currentText().trimmed().toStdString();
    if (!project || project->coordinateSystem() == system) {
        return;
    }
    const auto transaction = StartTransaction(TransactionFlag::WaitCursor);
    project->SetProperty("coordinateSystem", system);
    transaction->Commit(tr("Coordinate system changed"));
}

} // namespace hl::gui
