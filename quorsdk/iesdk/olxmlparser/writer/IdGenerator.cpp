/*
 * Builds ids from a prefix looked up by object type code and a decimal number, and remembers for
 * one export which id each object address received. GetId decides whether a request gets the
 * stored id or a new one from NextId, which raises the code's counter and has MakeId form the
 * text. The counters and stored ids live in the generator, so the order of requests decides the
 * numbers.
 */
#include "writer/IdGenerator.h"

#include <array>

using jov_text::CJovStringW;

namespace jov::ie {

namespace {

// Prefixes by object type code; codes 60 and 72 have none.
constexpr std::array<const char16_t*, 74> kIdPrefixes = {
    u"STA", u"COD", u"DPT", u"SPT", u"POL", u"ARC", u"CIR", u"ARE", u"BRL", u"TXT", // 0-9
    u"DLR", u"ANT", u"DEV", u"CON", u"EQS", u"ALH", u"ALV", u"ELV", u"RDT", u"XSS", // 10-19
    u"RSS", u"COS", u"LAY", u"JOB", u"SUR", u"RDL", u"RGP", u"RNT", u"RTS", u"POS", // 20-29
    u"SXS", u"FRE", u"SCS", u"ORJ", u"MSS", u"RGN", u"LST", u"OBS", u"BLK", u"INS", // 30-39
    u"SYM", u"STY", u"TEI", u"TEX", u"TLO", u"TMA", u"TQU", u"TSK", u"TDE", u"TLI", // 40-49
    u"BKI", u"SRC", u"SRP", u"TXD", u"TXI", u"TXC", u"ELL", u"DTM", u"DTT", u"GRD", // 50-59
    u"",    u"GEO", u"PLN", u"BMP", u"BME", u"BMA", u"BMG", u"BML", u"BMM", u"PRI", // 60-69
    u"PCG", u"PCL", u"",    u"ALM",                                                 // 70-73
};

const char16_t* PrefixOf(int code)
{
    return code >= 0 && code < int(kIdPrefixes.size()) ? kIdPrefixes[std::size_t(code)] : u"";
}

} // namespace

IdGenerator::~IdGenerator() = default;

CJovStringW IdGenerator::GetPrefix(int code) const
{
    return CJovStringW(PrefixOf(code));
}

CJovStringW IdGenerator::MakeId(int code, std::uint64_t number) const
{
    // The digits come out lowest first and are copied backwards behind the prefix: code 47 with
    // 120 gives TSK120. Twenty digits are the most a 64-bit number needs, and the do loop gives 0
    // its one digit.
    char16_t digits[24];
    int count = 0;
    do {
        digits[count++] = char16_t(u'0' + number % 10);
        number /= 10;
    } while (number != 0);
    const CJovStringW prefix = GetPrefix(code);
    CJovStringW id;
    char16_t* out = id.GetBuffer(prefix.GetLength() + count);
    for (int i = 0; i < prefix.GetLength(); ++i) {
        *out++ = prefix[i];
    }
    while (count > 0) {
        *out++ = digits[--count];
    }
    id.ReleaseBuffer(int(out - id.GetString()));
    return id;
}

IdGenerator_Exporter::~IdGenerator_Exporter() = default;

CJovStringW IdGenerator_Exporter::NextId(int code)
{
    // A code's counter starts at zero, so its first id has number 1.
    return MakeId(code, ++m_counters[code]);
}

CJovStringW IdGenerator_Exporter::GetId(int code, const void* object, bool reference)
{
    if (object == nullptr) {
        return {};
    }
    auto [it, inserted] = m_ids.try_emplace(object);
    Entry& entry = it->second;
    if (inserted) {
        entry.id = NextId(code);
        entry.defined = !reference;
        return entry.id;
    }
    if (reference) {
        return entry.id;
    }
    if (!entry.defined) {
        entry.defined = true;
        return entry.id;
    }
    return NextId(code);
}

} // namespace jov::ie
