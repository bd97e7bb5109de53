#pragma once

// Imports only the settings of an exchange document: the application and
// project information, the units and the first coordinate system, after
// which the read stops.

#include "importer/OstrelXmlImporter.h"

namespace jov::ie {

class OstrelXmlSettingsImporter : public OstrelXmlImporter {
public:
    OstrelXmlSettingsImporter(DexData* document, const jov_text::CJovStringW& inputPath, const DexFormat* format)
        : OstrelXmlImporter(document, inputPath, format, OstrelXmlElemReader::DocumentSettings)
    {
    }
};

} // namespace jov::ie
