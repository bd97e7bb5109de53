/*
 * Keeps the one URL of a WMS layer and the controls of its panel in step, in both directions.
 * UpdateFromLayer splits the URL into address, version, format and layer names, ApplyToLayer joins
 * the controls back into a URL, and m_updating keeps either from setting off the other.
 * ConnectToServer fetches the server's capabilities and hands them to OnCapabilities, which fills
 * the chooser and the format list and keeps a copy. UpdateBounds later reads the boxes of the
 * chosen layers from that copy.
 */
#include "gui/map/WmsWidget.h"

#include "gui/framework/Accessors.h"
#include "gui/framework/ApplicationSettings.h"
#include "gui/framework/Exception.h"
#include "gui/framework/IconHelpers.h"
#include "gui/framework/NetworkManager.h"
#include "gui/framework/ProgressDialog.h"
#include "gui/widgets/ListBuilderWidget.h"
#include "domain/Project.h"
#include "presentation/WmsMap.h"

#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <QStyle>
#include <QUrl>
#include <QUrlQuery>
#include <QVBoxLayout>

#include <exception>
#include <functional>

namespace hl::gui {

namespace {

// Writes a coordinate for the tooltip with six significant digits and no padding zeros: 10 stays
// 10, and 24.93837 becomes 24.9384.
QString WmsNumber(double value)
{
    return QString::number(value, 'g', 6);
}

} // namespace

WmsWidget::WmsWidget(presentation::WmsMap* layer, QWidget* parent)
    : QWidget(parent)
    , m_layer(layer)
{
    m_urlEdit = new QLineEdit(this);
    m_connectButton = new QPushButton(tr("Connect"), this);
    m_versionCombo = new QComboBox(this);
    m_versionCombo->setEditable(true);
    m_versionCombo->addItems({QStringLiteral("1.0.0"), QStringLiteral("1.1.0"), QStringLiteral("1.1.1"), QStringLiteral("1.3.0")});
    m_formatCombo = new QComboBox(this);
    m_formatCombo->setEditable(true);
    m_layerChooser = new ListBuilderWidget(ListBuilderWidget::AvailableTree | ListBuilderWidget::SelectedList | 16, this);

    auto* urlRow = new QHBoxLayout;
    urlRow->addWidget(new QLabel(tr("URL:"), this));
    urlRow->addWidget(m_urlEdit, 1);
    urlRow->addWidget(m_connectButton);
    auto* layersBox = new QGroupBox(tr("Layers"), this);
    auto* layersLayout = new QVBoxLayout(layersBox);
    layersLayout->addWidget(m_layerChooser);
    auto* optionsBox = new QGroupBox(tr("Options"), this);
    auto* optionsLayout = new QFormLayout(optionsBox);
    optionsLayout->addRow(tr("Version:"), m_versionCombo);
    optionsLayout->addRow(tr("Format:"), m_formatCombo);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(urlRow);
    layout->addWidget(layersBox, 1);
    layout->addWidget(optionsBox);

    connect(m_urlEdit, &QLineEdit::editingFinished, this, &WmsWidget::ApplyToLayer);
    connect(m_versionCombo, qOverload<int>(&QComboBox::currentIndexChanged), this, &WmsWidget::ApplyToLayer);
    connect(m_formatCombo, qOverload<int>(&QComboBox::currentIndexChanged), this, &WmsWidget::ApplyToLayer);
    // A new order changes only the URL. Adding or removing a layer can also change the union of
    // the boxes, so the next two handlers recompute the bounds as well.
    connect(m_layerChooser, &ListBuilderWidget::OrderChanged, this, &WmsWidget::ApplyToLayer);
    connect(m_layerChooser, &ListBuilderWidget::ItemAdded, this, [this] {
        ApplyToLayer();
        UpdateBounds();
    });
    connect(m_layerChooser, &ListBuilderWidget::ItemRemoved, this, [this] {
        ApplyToLayer();
        UpdateBounds();
    });
    connect(m_connectButton, &QPushButton::clicked, this, &WmsWidget::ConnectToServer);
    // Follows changes made to the URL outside the panel. A change signalled while ApplyToLayer is
    // writing comes here too, and m_updating then makes UpdateFromLayer return at once.
    m_layer->GetProperty("url")->GetChangedSignal().Connect(*this, [this] { UpdateFromLayer(); });
    UpdateFromLayer();
}

WmsWidget::~WmsWidget() = default;

void WmsWidget::UpdateFromLayer()
{
    if (m_updating) {
        return;
    }
    const QScopedValueRollback<bool> updating(m_updating, true);
    const QSignalBlocker blockUrl(m_urlEdit);
    const QSignalBlocker blockVersion(m_versionCombo);
    const QSignalBlocker blockFormat(m_formatCombo);
    // m_updating stops ApplyToLayer but not UpdateBounds, which the add and remove handlers also
    // call. Blocking the chooser keeps a mere refresh from rewriting the layer's bounds.
    const QSignalBlocker blockChooser(m_layerChooser);
    const QUrl url(QString::fromStdString(m_layer->url()), QUrl::TolerantMode);
    const QUrlQuery query(url);
    m_urlEdit->setText(url.toString(QUrl::RemoveQuery));
    // A key missing from the query reads as an empty string and blanks its control. Full decoding
    // turns image%2Fpng into image/png.
    m_versionCombo->setCurrentText(query.queryItemValue(QStringLiteral("version"), QUrl::FullyDecoded));
    m_formatCombo->setCurrentText(query.queryItemValue(QStringLiteral("format"), QUrl::FullyDecoded));
    std::vector<ListBuilderItem> selected;
    const QString layers = query.queryItemValue(QStringLiteral("layers"), QUrl::FullyDecoded);
    // Splitting an empty string would give one empty name, and the chooser would show a blank
    // entry.
    if (!layers.isEmpty()) {
        for (const QString& name : layers.split(QLatin1Char(','))) {
            ListBuilderItem item;
            item.text = name;
            item.data = name;
            selected.push_back(item);
        }
    }
    m_layerChooser->SetSelectedItems(selected);
}

void WmsWidget::ApplyToLayer()
{
    if (m_updating) {
        return;
    }
    const QScopedValueRollback<bool> updating(m_updating, true);
    QUrl url(m_urlEdit->text().trimmed(), QUrl::TolerantMode);
    QStringList names;
    for (const ListBuilderItem& item : m_layerChooser->GetSelectedItems()) {
        // Takes the data, not the text: an item made from the capabilities shows the layer's title
        // but carries the name that the URL needs.
        names << item.data.toString();
    }
    // Starts from an empty query, so whatever query was typed into the address is replaced as a
    // whole. Version 1.1.1, format image/jpeg and layers a and b give
    // version=1.1.1&format=image/jpeg&layers=a,b.
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("version"), m_versionCombo->currentText());
    query.addQueryItem(QStringLiteral("format"), m_formatCombo->currentText());
    query.addQueryItem(QStringLiteral("layers"), names.join(QLatin1Char(',')));
    url.setQuery(query);
    m_layer->SetProperty("url", url.toString().toStdString());
    // The panel shows what the layer now holds, without the query.
    const QSignalBlocker blockUrl(m_urlEdit);
    m_urlEdit->setText(url.toString(QUrl::RemoveQuery));
}

void WmsWidget::ConnectToServer()
{
    // A failure of the answer ends the wait and is raised here, never
    // inside Qt's event dispatch.
    std::exception_ptr failure;
    ProgressDialog dialog(tr("Connecting..."), this);
    dialog.RunWithTimeout(
        [this, &failure](ProgressDialog& progress) {
            // Asks the address as it stands in the field, even when editing has not finished and
            // the layer still holds another one.
            const WmsClient client(m_urlEdit->text().trimmed());
            const std::function<void()> close = progress.GetCloser();
            NetworkManager::GetInstance().Get(
                client.MakeCapabilitiesUrl(), &progress,
                [this, &failure, close](const QByteArray& body) {
                    // Covers the parser and OnCapabilities alike, since the latter runs inside the
                    // parser's callback.
                    try {
                        WmsClient::ParseCapabilities(
                            body, [this](const WmsClient::Capabilities& capabilities) { OnCapabilities(capabilities); });
                    } catch (...) {
                        failure = std::current_exception();
                    }
                    // Reached after success and after a caught failure, so the wait ends once the
                    // answer has been handled.
                    close();
                },
                [&failure, close](const QString& error) {
                    failure = std::make_exception_ptr(Exception(error));
                    close();
                });
        },
        GetApplicationSettings().mapRequestLimitMs);
    if (failure) {
        std::rethrow_exception(failure);
    }
}

void WmsWidget::OnCapabilities(const WmsClient::Capabilities& capabilities)
{
    std::vector<ListBuilderItem> items;
    for (const WmsClient::Layer& layer : capabilities.layers) {
        items.push_back(MakeLayerItem(layer));
    }
    m_layerChooser->SetAvailableItems(items);
    m_versionCombo->setCurrentText(capabilities.version);
    // Clearing and refilling moves the combo's current index, so ApplyToLayer may already run here
    // with a passing format. The call at the end of this method writes the settled values.
    m_formatCombo->clear();
    for (const QString& format : capabilities.formats) {
        if (format.startsWith(QLatin1String("image/"))) {
            m_formatCombo->addItem(format);
        }
    }
    // The first entry added to an emptied combo becomes the current one. With image/jpeg listed
    // before image/png, this lookup moves the choice to png; without png, findText gives -1 and
    // the first image format stays.
    const int png = m_formatCombo->findText(QStringLiteral("image/png"), Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (png >= 0) {
        m_formatCombo->setCurrentIndex(png);
    }
    // A copy, because UpdateBounds needs the boxes long after the parser's callback has returned.
    m_capabilities = std::make_unique<WmsClient::Capabilities>(capabilities);
    ApplyToLayer();
}

ListBuilderItem WmsWidget::MakeLayerItem(const WmsClient::Layer& layer) const
{
    ListBuilderItem item;
    item.text = layer.title;
    item.data = layer.name;
    // Nested layers become child items, so the tree keeps the server's grouping.
    for (const WmsClient::Layer& child : layer.layers) {
        item.children.push_back(MakeLayerItem(child));
    }
    const QRectF& box = layer.geographicBoundingBox;
    // The nine values go into one arg call, which fills the places in a single pass; chained calls
    // would also replace a %2 that occurs in a title. The server's text is escaped because the
    // tooltip is rich text.
    item.toolTip = tr("<p style='white-space: pre'><b>Title:</b> %1<br><b>Name:</b> %2<br><b>Abstract:</b> %3<br>"
                      "<b>Keywords:</b> %4<br><b>Bounding Box:</b> %5 %6 %7 %8<br><b>CRS:</b> %9</p>")
                       .arg(layer.title.toHtmlEscaped(), layer.name.toHtmlEscaped(), layer.abstract.toHtmlEscaped(),
                           layer.keywords.join(QStringLiteral(", ")).toHtmlEscaped(), WmsNumber(box.left()),
                           WmsNumber(box.top()), WmsNumber(box.right()), WmsNumber(box.bottom()),
                           layer.coordinateSystems.join(QStringLiteral(", ")).toHtmlEscaped());
    const domain::Project* project = GetProject();
    const QString system = project ? QString::fromStdString(project->coordinateSystem()) : QString();
    // Case is ignored, so epsg:3067 matches EPSG:3067. Without a project the system is empty,
    // which a list of ordinary codes does not contain, and the item gets the warning.
    if (!layer.coordinateSystems.contains(system, Qt::CaseInsensitive)) {
        const QIcon warning = style()->standardIcon(QStyle::SP_MessageBoxWarning);
        item.icon = warning;
        item.toolTip += QStringLiteral("<p><img src='%1'/> %2</p>")
                            .arg(MakeImageDataUrl(warning.pixmap(16, 16)),
                                tr("Layer is incompatible with project coordinate system."));
    }
    return item;
}

void WmsWidget::UpdateBounds()
{
    // Before the first successful connection no boxes are known, so the bounds stored in the layer
    // are left alone.
    if (!m_capabilities) {
        return;
    }
    QStringList selected;
    for (const ListBuilderItem& item : m_layerChooser->GetSelectedItems()) {
        selected << item.data.toString();
    }
    QRectF result;
    bool found = false;
    // A std::function, since the lambda has to call itself. The whole tree is walked because a
    // chosen layer may lie below a parent that is not chosen.
    const std::function<void(const QList<WmsClient::Layer>&)> walk = [&](const QList<WmsClient::Layer>& layers) {
        for (const WmsClient::Layer& layer : layers) {
            if (selected.contains(layer.name) && !layer.geographicBoundingBox.isNull()) {
                // Longitudes 10 to 20 with latitudes 50 to 60, united with 15 to 25 and 40 to 55,
                // give 10 to 25 and 40 to 60. The first box is taken over as it stands, without
                // being normalized.
                result = found ? result.normalized().united(layer.geographicBoundingBox.normalized())
                               : layer.geographicBoundingBox;
                found = true;
            }
            walk(layer.layers);
        }
    };
    walk(m_capabilities->layers);
    if (!found) {
        result = QRectF();
    }
    // When nothing was found, all four bounds become 0. The latitudes are put in order below
    // because a single box may have its top at either the southern or the northern edge.
    m_layer->SetProperty("westBoundLongitude", result.left());
    m_layer->SetProperty("eastBoundLongitude", result.right());
    m_layer->SetProperty("southBoundLatitude", std::min(result.top(), result.bottom()));
    m_layer->SetProperty("northBoundLatitude", std::max(result.top(), result.bottom()));
}

} // namespace hl::gui
