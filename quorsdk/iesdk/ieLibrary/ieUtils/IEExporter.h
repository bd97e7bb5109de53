#pragma once

// Writing an exchange document into a file of some format. ExportData
// prepares the document, gets the format's exporter from the caller's
// factory, runs it and gives one result code (IEResultCodes.h).

#include "jovtext/JovString.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace jov::ie {

class DexData;
class DexFormat;
class IDexEventListener;

class IDexExporter {
public:
    virtual ~IDexExporter();
    virtual int Export() = 0;

protected:
    IDexExporter() = default;
    IDexExporter(const IDexExporter&) = delete;
    IDexExporter& operator=(const IDexExporter&) = delete;
};

// The common state of the format exporters and their step loop: DoStep
// runs the step named by m_step, advances it and answers whether more
// follow. Steps count up from -2; an exporter that stops before step 0
// without an error of its own ends with -9992.
class DexExporterImpl : public IDexExporter {
public:
    DexExporterImpl(DexData* document, const jov_text::CJovStringW& outputPath, const DexFormat* format);
    ~DexExporterImpl() override;

    int Export() override;
    virtual int GetStepCount() const = 0;
    virtual bool DoStep() = 0;
    virtual int GetResult() const { return m_result; }

protected:
    int m_result;
    DexData* m_document;
    jov_text::CJovStringW m_outputPath;
    const DexFormat* m_format;
    int m_step = -2;
    std::int32_t m_distanceUnits;
    std::int32_t m_angleUnits;
    std::int32_t m_volumeUnits;
};

// Gives a new exporter for the document, path and format, or null.
using DexExporterFactory =
    std::function<std::unique_ptr<IDexExporter>(DexData*, const jov_text::CJovStringW&, const DexFormat*)>;

// A null document gives -10000 and a null format or exporter -9993, with
// no event. A cancelled run (-9996) deletes the files this run wrote.
int ExportData(DexData* document, const jov_text::CJovStringW& outputPath, const DexFormat* format,
               IDexEventListener* listener, const DexExporterFactory& factory);

} // namespace jov::ie
