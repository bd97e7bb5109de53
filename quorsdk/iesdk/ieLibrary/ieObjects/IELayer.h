#pragma once

// A drawing layer of an exchange document and the document's list of
// layers with its default layer. Objects on a layer take their by-layer
// values from the layer's drawing properties of the same kind.

#include "ieObjects/IEDrawProperties.h"
#include "ieObjects/IEInterfaces.h"

#include <memory>
#include <vector>

namespace jov::ie {

class DexDataCloner;

class DexLayer : public IDexNameInterface, public IDexIdInterface {
public:
    // Avoidance modes: 0 "off", 1 "2d", 2 "3d". Surface avoidance: 0 "off",
    // 1 "above", 2 "below", 3 "outside", 4 "above_and_below".
    DexLayer() = default;
    DexLayer(const DexLayer&) = delete;
    DexLayer& operator=(const DexLayer&) = delete;
    ~DexLayer() override;

    bool IsActive() const { return m_active; }
    void SetActive(bool active) { m_active = active; }
    bool IsPlot() const { return m_plot; }
    void SetPlot(bool plot) { m_plot = plot; }
    const jov_text::CJovStringW& GetNotes() const { return m_notes; }
    void SetNotes(const jov_text::CJovStringW& notes) { m_notes = notes; }

    int GetAvoidance(double& proximity, int& surfaceMode) const;
    void SetAvoidance(int mode, int surfaceMode, double proximity);

    // Kind 0 point, 1 line, 2 area; another kind gives null.
    IDexDrawProperties* GetDrawProperties(int kind) const;
    // Destroys the record held before. A kind outside 0..2 hands the record
    // back to the caller.
    std::unique_ptr<IDexDrawProperties> SetDrawProperties(int kind, std::unique_ptr<IDexDrawProperties> properties);

    void CopyFrom(const DexLayer& other, DexDataCloner* cloner);

private:
    bool m_active = true;
    bool m_plot = true;
    DexDrawPropertiesByKind m_drawProperties;
    jov_text::CJovStringW m_notes;
    int m_avoidanceMode = 0;
    int m_surfaceAvoidanceMode = 0;
    double m_avoidanceProximity = 0;
};

class DexDrawDictionary {
public:
    DexDrawDictionary() = default;
    DexDrawDictionary(const DexDrawDictionary&) = delete;
    DexDrawDictionary& operator=(const DexDrawDictionary&) = delete;
    virtual ~DexDrawDictionary();

    // Appends without any check: null, repeated and same-named layers too.
    void AddLayer(std::unique_ptr<DexLayer> layer);
    int GetLayerCount() const { return int(m_layers.size()); }
    DexLayer* GetLayer(int index) const;

    DexLayer* GetDefaultLayer() const { return GetLayer(m_defaultIndex); }
    // False, and nothing changes, for an index outside the list.
    bool SetDefaultLayer(int index);

private:
    std::vector<std::unique_ptr<DexLayer>> m_layers;
    int m_defaultIndex = -1;
};

} // namespace jov::ie
