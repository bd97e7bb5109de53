#pragma once

#include "gui/rendering/WmsClient.h"
#include "signals/Observer.h"

#include <QWidget>

#include <memory>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace hl::presentation {
class WmsMap;
}

namespace hl::gui {

class ListBuilderWidget;
struct ListBuilderItem;

// The "WMS" tab of a WMS layer: the server address, the layers chosen from
// the server's capabilities, the protocol version and the picture format,
// all kept in the layer's one URL, and the layer's bounds kept equal to the
// union of the chosen layers' boxes.
class WmsWidget : public QWidget, public signals::Observer {
    Q_OBJECT

public:
    WmsWidget(presentation::WmsMap* layer, QWidget* parent = nullptr);
    ~WmsWidget() override;

    void UpdateFromLayer();
    void ApplyToLayer();
    // Fetches the capabilities; throws "Timed out" when the server does not
    // answer in time, and the panel stays as it was.
    void ConnectToServer();
    void UpdateBounds();

    QLineEdit* GetUrlEdit() const { return m_urlEdit; }
    QComboBox* GetVersionCombo() const { return m_versionCombo; }
    QComboBox* GetFormatCombo() const { return m_formatCombo; }
    ListBuilderWidget* GetLayerChooser() const { return m_layerChooser; }
    QPushButton* GetConnectButton() const { return m_connectButton; }

private:
    void OnCapabilities(const WmsClient::Capabilities& capabilities);
    ListBuilderItem MakeLayerItem(const WmsClient::Layer& layer) const;

    presentation::WmsMap* m_layer;
    QLineEdit* m_urlEdit = nullptr;
    QComboBox* m_versionCombo = nullptr;
    QComboBox* m_formatCombo = nullptr;
    ListBuilderWidget* m_layerChooser = nullptr;
    QPushButton* m_connectButton = nullptr;
    std::unique_ptr<WmsClient::Capabilities> m_capabilities;
    bool m_updating = false;
};

} // namespace hl::gui
