/*
 * Runs the exchange XML reader over a text and keeps what it reports, so that a test can compare
 * results after the read. OstrelTextReader holds both the listener and the reader that calls it;
 * the listener appends to public vectors in the order of the calls. Many values are flattened to
 * strings or arrays, which a test can compare in one step. The sets of refused names are the one
 * input: a test fills them before reading to make the listener turn elements down.
 */
#pragma once

// A listener of the exchange XML reader that keeps what it is told, and the
// messages the reader posts.

#include "OstrelWriterTestSupport.h"

#include "reader/OstrelXmlElemReaderListener.h"

#include "ieObjects/IECoordinateSystem.h"

#include <array>
#include <set>
#include <string>
#include <vector>

namespace jov::ie::test {

using jov::test::Utf8;

// Record callbacks answer false and keep nothing, while settings, units, links, progress and
// unhandled elements are stored. A test that needs the records themselves has to inspect them by
// other means, such as a callback of its own on the reader.
class OstrelRecordingListener : public OstrelXmlElemReader::IReaderListener {
public:
    using Units = std::array<std::int32_t, 5>;

    // Only the address is kept. It may be compared at any time but followed only while the layer
    // lives.
    void OnDefaultLayer(DexLayer* layer) override { defaultLayers.push_back(layer); }
    // The object arrives as a reference to a unique_ptr, so a listener would take it by moving
    // from it. Here and in the similar callbacks below nothing is moved, and the object stays with
    // the caller.
    bool OnStaEquationSet(std::unique_ptr<DexStaEquationSet>&) override { return false; }
    bool OnHorizontalAlignment(std::unique_ptr<IDexAlignmentPart>&) override { return false; }
    bool OnVerticalAlignment(std::unique_ptr<IDexAlignmentPart>&) override { return false; }
    bool OnCrossSectionSet(std::unique_ptr<IDexAlignmentPart>&) override { return false; }
    bool OnRoadStringSet(std::unique_ptr<IDexAlignmentPart>&) override { return false; }
    bool OnRoadTemplate(std::unique_ptr<DexRoadTemplate>&) override { return false; }
    bool OnAlignment(std::unique_ptr<DexAlignment>&) override { return false; }
    bool OnLayer(std::unique_ptr<DexLayer>&) override { return false; }
    bool OnCodeDescription(std::unique_ptr<DexCodeDescription>&) override { return false; }
    bool OnPointObject(std::unique_ptr<DexObject>&, const jov_text::CJovStringW&) override { return false; }
    bool OnLineObject(std::unique_ptr<DexObject>&, const jov_text::CJovStringW&) override { return false; }
    bool OnSurface(std::unique_ptr<DexSurface>&) override { return false; }
    bool OnScanningSession(std::unique_ptr<DexScanningSession>&, const jov_text::CJovStringW&) override
    {
        return false;
    }
    bool OnOrientationJob(std::unique_ptr<DexOrientationJob>&) override { return false; }
    bool OnFieldReport(std::unique_ptr<DexFieldReport>&, const jov_text::CJovStringW&) override { return false; }
    bool OnRegion(std::unique_ptr<DexRegion>&) override { return false; }
    bool OnObjectList(std::unique_ptr<DexObjectList>&) override { return false; }
    // For objects in shared pointers no copy is taken, so the listener does not prolong their
    // life.
    bool OnImage(const boost::shared_ptr<DexBackgroundImage>&, const jov_text::CJovStringW&) override { return false; }
    void OnApplicationInfo(const jov_text::CJovStringW& application, const jov_text::CJovStringW& serialNumber,
                           const jov_text::CJovStringW& description, const jov_text::CJovStringW& version) override
    {
        // The texts are joined with bars and empty ones keep their place: name A, serial number 7,
        // no description and version 2 give "application A|7||2". A bar inside a text is not
        // escaped.
        calls.push_back("application " + Utf8(application) + "|" + Utf8(serialNumber) + "|" + Utf8(description) +
                        "|" + Utf8(version));
    }
    void OnProjectInfo(const jov_text::CJovStringW& name, const jov_text::CJovStringW& comment,
                       const jov_text::CJovStringW& surveyor) override
    {
        // Goes to the same list as the application and report texts, so their order relative to
        // each other can be checked; the first word tells them apart.
        calls.push_back("project " + Utf8(name) + "|" + Utf8(comment) + "|" + Utf8(surveyor));
    }
    void OnCreationTime(std::int64_t fileTime) override { creationTimes.push_back(fileTime); }
    // The five codes keep the order of the parameters, with volume last. Expected values in a test
    // must follow it.
    void OnProjectUnits(std::int32_t distance, std::int32_t angle, std::int32_t temperature, std::int32_t pressure,
                        std::int32_t volume) override
    {
        projectUnits.push_back({distance, angle, temperature, pressure, volume});
    }
    void OnUnits(std::int32_t distance, std::int32_t angle, std::int32_t temperature, std::int32_t pressure,
                 std::int32_t volume) override
    {
        // Same layout as the project units but a list of its own, so a test can see which of the
        // two callbacks was made.
        units.push_back({distance, angle, temperature, pressure, volume});
    }
    // Stores a copy, which stays valid after the reader has dropped its settings.
    void OnDisplaySettings(const DexDisplayCoordSystem& settings) override { displays.push_back(settings); }
    void OnReportSettings(const jov_text::CJovStringW& stakeTitle, const jov_text::CJovStringW& fieldTitle,
                          const jov_text::CJovStringW& logoPath) override
    {
        calls.push_back("report " + Utf8(stakeTitle) + "|" + Utf8(fieldTitle) + "|" + Utf8(logoPath));
    }
    void OnSymbolSettings(double customSymbolSize, double proposedScale) override
    {
        // The symbol size is first in the pair, the scale second.
        symbols.emplace_back(customSymbolSize, proposedScale);
    }
    void OnMeasurementSession(const jov::XmlElement::Ptr&) override { }
    IDexRawDataInterface* CreateRawData(std::int32_t, const jov_text::CJovStringW&, const jov_text::CJovStringW&,
                                        std::int32_t) override
    {
        // There is no raw data store behind this listener, so the reader gets a null pointer.
        return nullptr;
    }
    bool OnOtherElementStart(const jov_text::CJovStringW& name) override
    {
        // Recorded before the answer is worked out, so a refused element appears in the list as
        // well. The plus marks a start and the minus below an end: B inside A, when both are
        // reported, gives +A, +B, -B, -A.
        others.push_back("+" + Utf8(name));
        // The name is compared in full, prefix included, and an empty set refuses nothing.
        return refusedStarts.count(Utf8(name)) == 0;
    }
    bool OnOtherElementEnd(const jov::XmlElement::Ptr& element) override
    {
        others.push_back("-" + Utf8(element->GetName()));
        // Ends have their own set, so a test can accept the start of an element and still refuse
        // it once it is complete.
        return refusedEnds.count(Utf8(element->GetName())) == 0;
    }
    // Accepted, unlike the records around it, but not stored.
    bool OnLocalization(const boost::shared_ptr<DexLocalization>&) override { return true; }
    // Keeps a copy of the system and hands its address back to the reader, which may hold on to
    // it. The address is valid as long as the listener lives.
    void* OnCoordSystemInfo(const jov_text::CJovStringW& id, const cs_utils::DexCoordinateSystemInfo& system) override
    {
        coordinateSystems.push_back(Utf8(id));
        // Each copy has its own heap allocation. Stored by value, the systems would move whenever
        // the vector grew and the addresses handed out earlier would dangle.
        systems.push_back(std::make_unique<cs_utils::DexCoordinateSystemInfo>(system));
        return systems.back().get();
    }
    bool OnObservationInfo(const boost::shared_ptr<DexObservationInfo>&, const jov_text::CJovStringW&) override
    {
        return false;
    }
    DexRawDataEquipment* OnDevice(std::int32_t) override { return nullptr; }
    DexRawDataEquipment* OnController() override { return nullptr; }
    bool OnDlRun(std::unique_ptr<DexDLRun>&) override { return false; }
    bool OnGpsAntennaSetting(std::unique_ptr<DexGpsAntennaSettings>&) override { return false; }
    bool OnBlockDefinition(const boost::shared_ptr<DexBlockDefinition>&) override { return false; }
    bool OnPointSymbol(const boost::shared_ptr<DexCustomPointSymbol>&) override { return false; }
    bool OnLineStyle(const boost::shared_ptr<DexCustomLineStyle>&) override { return false; }
    bool OnTextureImage(const boost::shared_ptr<DexTextureImage>&) override { return false; }
    bool OnTexture(const boost::shared_ptr<DexTexture>&) override { return false; }
    bool OnLocation(const boost::shared_ptr<DexTaskLocation>&) override { return false; }
    bool OnMaterial(const boost::shared_ptr<DexTaskMaterial>&) override { return false; }
    bool OnQuantity(const boost::shared_ptr<DexTaskQuantity>&) override { return false; }
    bool OnTask(const boost::shared_ptr<DexTask>&) override { return false; }
    bool OnDependency(const boost::shared_ptr<DexTaskDependency>&) override { return false; }
    bool OnLocationIntersection(const boost::shared_ptr<DexLocationIntersection>&) override { return false; }
    void OnQuickCodesGroup(const boost::shared_ptr<DexQuickCodesGroup>&) override { }
    void OnZelvioCalibration(const boost::shared_ptr<DexZelvioCalibration>&) override { }
    void OnTransmitterInfo(const boost::shared_ptr<DexTransmitterInfo>&) override { }
    void OnTransmitterData(const boost::shared_ptr<DexTransmitterData>&) override { }
    void OnStakeReportConfig(const boost::shared_ptr<DexStakeReportConfig>&) override { }
    void OnStakeReport(const boost::shared_ptr<DexStakeReport>&) override { }
    void OnDeleteAction(const OstrelXmlElemReader::DeleteAction&) override { }
    void OnProgress(int dataType, std::uint64_t value, std::uint64_t maximum) override
    {
        // The type is widened to the width of the two counters so that all three fit one array. A
        // negative type would come out as a very large number.
        progress.push_back({std::uint64_t(dataType), value, maximum});
    }
    void OnObjectLinked(void*, std::int32_t type, const jov_text::CJovStringW& number) override
    {
        // The pointer is dropped and only type and number are kept: a layer of type 22 linked as
        // LAY1 gives "22:1".
        linked.push_back(std::to_string(type) + ":" + Utf8(number));
    }
    void OnEllipsoid(const boost::shared_ptr<cs_utils::DexEllipsoidDefinition>&) override { }
    void OnDatum(const boost::shared_ptr<cs_utils::DexDatum>&) override { }
    void OnGrid(const boost::shared_ptr<cs_utils::DexGrid>&) override { }
    bool OnSurveyXSectionSet(std::unique_ptr<DexSurveyXSectionSet>&, const jov_text::CJovStringW&) override
    {
        return false;
    }
    bool OnPlane(const boost::shared_ptr<DexPlane>&) override { return false; }
    bool OnBimProject(const boost::shared_ptr<DexBimProject>&) override { return false; }
    bool FindOrAddPrismInfo(const DexPrismInfo&, DexPrismInfo*& found) override
    {
        // The out parameter is cleared explicitly, so the caller does not go on with whatever the
        // pointer held before.
        found = nullptr;
        return false;
    }
    bool OnPrismInfo(std::unique_ptr<DexPrismInfo>&) override { return false; }
    bool OnPointCloud(const boost::shared_ptr<DexPointCloudSet>&) override { return false; }

    std::vector<std::string> calls;
    std::vector<std::string> others;
    std::vector<std::string> linked;
    // Runs in parallel with systems: the id at an index belongs to the system at the same index.
    std::vector<std::string> coordinateSystems;
    std::vector<std::unique_ptr<cs_utils::DexCoordinateSystemInfo>> systems;
    std::vector<Units> units;
    std::vector<Units> projectUnits;
    std::vector<DexDisplayCoordSystem> displays;
    std::vector<std::pair<double, double>> symbols;
    std::vector<std::int64_t> creationTimes;
    std::vector<DexLayer*> defaultLayers;
    std::vector<std::array<std::uint64_t, 3>> progress;
    // Filled by the test before the read; changing it later has no effect on elements already
    // reported.
    std::set<std::string> refusedStarts;
    std::set<std::string> refusedEnds;
};

// A reader of XML texts with a recording listener.
class OstrelTextReader {
public:
    // By default the argument of Read is the XML itself; with fromString false it is taken as a
    // path. Note that fromString comes last here but second in the reader's own constructor.
    explicit OstrelTextReader(std::int32_t linearUnit = 27, std::int32_t angleUnit = 6, std::int32_t volumeUnit = 27,
                              bool fromString = true)
        : reader(&listener, fromString, linearUnit, angleUnit, volumeUnit)
    {
    }

    // Parses the text (a path when the reader reads files).
    std::int32_t Read(const std::string& text) { return reader.Read(Wide(text.c_str())); }

    // Must stay above the reader. Members are constructed in order of declaration and destroyed in
    // reverse, so the listener exists before the reader receives its address and outlives it.
    OstrelRecordingListener listener;
    OstrelXmlElemReader reader;
};

// The texts of the messages posted, without their line suffix.
inline std::vector<std::string> OstrelMessageTexts(const OstrelTestLogger& logger)
{
    std::vector<std::string> texts;
    for (const std::string& text : logger.Texts()) {
        // The last occurrence is taken, so a message that quotes similar text earlier is cut only
        // at its end. "Parsed an invalid id (LAY0) (line: 4)" becomes "Parsed an invalid id
        // (LAY0)", and a message without the suffix passes unchanged.
        const auto line = text.rfind(" (line: ");
        texts.push_back(line == std::string::npos ? text : text.substr(0, line));
    }
    return texts;
}

} // namespace jov::ie::test
