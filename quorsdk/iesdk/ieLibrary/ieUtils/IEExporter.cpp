#include "ieUtils/IEExporter.h"

#include "ieDefinitions/IEFormatsData.h"
#include "ieObjects/IEData.h"
#include "ieUtils/IEEventCollector.h"
#include "ieUtils/IEExchangeRunLock.h"
#include "ieUtils/IEEventListener.h"
#include "ieUtils/IEResultCodes.h"

#include "fs/jov_file_system.h"
#include "jovsys/jov_logging.h"

#include <cstddef>

namespace jov::ie {

IDexExporter::~IDexExporter() = default;

DexExporterImpl::DexExporterImpl(DexData* document, const jov_text::CJovStringW& outputPath, const DexFormat* format)
    : m_result(result_code::Success),
      m_document(document),
      m_outputPath(outputPath),
      m_format(format),
      m_distanceUnits(document ? document->GetDistanceUnits() : 27),
      m_angleUnits(document ? document->GetAngleUnits() : 6),
      m_volumeUnits(document ? document->GetVolumeUnits() : 27)
{
}

DexExporterImpl::~DexExporterImpl() = default;

int DexExporterImpl::Export()
{
    while (DoStep()) {
    }
    const int result = GetResult();
    if (result == result_code::Success && m_step < 0)
        return result_code::EndedBeforeFirstStep;
    return result;
}

namespace {

// Only what this run wrote: the list also holds the files of earlier runs.
void DeleteFilesWrittenSince(const DexData& document, std::size_t firstOfRun)
{
    const std::vector<jov_text::CJovStringW>& files = document.GetOutputFiles();
    for (std::size_t i = firstOfRun; i < files.size(); ++i) {
        const jov_text::CJovStringW& path = files[i];
        if (path.IsEmpty())
            continue;
        if (!jov::fs::removeFile(path, false))
            jov_logging::LogMessageW(u"file %ls cannot be removed", path.GetString());
    }
}

} // namespace

int ExportData(DexData* document, const jov_text::CJovStringW& outputPath, const DexFormat* format,
               IDexEventListener* listener, const DexExporterFactory& factory)
{
    if (!document)
        return result_code::Failure;
    if (!format)
        return result_code::NoFormatOrDriver;
    const std::lock_guard<std::recursive_mutex> serialised(ExchangeRunLock());
    DexListenerRun run(listener);

    const bool keepBlocks = document->GetSettings().ExplodeBlockInserts ? false : format->HasFeature(56);
    document->PrepareAlignmentParts();
    document->FinalizeAlignmentParts();
    if (!format->HasFeature(76))
        document->SplitDatasetLines();
    document->ForEachDatasetUpdate(keepBlocks);

    const std::size_t firstOfRun = document->GetOutputFiles().size();
    std::unique_ptr<IDexExporter> exporter = factory ? factory(document, outputPath, format) : nullptr;
    if (!exporter)
        return result_code::NoFormatOrDriver;
    DexEventCollector* events = DexEventCollector::Instance();
    events->NotifyStarted(false, format_id::FORMAT_ID(format->Id), outputPath);
    const int result = exporter->Export();
    events->NotifyFinished(result);
    exporter.reset();

    if (result == result_code::Cancelled)
        DeleteFilesWrittenSince(*document, firstOfRun);
    return result;
}

} // namespace jov::ie
