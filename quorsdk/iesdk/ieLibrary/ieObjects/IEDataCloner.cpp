/*
 * Copies records from one exchange document into another so that records which refer to each other
 * still do so among the copies. The cloning methods go through Lookup, which maps a source address
 * to its copy, so a record reached by several paths is copied once. A step typically looks for a
 * match in the target by name, GUID or key; failing that it makes an empty record, fills it with
 * CopyFrom, which may call back here for further records, and hands it to a store of the target.
 * Dataset contents go to a current target dataset, which SwitchDataset moves and nested copies may
 * move too.
 */
#include "ieObjects/IEDataCloner.h"

#include "ieObjects/IEAlignment.h"
#include "ieObjects/IEAlignmentPartsDictionary.h"
#include "ieObjects/IEBlockDefinition.h"
#include "ieObjects/IECustomStyles.h"
#include "ieObjects/IEData.h"
#include "ieObjects/IEDataDictionary.h"
#include "ieObjects/IEDataset.h"
#include "ieObjects/IEDLRawData.h"
#include "ieObjects/IEGpsAntennaSettings.h"
#include "ieObjects/IEGpsRawData.h"
#include "ieObjects/IELayer.h"
#include "ieObjects/IEManagement.h"
#include "ieObjects/IEObjects.h"
#include "ieObjects/IEObservationInfo.h"
#include "ieObjects/IEObsSession.h"
#include "ieObjects/IERawData.h"
#include "ieObjects/IERawDataEquipment.h"
#include "ieObjects/IERawNote.h"
#include "ieObjects/IERegion.h"
#include "ieObjects/IERoadTemplate.h"
#include "ieObjects/IEStaEquation.h"
#include "ieObjects/IESurface.h"
#include "ieObjects/IETSRawData.h"
#include "ieObjects/IETSRawStn.h"

#include "jovsys/jov_logging.h"

#include <boost/make_shared.hpp>

#include <memory>

namespace jov::ie {

namespace {
constexpr const char* IEDataClonerSource = "IEDataCloner";
} // namespace

// The map of copies holds plain addresses, so ending the cloner frees no copy.
DexDataCloner::~DexDataCloner() = default;

// Runs the step at most once per source address that completes, and remembers the outcome. The
// result is stored as an untyped pointer and cast back to T, so one record must be asked for
// through the same T each time: the three object methods all use DexObject for this reason.
template <class T, class Step>
T* DexDataCloner::Lookup(T* source, Step&& step)
{
    if (!source)
        return nullptr;
    // The address is the identity, so source records must stay alive while the cloner is in use; a
    // new record at a freed address would be answered with the old one's copy.
    const void* key = source;
    if (auto found = m_copies.find(key); found != m_copies.end())
        return static_cast<T*>(found->second);
    // The record refers back to itself through the records it refers to:
    // a second copy would recurse without end.
    if (!m_filling.insert(key).second) {
        // Reached only while the same record is still being copied further up the call stack. The
        // inner caller gets null and the outer copy carries on; nothing is entered in the map
        // here, so the outer call still records its result.
        jov_logging::DbgChk(IEDataClonerSource, __LINE__);
        return nullptr;
    }
    T* result = nullptr;
    try {
        result = step(*source);
    } catch (...) {
        // Without this a failed copy would leave its mark behind, and a later request for the
        // record would be taken for a cycle and answered with null. Nothing has been mapped yet,
        // so that request runs the step afresh.
        m_filling.erase(key);
        throw;
    }
    m_filling.erase(key);
    // A null result is recorded as well: a record whose step gave nothing is answered with null
    // from then on, and the step is not tried again.
    m_copies.emplace(key, result);
    return result;
}

// Makes the given source dataset current and finds or makes its counterpart in the target. A null
// dataset clears only the source side: the target dataset stays, and following copies still go
// into it.
void DexDataCloner::SwitchDataset(DexDataset* sourceDataset)
{
    m_sourceDataset = sourceDataset;
    if (!sourceDataset)
        return;
    // Names decide whether the current target still fits. Moving from "A" to "B" and back to "A"
    // calls MatchDataset each time, but the second visit to "A" finds the dataset made by the
    // first.
    if (!m_targetDataset || m_targetDataset->GetName() != sourceDataset->GetName())
        m_targetDataset = MatchDataset(*sourceDataset);
}

// Pairs datasets by name. One already in the target is returned as it stands, with neither its
// contents nor its observation information touched; only a newly made one is filled from the
// source.
DexDataset* DexDataCloner::MatchDataset(const DexDataset& sourceDataset)
{
    if (DexDataset* existing = m_target.FindDataset(sourceDataset.GetName()))
        return existing;
    auto made = std::make_unique<DexDataset>(sourceDataset.GetName());
    // Taken before the move, which leaves the unique pointer empty; the dataset itself stays at
    // the same address under its new owner.
    DexDataset* dataset = made.get();
    // Added before it is filled, so records its coordinate system copies
    // into this dataset find it by name.
    m_target.AddDataset(std::move(made));
    dataset->CopyFrom(sourceDataset, this);
    // Observation information lives in the document, keyed by dataset address, so CopyFrom on the
    // dataset does not stand in for this step. A source dataset without any gives the new dataset
    // an empty one, not null.
    const DexObservationInfo* info = m_source.FindObservationInfo(&sourceDataset);
    m_target.SetObservationInfo(dataset, info ? boost::make_shared<DexObservationInfo>(*info)
                                              : boost::make_shared<DexObservationInfo>());
    return dataset;
}

// Layers are not matched by name against the target: each distinct source layer that gets here
// adds a layer of its own.
DexLayer* DexDataCloner::CloneLayer(DexLayer* layer)
{
    return Lookup(layer, [this](DexLayer& source) {
        auto copy = std::make_unique<DexLayer>();
        copy->CopyFrom(source, this);
        DexLayer* result = copy.get();
        DexDrawDictionary& layers = m_target.GetLayers();
        layers.AddLayer(std::move(copy));
        const DexDrawDictionary* sourceLayers = m_source.FindLayers();
        // The default is set by index, and the layer just added is taken to be the last: with
        // three layers after the addition, index 2 becomes the default. The comparison is by
        // address, so another layer of the same name does not count.
        if (sourceLayers && sourceLayers->GetDefaultLayer() == &source)
            layers.SetDefaultLayer(layers.GetLayerCount() - 1);
        return result;
    });
}

DexCodeDescription* DexDataCloner::CloneCodeDescription(DexCodeDescription* description)
{
    return Lookup(description, [this](DexCodeDescription& source) {
        DexCodeLibrary& library = m_target.GetCodeLibrary();
        if (DexCodeDescription* existing = library.FindEntry(source.GetName()))
            return existing;
        auto copy = std::make_unique<DexCodeDescription>(source.GetName());
        copy->CopyFrom(source, this);
        DexCodeDescription* result = copy.get();
        // The library hands back an entry it does not take, and KeepOrphan then holds it so that
        // the result stays valid. For an accepted entry the returned pointer is null and
        // KeepOrphan does nothing.
        m_target.KeepOrphan(library.InsertEntry(std::move(copy)));
        return result;
    });
}

// Matches by name first, so a definition already in the target is used without comparing its
// contents.
DexBlockDefinition* DexDataCloner::CloneBlockDefinition(DexBlockDefinition* definition)
{
    return Lookup(definition, [this](DexBlockDefinition& source) {
        DexBlockDefinitionsDictionary& targetBlocks = m_target.GetBlockDefinitions();
        if (auto existing = targetBlocks.FindBlockDefinition(source.GetName(), false))
            return existing.get();
        // Records whether the source dictionary knows this name. A definition that is merely
        // referred to, without being listed there, must not turn up as a listed one in the target.
        const bool registered = bool(m_source.GetBlockDefinitions().FindBlockDefinition(source.GetName(), false));
        auto copy = boost::make_shared<DexBlockDefinition>();
        copy->CopyFrom(source, this);
        // For an unregistered definition the short circuit skips the dictionary altogether. In
        // either case somebody in the target must hold the copy, because the local shared pointer
        // ends with the step and callers get a bare address.
        if (!registered || !targetBlocks.AddBlockDefinition(copy, false))
            m_target.KeepOrphan(copy);
        return copy.get();
    });
}

DexCustomLineStyle* DexDataCloner::CloneLineStyle(DexCustomLineStyle* style)
{
    return Lookup(style, [this](DexCustomLineStyle& source) {
        DexCustomStylesDictionary& styles = m_target.GetCustomStyles();
        if (auto existing = styles.FindLineStyle(source.GetName()))
            return existing.get();
        auto copy = boost::make_shared<DexCustomLineStyle>();
        copy->CopyFrom(source, this);
        // A refused style would be destroyed when the local shared pointer goes, leaving both the
        // map and the caller with a dangling address.
        if (!styles.AddLineStyle(copy))
            m_target.KeepOrphan(copy);
        return copy.get();
    });
}

DexCustomPointSymbol* DexDataCloner::ClonePointSymbol(DexCustomPointSymbol* symbol)
{
    return Lookup(symbol, [this](DexCustomPointSymbol& source) {
        DexCustomStylesDictionary& styles = m_target.GetCustomStyles();
        if (auto existing = styles.FindPointSymbol(source.GetName(), true))
            return existing.get();
        auto copy = boost::make_shared<DexCustomPointSymbol>();
        copy->CopyFrom(source, this);
        if (!styles.AddPointSymbol(copy, true))
            m_target.KeepOrphan(copy);
        return copy.get();
    });
}

// Copies a texture together with its image. When the target already has a texture of that name,
// that one is used and the source image is not looked at.
DexTexture* DexDataCloner::CloneTexture(DexTexture* texture)
{
    return Lookup(texture, [this](DexTexture& source) {
        DexCustomStylesDictionary& styles = m_target.GetCustomStyles();
        if (auto existing = styles.FindTexture(source.GetName()))
            return existing.get();
        // The image goes through the map by its own address, so textures
        // sharing one image share its copy. A texture without an image is
        // copied without one.
        boost::shared_ptr<DexTextureImage> image;
        if (const boost::shared_ptr<DexTextureImage>& sourceImage = source.GetImage()) {
            const void* key = sourceImage.get();
            if (auto found = m_copies.find(key); found != m_copies.end()) {
                // The map holds a bare address while the texture needs shared ownership, so the
                // image supplies a pointer that joins its existing owners. Building a new shared
                // pointer from the address would create a second, independent owner and free the
                // image twice.
                if (auto* mapped = static_cast<DexTextureImage*>(found->second))
                    image = mapped->shared_from_this();
            } else {
                image = boost::make_shared<DexTextureImage>();
                image->CopyFrom(*sourceImage);
                if (!styles.AddTextureImage(image))
                    m_target.KeepOrphan(image);
                // Entered by hand, as this step does not pass through Lookup. If two textures
                // share one image, the first makes and stores the copy, and the second finds this
                // entry and adds no further image.
                m_copies.emplace(key, image.get());
            }
        }
        auto copy = boost::make_shared<DexTexture>(image);
        copy->CopyFrom(source, this);
        if (!styles.AddTexture(copy))
            m_target.KeepOrphan(copy);
        return copy.get();
    });
}

// The shared body for objects outside blocks. It gives null when no empty object can be made for
// the source's kind; otherwise the copy ends up owned by the target, either by a dataset or as an
// orphan.
DexObject* DexDataCloner::CopyObjectIntoDataset(DexObject& source)
{
    std::unique_ptr<DexObject> copy = CreateEmptyObject(source);
    if (!copy)
        return nullptr;
    copy->CopyFrom(source, this);
    DexObject* result = copy.get();
    // A refused object stays in `copy`.
    if (m_targetDataset)
        m_targetDataset->AddObject(copy);
    // One call covers three cases: an accepted object has left `copy` empty and nothing is kept,
    // while a refused one, or one made with no current dataset, is kept alive by the document.
    m_target.KeepOrphan(std::move(copy));
    return result;
}

// Copies into whatever target dataset is current and does not switch, so the caller must have
// chosen the dataset beforehand.
DexObject* DexDataCloner::CloneObject(DexObject* object)
{
    return Lookup(object, [this](DexObject& source) { return CopyObjectIntoDataset(source); });
}

DexObject* DexDataCloner::CloneObjectInDataset(DexObject* object, DexDataset* sourceDataset)
{
    return Lookup(object, [this, sourceDataset](DexObject& source) {
        // The switch sits inside the step, so it happens only on a first copy. Asking again for an
        // object already copied leaves the current dataset as it was.
        SwitchDataset(sourceDataset);
        return CopyObjectIntoDataset(source);
    });
}

// Copies an object into a block definition instead of a dataset.
DexObject* DexDataCloner::CloneBlockObject(DexObject* object, DexBlockDefinition* targetBlock)
{
    if (!object)
        return nullptr;
    // Checked ahead of the block, so an object copied earlier is found even without a target
    // block. Returning null for a missing block before Lookup also keeps that null out of the map,
    // and a later call with a block can still make the copy.
    if (auto found = m_copies.find(static_cast<const void*>(object)); found != m_copies.end())
        return static_cast<DexObject*>(found->second);
    if (!targetBlock)
        return nullptr;
    return Lookup(object, [this, targetBlock](DexObject& source) -> DexObject* {
        // Nothing the object copies goes into a dataset; the current ones
        // come back afterwards.
        DexDataset* const savedSource = m_sourceDataset;
        DexDataset* const savedTarget = m_targetDataset;
        // With no current target dataset, an object that this one copies through CloneObject is
        // kept by the document as an orphan instead of landing in the dataset being filled.
        m_sourceDataset = nullptr;
        m_targetDataset = nullptr;
        std::unique_ptr<DexObject> copy = CreateEmptyObject(source);
        DexObject* result = nullptr;
        if (copy) {
            try {
                copy->CopyFrom(source, this);
            } catch (...) {
                // Lookup clears only its own mark when a step throws, so the datasets must be put
                // back here; otherwise later objects would go on without a dataset.
                m_sourceDataset = savedSource;
                m_targetDataset = savedTarget;
                throw;
            }
            result = copy.get();
            // Ownership passes to the block through a shared pointer; the object keeps its
            // address, so the result taken just above stays valid.
            targetBlock->AddObject(boost::shared_ptr<DexObject>(std::move(copy)));
        }
        m_sourceDataset = savedSource;
        m_targetDataset = savedTarget;
        return result;
    });
}

// Copies an alignment into the target counterpart of the given dataset. With a null dataset the
// current target is used, and when there is none the answer is null, which Lookup then remembers.
DexAlignment* DexDataCloner::CloneAlignment(DexAlignment* alignment, DexDataset* sourceDataset)
{
    return Lookup(alignment, [this, sourceDataset](DexAlignment& source) -> DexAlignment* {
        SwitchDataset(sourceDataset);
        if (!m_targetDataset)
            return nullptr;
        // Held locally because CopyFrom may clone records of another dataset and so move the
        // current one. The alignment must still go where its own dataset belongs.
        DexDataset* dataset = m_targetDataset;
        auto copy = std::make_unique<DexAlignment>();
        copy->CopyFrom(source, this);
        DexAlignment* result = copy.get();
        dataset->AddAlignment(std::move(copy));
        return result;
    });
}

// Follows the same order as CloneAlignment: switch, hold the target dataset, fill, then add. The
// region joins its dataset only after CopyFrom has finished.
DexRegion* DexDataCloner::CloneRegion(DexRegion* region, DexDataset* sourceDataset)
{
    return Lookup(region, [this, sourceDataset](DexRegion& source) -> DexRegion* {
        SwitchDataset(sourceDataset);
        if (!m_targetDataset)
            return nullptr;
        DexDataset* dataset = m_targetDataset;
        auto copy = std::make_unique<DexRegion>();
        copy->CopyFrom(source, this);
        DexRegion* result = copy.get();
        dataset->AddRegion(std::move(copy));
        return result;
    });
}

DexSurface* DexDataCloner::CloneSurface(DexSurface* surface, DexDataset* sourceDataset)
{
    return Lookup(surface, [this, sourceDataset](DexSurface& source) -> DexSurface* {
        SwitchDataset(sourceDataset);
        if (!m_targetDataset)
            return nullptr;
        // Held across CopyFrom for the same reason as in CloneAlignment: a nested clone may leave
        // another dataset current.
        DexDataset* dataset = m_targetDataset;
        auto copy = std::make_unique<DexSurface>();
        copy->CopyFrom(source, this);
        DexSurface* result = copy.get();
        dataset->AddSurface(std::move(copy));
        return result;
    });
}

// Copies one raw-data record and appends it to the raw-data list of its dataset. A record of a
// class none of the branches knows gives null.
IDexRawDataInterface* DexDataCloner::CloneRawDataRecord(IDexRawDataInterface* record, DexDataset* sourceDataset)
{
    return Lookup(record, [this, sourceDataset](IDexRawDataInterface& source) -> IDexRawDataInterface* {
        SwitchDataset(sourceDataset);
        if (!m_targetDataset)
            return nullptr;
        DexDataset* dataset = m_targetDataset;
        if (!dataset->GetRawData())
            dataset->SetRawData(std::make_unique<DexRawData>());
        // By the record's class, not by its family code: a GNSS record may
        // carry any raw-data type and must stay a GNSS record.
        std::unique_ptr<IDexRawDataInterface> copy;
        // The first matching branch wins. Each one fills the copy through its own type, so that
        // the CopyFrom of that class runs, and only then moves it into the common pointer.
        if (auto* station = dynamic_cast<IDexTSRawDataInterface*>(&source)) {
            std::unique_ptr<IDexTSRawDataInterface> made = CreateEmptyTSRawData(station);
            if (made)
                made->CopyFrom(*station, this);
            copy = std::move(made);
        } else if (auto* gnss = dynamic_cast<IDexGpsRawDataInterface*>(&source)) {
            // The factory may give nothing; `copy` then stays null and the record is dropped below
            // without being added to the list.
            std::unique_ptr<IDexGpsRawDataInterface> made = CreateEmptyGpsRawData(*gnss);
            if (made)
                made->CopyFrom(static_cast<const DexObject&>(*gnss), this);
            copy = std::move(made);
        } else if (auto* sight = dynamic_cast<DexDLRawDataSight*>(&source)) {
            auto made = std::make_unique<DexDLRawDataSight>(sight->GetTypeShot());
            made->CopyFrom(*sight, this);
            copy = std::move(made);
        } else if (auto* note = dynamic_cast<DexRawNote*>(&source)) {
            auto made = std::make_unique<DexRawNote>();
            made->CopyFrom(*note, this);
            copy = std::move(made);
        }
        if (!copy)
            return nullptr;
        IDexRawDataInterface* result = copy.get();
        // The copy may have made the raw-data list itself meanwhile.
        DexRawData* list = dataset->GetRawData();
        if (!list) {
            dataset->SetRawData(std::make_unique<DexRawData>());
            list = dataset->GetRawData();
        }
        // Appended after filling, so records that CopyFrom cloned into the same list come before
        // this one.
        list->AddRawData(std::move(copy));
        return result;
    });
}

// Kind and name together identify a part: a part of the same name but another kind in the target
// is no match. A kind the factory does not know gives null.
IDexAlignmentPart* DexDataCloner::CloneAlignmentPart(IDexAlignmentPart* part)
{
    return Lookup(part, [this](IDexAlignmentPart& source) -> IDexAlignmentPart* {
        DexAlignmentPartsDictionary& parts = m_target.GetAlignmentParts();
        if (IDexAlignmentPart* existing = parts.FindPart(source.GetPartKind(), source.GetName()))
            return existing;
        std::unique_ptr<IDexAlignmentPart> copy = CreateAlignmentPart(source.GetPartKind());
        if (!copy)
            return nullptr;
        copy->CopyFrom(source, this);
        IDexAlignmentPart* result = copy.get();
        // CopyFrom may have brought in a part of the same kind and name in the meantime. The
        // dictionary then hands this copy back, and it lives on as an orphan, so the result is
        // valid either way.
        m_target.KeepOrphan(m_target.AddAlignmentPart(std::move(copy)));
        return result;
    });
}

DexRoadTemplate* DexDataCloner::CloneRoadTemplate(DexRoadTemplate* roadTemplate)
{
    return Lookup(roadTemplate, [this](DexRoadTemplate& source) {
        DexRoadTemplatesDictionary* templates = m_target.GetRoadTemplates();
        if (!templates) {
            // Without a dictionary in either document the new one keeps
            // the dictionary's own default.
            const DexRoadTemplatesDictionary* sourceTemplates = m_source.GetRoadTemplates();
            // The source's option flag is taken over only when the dictionary is made here; a
            // dictionary the target already has keeps its own. If the source has none, the flag
            // passed is false.
            m_target.SetRoadTemplates(
                std::make_unique<DexRoadTemplatesDictionary>(sourceTemplates && sourceTemplates->GetOptionFlag()));
            templates = m_target.GetRoadTemplates();
        }
        if (DexRoadTemplate* existing = templates->FindEntry(source.GetName()))
            return existing;
        auto copy = std::make_unique<DexRoadTemplate>();
        // Filled without the cloner, so copying a template draws no further records through the
        // map.
        copy->CopyFrom(source);
        DexRoadTemplate* result = copy.get();
        templates->AddTemplate(std::move(copy));
        return result;
    });
}

DexStaEquationSet* DexDataCloner::CloneStaEquationSet(DexStaEquationSet* set)
{
    return Lookup(set, [this](DexStaEquationSet& source) {
        if (DexStaEquationSet* existing = m_target.GetStaEquationSets().FindByName(source.GetName()))
            return existing;
        auto copy = std::make_unique<DexStaEquationSet>();
        copy->CopyFrom(source);
        DexStaEquationSet* result = copy.get();
        // This store takes the pointer by reference and empties it only on success, so a refused
        // set is still in `copy` and can be handed on to be kept alive.
        if (!m_target.AddStaEquationSet(copy))
            m_target.KeepOrphan(std::move(copy));
        return result;
    });
}

// Never looked up in the target: every measurement has one holder, which
// owns the copy.
DexTSRawData* DexDataCloner::CloneTSRawData(DexTSRawData* data)
{
    return Lookup(data, [this](DexTSRawData& source) {
        auto copy = std::make_unique<DexTSRawData>(0);
        copy->CopyFrom(source, this);
        // Ownership leaves with the bare pointer: the caller must take it over, as no store of the
        // target holds it. The map remembers the address, so asking again for the same measurement
        // gives the same copy, which must not be given a second owner.
        return copy.release();
    });
}

// Sessions match on kind and surveyor session together. A source without surveyor information, or
// a target without a session store, skips the search and goes straight to copying.
IDexObsSessionInterface* DexDataCloner::CloneObsSession(IDexObsSessionInterface* session)
{
    return Lookup(session, [this](IDexObsSessionInterface& source) -> IDexObsSessionInterface* {
        const int kind = source.GetSessionKind();
        DexObsSessionData* store = m_target.GetObsSessionData();
        DexTSSurveyorInfo surveyor;
        if (store && source.GetSurveyorInfo(surveyor)) {
            if (IDexObsSessionInterface* existing = store->FindSession(kind, surveyor.Session))
                return existing;
        }
        std::unique_ptr<IDexObsSessionInterface> copy;
        if (kind == IDexObsSessionInterface::KindTotalStation)
            copy = std::make_unique<DexTsObsSession>();
        else if (kind == IDexObsSessionInterface::KindGnss)
            copy = std::make_unique<DexGnssObsSession>();
        if (!copy)
            return nullptr;
        copy->CopyFrom(source, this);
        // Asked for again instead of using `store`, which was read before the copy and may have
        // been null. Checking first also keeps a store that came into being meanwhile from being
        // replaced by an empty one.
        if (!m_target.GetObsSessionData())
            m_target.SetObsSessionData(std::make_unique<DexObsSessionData>());
        return m_target.GetObsSessionData()->AddSession(std::move(copy));
    });
}

// Equipment carries its key in the document's map, not in what is read here, so the source map is
// walked to find the record by address. A record that is not in that map gives null.
DexRawDataEquipment* DexDataCloner::CloneRawDataEquipment(DexRawDataEquipment* equipment)
{
    return Lookup(equipment, [this](DexRawDataEquipment& source) -> DexRawDataEquipment* {
        for (auto entry = m_source.EquipmentBegin(); entry != m_source.EquipmentEnd(); ++entry) {
            if (entry->second.get() != &source)
                continue;
            // The key alone decides: if the target has a record under key 7, a source record under
            // 7 resolves to it, whatever the two contain.
            if (DexRawDataEquipment* existing = m_target.FindRawDataEquipment(entry->first))
                return existing;
            // The document's answer must be passed on, not the address of the clone, because a
            // refused clone is destroyed inside the call.
            return m_target.AddRawDataEquipment(entry->first, source.Clone());
        }
        return nullptr;
    });
}

// Model and serial number together identify an antenna, so two source records agreeing in both end
// up as one in the target.
DexGpsAntennaSettings* DexDataCloner::CloneGpsAntennaSettings(DexGpsAntennaSettings* settings)
{
    return Lookup(settings, [this](DexGpsAntennaSettings& source) {
        if (DexGpsAntennaSettings* existing = m_target.FindGpsAntennaSettings(source.GetModel(),
                                                                              source.GetSerialNumber()))
            return existing;
        std::unique_ptr<DexGpsAntennaSettings> copy = source.Clone();
        DexGpsAntennaSettings* result = copy.get();
        m_target.AddGpsAntennaSettings(std::move(copy));
        return result;
    });
}

DexDLRun* DexDataCloner::CloneDlRun(DexDLRun* run)
{
    return Lookup(run, [this](DexDLRun& source) {
        // Looking up the name first also means a run already in the target is reused and not
        // replaced by this copy.
        if (DexDLRun* existing = m_target.FindDlRun(source.GetName()))
            return existing;
        auto copy = std::make_unique<DexDLRun>();
        copy->CopyFrom(source);
        DexDLRun* result = copy.get();
        m_target.AddDlRun(std::move(copy));
        return result;
    });
}

// The target compares name and constant, so equal prisms held as separate source records all map
// to one stored record.
DexPrismInfo* DexDataCloner::ClonePrismInfo(DexPrismInfo* prism)
{
    return Lookup(prism, [this](DexPrismInfo& source) { return m_target.FindOrAddPrismInfo(source); });
}

DexTask* DexDataCloner::CloneTask(DexTask* task)
{
    return Lookup(task, [this](DexTask& source) {
        DexManagement& management = m_target.GetManagement();
        if (auto existing = management.FindTaskByGuid(source.GetGuid()))
            return existing.get();
        auto copy = boost::make_shared<DexTask>();
        copy->CopyFrom(source, this);
        // Counted after CopyFrom, because copying may itself clone tasks. Those nested calls
        // update the linked count too, so the two still agree here.
        const std::size_t countBefore = std::size_t(management.GetTaskCount());
        const bool added = management.AddTask(copy);
        if (!added)
            m_target.KeepOrphan(copy);
        // The copy left its parent out; the target's tasks give it back.
        // Once they are all linked, only the copy appended last has
        // children whose parent it now is: linking all of them again for
        // every copy would cost the whole list each time. Tasks that others
        // added in between have them all linked again.
        if (m_linkedManagement != &management || m_linkedTaskCount != countBefore) {
            management.LinkParents();
        } else if (added) {
            DexManagement::LinkChildrenOf(copy);
        }
        m_linkedManagement = &management;
        m_linkedTaskCount = std::size_t(management.GetTaskCount());
        return copy.get();
    });
}

// Locations match by GUID, so one that was renamed in the source still resolves to the target's
// record, which keeps its own contents.
DexTaskLocation* DexDataCloner::CloneLocation(DexTaskLocation* location)
{
    return Lookup(location, [this](DexTaskLocation& source) {
        DexManagement& management = m_target.GetManagement();
        if (auto existing = management.FindLocationByGuid(source.GetGuid()))
            return existing.get();
        auto copy = boost::make_shared<DexTaskLocation>();
        copy->CopyFrom(source, this);
        if (!management.AddLocation(copy))
            m_target.KeepOrphan(copy);
        return copy.get();
    });
}

DexTaskMaterial* DexDataCloner::CloneMaterial(DexTaskMaterial* material)
{
    return Lookup(material, [this](DexTaskMaterial& source) {
        DexManagement& management = m_target.GetManagement();
        if (auto existing = management.FindMaterialByGuid(source.GetGuid()))
            return existing.get();
        auto copy = boost::make_shared<DexTaskMaterial>();
        copy->CopyFrom(source, this);
        // As with the other shared records, a refused material must be held by the document, since
        // the bare address outlives the local pointer.
        if (!management.AddMaterial(copy))
            m_target.KeepOrphan(copy);
        return copy.get();
    });
}

DexTaskQuantity* DexDataCloner::CloneQuantity(DexTaskQuantity* quantity)
{
    return Lookup(quantity, [this](DexTaskQuantity& source) {
        DexManagement& management = m_target.GetManagement();
        if (auto existing = management.FindQuantityByGuid(source.GetGuid()))
            return existing.get();
        // The constructor wants a location and a material; both are passed empty, so what the copy
        // refers to is set by CopyFrom through the cloner, not by pointing at the source's
        // records.
        auto copy = boost::make_shared<DexTaskQuantity>(boost::shared_ptr<DexTaskLocation>(),
                                                        boost::shared_ptr<DexTaskMaterial>());
        copy->CopyFrom(source, this);
        if (!management.AddQuantity(copy))
            m_target.KeepOrphan(copy);
        return copy.get();
    });
}

// Searches the source document, so the answer suits the source dataset argument of CloneAlignment.
// With the name in several datasets the first in list order is given, and null when none has it.
DexDataset* DexDataCloner::FindSourceDatasetOfAlignment(const jov_text::CJovStringW& name) const
{
    return m_source.FindAlignment(name);
}

DexDataset* DexDataCloner::FindSourceDatasetOfObject(const jov_text::CJovStringW& name, int objectType) const
{
    // The type narrows the search, so an object of the same name but another type need not hide
    // the wanted one.
    return m_source.FindObject(name, objectType);
}

DexDataset* DexDataCloner::FindSourceDatasetOfRegion(const jov_text::CJovStringW& name) const
{
    return m_source.FindRegionDataset(name);
}

} // namespace jov::ie
