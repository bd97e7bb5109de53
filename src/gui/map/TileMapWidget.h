#pragma once

#include "signals/Observer.h"

#include <QWidget>

class QComboBox;
class QStackedLayout;

namespace hl::presentation {
class TileMap;
}

namespace hl::gui {

// The "Tile server" tab of a tile layer: a custom server edited on the
// Properties tab, or the imagery preset whose metadata service gives the
// layer its tile template, subdomains, zoom range and tile size; and the
// project's coordinate system that places the tiles.
class TileMapWidget : public QWidget, public signals::Observer {
    Q_OBJECT

public:
    enum Preset { Custom = 0, Imagery = 3 };

    TileMapWidget(presentation::TileMap* layer, QWidget* parent = nullptr);

    // Shows the layer's preset without applying it.
    void UpdateFromLayer();
    // One step "Change tile server preset"; the imagery preset asks its
    // metadata service and throws "Timed out" without an answer in time.
    void ApplyPreset();
    // Whether the answer held a resource, which the layer now takes.
    bool ApplyImageryMetadata(const QByteArray& body);
    // One step "Coordinate system changed" when the typed or chosen system
    // differs from the project's.
    void CommitCoordinateSystem();

    QComboBox* GetPresetCombo() const { return m_presetCombo; }
    QComboBox* GetImagerySetCombo() const { return m_imagerySetCombo; }
    QComboBox* GetMapLayerCombo() const { return m_mapLayerCombo; }
    QComboBox* GetCoordinateSystemCombo() const { return m_coordinateSystemCombo; }

private:
    void OnPresetChanged();

    presentation::TileMap* m_layer;
    QComboBox* m_presetCombo = nullptr;
    QStackedLayout* m_optionsStack = nullptr;
    QComboBox* m_imagerySetCombo = nullptr;
    QComboBox* m_mapLayerCombo = nullptr;
    QComboBox* m_coordinateSystemCombo = nullptr;
    bool m_busy = false;
};

} // namespace hl::gui
