// Coordinate-system words of the element writers.

#include "writer/OstrelXmlElemWriter.h"

#include "writer/OstrelWordTable.h"

#include <string_view>

using jov_text::CJovStringW;
using jov::ie::detail::OstrelWordOf;

namespace jov::ie {

namespace {

// The position of a word is its numeric code: CsTypeWord passes the raw code together with this
// table and has no mapping of its own. Reordering or inserting words changes what existing codes
// are written as.
const char16_t* const kCsTypeWords[] = {u"datum_xyz", u"datum_lbh", u"grid", u"ground", u"local", u"undefined"};
const char16_t* const kCsSourceWords[] = {u"undefined", u"predefined", u"external", u"userdefined"};
const char16_t* const kInterpolationWords[] = {u"bilinear", u"biquadratic", u"bispline", u"kriging"};

struct AxesPair {
    unsigned code;
    const char16_t* word;
};

// Each hexadecimal digit stands for one direction, with 1 for north, 2 for east, 4 for south and 8
// for west, and the high digit names the first axis. So 0x12 is north then east, "NE", while 0x21
// is "EN". Pairs along one line, such as 0x14, have no entry.
constexpr AxesPair kAxesPairs[] = {
    {0x12, u"NE"}, {0x18, u"NW"}, {0x21, u"EN"}, {0x24, u"ES"},
    {0x42, u"SE"}, {0x48, u"SW"}, {0x81, u"WN"}, {0x84, u"WS"},
};

struct GeoidKind {
    std::u16string_view kindName;
    const char16_t* word;
};

// Names are compared whole and with exact case, so "RegDutch" can't match "RegDutch2004" and the
// order of entries doesn't matter. The views point at string literals, which live as long as the
// program.
constexpr GeoidKind kGeoidKinds[] = {
    {u"Region95", u"95"},
    {u"Region99", u"99"},
    {u"GlobalGeoid2008", u"global_2008"},
    {u"GeoidGFF", u"gff"},
    {u"RegAustralian", u"australian"},
    {u"RegCanadian", u"canadian"},
    {u"RegionDenmark", u"denmark"},
    {u"RegDutch2004", u"dutch_2004"},
    {u"RegNorway", u"norway"},
    {u"RegionSwedish", u"swedish"},
    {u"RegionAustrian_Germany", u"austrian_germany"},
    {u"RegionalBelgium", u"belgium"},
    {u"Berlin", u"berlin"},
    {u"RegDutch", u"dutch"},
    {u"RegionFrench98", u"french_98"},
    {u"Region2003", u"2003"},
    {u"RegionBKG_Germany", u"bkg_germany"},
    {u"Geoid2000(Japan)", u"japan_2000"},
    {u"Geoid96(Japan)", u"japan_96"},
    {u"K-geoid(Korea)", u"korea_k"},
    {u"PNU95N(Korea)", u"korea_pnu95n"},
    {u"RegionMalaysia", u"malaysia"},
    {u"RegionalNIreland", u"n_ireland"},
    {u"RegGeoidModel", u"geoid_model"},
    {u"RegionSlovakia", u"slovakia"},
    {u"RegionSpain", u"spain"},
    {u"RegionSwiss2004", u"swiss_2004"},
    {u"RegionalUK", u"uk"},
    {u"RegionFinland", u"finland"},
    {u"RegionIsrael", u"israel"},
    {u"RegionNZ", u"nz"},
    {u"RegionSlovenia", u"slovenia"},
    {u"RegionTurky", u"turky"},
};

} // namespace

CJovStringW OstrelXmlElemWriter::CsTypeWord(unsigned code)
{
    return OstrelWordOf(kCsTypeWords, code, u"undefined", u"Unknown CS type (%d)");
}

CJovStringW OstrelXmlElemWriter::CsSourceWord(unsigned code)
{
    return OstrelWordOf(kCsSourceWords, code, u"undefined", u"Unknown coordinate system source (%d)");
}

// A code without a pair is reported and written as "NE", the same word that WriteGrid and
// WriteProjection pass as their default.
CJovStringW OstrelXmlElemWriter::AxesWord(unsigned code)
{
    for (const AxesPair& pair : kAxesPairs) {
        if (pair.code == code) {
            return CJovStringW(pair.word);
        }
    }
    // The cast to int matches the %d in the message, since the code itself is unsigned.
    Report(__FILE__, __LINE__, true, jov_text::Format(u"Unknown axes directions (%d)", int(code)));
    return CJovStringW(u"NE");
}

CJovStringW OstrelXmlElemWriter::InterpolationWord(unsigned code)
{
    return OstrelWordOf(kInterpolationWords, code, u"bilinear", u"Unknown interpolation type (%d)");
}

// The search is linear over a short table. A name that isn't found, including an empty one, is
// reported with its text and becomes "unknown", so the caller gets a word in either case.
CJovStringW OstrelXmlElemWriter::GeoidTypeWord(const CJovStringW& kindName)
{
    for (const GeoidKind& kind : kGeoidKinds) {
        if (kind.kindName == kindName.View()) {
            return CJovStringW(kind.word);
        }
    }
    Report(__FILE__, __LINE__, true, jov_text::Format(u"Unknown geoid type (%s)", kindName.GetString()));
    return CJovStringW(u"unknown");
}

} // namespace jov::ie
