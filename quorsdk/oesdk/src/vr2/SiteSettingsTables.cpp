#include "vr2/SiteSettingsTables.h"

#include <algorithm>

namespace jov::cloud::vr2 {

// Function-local statics: each table is built once, safely even when the
// first site records are made on several threads at once.

const OptionList& TimeZoneTable()
{
    static const OptionList table = {
#include "vr2/TimeZoneRows.inc"
    };
    return table;
}

const OptionList& LengthUnitTable()
{
    static const OptionList table = {
        {u"metres", u"Meters"}, {u"kilometres", u"Kilometers"}, {u"feet", u"Feet"}, {u"miles", u"Miles"}};
    return table;
}

const OptionList& AreaUnitTable()
{
    static const OptionList table = {{u"square_metres", u"Square Meters"}, {u"square_feet", u"Square Feet"}};
    return table;
}

const OptionList& VolumeUnitTable()
{
    static const OptionList table = {{u"cubic_metres", u"Cubic Meters"}, {u"cubic_yards", u"Cubic Yards"}};
    return table;
}

const OptionList& MassUnitTable()
{
    static const OptionList table = {
        {u"kilograms", u"Kilograms"}, {u"metric_tons", u"Tonnes"}, {u"us_tons", u"US Tons"}};
    return table;
}

const OptionList& TemperatureUnitTable()
{
    static const OptionList table = {{u"celsius", u"Celsius"}, {u"fahrenheit", u"Fahrenheit"}};
    return table;
}

const OptionList& PrecisionTable()
{
    static const OptionList table = {{u"0", u"0"}, {u"0.1", u"0.1"}, {u"0.12", u"0.12"}, {u"0.123", u"0.123"}};
    return table;
}

const OptionList& CurrencyTable()
{
    static const OptionList table = {
        {u"USD", u"US Dollar"},
        {u"EUR", u"Euro"},
        {u"JPY", u"Japanese yen"},
        {u"GBP", u"British Pound Sterling"},
        {u"AUD", u"Australian Dollar"},
        {u"CAD", u"Canadian Dollar"},
        {u"CHF", u"Swiss franc"},
        {u"CNY", u"Chinese Yuan"},
        {u"SEK", u"Swedish Krona"},
        {u"NZD", u"New Zealand Dollar"},
        {u"MXN", u"Mexican Peso"},
        {u"SGD", u"Singapore Dollar"},
        {u"HKD", u"Hong Kong Dollar"},
        {u"NOK", u"Norwegian Krone"},
        {u"KRW", u"South Korean Won"},
        {u"TRY", u"Turkish Lira"},
        {u"RUB", u"Russian Ruble"},
        {u"INR", u"Indian Rupee"},
        {u"BRL", u"Brazilian Real"},
        {u"ZAR", u"South African Rand"},
    };
    return table;
}

const OptionList& ReportedQuantityTable()
{
    static const OptionList table = {
        {u"length", u"Length"}, {u"area", u"Area"}, {u"volume", u"Volume"}, {u"weight", u"Weight"}};
    return table;
}

const OptionList& StationingFormatTable()
{
    static const OptionList table = {
        {u"100.000", u"100.000"}, {u"1+00.000", u"1+00.000"}, {u"10+0.000", u"10+0.000"}, {u"1+000.000", u"1+000.000"}};
    return table;
}

const FactorTable& LengthFactorTable()
{
    static const FactorTable table = {
        {u"metres", 1.0}, {u"kilometres", 0.001}, {u"feet", 3.280839895013123}, {u"miles", 0.0006213711922373339}};
    return table;
}

const FactorTable& AreaFactorTable()
{
    static const FactorTable table = {{u"square_metres", 1.0}, {u"square_feet", 10.76391041670972}};
    return table;
}

const FactorTable& VolumeFactorTable()
{
    static const FactorTable table = {{u"cubic_metres", 1.0}, {u"cubic_yards", 1.3079506193143917}};
    return table;
}

const FactorTable& MassFactorTable()
{
    static const FactorTable table = {{u"kilograms", 1.0}, {u"metric_tons", 0.001}, {u"us_tons", 0.00110231}};
    return table;
}

bool TableHoldsKey(const OptionList& table, std::u16string_view key)
{
    return std::any_of(table.begin(), table.end(), [key](const OptionPair& row) { return row.first == key; });
}

const OptionList& GetUnitOptions(std::u16string_view unitKey)
{
    for (const OptionList* table : {&LengthUnitTable(), &AreaUnitTable(), &VolumeUnitTable(), &MassUnitTable()})
        if (TableHoldsKey(*table, unitKey))
            return *table;
    return TemperatureUnitTable();
}

double GetConversionFactor(std::u16string_view unitKey)
{
    for (const FactorTable* table : {&LengthFactorTable(), &AreaFactorTable(), &VolumeFactorTable(), &MassFactorTable()})
        for (const auto& [key, factor] : *table)
            if (key == unitKey)
                return factor;
    return 1.0;
}

jov_option_string TableChoice(const std::u16string& key, const OptionList& table)
{
    OptionList options = table;
    if (!key.empty() && !TableHoldsKey(table, key))
        options.emplace_back(key, key);
    return jov_option_string(key, std::move(options));
}

} // namespace jov::cloud::vr2
