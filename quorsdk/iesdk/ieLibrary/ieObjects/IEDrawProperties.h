#pragma once

// How a plan object, a layer or a code description is drawn. Every colour
// and style value carries its source: undefined, set on the record itself,
// or taken from the layer or from the block insert it is drawn through.
// Custom line styles, point symbols and textures belong to the document's
// custom-styles dictionary; the records only point at them.

#include "ieObjects/IECoords.h"

#include "jovtext/JovString.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace jov::ie {

class DexCustomLineStyle;
class DexCustomPointSymbol;
class DexDataCloner;
class DexTexture;

using DexColor = std::uint32_t; // red bits 0-7, green 8-15, blue 16-23

enum class DexDrawSource : std::int32_t { Undefined = 0, Explicit = 1, ByLayer = 2, ByBlock = 3 };

using DexMarkStyle = std::int32_t;        // 0 "dot" .. 34 "custom_mark", 35 "none"
using DexDashStyle = std::int32_t;        // 0 "solid" .. 5 "custom_line"
using DexFillStyle = std::int32_t;        // 0 "none" .. 8 "texture"
using DexSymbolDefinition = std::int32_t; // 0 individual, 1 code, 2 layer

class IDexDrawProperties {
public:
    static constexpr int KindPoint = 0;
    static constexpr int KindLine = 1;
    static constexpr int KindArea = 2;

    virtual ~IDexDrawProperties();

    virtual std::unique_ptr<IDexDrawProperties> Clone(DexDataCloner* cloner) const = 0;
    virtual int GetKind() const = 0;
    virtual jov_text::CJovStringW GetKindName() const = 0;
    virtual bool GetColor(DexColor& color) const = 0;
    virtual void SetColor(DexColor color) = 0;
    virtual bool HasExplicitStyle() const = 0;
    virtual bool IsColorByLayer() const = 0;
    virtual void SetColorByLayer() = 0;
    virtual void SetAllByLayer() = 0;
    virtual bool IsColorByBlock() const = 0;
    virtual void SetColorByBlock() = 0;
    virtual void SetAllByBlock() = 0;
    virtual bool GetOption() const = 0;
    virtual void SetOption(bool option) = 0;
    // other must be of the same kind; another kind copies nothing.
    virtual void CopyFrom(const IDexDrawProperties& other, DexDataCloner* cloner) = 0;

protected:
    IDexDrawProperties() = default;
    IDexDrawProperties(const IDexDrawProperties&) = default;
    IDexDrawProperties& operator=(const IDexDrawProperties&) = default;
};

// The colour and option every kind shares.
class DexDrawPropertiesBase : public IDexDrawProperties {
public:
    bool GetColor(DexColor& color) const override;
    void SetColor(DexColor color) override;
    bool IsColorByLayer() const override { return m_colorSource == DexDrawSource::ByLayer; }
    void SetColorByLayer() override { m_colorSource = DexDrawSource::ByLayer; }
    bool IsColorByBlock() const override { return m_colorSource == DexDrawSource::ByBlock; }
    void SetColorByBlock() override { m_colorSource = DexDrawSource::ByBlock; }
    bool GetOption() const override { return m_option; }
    void SetOption(bool option) override { m_option = option; }

protected:
    // Steps common to every kind's CopyFrom: colour, option.
    void CopyColorAndOption(const DexDrawPropertiesBase& other);

    DexColor m_color = 0;
    DexDrawSource m_colorSource = DexDrawSource::Undefined;
    bool m_option = false;
};

class DexCustomSymbolInfo {
public:
    DexCustomSymbolInfo() = default;
    DexCustomSymbolInfo(DexCustomPointSymbol* symbol, DexSymbolDefinition definedBy);
    DexCustomSymbolInfo(const DexCustomSymbolInfo&) = default;
    DexCustomSymbolInfo& operator=(const DexCustomSymbolInfo&) = default;
    virtual ~DexCustomSymbolInfo();

    void SetSymbol(DexCustomPointSymbol* symbol, DexSymbolDefinition definedBy);
    void SetScale(double scale, double scaleY)
    {
        m_scale = scale;
        m_scaleY = scaleY;
    }
    void SetRotation(double rotation) { m_rotation = rotation; }
    void SetDefinedBy(DexSymbolDefinition definedBy) { m_definedBy = definedBy; }

    DexCustomPointSymbol* GetSymbol() const { return m_symbol; }
    DexSymbolDefinition GetDefinedBy() const { return m_definedBy; }
    double GetRotation() const { return m_rotation; }
    double GetScale() const { return m_scale; }
    double GetScaleY() const { return m_scaleY; }

private:
    DexCustomPointSymbol* m_symbol = nullptr;
    DexSymbolDefinition m_definedBy = 2;
    double m_rotation = 0;
    double m_scale = 1.0;
    double m_scaleY = 1.0;
};

class DexDrawPointProperties : public DexDrawPropertiesBase {
public:
    std::unique_ptr<IDexDrawProperties> Clone(DexDataCloner* cloner) const override;
    int GetKind() const override { return KindPoint; }
    jov_text::CJovStringW GetKindName() const override;
    bool HasExplicitStyle() const override;
    void SetAllByLayer() override;
    void SetAllByBlock() override;
    void CopyFrom(const IDexDrawProperties& other, DexDataCloner* cloner) override;

    bool GetMarkStyle(DexMarkStyle& style) const;
    void SetMarkStyle(DexMarkStyle style);
    bool IsMarkStyleByLayer() const { return m_markStyleSource == DexDrawSource::ByLayer; }
    void SetMarkStyleByLayer() { m_markStyleSource = DexDrawSource::ByLayer; }
    bool IsCustomSymbolsByLayer() const { return m_customSymbolsSource == DexDrawSource::ByLayer; }
    void SetCustomSymbolsByLayer() { m_customSymbolsSource = DexDrawSource::ByLayer; }

    int GetCustomSymbolCount() const { return int(m_customSymbols.size()); }
    // Valid until the list changes; null out of range.
    const DexCustomSymbolInfo* GetCustomSymbol(int index) const;
    DexCustomSymbolInfo* GetCustomSymbol(int index)
    {
        return const_cast<DexCustomSymbolInfo*>(static_cast<const DexDrawPointProperties*>(this)->GetCustomSymbol(index));
    }
    // Appends a copy.
    void SetCustomSymbolInfo(const DexCustomSymbolInfo& info) { m_customSymbols.push_back(info); }

private:
    DexMarkStyle m_markStyle = 0;
    DexDrawSource m_markStyleSource = DexDrawSource::Undefined;
    DexDrawSource m_customSymbolsSource = DexDrawSource::Undefined;
    std::vector<DexCustomSymbolInfo> m_customSymbols;
};

class DexDrawLineProperties : public DexDrawPropertiesBase {
public:
    std::unique_ptr<IDexDrawProperties> Clone(DexDataCloner* cloner) const override;
    int GetKind() const override { return KindLine; }
    jov_text::CJovStringW GetKindName() const override;
    bool HasExplicitStyle() const override;
    void SetAllByLayer() override;
    void SetAllByBlock() override;
    void CopyFrom(const IDexDrawProperties& other, DexDataCloner* cloner) override;

    bool GetDashStyle(DexDashStyle& style) const;
    void SetDashStyle(DexDashStyle style);
    bool IsDashStyleByLayer() const { return m_dashStyleSource == DexDrawSource::ByLayer; }
    void SetDashStyleByLayer() { m_dashStyleSource = DexDrawSource::ByLayer; }
    bool IsDashStyleByBlock() const { return m_dashStyleSource == DexDrawSource::ByBlock; }
    void SetDashStyleByBlock() { m_dashStyleSource = DexDrawSource::ByBlock; }

    bool GetWidth(std::uint8_t& width) const;
    // Outside 1..100 stores 1.
    void SetWidth(std::uint8_t width);
    bool IsWidthByLayer() const { return m_widthSource == DexDrawSource::ByLayer; }
    void SetWidthByLayer() { m_widthSource = DexDrawSource::ByLayer; }
    bool IsWidthByBlock() const { return m_widthSource == DexDrawSource::ByBlock; }
    void SetWidthByBlock() { m_widthSource = DexDrawSource::ByBlock; }
    // Counts only when above 0.
    bool GetWidthInMm(double& width) const;
    void SetWidthInMm(double width);

    DexCustomLineStyle* GetCustomLineStyle() const { return m_customLineStyle; }
    void SetCustomLineStyle(DexCustomLineStyle* style) { m_customLineStyle = style; }
    double GetCustomLineStyleScale() const { return m_customLineStyleScale; }
    void SetCustomLineStyleScale(double scale) { m_customLineStyleScale = scale; }

private:
    DexDashStyle m_dashStyle = 0;
    std::uint8_t m_width = 1;
    double m_widthInMm = 0;
    DexCustomLineStyle* m_customLineStyle = nullptr;
    double m_customLineStyleScale = 1.0;
    DexDrawSource m_dashStyleSource = DexDrawSource::Undefined;
    DexDrawSource m_widthSource = DexDrawSource::Undefined; // governs both widths
};

class DexDrawAreaProperties : public DexDrawPropertiesBase {
public:
    DexDrawAreaProperties();

    std::unique_ptr<IDexDrawProperties> Clone(DexDataCloner* cloner) const override;
    int GetKind() const override { return KindArea; }
    jov_text::CJovStringW GetKindName() const override;
    bool HasExplicitStyle() const override;
    void SetAllByLayer() override;
    void SetAllByBlock() override;
    void CopyFrom(const IDexDrawProperties& other, DexDataCloner* cloner) override;

    bool GetFillStyle(DexFillStyle& style) const;
    void SetFillStyle(DexFillStyle style);
    bool IsFillStyleByLayer() const { return m_fillStyleSource == DexDrawSource::ByLayer; }
    void SetFillStyleByLayer() { m_fillStyleSource = DexDrawSource::ByLayer; }
    bool GetFillTransparency(std::int16_t& transparency) const;
    void SetFillTransparency(std::int16_t transparency);
    bool IsFillTransparencyByLayer() const { return m_fillTransparencySource == DexDrawSource::ByLayer; }
    void SetFillTransparencyByLayer() { m_fillTransparencySource = DexDrawSource::ByLayer; }

    DexTexture* GetTexture() const { return m_texture; }
    void SetTexture(DexTexture* texture) { m_texture = texture; }
    double GetCustomFillRotation() const { return m_customFillRotation; }
    void SetCustomFillRotation(double rotation) { m_customFillRotation = rotation; }
    double GetCustomFillScale() const { return m_customFillScale; }
    void SetCustomFillScale(double scale) { m_customFillScale = scale; }
    void GetCustomFillOrigin(DexStation& origin) const { origin = m_customFillOrigin; }
    void SetCustomFillOrigin(const DexStation& origin) { m_customFillOrigin = origin; }

private:
    DexFillStyle m_fillStyle = 0;
    std::int16_t m_fillTransparency = 0;
    DexDrawSource m_fillStyleSource = DexDrawSource::Undefined;
    DexDrawSource m_fillTransparencySource = DexDrawSource::Undefined;
    DexTexture* m_texture = nullptr;
    double m_customFillRotation = 0;
    double m_customFillScale = 1.0;
    DexStation m_customFillOrigin;
};

// Up to one record of each kind, owned: what layers and code-library
// entries hold.
class DexDrawPropertiesByKind {
public:
    // Kind 0 point, 1 line, 2 area; another kind gives null.
    IDexDrawProperties* Get(int kind) const;
    // Destroys the record held before; another kind hands the record back.
    std::unique_ptr<IDexDrawProperties> Set(int kind, std::unique_ptr<IDexDrawProperties> properties);
    // Each kind the other holds is replaced by a clone of it; a kind the
    // other lacks is dropped, or kept when keepMissing is set.
    void CloneFrom(const DexDrawPropertiesByKind& other, DexDataCloner* cloner, bool keepMissing);

private:
    std::array<std::unique_ptr<IDexDrawProperties>, 3> m_records;
};

} // namespace jov::ie
