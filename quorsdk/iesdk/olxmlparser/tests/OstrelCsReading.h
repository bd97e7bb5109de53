/*
 * Builds small exchange documents from nested pieces of XML, reads them from a string and keeps
 * what the reader delivers for tests to inspect. The text helpers nest inside one another: a
 * transformation or projection goes into a coordinate system, and OstrelCsReader::Read puts the
 * root element around it. While reading, the parser calls the listener, which stores the objects
 * in its vectors, and messages gather in the logger. Nothing here clears those vectors between
 * reads, so a test that wants a clean state creates a new OstrelCsReader.
 */
#pragma once

// A reader of crafted exchange documents whose listener keeps coordinate
// systems with their localizations, collection records, scanning sessions,
// orientation jobs, BIM projects and design points.

#include "OstrelPlanReading.h"

#include "ieObjects/IEBimData.h"
#include "ieObjects/IECoordinateSystem.h"
#include "ieObjects/IELocalization.h"
#include "ieObjects/IEOrientationJob.h"
#include "ieObjects/IEPoints.h"
#include "ieObjects/IEScanningSession.h"

#include <memory>
#include <string>
#include <vector>

namespace jov::ie::test {

// Adds the coordinate system family to the listener it extends. Objects that arrive in a shared
// pointer are kept by copying the pointer, so a later change to the same object is visible to the
// test; those in a unique pointer go through Keep.
class OstrelCsListener : public OstrelKeepingListener {
public:
    bool OnLocalization(const boost::shared_ptr<DexLocalization>& localization) override
    {
        return Share("localization", localization, localizations);
    }
    void* OnCoordSystemInfo(const jov_text::CJovStringW& id, const cs_utils::DexCoordinateSystemInfo& system) override
    {
        // A test can put "system" into refused before reading. The call then returns null and
        // skips the base class, so that class does not record the system.
        if (refused.count("system") != 0) {
            return nullptr;
        }
        return OstrelRecordingListener::OnCoordSystemInfo(id, system);
    }
    void OnEllipsoid(const boost::shared_ptr<cs_utils::DexEllipsoidDefinition>& ellipsoid) override
    {
        ellipsoids.push_back(ellipsoid);
    }
    void OnDatum(const boost::shared_ptr<cs_utils::DexDatum>& datum) override { datums.push_back(datum); }
    void OnGrid(const boost::shared_ptr<cs_utils::DexGrid>& grid) override { grids.push_back(grid); }
    bool OnScanningSession(std::unique_ptr<DexScanningSession>& session, const jov_text::CJovStringW& system) override
    {
        // Stored before Keep runs, so the system name is recorded whatever Keep returns.
        sessionSystems.push_back(Utf8(system));
        return Keep("scanning", session, scanningSessions);
    }
    bool OnOrientationJob(std::unique_ptr<DexOrientationJob>& job) override { return Keep("job", job, jobs); }
    bool OnBimProject(const boost::shared_ptr<DexBimProject>& project) override
    {
        return Share("bim", project, bimProjects);
    }
    bool OnPointObject(std::unique_ptr<DexObject>& object, const jov_text::CJovStringW&) override
    {
        return Keep("point", object, points);
    }

    std::vector<boost::shared_ptr<DexLocalization>> localizations;
    std::vector<boost::shared_ptr<cs_utils::DexEllipsoidDefinition>> ellipsoids;
    std::vector<boost::shared_ptr<cs_utils::DexDatum>> datums;
    std::vector<boost::shared_ptr<cs_utils::DexGrid>> grids;
    std::vector<std::string> sessionSystems;
    std::vector<std::unique_ptr<DexScanningSession>> scanningSessions;
    std::vector<std::unique_ptr<DexOrientationJob>> jobs;
    std::vector<boost::shared_ptr<DexBimProject>> bimProjects;
    std::vector<std::unique_ptr<DexObject>> points;
};

// Reads "<jov:OLXML>" + body + "</jov:OLXML>" (or a whole document) of the
// given kind from a text.
class OstrelCsReader {
public:
    explicit OstrelCsReader(std::int32_t linearUnit = 0, std::int32_t angleUnit = 3,
                            int kind = OstrelXmlElemReader::DocumentExchange, bool fromString = true)
        : reader(&listener, fromString, linearUnit, angleUnit, 0)
    {
        reader.RegisterCallbacks(kind);
    }

    // Adds the root element, so the body must come without one. A text that brings its own root
    // goes to ReadDocument.
    std::int32_t Read(const std::string& body)
    {
        return reader.Read(Wide(("<jov:OLXML>" + body + "</jov:OLXML>").c_str()));
    }
    std::int32_t ReadDocument(const std::string& document) { return reader.Read(Wide(document.c_str())); }
    std::vector<std::string> Messages() const { return OstrelMessageTexts(logger); }
    // Gives null when fewer systems were delivered, which lets a test assert on it. The listener
    // keeps ownership, so the pointer must not outlive this reader.
    const cs_utils::DexCoordinateSystemInfo* System(std::size_t index = 0) const
    {
        return index < listener.systems.size() ? listener.systems[index].get() : nullptr;
    }

    // The order of these three members matters: the reader receives the listener's address in the
    // constructor, so the listener has to be built before it and destroyed after it.
    OstrelTestLogger logger;
    OstrelCsListener listener;
    OstrelXmlElemReader reader;
};

// A coordinate system of the given children under "jov:CoordSystems".
inline std::string OstrelCsXml(const std::string& children, const std::string& id = "COS1")
{
    return "<jov:CoordSystems><jov:CoordSystemInfo id=\"" + id + "\"><jov:TypeCS>grid</jov:TypeCS>" + children +
           "</jov:CoordSystemInfo></jov:CoordSystems>";
}

// A grid whose projection holds the given children.
inline std::string OstrelProjectionXml(const std::string& children)
{
    return "<jov:Grid><jov:Name>G</jov:Name><jov:Projection>" + children + "</jov:Projection></jov:Grid>";
}

// A datum of one transformation of the given children.
inline std::string OstrelTransformationXml(const std::string& children)
{
    // Empty children still write the DatumTransformation element, which is how a test gets a
    // transformation without parameters.
    return "<jov:Datum><jov:Name>D</jov:Name><jov:DatumTransformation>" + children +
           "</jov:DatumTransformation></jov:Datum>";
}

} // namespace jov::ie::test
