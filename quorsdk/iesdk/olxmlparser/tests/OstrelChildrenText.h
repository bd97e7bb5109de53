#pragma once

// The compact text that element writers write into an opened document of
// chosen units, for the tests of the code library, styles, regions,
// surfaces and images.

#include "OstrelWriterTestSupport.h"

#include <functional>
#include <string>

namespace jov::ie::test {

inline std::string WriteOstrelChildren(const std::function<void(OstrelXmlElemWriter&)>& write,
                                       int linearUnit = OstrelXmlWriter::LinearUnitNotSet,
                                       int angleUnit = OstrelXmlWriter::AngleUnitNotSet)
{
    OstrelTestDocument document;
    document.Open();
    document.Writer().SetLinearUnits(linearUnit);
    document.Writer().SetAngleUnits(angleUnit);
    write(document.Writer());
    return document.Compact();
}

// The number of times `part` occurs in `text`.
inline int CountOstrelText(const std::string& text, const std::string& part)
{
    int count = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++count;
    return count;
}

} // namespace jov::ie::test
