// Geoids and the correction tables of coordinate-system parts: a table is a
// regular lattice over its passport's extent whose node values come as one
// list of numbers, converted into metres or degrees.

#include "reader/OstrelXmlElemReader.h"

#include "reader/OstrelCsParsing.h"
#include "reader/OstrelReaderWords.h"

#include "ieObjects/IECorrectionTable.h"
#include "ieObjects/IEDatum.h"
#include "ieObjects/IEGeoid.h"
#include "ieObjects/IEGrid.h"
#include "ieUtils/IEUtils.h"
#include "ieUtils/IEXmlLoggers.h"

#include <cstdint>
#include <limits>
#include <string>

namespace jov::ie {

using jov_text::CJovStringW;

namespace {

const char* const kCsTablesSource = "quorsdk\\iesdk\\olxmlparser\\reader\\OstrelXmlElemReader_CsTables";

// ReadCorrectionTable stores these codes for both the horizontal and the vertical interpolation,
// so changing a number here changes both fields.
constexpr detail::OstrelReaderWord kInterpolationWords[] = {
    {u"bilinear", 0}, {u"biquadratic", 1}, {u"bispline", 2}, {u"kriging", 3}};

// ReadCorrectionTable falls back on the word "undefined" when the element is absent, so a method
// left out and one written as "undefined" both give 3, not 0.
constexpr detail::OstrelReaderWord kHeightProcessWords[] = {
    {u"geometric", 0}, {u"physical_target", 1}, {u"physical_source", 2}, {u"undefined", 3}};

// Each code equals its written digit because ReadTableData uses it as a number when it decides
// which values are lengths.
constexpr detail::OstrelReaderWord kDataDimensionWords[] = {{u"1", 1}, {u"2", 2}, {u"3", 3}};

constexpr detail::OstrelReaderWord kTraversalOrderWords[] = {{u"NE", 0}, {u"ES", 1}, {u"SE", 2}, {u"EN", 3},
                                                             {u"WN", 4}, {u"WS", 5}, {u"SW", 6}, {u"NW", 7}};

struct OstrelGeoidTypeName {
    const char16_t* word;
    const char16_t* name;
};

// MapGeoidType searches from the top and stops at the first match, so a repeated word further down
// would have no effect. The right-hand names are stored as the geoid's type exactly as spelled:
// "japan_96" becomes "Geoid96(Japan)".
constexpr OstrelGeoidTypeName kGeoidTypeNames[] = {
    {u"95", u"Region95"},
    {u"99", u"Region99"},
    {u"global_2008", u"GlobalGeoid2008"},
    {u"gff", u"GeoidGFF"},
    {u"australian", u"RegAustralian"},
    {u"canadian", u"RegCanadian"},
    {u"denmark", u"RegionDenmark"},
    {u"dutch_2004", u"RegDutch2004"},
    {u"norway", u"RegNorway"},
    {u"swedish", u"RegionSwedish"},
    {u"austrian_germany", u"RegionAustrian_Germany"},
    {u"belgium", u"RegionalBelgium"},
    {u"berlin", u"Berlin"},
    {u"dutch", u"RegDutch"},
    {u"french_98", u"RegionFrench98"},
    {u"2003", u"Region2003"},
    {u"bkg_germany", u"RegionBKG_Germany"},
    {u"japan_2000", u"Geoid2000(Japan)"},
    {u"japan_96", u"Geoid96(Japan)"},
    {u"korea_k", u"K-geoid(Korea)"},
    {u"korea_pnu95n", u"PNU95N(Korea)"},
    {u"malaysia", u"RegionMalaysia"},
    {u"n_ireland", u"RegionalNIreland"},
    {u"geoid_model", u"RegGeoidModel"},
    {u"slovakia", u"RegionSlovakia"},
    {u"spain", u"RegionSpain"},
    {u"swiss_2004", u"RegionSwiss2004"},
    {u"uk", u"RegionalUK"},
    {u"finland", u"RegionFinland"},
    {u"israel", u"RegionIsrael"},
    {u"nz", u"RegionNZ"},
    {u"slovenia", u"RegionSlovenia"},
    {u"turky", u"RegionTurky"},
};

CJovStringW TableTag(const char16_t* name)
{
    return CJovStringW(name);
}

// The counts of the message may exceed 32 bits.
[[noreturn]] void ThrowTableCount(int line, std::int64_t found, std::int64_t declared)
{
    // The counts become text first and go into the message as %s, so no format specifier has to
    // match a 64-bit width. std::to_string gives plain ASCII here, so widening character by
    // character to char16_t is exact. The temporary strings below live until the ThrowError call
    // has ended, which covers the use of their GetString results.
    const std::string foundText = std::to_string(found);
    const std::string declaredText = std::to_string(declared);
    jov::XmlExpatHybridParser::ThrowError(
        kCsTablesSource, line,
        jov_text::Format(u"%s CS table values have been imported, but %s were declared",
                         CJovStringW(std::u16string(foundText.begin(), foundText.end()).c_str()).GetString(),
                         CJovStringW(std::u16string(declaredText.begin(), declaredText.end()).c_str()).GetString()));
}

} // namespace

// The 0 passed last is the code of "bilinear", the same word ReadCorrectionTable assumes when the
// element is absent.
int OstrelXmlElemReader::ParseInterpolationType(const CJovStringW& word)
{
    return detail::OstrelReaderCodeOf(kInterpolationWords, word, kCsTablesSource, u"Unknown interpolation type (%s)",
                                      0);
}

// A word that is not in the table does not stop the import: a warning is reported and the type
// becomes "unknown". The caller therefore gets a usable name in every case.
CJovStringW OstrelXmlElemReader::MapGeoidType(const CJovStringW& word)
{
    for (const OstrelGeoidTypeName& entry : kGeoidTypeNames) {
        if (word.Compare(entry.word) == 0) {
            return CJovStringW(entry.name);
        }
    }
    Report(kCsTablesSource, __LINE__, severityWarning, jov_text::Format(u"Unknown geoid type (%s)", word.GetString()));
    return CJovStringW(u"unknown");
}

// A refused path only leads to a warning. The function returns normally, so callers go on with a
// record whose file was not set from that name.
void OstrelXmlElemReader::ReadDocumentFile(DexExternalDataFile& file, const CJovStringW& name) const
{
    if (!file.SetFileFromPath(GetDocumentPath(), name)) {
        Report(kCsTablesSource, __LINE__, severityWarning,
               jov_text::Format(u"File %s is outside the document's folder and is not used", name.GetString()));
    }
}

// Only the name is required; the other texts have defaults, such as "WGS84" for the datum. A geoid
// is either regional, backed by a data file, or given by tables.
void OstrelXmlElemReader::ReadGeoid(cs_utils::DexGeoid& geoid, const jov::XmlElement::Ptr& element) const
{
    geoid.SetName(element->GetRequiredChildText(TableTag(u"jov:Name")));
    geoid.SetComment(element->GetChildText(TableTag(u"jov:Comment"), CJovStringW()));
    geoid.SetEpsgCode(element->GetChildText(TableTag(u"jov:EpsgCode"), CJovStringW()));
    geoid.SetSource(ParseCsSource(element->GetChildText(TableTag(u"jov:Source"), TableTag(u"undefined"))));
    geoid.SetDatumName(element->GetChildText(TableTag(u"jov:Datum"), TableTag(u"WGS84")));
    jov::XmlElement::Ptr child;
    // The regional form wins: when it is present, jov:TableGeoid elements beside it are not read.
    // With neither form the loop over tables finds nothing and the geoid stays without a table,
    // with no error.
    if (element->FindChild(TableTag(u"jov:RegionalGeoid"), child)) {
        cs_utils::DexRegionalGeoid regional;
        ReadRegionalGeoid(regional, child);
        // Type is filled by ReadRegionalGeoid, so that call has to come first.
        geoid.SetRegionalGeoid(regional, regional.Type);
    } else {
        ReadCorrectionTables(geoid, element, u"jov:TableGeoid", cs_utils::ckGeographic);
    }
    geoid.SetCTCode(element->GetChildText(TableTag(u"jov:CTCode"), CJovStringW()));
}

// The owner plays two parts: it receives the finished tables, and it is passed on as the units
// interface by which their values are converted. Its distance and angle units must therefore be
// set before this call. Tables are added in document order.
template <class Owner>
void OstrelXmlElemReader::ReadCorrectionTables(Owner& owner, const jov::XmlElement::Ptr& element, const char16_t* tag,
                                               int kind) const
{
    jov::XmlElement::Ptr child;
    jov::XmlElementIterator tables(element, CJovStringW(tag));
    while (tables.Next(child)) {
        // A new table for each element keeps values of a table that failed halfway from leaking
        // into the next one.
        cs_utils::CorrectionTable table(kind);
        try {
            ReadCorrectionTable(table, child, owner);
        } catch (const jov::XmlExpatHybridParser::Exception& error) {
            // Reported where it arose; the rest of the system still counts.
            const std::int64_t line = error.GetElementLine();
            // The log entry is a warning, while the severity noted for the import is an error. The
            // continue skips AddCorrectionTable, so the owner never sees a partly read table.
            // Exceptions of other types are not caught here and end the whole loop.
            DexXmlImportLogger::LogErrorCopy(severityWarning, line,
                                             CJovStringW(u"The correction table is left out, its coordinate system kept"));
            NoteSeverity(severityError, line);
            continue;
        }
        owner.AddCorrectionTable(table);
    }
}

// The template body lives in this source file, so owner types used from other source files need an
// explicit instantiation here or linking fails. DexGeoid has none because ReadGeoid, above,
// instantiates it by its own call.
template void OstrelXmlElemReader::ReadCorrectionTables(cs_utils::DexDatumTransformation&,
                                                        const jov::XmlElement::Ptr&, const char16_t*, int) const;
template void OstrelXmlElemReader::ReadCorrectionTables(cs_utils::DexProjection&, const jov::XmlElement::Ptr&,
                                                        const char16_t*, int) const;

void OstrelXmlElemReader::ReadRegionalGeoid(cs_utils::DexRegionalGeoid& geoid, const jov::XmlElement::Ptr& element) const
{
    ReadDocumentFile(geoid, element->GetRequiredChildText(TableTag(u"jov:DataFile")));
    // Without a jov:Type the word "gff" is looked up like any other and gives "GeoidGFF".
    geoid.Type = MapGeoidType(element->GetChildText(TableTag(u"jov:Type"), TableTag(u"gff")));
}

void OstrelXmlElemReader::ReadCorrectionTable(cs_utils::CorrectionTable& table, const jov::XmlElement::Ptr& element,
                                              const cs_utils::IDexCsUnitsInterface& units) const
{
    // This is the kind the table was built with, as the passport is read only further down. It
    // decides how the two horizontal means are converted; the mean height is a length whatever the
    // kind.
    const int kind = table.Passport.Area.CoordinateKind;
    table.MeanLatNorthing =
        cs_utils::ConvertLatticeValue(element->GetChildDouble(TableTag(u"jov:MeanLatNorthing"), 0.0), kind, units);
    table.MeanLonEasting =
        cs_utils::ConvertLatticeValue(element->GetChildDouble(TableTag(u"jov:MeanLonEasting"), 0.0), kind, units);
    table.MeanHeight =
        ConvertLengthToMeters(element->GetChildDouble(TableTag(u"jov:MeanHeight"), 0.0), units.GetDistanceUnits());
    table.HorizontalInterpolation = ParseInterpolationType(
        element->GetChildText(TableTag(u"jov:HorizontalInterpolation"), TableTag(u"bilinear")));
    table.VerticalInterpolation =
        ParseInterpolationType(element->GetChildText(TableTag(u"jov:VerticalInterpolation"), TableTag(u"bilinear")));
    table.HeightProcessMethod = detail::OstrelReaderCodeOf(
        kHeightProcessWords, element->GetChildText(TableTag(u"jov:HeightProcessMethod"), TableTag(u"undefined")),
        kCsTablesSource, u"Unknown process method (%s)", 3);
    table.HorizontalTableQuality = float(element->GetChildDouble(TableTag(u"jov:HorizontalTableQuality"), 0.0));
    table.VerticalTableQuality = float(element->GetChildDouble(TableTag(u"jov:VerticalTableQuality"), 0.0));
    table.ModifiedJulianDay = element->GetChildInt(TableTag(u"jov:ModifiedJulianDay"), 0);
    // The passport must be complete before the data: ReadTableData derives the expected number of
    // values, their dimension and their units from it.
    ReadTablePassport(table.Passport, element->GetRequiredChild(TableTag(u"jov:Passport")), units);
    ReadTableData(table, element, units);
}

void OstrelXmlElemReader::ReadTablePassport(cs_utils::TablePassport& passport, const jov::XmlElement::Ptr& element,
                                            const cs_utils::IDexCsUnitsInterface& units) const
{
    // The boundaries come first because the coordinate kind is taken from the area after this
    // call, and both steps are converted by that kind.
    ReadBoundaries(passport.Area, element, units);
    const int kind = passport.Area.CoordinateKind;
    passport.LatNorthingStep =
        cs_utils::ConvertLatticeValue(element->GetRequiredChildDouble(TableTag(u"jov:LatNorthingStep")), kind, units);
    passport.LonEastingStep =
        cs_utils::ConvertLatticeValue(element->GetRequiredChildDouble(TableTag(u"jov:LonEastingStep")), kind, units);
    passport.DataDimension =
        detail::OstrelReaderCodeOf(kDataDimensionWords, element->GetRequiredChildText(TableTag(u"jov:DataDimension")),
                                   kCsTablesSource, u"Unknown data dimension type (%s)", 3);
    // An absent element is read as "EN", whose code is 3, the same number that is passed as the
    // last argument.
    passport.TraversalOrder = detail::OstrelReaderCodeOf(
        kTraversalOrderWords, element->GetChildText(TableTag(u"jov:TraversalOrder"), TableTag(u"EN")),
        kCsTablesSource, u"Unknown traversal order (%s)", 3);
}

// The declared count comes from the document: it is checked against what
// the text can hold before anything is allocated, so that a tiny step cannot
// ask for billions of values.
void OstrelXmlElemReader::ReadTableData(cs_utils::CorrectionTable& table, const jov::XmlElement::Ptr& element,
                                        const cs_utils::IDexCsUnitsInterface& units) const
{
    const jov::XmlElement::Ptr data = element->GetRequiredChild(TableTag(u"jov:Data"));
    const XmlTextBuffer& text = data->GetTextBuffer();
    const std::int64_t declared = cs_utils::DeclaredValueCount(table.Passport);
    // The upper limit of a 32-bit integer matters because SetValues takes the count as an int;
    // past this check the cast at the end cannot lose digits. Zero is refused too, so a table
    // without nodes never gets this far.
    if (declared <= 0 || declared > std::int64_t(std::numeric_limits<std::int32_t>::max()) || declared > cs_utils::MostValuesInText(text.GetLength())) {
        // With no output array this pass only counts the numbers in the text, so the message can
        // give the real figure without allocating for the declared one.
        const std::int64_t found = cs_utils::ParseTableValues(text, nullptr, std::numeric_limits<std::int64_t>::max());
        ThrowTableCount(__LINE__, found, declared < 0 ? 0 : declared);
    }
    // The array starts uninitialised. The shared_array frees it if parsing or the count check
    // below throws.
    boost::shared_array<double> values(new double[std::size_t(declared)]);
    const std::int64_t found = cs_utils::ParseTableValues(text, values.get(), declared);
    // Too few values must stop here, since the loop below converts every one of the declared
    // entries and would otherwise read slots that were never written.
    if (found < declared) {
        ThrowTableCount(__LINE__, found, declared);
    }
    const int dimension = table.Passport.DataDimension;
    const int linear = units.GetDistanceUnits();
    const int latLon = units.GetLatLonUnits();
    const bool grid = table.Passport.Area.CoordinateKind == cs_utils::ckGrid;
    for (std::int64_t i = 0; i < declared; ++i) {
        // On a grid every value is a length. Otherwise dimension 1 holds lengths only, dimension 2
        // angles only, and dimension 3 repeats angle, angle, length: indexes 0 and 1 become
        // degrees, 2 becomes metres, 3 and 4 degrees, 5 metres.
        const bool length = grid || dimension == 1 || (dimension == 3 && i % 3 == 2);
        values[std::size_t(i)] = length ? ConvertLengthToMeters(values[std::size_t(i)], linear)
                                        : ConvertAngleToDegrees(values[std::size_t(i)], latLon);
    }
    table.SetValues(values, int(declared));
}

} // namespace jov::ie
