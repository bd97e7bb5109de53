#include "ieUtils/IEImporter.h"

#include "ieDefinitions/IEFormatsData.h"
#include "ieObjects/IEData.h"
#include "ieObjects/IEDataset.h"
#include "ieUtils/IEEventCollector.h"
#include "ieUtils/IEExchangeRunLock.h"
#include "ieUtils/IEEventListener.h"
#include "ieUtils/IEResultCodes.h"

namespace jov::ie {

namespace {

// The exchange XML forms bring their own datasets.
bool IsExchangeXmlFormat(const DexFormat& format)
{
    return format.HasId(178) || format.HasId(179) || format.HasId(186) || format.HasId(202);
}

constexpr int FeatureUndefinedCoordinateSystem = 10;

} // namespace

IDexImporter::~IDexImporter() = default;

DexImporterImpl::DexImporterImpl(DexData* document, const jov_text::CJovStringW& inputPath, const DexFormat* format)
    : m_document(document), m_inputPath(inputPath), m_format(format)
{
    if (!m_document || !m_format || IsExchangeXmlFormat(*m_format) || m_document->GetDatasetCount() > 0)
        return;
    auto dataset = std::make_unique<DexDataset>(jov_text::CJovStringW(u"Import dataset"));
    if (m_format->HasFeature(FeatureUndefinedCoordinateSystem)) {
        cs_utils::DexCoordinateSystemInfo system;
        system.SetTypeCS(cs_utils::DexCoordinateSystemInfo::csUndefined);
        dataset->SetCoordinateSystem(system);
    }
    m_document->AddDataset(std::move(dataset));
}

DexImporterImpl::~DexImporterImpl() = default;

void DexImporterImpl::ReportProgress(int dataTypeId, std::int64_t value, std::int64_t maximum)
{
    if (!m_document)
        return;
    if (IDexProgressReceiver* receiver = m_document->GetSettings().GetProgressReceiver())
        receiver->Progress(dataTypeId, value, maximum);
}

int ImportData(DexData* document, const jov_text::CJovStringW& inputPath, const DexFormat* format,
               IDexEventListener* listener, const DexImporterFactory& factory)
{
    if (!document)
        return result_code::Failure;
    if (!format)
        return result_code::NoFormatOrDriver;
    const std::lock_guard<std::recursive_mutex> serialised(ExchangeRunLock());
    DexListenerRun run(listener);

    int result = result_code::NoFormatOrDriver;
    if (std::unique_ptr<IDexImporter> importer = factory ? factory(document, inputPath, format) : nullptr) {
        DexEventCollector* events = DexEventCollector::Instance();
        events->NotifyStarted(true, format_id::FORMAT_ID(format->Id), inputPath);
        result = importer->Import();
        events->NotifyFinished(result);
    }
    if (result != 0) {
        const DexSettings& settings = document->GetSettings();
        const int finished = document->FinishImport(settings.UpdateRoadTemplatesAfterImport,
                                                    !settings.SuppressTriangulationAfterImport,
                                                    settings.RebuildAlignmentPartsAfterImport);
        if (result == result_code::Success)
            result = finished;
    }
    return result;
}

} // namespace jov::ie
