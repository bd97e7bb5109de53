#include "ieObjects/IEDataCloner.h"

#include "ieObjects/IETSRawData.h"

#include <memory>

namespace jov::ie {

DexDataCloner::~DexDataCloner() = default;

DexLayer* DexDataCloner::CloneLayer(DexLayer*) { return nullptr; }
DexCodeDescription* DexDataCloner::CloneCodeDescription(DexCodeDescription*) { return nullptr; }
DexBlockDefinition* DexDataCloner::CloneBlockDefinition(DexBlockDefinition*) { return nullptr; }
DexCustomLineStyle* DexDataCloner::CloneLineStyle(DexCustomLineStyle*) { return nullptr; }
DexCustomPointSymbol* DexDataCloner::ClonePointSymbol(DexCustomPointSymbol*) { return nullptr; }
DexTexture* DexDataCloner::CloneTexture(DexTexture*) { return nullptr; }
DexObject* DexDataCloner::CloneObject(DexObject*) { return nullptr; }
DexObject* DexDataCloner::CloneObjectInDataset(DexObject*, DexDataset*) { return nullptr; }
DexObject* DexDataCloner::CloneBlockObject(DexObject*, DexBlockDefinition*) { return nullptr; }
DexAlignment* DexDataCloner::CloneAlignment(DexAlignment*, DexDataset*) { return nullptr; }
DexRegion* DexDataCloner::CloneRegion(DexRegion*, DexDataset*) { return nullptr; }
DexSurface* DexDataCloner::CloneSurface(DexSurface*, DexDataset*) { return nullptr; }
IDexRawDataInterface* DexDataCloner::CloneRawDataRecord(IDexRawDataInterface*, DexDataset*) { return nullptr; }
IDexAlignmentPart* DexDataCloner::CloneAlignmentPart(IDexAlignmentPart*) { return nullptr; }
DexRoadTemplate* DexDataCloner::CloneRoadTemplate(DexRoadTemplate*) { return nullptr; }
DexStaEquationSet* DexDataCloner::CloneStaEquationSet(DexStaEquationSet*) { return nullptr; }
// Never looked up: every measurement has one holder, which owns the copy.
DexTSRawData* DexDataCloner::CloneTSRawData(DexTSRawData* data)
{
    if (!data)
        return nullptr;
    auto copy = std::make_unique<DexTSRawData>(0);
    copy->CopyFrom(*data, this);
    return copy.release();
}
IDexObsSessionInterface* DexDataCloner::CloneObsSession(IDexObsSessionInterface*) { return nullptr; }
DexRawDataEquipment* DexDataCloner::CloneRawDataEquipment(DexRawDataEquipment*) { return nullptr; }
DexGpsAntennaSettings* DexDataCloner::CloneGpsAntennaSettings(DexGpsAntennaSettings*) { return nullptr; }
DexDLRun* DexDataCloner::CloneDlRun(DexDLRun*) { return nullptr; }
DexPrismInfo* DexDataCloner::ClonePrismInfo(DexPrismInfo*) { return nullptr; }
DexTask* DexDataCloner::CloneTask(DexTask*) { return nullptr; }
DexTaskLocation* DexDataCloner::CloneLocation(DexTaskLocation*) { return nullptr; }
DexTaskMaterial* DexDataCloner::CloneMaterial(DexTaskMaterial*) { return nullptr; }
DexTaskQuantity* DexDataCloner::CloneQuantity(DexTaskQuantity*) { return nullptr; }

DexDataset* DexDataCloner::FindSourceDatasetOfAlignment(const jov_text::CJovStringW&) const { return nullptr; }
DexDataset* DexDataCloner::FindSourceDatasetOfObject(const jov_text::CJovStringW&, int) const { return nullptr; }
DexDataset* DexDataCloner::FindSourceDatasetOfRegion(const jov_text::CJovStringW&) const { return nullptr; }

} // namespace jov::ie
