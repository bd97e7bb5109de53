#include "ieObjects/IEDrawProperties.h"

#include "ieObjects/IEDataCloner.h"

#include "jovsys/jov_logging.h"

namespace jov::ie {

namespace {

constexpr const char* SourceFile = "IEDrawProperties";

std::uint8_t ClampWidth(std::uint8_t width)
{
    return (width >= 1 && width <= 100) ? width : std::uint8_t(1);
}

template <class T>
std::unique_ptr<IDexDrawProperties> CloneAs(const T& self, DexDataCloner* cloner)
{
    auto copy = std::make_unique<T>();
    copy->CopyFrom(self, cloner);
    return copy;
}

// Copying across kinds would read fields the other record does not have.
template <class T>
const T* SameKind(const IDexDrawProperties& other)
{
    const T* same = dynamic_cast<const T*>(&other);
    if (!same)
        jov_logging::DbgChk(SourceFile, __LINE__);
    return same;
}

} // namespace

IDexDrawProperties::~IDexDrawProperties() = default;

bool DexDrawPropertiesBase::GetColor(DexColor& color) const
{
    if (m_colorSource != DexDrawSource::Explicit)
        return false;
    color = m_color;
    return true;
}

void DexDrawPropertiesBase::SetColor(DexColor color)
{
    m_color = color;
    m_colorSource = DexDrawSource::Explicit;
}

void DexDrawPropertiesBase::CopyColorAndOption(const DexDrawPropertiesBase& other)
{
    DexColor color = 0;
    if (other.GetColor(color))
        SetColor(color);
    SetOption(other.GetOption());
}

// --- custom symbols -------------------------------------------------------

DexCustomSymbolInfo::DexCustomSymbolInfo(DexCustomPointSymbol* symbol, DexSymbolDefinition definedBy)
{
    SetSymbol(symbol, definedBy);
}

DexCustomSymbolInfo::~DexCustomSymbolInfo() = default;

void DexCustomSymbolInfo::SetSymbol(DexCustomPointSymbol* symbol, DexSymbolDefinition definedBy)
{
    // An individually defined entry must name its symbol; kept all the same.
    if (!symbol && definedBy == 0)
        jov_logging::DbgChk(SourceFile, __LINE__);
    m_symbol = symbol;
    m_definedBy = definedBy;
}

// --- points ---------------------------------------------------------------

std::unique_ptr<IDexDrawProperties> DexDrawPointProperties::Clone(DexDataCloner* cloner) const
{
    return CloneAs(*this, cloner);
}

jov_text::CJovStringW DexDrawPointProperties::GetKindName() const { return u"Point"; }

bool DexDrawPointProperties::HasExplicitStyle() const
{
    return m_colorSource == DexDrawSource::Explicit || m_markStyleSource == DexDrawSource::Explicit;
}

void DexDrawPointProperties::SetAllByLayer()
{
    m_colorSource = DexDrawSource::ByLayer;
    m_markStyleSource = DexDrawSource::ByLayer;
    m_customSymbolsSource = DexDrawSource::ByLayer;
}

void DexDrawPointProperties::SetAllByBlock() { m_colorSource = DexDrawSource::ByBlock; }

bool DexDrawPointProperties::GetMarkStyle(DexMarkStyle& style) const
{
    if (m_markStyleSource != DexDrawSource::Explicit)
        return false;
    style = m_markStyle;
    return true;
}

void DexDrawPointProperties::SetMarkStyle(DexMarkStyle style)
{
    m_markStyle = style;
    m_markStyleSource = DexDrawSource::Explicit;
}

const DexCustomSymbolInfo* DexDrawPointProperties::GetCustomSymbol(int index) const
{
    return (index >= 0 && index < GetCustomSymbolCount()) ? &m_customSymbols[std::size_t(index)] : nullptr;
}

void DexDrawPointProperties::CopyFrom(const IDexDrawProperties& otherBase, DexDataCloner* cloner)
{
    const auto* other = SameKind<DexDrawPointProperties>(otherBase);
    if (!other || other == this)
        return;
    CopyColorAndOption(*other);
    if (other->m_markStyleSource == DexDrawSource::Explicit)
        SetMarkStyle(other->m_markStyle);
    m_colorSource = other->m_colorSource;
    m_markStyleSource = other->m_markStyleSource;
    m_customSymbolsSource = other->m_customSymbolsSource;

    for (const DexCustomSymbolInfo& entry : other->m_customSymbols) {
        DexCustomSymbolInfo copy;
        copy.SetDefinedBy(entry.GetDefinedBy());
        copy.SetRotation(entry.GetRotation());
        copy.SetScale(entry.GetScale(), entry.GetScaleY());
        DexCustomPointSymbol* symbol = entry.GetSymbol();
        if (symbol && cloner) {
            symbol = cloner->ClonePointSymbol(symbol);
            if (!symbol && entry.GetDefinedBy() == 0)
                jov_logging::DbgChk(SourceFile, __LINE__);
        }
        copy.SetSymbol(symbol, entry.GetDefinedBy());
        m_customSymbols.push_back(copy);
    }
}

// --- lines ----------------------------------------------------------------

std::unique_ptr<IDexDrawProperties> DexDrawLineProperties::Clone(DexDataCloner* cloner) const
{
    return CloneAs(*this, cloner);
}

jov_text::CJovStringW DexDrawLineProperties::GetKindName() const { return u"Line"; }

bool DexDrawLineProperties::HasExplicitStyle() const
{
    return m_colorSource == DexDrawSource::Explicit || m_dashStyleSource == DexDrawSource::Explicit ||
           m_widthSource == DexDrawSource::Explicit;
}

void DexDrawLineProperties::SetAllByLayer()
{
    m_colorSource = DexDrawSource::ByLayer;
    m_dashStyleSource = DexDrawSource::ByLayer;
    m_widthSource = DexDrawSource::ByLayer;
}

void DexDrawLineProperties::SetAllByBlock()
{
    m_colorSource = DexDrawSource::ByBlock;
    m_dashStyleSource = DexDrawSource::ByBlock;
    m_widthSource = DexDrawSource::ByBlock;
}

bool DexDrawLineProperties::GetDashStyle(DexDashStyle& style) const
{
    if (m_dashStyleSource != DexDrawSource::Explicit)
        return false;
    style = m_dashStyle;
    return true;
}

void DexDrawLineProperties::SetDashStyle(DexDashStyle style)
{
    m_dashStyle = style;
    m_dashStyleSource = DexDrawSource::Explicit;
}

bool DexDrawLineProperties::GetWidth(std::uint8_t& width) const
{
    if (m_widthSource != DexDrawSource::Explicit)
        return false;
    width = m_width;
    return true;
}

void DexDrawLineProperties::SetWidth(std::uint8_t width)
{
    m_width = ClampWidth(width);
    m_widthSource = DexDrawSource::Explicit;
}

bool DexDrawLineProperties::GetWidthInMm(double& width) const
{
    if (m_widthSource != DexDrawSource::Explicit || !(m_widthInMm > 0))
        return false;
    width = m_widthInMm;
    return true;
}

void DexDrawLineProperties::SetWidthInMm(double width)
{
    m_widthInMm = width;
    m_widthSource = DexDrawSource::Explicit;
}

void DexDrawLineProperties::CopyFrom(const IDexDrawProperties& otherBase, DexDataCloner* cloner)
{
    const auto* other = SameKind<DexDrawLineProperties>(otherBase);
    if (!other || other == this)
        return;
    CopyColorAndOption(*other);
    if (other->m_dashStyleSource == DexDrawSource::Explicit)
        SetDashStyle(other->m_dashStyle);
    if (other->m_widthSource == DexDrawSource::Explicit)
        SetWidth(other->m_width);
    m_colorSource = other->m_colorSource;
    m_dashStyleSource = other->m_dashStyleSource;
    m_widthSource = other->m_widthSource;

    if (other->m_widthSource == DexDrawSource::Explicit && other->m_widthInMm > 0)
        SetWidthInMm(other->m_widthInMm);
    if (other->m_customLineStyle)
        m_customLineStyle = cloner ? cloner->CloneLineStyle(other->m_customLineStyle) : other->m_customLineStyle;
    m_customLineStyleScale = other->m_customLineStyleScale;
}

// --- areas ----------------------------------------------------------------

DexDrawAreaProperties::DexDrawAreaProperties() : m_customFillOrigin(2, 5) {}

std::unique_ptr<IDexDrawProperties> DexDrawAreaProperties::Clone(DexDataCloner* cloner) const
{
    return CloneAs(*this, cloner);
}

jov_text::CJovStringW DexDrawAreaProperties::GetKindName() const { return u"Area"; }

bool DexDrawAreaProperties::HasExplicitStyle() const
{
    return m_colorSource == DexDrawSource::Explicit || m_fillStyleSource == DexDrawSource::Explicit ||
           m_fillTransparencySource == DexDrawSource::Explicit;
}

void DexDrawAreaProperties::SetAllByLayer()
{
    m_colorSource = DexDrawSource::ByLayer;
    m_fillStyleSource = DexDrawSource::ByLayer;
    m_fillTransparencySource = DexDrawSource::ByLayer;
}

void DexDrawAreaProperties::SetAllByBlock() { m_colorSource = DexDrawSource::ByBlock; }

bool DexDrawAreaProperties::GetFillStyle(DexFillStyle& style) const
{
    if (m_fillStyleSource != DexDrawSource::Explicit)
        return false;
    style = m_fillStyle;
    return true;
}

void DexDrawAreaProperties::SetFillStyle(DexFillStyle style)
{
    m_fillStyle = style;
    m_fillStyleSource = DexDrawSource::Explicit;
}

bool DexDrawAreaProperties::GetFillTransparency(std::int16_t& transparency) const
{
    if (m_fillTransparencySource != DexDrawSource::Explicit)
        return false;
    transparency = m_fillTransparency;
    return true;
}

void DexDrawAreaProperties::SetFillTransparency(std::int16_t transparency)
{
    m_fillTransparency = transparency;
    m_fillTransparencySource = DexDrawSource::Explicit;
}

void DexDrawAreaProperties::CopyFrom(const IDexDrawProperties& otherBase, DexDataCloner* cloner)
{
    const auto* other = SameKind<DexDrawAreaProperties>(otherBase);
    if (!other || other == this)
        return;
    CopyColorAndOption(*other);
    if (other->m_fillStyleSource == DexDrawSource::Explicit)
        SetFillStyle(other->m_fillStyle);
    if (other->m_fillTransparencySource == DexDrawSource::Explicit)
        SetFillTransparency(other->m_fillTransparency);
    m_colorSource = other->m_colorSource;
    m_fillStyleSource = other->m_fillStyleSource;
    m_fillTransparencySource = other->m_fillTransparencySource;

    if (other->m_texture)
        m_texture = cloner ? cloner->CloneTexture(other->m_texture) : other->m_texture;
    m_customFillRotation = other->m_customFillRotation;
    m_customFillScale = other->m_customFillScale;
    m_customFillOrigin = other->m_customFillOrigin;
}

} // namespace jov::ie
