/*
 * Holds a named, coloured set of design objects and converts it to and from JSON and the property
 * list. The colour is text in JSON but a number with red in the lowest byte in memory, so reading
 * parses it and writing formats it again. In the property list the members appear as a selection
 * built from the site's catalogue of design objects, and are read back only when that catalogue
 * was there.
 */
#include "vr2/DesignObjectSet.h"

#include "json/SiteObjectJson.h"
#include "vr2/PropertyReading.h"
#include "vr2/RecordSelection.h"
#include "vr2/Region.h"

#include <jovsys/jov_logging.h>

#include <boost/make_shared.hpp>

#include <algorithm>
#include <cstdint>
#include <limits>

namespace jov::cloud::vr2 {

namespace {

bool IsDesignSetBlank(char16_t c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\v' || c == u'\f' || c == u'\r';
}

} // namespace

// Reads the text after its first character as a signed hexadecimal number and swaps red and blue.
// "#007fff" gives red 0, green 127 and blue 255, returned as 0xFF7F00.
std::uint32_t ParseDesignSetColour(std::u16string_view text)
{
    if (text.size() < 2)
        return 0;
    // The first character is skipped whatever it is, so text without a "#" loses its first digit.
    std::size_t i = 1;
    while (i < text.size() && IsDesignSetBlank(text[i]))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }
    // The "0x" prefix is skipped only when a hex digit follows. Otherwise the zero is read as the
    // number and parsing stops at the "x".
    if (i + 2 < text.size() && text[i] == u'0' && (text[i + 1] == u'x' || text[i + 1] == u'X') &&
        ColourHexDigit(text[i + 2]) >= 0)
        i += 2;
    constexpr std::int64_t limit = std::int64_t(1) << 32;
    std::int64_t value = 0;
    for (; i < text.size(); ++i) {
        const int digit = ColourHexDigit(text[i]);
        if (digit < 0)
            break;
        // Once the value reaches 2^32 it is held there. Below that, one more digit stays under
        // 2^36, so the 64-bit value cannot overflow however long the text is.
        value = value >= limit ? limit : value * 16 + digit;
    }
    if (negative)
        value = -value;
    // Values beyond the 32-bit signed range stop at its ends: "#ffffffff" becomes 0x7FFFFFFF,
    // whose lower three bytes still give white.
    value = std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                     std::numeric_limits<std::int32_t>::max());
    const auto bits = static_cast<std::uint32_t>(static_cast<std::int32_t>(value));
    const std::uint32_t red = (bits >> 16) & 0xFFu;
    const std::uint32_t green = (bits >> 8) & 0xFFu;
    const std::uint32_t blue = bits & 0xFFu;
    return red | (green << 8) | (blue << 16);
}

std::u16string DesignObjectSet::GetChildDataType() const { return u"vr::designObject"; }
std::u16string DesignObjectSet::GetDataType(bool) const { return u"vr::designObjectSet"; }
std::u16string DesignObjectSet::GetDisplayTypeName() const { return u"Design Object Set"; }
std::string DesignObjectSet::GetViewName() const { return "v_vr_designObjectSet_by_name"; }
std::u16string DesignObjectSet::GetName() const { return name; }
void DesignObjectSet::SetName(const std::u16string& newName) { name = newName; }

boost::shared_ptr<VrRdmBase> DesignObjectSet::Clone(bool copy) const
{
    return copy ? boost::make_shared<DesignObjectSet>(*this) : boost::make_shared<DesignObjectSet>();
}

bool DesignObjectSet::FromJson(const json::Value& value, IVeyra2Sites*)
{
    DesignObjectSetJson wire;
    wire.Read(value);
    if (!wire.name)
        JOV_THROW_ERROR("design object set without \"name\"");
    name = *wire.name;
    designObjects = std::move(wire.designObjects);
    // The default applies only when the colour is absent; text without hex digits is parsed and
    // gives 0, which is black.
    colour = ParseDesignSetColour(wire.color.value_or(u"#007fff"));
    return ReadEnvelope(wire.header);
}

bool DesignObjectSet::ToJson(json::Value& value, json::Document& document, IVeyra2Sites*)
{
    DesignObjectSetJson wire;
    wire.name = name;
    wire.color = RegionColourText(colour);
    wire.designObjects = designObjects;
    return FillEnvelope(wire.header) && wire.Write(value, document);
}

std::int64_t DesignObjectSet::GetProperties(jov_properties& list, IVeyra2Sites* site)
{
    list.items.clear();
    list.items.push_back(NamedProperty(u"Name", boost::any(name)));
    RecordSelectionStyle style;
    style.templatesReadOnly = false;
    // The selection must stay at index 1, where SetProperties looks for it.
    list.items.push_back(GroupProperty(
        u"Design Objects", BuildRecordSelection(RecordCatalogue(u"vr::designObject", site), designObjects, style)));
    return static_cast<std::int64_t>(list.items.size());
}

std::u16string DesignObjectSet::SetProperties(const jov_properties& list)
{
    name = ListValue<std::u16string>(list, 0);
    const auto& members = ListValue<jov_properties>(list, 1);
    // Without a catalogue the list says nothing about the members, so the present ones are kept
    // instead of being replaced by an empty selection.
    if (SelectionHasCatalogue(members))
        ReadRecordSelection(members, designObjects);
    // The name and members are already stored at this point; the text only reports that a name is
    // required.
    return name.empty() ? RequiredValueText(u"Name") : std::u16string();
}

} // namespace jov::cloud::vr2
