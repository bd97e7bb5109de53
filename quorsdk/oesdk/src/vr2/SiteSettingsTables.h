#pragma once

// The fixed choice lists of a site's settings: time zones, units with their
// conversion factors, precisions, currencies, the reported quantity and the
// station formats. Each is built once, on first use, and only read after.

#include "vr2/PropertyValues.h"

#include <string_view>
#include <utility>
#include <vector>

namespace jov::cloud::vr2 {

using FactorTable = std::vector<std::pair<std::u16string, double>>;

const OptionList& TimeZoneTable();
const OptionList& LengthUnitTable();
const OptionList& AreaUnitTable();
const OptionList& VolumeUnitTable();
const OptionList& MassUnitTable();
const OptionList& TemperatureUnitTable();
const OptionList& PrecisionTable();
const OptionList& CurrencyTable();
const OptionList& ReportedQuantityTable();
const OptionList& StationingFormatTable();

const FactorTable& LengthFactorTable();
const FactorTable& AreaFactorTable();
const FactorTable& VolumeFactorTable();
const FactorTable& MassFactorTable();

// The length, area, volume or mass table that holds the key (searched in this
// order), else the temperature table.
const OptionList& GetUnitOptions(std::u16string_view unitKey);
// Units in one base unit (metre, square metre, cubic metre, kilogram) for a
// key of the length, area, volume or mass factors; 1.0 for any other key.
double GetConversionFactor(std::u16string_view unitKey);

bool TableHoldsKey(const OptionList& table, std::u16string_view key);

// A choice of `key` over a fixed table. A non-empty key that the table does
// not hold is offered as one more option after the table's rows, so that an
// untouched list keeps it; an empty key takes the table's first row.
jov_option_string TableChoice(const std::u16string& key, const OptionList& table);

} // namespace jov::cloud::vr2
