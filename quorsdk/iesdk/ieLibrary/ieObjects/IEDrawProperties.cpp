#include "ieObjects/IEDrawProperties.h"

#include "ieObjects/IEDataCloner.h"

#include "jovsys/jov_logging.h"

namespace jov::ie {

namespace {

constexpr const char* IEDrawPropertiesSource = "IEDrawProperties";

std::uint8_t ClampWidth(std::uint8_t width)
{
    return (width >= 1 && width <= 100) ? width : std::uint8_t(1);
}

// A sourced value reads only when it was set on the record itself.
template <class T>
bool GetExplicit(DexDrawSource source, const T& value, T& out)
{
    if (source != DexDrawSource::Explicit)
        return false;
    out = value;
    return true;
}

template <class T>
void SetExplicit(T& field, DexDrawSource& source, T value)
{
    field = value;
    source = DexDrawSource::Explicit;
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
        jov_logging::DbgChk(IEDrawPropertiesSource, __LINE__);
    return same;
}

} // namespace

IDexDrawProperties::~IDexDrawProperties() = default;

bool DexDrawPropertiesBase::GetColor(DexColor& color) const
{
    return GetExplicit(m_colorSource, m_color, color);
}

void DexDrawPropertiesBase::SetColor(DexColor color)
{
    SetExplicit(m_color, m_colorSource, color);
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
        jov_logging::DbgChk(IEDrawPropertiesSource, __LINE__);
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
    return GetExplicit(m_markStyleSource, m_markStyle, style);
}

void DexDrawPointProperties::SetMarkStyle(DexMarkStyle style)
{
    SetExplicit(m_markStyle, m_markStyleSource, style);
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
                jov_logging::DbgChk(IEDrawPropertiesSource, __LINE__);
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
    return GetExplicit(m_dashStyleSource, m_dashStyle, style);
}

void DexDrawLineProperties::SetDashStyle(DexDashStyle style)
{
    SetExplicit(m_dashStyle, m_dashStyleSource, style);
}

bool DexDrawLineProperties::GetWidth(std::uint8_t& width) const
{
    return GetExplicit(m_widthSource, m_width, width);
}

void DexDrawLineProperties::SetWidth(std::uint8_t width)
{
    SetExplicit(m_width, m_widthSource, ClampWidth(width));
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
    SetExplicit(m_widthInMm, m_widthSource, width);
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

DexDrawAreaProperties::DexDrawAreaProperties()
    : m_customFillOrigin(DexStation::DefaultPointFlags, DexStation::DefaultCoordinateKind)
{
}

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
    return GetExplicit(m_fillStyleSource, m_fillStyle, style);
}

void DexDrawAreaProperties::SetFillStyle(DexFillStyle style)
{
    SetExplicit(m_fillStyle, m_fillStyleSource, style);
}

bool DexDrawAreaProperties::GetFillTransparency(std::int16_t& transparency) const
{
    return GetExplicit(m_fillTransparencySource, m_fillTransparency, transparency);
}

void DexDrawAreaProperties::SetFillTransparency(std::int16_t transparency)
{
    SetExplicit(m_fillTransparency, m_fillTransparencySource, transparency);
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

// --- by kind --------------------------------------------------------------

IDexDrawProperties* DexDrawPropertiesByKind::Get(int kind) const
{
    return (kind >= 0 && std::size_t(kind) < m_records.size()) ? m_records[std::size_t(kind)].get() : nullptr;
}

std::unique_ptr<IDexDrawProperties> DexDrawPropertiesByKind::Set(int kind, std::unique_ptr<IDexDrawProperties> properties)
{
    if (kind < 0 || std::size_t(kind) >= m_records.size())
        return properties;
    m_records[std::size_t(kind)] = std::move(properties);
    return nullptr;
}

void DexDrawPropertiesByKind::CloneFrom(const DexDrawPropertiesByKind& other, DexDataCloner* cloner, bool keepMissing)
{
    if (&other == this)
        return;
    for (std::size_t kind = 0; kind < m_records.size(); ++kind) {
        const auto& source = other.m_records[kind];
        if (source)
            m_records[kind] = source->Clone(cloner);
        else if (!keepMissing)
            m_records[kind].reset();
    }
}

} // namespace jov::ie
