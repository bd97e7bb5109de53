#pragma once

// Reading a file of some format into an exchange document. ImportData gets
// the format's importer from the caller's factory, runs it, then finishes
// the document (DexData::FinishImport) and gives one result code
// (IEResultCodes.h).

#include "jovtext/JovString.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace jov::ie {

class DexData;
class DexFormat;
class IDexEventListener;

class IDexImporter {
public:
    virtual ~IDexImporter();
    virtual int Import() = 0;

protected:
    IDexImporter() = default;
    IDexImporter(const IDexImporter&) = delete;
    IDexImporter& operator=(const IDexImporter&) = delete;
};

// The common state of the format importers. A document without datasets
// gets one named "Import dataset", except for the exchange XML forms, which
// bring their own.
class DexImporterImpl : public IDexImporter {
public:
    DexImporterImpl(DexData* document, const jov_text::CJovStringW& inputPath, const DexFormat* format);
    ~DexImporterImpl() override;

    // Forwarded to the progress receiver of the document's settings, if any.
    void ReportProgress(int dataTypeId, std::int64_t value, std::int64_t maximum);

protected:
    DexData* m_document;
    jov_text::CJovStringW m_inputPath;
    const DexFormat* m_format;
};

using DexImporterFactory =
    std::function<std::unique_ptr<IDexImporter>(DexData*, const jov_text::CJovStringW&, const DexFormat*)>;

// A null document gives -10000 and a null format -9993, with no event; a
// factory without importer -9993. Unless the importer answered 0 the
// document is finished, and a success takes the finishing step's code.
int ImportData(DexData* document, const jov_text::CJovStringW& inputPath, const DexFormat* format,
               IDexEventListener* listener, const DexImporterFactory& factory);

} // namespace jov::ie
