/*
 * Sorts the records that the XML element reader reports into one vector per kind, and also writes
 * a text log of accepted objects and delete actions. A small wrapper puts a body between the right
 * root tags, hands it to the element reader and returns its result code. A test calls Read first,
 * then looks at the listener's vectors and at Messages. Nothing here empties the vectors, so a
 * second Read on the same wrapper adds to what the first one left.
 */
#pragma once

// A listener of the exchange XML reader that also keeps plan objects,
// surfaces, planes, block definitions, calibrations, site records and
// delete actions, and readers of exchange and transaction bodies with it.

#include "OstrelKeepingReader.h"

#include "ieObjects/IEBlockDefinition.h"
#include "ieObjects/IEFieldReport.h"
#include "ieObjects/IEObjectList.h"
#include "ieObjects/IEObjects.h"
#include "ieObjects/IEPlane.h"
#include "ieObjects/IERegion.h"
#include "ieObjects/IEStakeoutReports.h"
#include "ieObjects/IESurface.h"
#include "ieObjects/IEZelvioCalibration.h"

#include <memory>
#include <string>
#include <vector>

namespace jov::ie::test {

class OstrelPlanListener : public OstrelKeepingListener {
public:
    // Objects whose dataset is "NONE" are refused, as a dataset the
    // listener does not know.
    bool OnPointObject(std::unique_ptr<DexObject>& object, const jov_text::CJovStringW& dataset) override
    {
        return KeepObject("point", object, dataset);
    }
    bool OnLineObject(std::unique_ptr<DexObject>& object, const jov_text::CJovStringW& dataset) override
    {
        return KeepObject("line", object, dataset);
    }
    bool OnSurface(std::unique_ptr<DexSurface>& surface) override { return Keep("surface", surface, surfaces); }
    bool OnPlane(const boost::shared_ptr<DexPlane>& plane) override { return Share("plane", plane, planes); }
    bool OnBlockDefinition(const boost::shared_ptr<DexBlockDefinition>& definition) override
    {
        return Share("block", definition, blocks);
    }
    bool OnRegion(std::unique_ptr<DexRegion>& region) override { return Keep("region", region, regions); }
    bool OnObjectList(std::unique_ptr<DexObjectList>& list) override { return Keep("list", list, lists); }
    bool OnFieldReport(std::unique_ptr<DexFieldReport>& report, const jov_text::CJovStringW&) override
    {
        // The dataset name is ignored here, so a report given with "NONE" is not turned away for
        // that, unlike point and line objects.
        return Keep("field", report, fieldReports);
    }
    void OnZelvioCalibration(const boost::shared_ptr<DexZelvioCalibration>& calibration) override
    {
        calibrations.push_back(calibration);
    }
    void OnTransmitterInfo(const boost::shared_ptr<DexTransmitterInfo>& info) override { infos.push_back(info); }
    void OnTransmitterData(const boost::shared_ptr<DexTransmitterData>& data) override { data_.push_back(data); }
    void OnStakeReportConfig(const boost::shared_ptr<DexStakeReportConfig>& config) override
    {
        configs.push_back(config);
    }
    void OnStakeReport(const boost::shared_ptr<DexStakeReport>& report) override { stakeReports.push_back(report); }
    // Turns the action into one log line: session S1 with elements 3/A and 5/B becomes "delete S1:
    // 3/A 5/B". With no elements the line ends at the colon.
    void OnDeleteAction(const OstrelXmlElemReader::DeleteAction& action) override
    {
        std::string text = Utf8(action.GetSessionId()) + ":";
        for (const auto& [type, number] : action.GetElements()) {
            text += " " + std::to_string(type) + "/" + Utf8(number);
        }
        order.push_back("delete " + text);
    }

    // Gives null both for an index past the end and for an object of another type, so one null
    // check in a test covers both. The pointer is borrowed from the vector.
    template <class T> T* Object(std::size_t index) const
    {
        return index < objects.size() ? dynamic_cast<T*>(objects[index].get()) : nullptr;
    }

    // Points and lines share this vector, so an index counts accepted objects of both kinds in the
    // order they came.
    std::vector<std::unique_ptr<DexObject>> objects;
    std::vector<std::unique_ptr<DexSurface>> surfaces;
    std::vector<boost::shared_ptr<DexPlane>> planes;
    std::vector<boost::shared_ptr<DexBlockDefinition>> blocks;
    std::vector<std::unique_ptr<DexRegion>> regions;
    std::vector<std::unique_ptr<DexObjectList>> lists;
    std::vector<std::unique_ptr<DexFieldReport>> fieldReports;
    std::vector<boost::shared_ptr<DexZelvioCalibration>> calibrations;
    std::vector<boost::shared_ptr<DexTransmitterInfo>> infos;
    std::vector<boost::shared_ptr<DexTransmitterData>> data_;
    std::vector<boost::shared_ptr<DexStakeReportConfig>> configs;
    std::vector<boost::shared_ptr<DexStakeReport>> stakeReports;
    // Records of update actions and delete actions, in the order they came.
    std::vector<std::string> order;

private:
    // Returns false without touching the pointer, so a refused object stays with the caller. On
    // true the ownership has moved into the vector.
    bool KeepObject(const char* kind, std::unique_ptr<DexObject>& object, const jov_text::CJovStringW& dataset)
    {
        if (Utf8(dataset) == "NONE" || refused.count(kind) != 0) {
            return false;
        }
        // The type has to be read before the move below, which leaves the caller's pointer empty.
        order.push_back("object " + std::to_string(object->GetObjectType()));
        objects.push_back(std::move(object));
        return true;
    }
};

// Reads "<jov:OLXML>" + body + "</jov:OLXML>", or a transaction body in
// "<jov:Transaction>", in metres and decimal degrees unless told.
class OstrelPlanReader {
public:
    // The flag true goes with Read being given the document text itself, not a file path.
    explicit OstrelPlanReader(bool transaction = false, std::int32_t linearUnit = 0, std::int32_t angleUnit = 3)
        : reader(&listener, true, linearUnit, angleUnit, 0), m_transaction(transaction)
    {
        reader.RegisterCallbacks(transaction ? OstrelXmlElemReader::DocumentTransaction
                                             : OstrelXmlElemReader::DocumentExchange);
    }

    std::int32_t Read(const std::string& body)
    {
        const std::string root = m_transaction ? "jov:Transaction" : "jov:OLXML";
        // The body goes in as it is, without escaping, so it must already be well-formed XML.
        return reader.Read(Wide(("<" + root + ">" + body + "</" + root + ">").c_str()));
    }
    std::vector<std::string> Messages() const { return OstrelMessageTexts(logger); }

    // Members are built in this order and destroyed in reverse, so the listener exists before the
    // reader receives its address and outlives it.
    OstrelTestLogger logger;
    OstrelPlanListener listener;
    OstrelXmlElemReader reader;

private:
    bool m_transaction;
};

// A station element body with the given name and plane coordinates.
inline std::string OstrelStationBody(const std::string& name, double north, double east, double height = 0)
{
    // std::to_string writes six decimals, so 1 becomes 1.000000 and finer digits are lost. The
    // name is not escaped.
    return "<jov:Name>" + name + "</jov:Name><jov:Position><jov:NEH><jov:North>" + std::to_string(north) +
           "</jov:North><jov:East>" + std::to_string(east) + "</jov:East><jov:Height>" + std::to_string(height) +
           "</jov:Height></jov:NEH></jov:Position><jov:PointFlags>manual</jov:PointFlags>";
}

// The height is left at the default of 0, and the id is placed in the attribute unescaped.
inline std::string OstrelDesignPointXml(const std::string& id, const std::string& name, double north = 1,
                                        double east = 2)
{
    return "<jov:DesignPoint id=\"" + id + "\"><jov:Station>" + OstrelStationBody(name, north, east) +
           "</jov:Station></jov:DesignPoint>";
}

} // namespace jov::ie::test
