#pragma once

// The parameters of a height-map report: output format, masking region,
// sequence, the machines it is restricted to and the cell settings of its
// tile configuration.

#include "vr2/PropertyValues.h"
#include "vr2/ReportParamsBase.h"

#include <string>
#include <vector>

namespace jov::cloud::vr2 {

// The option tables of the height-map parameters, built once on first use
// by whichever thread comes first.
const OptionList& HeightMapFormatTable();
const OptionList& HeightMapCellSizeTable();
const OptionList& HeightMapMeasureTable();

class HeightMapReportParams : public ReportParamsBase
{
public:
    HeightMapReportParams();

    boost::shared_ptr<ReportParamsBase> Clone() const override;
    // False, with the cell settings empty, when "tileConfig" or its template
    // member holds no object.
    bool FromJson(const json::Value& value) override;
    bool ToJson(json::Value& value, json::Document& document) const override;
    std::u16string GetFormat() const override;

    std::u16string format;
    std::u16string mask_region;
    std::u16string sequence;
    std::vector<std::u16string> machines;
    std::u16string cellTemplate = u"compactor";
    std::u16string additionalMeasure;
    std::u16string cellSize = u"512";
};

} // namespace jov::cloud::vr2
