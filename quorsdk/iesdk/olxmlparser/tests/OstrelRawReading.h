#pragma once

// A listener of the exchange XML reader that keeps equipment, runs, antenna
// settings, prism and observation infos and sessions, and a reader of
// exchange document bodies with it, in metres and decimal degrees.

#include "OstrelPlanReading.h"

#include "ieObjects/IEDLRawData.h"
#include "ieObjects/IEGpsAntennaSettings.h"
#include "ieObjects/IEGpsOffset.h"
#include "ieObjects/IEGpsRawData.h"
#include "ieObjects/IEObservationInfo.h"
#include "ieObjects/IERawDataEquipment.h"
#include "ieObjects/IERawNote.h"
#include "ieObjects/IETSRawData.h"
#include "ieObjects/IETSRawSights.h"
#include "ieObjects/IETSRawStn.h"

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace jov::ie::test {

// Keeps the equipment records and tells which observation info reached
// which dataset.
class OstrelSessionListener : public OstrelPlanListener {
public:
    DexRawDataEquipment* OnDevice(std::int32_t kind) override
    {
        equipment.push_back(CreateRawDataEquipment(kind));
        return equipment.back().get();
    }
    DexRawDataEquipment* OnController() override { return OnDevice(DexRawDataEquipment::KindController); }
    bool OnDlRun(std::unique_ptr<DexDLRun>& run) override
    {
        runs.push_back(std::move(run));
        return true;
    }
    bool OnGpsAntennaSetting(std::unique_ptr<DexGpsAntennaSettings>& settings) override
    {
        antennas.push_back(std::move(settings));
        return true;
    }
    bool OnPrismInfo(std::unique_ptr<DexPrismInfo>& prism) override
    {
        prisms.push_back(std::move(prism));
        return true;
    }
    // Equal prisms are shared, as the document shares them.
    bool FindOrAddPrismInfo(const DexPrismInfo& prism, DexPrismInfo*& found) override
    {
        for (const auto& kept : prisms) {
            if (*kept == prism) {
                found = kept.get();
                return true;
            }
        }
        prisms.push_back(prism.Clone());
        found = prisms.back().get();
        return true;
    }
    bool OnObservationInfo(const boost::shared_ptr<DexObservationInfo>& info,
                           const jov_text::CJovStringW& dataset) override
    {
        infos.push_back(info);
        tied.push_back(Utf8(dataset) + "=" + (info ? Utf8(info->GetInstrumentId()) : std::string("null")));
        return true;
    }
    // Total-station records and notes, linked under their ids as the
    // importer links them; other kinds are refused, and so are the kinds
    // in `refusedKinds`.
    IDexRawDataInterface* CreateRawData(std::int32_t type, const jov_text::CJovStringW& id,
                                        const jov_text::CJovStringW& sessionId, std::int32_t variant) override
    {
        std::unique_ptr<IDexRawDataInterface> record;
        if (refusedKinds.count(type) == 0) {
            switch (type) {
            case 27: record = std::make_unique<DexRawNote>(); break;
            case 83: record = std::make_unique<DexTSRawBkb>(); break;
            case 84: record = std::make_unique<DexTSRawBS>(); break;
            case 85: record = std::make_unique<DexTSRawFS>(variant, -1); break;
            case 86: record = std::make_unique<DexTSRawSS>(variant); break;
            case 87: record = std::make_unique<DexTSRawMlm>(); break;
            case 90: record = std::make_unique<DexTSRawStakeout>(-1); break;
            case 77: record = std::make_unique<DexDLRawDataSight>(variant); break;
            case 88: record = std::make_unique<DexTSRawResShot>(); break;
            case 89: record = std::make_unique<DexTSRawStn>(-1); break;
            case 78: record = std::make_unique<DexAzimuthDistanceGpsOffset>(); break;
            case 79: record = std::make_unique<DexPtlGpsOffset>(); break;
            case 80: record = std::make_unique<DexTwoDistGpsOffset>(); break;
            case 81: record = std::make_unique<DexGpsBaseStation>(); break;
            case 82: record = std::make_unique<DexGpsPosition>(); break;
            default: break;
            }
        }
        created.push_back(std::to_string(type) + ":" + Utf8(id) + ":" + Utf8(sessionId) + ":" +
                          std::to_string(variant));
        if (!record) {
            return nullptr;
        }
        raw.push_back(std::move(record));
        if (reader != nullptr) {
            reader->LinkObject(id, raw.back().get(), OstrelRawLinkType(type));
        }
        return raw.back().get();
    }
    // Notes, level sights, GNSS records and total-station records are
    // linked under their own id types.
    static std::int32_t OstrelRawLinkType(std::int32_t kind)
    {
        if (kind == 27 || kind == 77) {
            return kind == 27 ? 27 : 25;
        }
        return kind >= 78 && kind <= 82 ? 26 : 28;
    }
    template <class T> T* Raw(std::size_t index) const
    {
        return index < raw.size() ? dynamic_cast<T*>(raw[index].get()) : nullptr;
    }
    void OnMeasurementSession(const jov::XmlElement::Ptr& element) override
    {
        sessions.push_back(Utf8(OstrelXmlElemReader::ReadIdAttribute(element)));
    }

    std::vector<std::unique_ptr<DexRawDataEquipment>> equipment;
    std::vector<std::unique_ptr<DexDLRun>> runs;
    std::vector<std::unique_ptr<DexGpsAntennaSettings>> antennas;
    std::vector<std::unique_ptr<DexPrismInfo>> prisms;
    std::vector<boost::shared_ptr<DexObservationInfo>> infos;
    std::vector<std::string> tied;
    std::vector<std::string> sessions;
    std::vector<std::unique_ptr<IDexRawDataInterface>> raw;
    std::vector<std::string> created;
    std::set<int> refusedKinds;
    OstrelXmlElemReader* reader = nullptr;
};

class OstrelSessionReader {
public:
    explicit OstrelSessionReader(std::int32_t linearUnit = 0, std::int32_t angleUnit = 3)
        : reader(&listener, true, linearUnit, angleUnit, 0)
    {
        reader.RegisterCallbacks(OstrelXmlElemReader::DocumentExchange);
        listener.reader = &reader;
    }
    std::int32_t Read(const std::string& body)
    {
        return reader.Read(Wide(("<jov:OLXML>" + body + "</jov:OLXML>").c_str()));
    }
    std::vector<std::string> Messages() const { return OstrelMessageTexts(logger); }

    OstrelTestLogger logger;
    OstrelSessionListener listener;
    OstrelXmlElemReader reader;
};

} // namespace jov::ie::test
