#pragma once

// What element writers of survey raw data write into an opened document of
// chosen units, with the warnings they give, and a listener that stands in
// for the exporter's measurement-session references.

#include "OstrelChildrenText.h"
#include "OstrelWriterTestSupport.h"

#include <functional>
#include <string>
#include <vector>

namespace jov::ie::test {

struct OstrelRawWritten {
    std::string text;
    std::vector<std::string> warnings;
};

// Units not set: values are written unconverted (metres, degrees).
inline OstrelRawWritten WriteOstrelRaw(const std::function<void(OstrelXmlElemWriter&)>& write,
                                       OstrelXmlElemWriter::IWriterListener* listener = nullptr,
                                       int linearUnit = OstrelXmlWriter::LinearUnitNotSet,
                                       int angleUnit = OstrelXmlWriter::AngleUnitNotSet)
{
    OstrelTestDocument document(OstrelXmlWriter::DocumentExchange, listener);
    document.Open();
    document.Writer().SetLinearUnits(linearUnit);
    document.Writer().SetAngleUnits(angleUnit);
    OstrelTestLogger logger;
    write(document.Writer());
    OstrelRawWritten written;
    written.warnings = logger.Texts();
    written.text = document.Compact();
    return written;
}

// Gives every raw-data start tag the attribute "measIdRef" and remembers
// the objects it was shown.
class OstrelMeasIdListener : public OstrelXmlElemWriter::IWriterListener {
public:
    void OnObjectWritten(XmlTag& tag, const void* object) override
    {
        tag.AddAttribute(jov_text::CJovStringW(u"measIdRef"), jov_text::CJovStringW(u"MSS1"));
        m_objects.push_back(object);
    }
    const std::vector<const void*>& Objects() const { return m_objects; }

private:
    std::vector<const void*> m_objects;
};

} // namespace jov::ie::test
