#pragma once

// Imports of written Haulora files into a state manager of their own, and
// the records that every project file holds.

#include "HauloraTestFile.h"

#include "domain/Project.h"
#include "importexport/HauloraInputArchive.h"
#include "serialization/Memento.h"
#include "serialization/ObjectManager.h"
#include "serialization/StateManager.h"

#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace hl::domain {
class Task;
}

namespace hl::presentation {
class Settings;
}

namespace hl::importexport::test {

// Seconds since 1970 of a UTC time text ("2012-03-05 08:30:00").
std::int64_t HauloraSeconds(const std::string& time);

// A record with the fields every archived object has: name and description.
HauloraRecord& AddHauloraObject(
    HauloraArchiveWriter& writer, std::uint64_t number, std::uint32_t classNumber, const std::string& name,
    const std::string& description = "");

// A map from int32 keys to references.
HauloraRecord& AddHauloraIntRefMap(
    HauloraRecord& record, std::uint32_t field, const std::vector<std::pair<int, std::uint64_t>>& entries);

// What the project record of a written file holds; the records it refers
// to are written with it, numbered from 9000 on.
struct HauloraProjectRecord {
    std::string name = "Highway 7";
    std::string start = "2012-03-01 00:00:00";
    std::string finish = "2012-12-31 00:00:00";
    std::string client = "County";
    std::string planner = "Jo";
    std::string statusStart = "2012-03-05 08:30:00";
    int firstDayOfWeek = 1;
    // Object numbers of the map order pairs; 0 for none.
    std::vector<std::pair<std::uint64_t, std::uint64_t>> mapOrder;
    // The archived calendar that becomes the default; 0 for none.
    std::uint64_t defaultCalendar = 0;
    bool ganttLayout = true;
    // kind, position, width, visible
    std::vector<std::tuple<int, int, int, bool>> columns;
    std::vector<std::uint64_t> rows;
    std::vector<std::uint64_t> expanded;
    std::vector<std::pair<std::uint64_t, int>> emptyRows;
    // The objects the map lists, and the text boxes of the layout.
    std::vector<std::uint64_t> mapObjects;
    std::vector<std::uint64_t> textBoxes;
};

// Writes the project record as object 1.
void AddHauloraProject(HauloraArchiveWriter& writer, const HauloraProjectRecord& project);

// A style record (colour, line width, font) and its font record.
struct HauloraFontRecord {
    std::string family = "Arial";
    int size = 10;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeout = false;
    std::uint32_t color = 0;
};
void AddHauloraFont(HauloraArchiveWriter& writer, std::uint64_t number, const HauloraFontRecord& font);

// A style record (colour 0x336699, line width 2) and its font record after it.
void AddHauloraStyle(HauloraArchiveWriter& writer, std::uint64_t number);

// A task group record (class 9) under the parent (0 for the root task)
// without comment or haul constraint; its style takes number + 1 and 2.
void AddHauloraTaskGroup(
    HauloraArchiveWriter& writer, std::uint64_t number, const std::string& name, std::uint64_t parent = 0);

// A unit record: the unit's name is its name.
void AddHauloraUnit(HauloraArchiveWriter& writer, std::uint64_t number, const std::string& name);

// A calendar block without generators, with the hours of a work day.
std::string HauloraCalendarBlock(double hoursPerWorkDay = 8);

// A location without centerline (class 148) as object number, its style and
// font after it; the style gives the map opacity.
void AddHauloraPlainLocation(
    HauloraArchiveWriter& writer, std::uint64_t number, const std::string& name, double opacity = 0.5);

// One part of a work site: dates, the place (location and stations) and
// the amounts of each role.
struct HauloraWorkPart {
    std::string start = "2012-04-02 00:00:00";
    std::string finish = "2012-04-20 00:00:00";
    std::uint64_t location = 0;
    double startStation = 0;
    double endStation = 100;
    double cut = 0;
    double fill = 0;
    double other = 0;
};

// What a work-site record holds beside the fields of its class.
struct HauloraWorkSiteRecord {
    std::uint64_t parent = 0;
    bool lowOrder = true;
    std::uint64_t calendar = 0;
    std::vector<HauloraWorkPart> parts;
    double durationFactor = 1;
    // Key and referenced resource.
    std::vector<std::pair<int, std::uint64_t>> resources;
    std::string comment;
    // View number and label item number.
    std::vector<std::pair<int, int>> labels;
};

// Writes the work site as object number of the class; its style, label
// record, parts and places take the numbers after it (up to number + 3
// and two more for each part).
// The fields that choose its material and options are the caller's.
HauloraRecord& AddHauloraWorkSite(HauloraArchiveWriter& writer, std::uint64_t number, std::uint32_t classNumber,
    const std::string& name, const HauloraWorkSiteRecord& site);

// A material record (class 48) with its unit, unit factors (unit record and
// factor), usages and output materials; its style takes number + 1 and 2.
HauloraRecord& AddHauloraMaterial(HauloraArchiveWriter& writer, std::uint64_t number, const std::string& name,
    std::uint64_t unit, const std::vector<std::pair<std::uint64_t, double>>& factors = {},
    const std::vector<std::uint64_t>& usages = {}, const std::vector<std::uint64_t>& outputs = {});

// A basic material record (class 46) in the unit; its style takes number + 1 and 2.
void AddHauloraBasicMaterial(
    HauloraArchiveWriter& writer, std::uint64_t number, const std::string& name, std::uint64_t unit);

// A map from references to doubles.
HauloraRecord& AddHauloraRefDoubleMap(
    HauloraRecord& record, std::uint32_t field, const std::vector<std::pair<std::uint64_t, double>>& entries);
// A map from references to int32 values.
HauloraRecord& AddHauloraRefIntMap(
    HauloraRecord& record, std::uint32_t field, const std::vector<std::pair<std::uint64_t, int>>& entries);

// The state of one import: a state manager with a fixed clock and the reader.
class HauloraImport {
public:
    HauloraImport();
    ~HauloraImport();

    // Imports the written file inside one transaction; with a cancel flag
    // as given.
    void Run(const HauloraArchiveWriter& writer, std::atomic<bool>* cancel = nullptr);

    serialization::StateManager& Manager() { return *m_manager; }
    HauloraInputArchive& Archive() { return *m_archive; }
    domain::Project& Project();
    presentation::Settings& Settings();
    // The id an object number of the file has in this import.
    boost::uuids::uuid Id(std::uint64_t number) { return m_archive->MakeObjectId(number); }
    template <class T>
    T* Find(std::uint64_t number)
    {
        return dynamic_cast<T*>(m_manager->GetObjectManager().GetObject(Id(number)));
    }
    std::vector<domain::Task*> Tasks();
    domain::Task* FindTask(const std::string& name);

    // The committed state as the project file's XML text.
    std::string Save() const;
    // Opens a saved text as the program opens project files (every object
    // checks itself) and saves it again.
    static std::string OpenAndSave(const std::string& text);

private:
    std::unique_ptr<HauloraTestFile> m_file;
    std::unique_ptr<serialization::StateManager> m_manager;
    std::unique_ptr<HauloraInputArchive> m_archive;
};

} // namespace hl::importexport::test

namespace hl::importexport {

// The reader's conversion steps and working lists, for the tests of steps
// that no conversion of a record reaches alone.
struct HauloraArchiveTestAccess {
    static std::unique_ptr<serialization::Memento> MakeMemento(HauloraInputArchive& archive, std::uint64_t number)
    {
        return archive.MakeMemento(archive.MakeObjectId(number));
    }
    // Opens the file and reads its records as Import does, each kept as its
    // bytes until the conversion asks for it.
    static void ReadRecords(HauloraInputArchive& archive, const std::string& path)
    {
        archive.Open(path);
        archive.ReadRecords();
    }
    static void RestoreStyle(HauloraInputArchive& archive, domain::Object& object, const serialization::Memento& style)
    {
        archive.RestoreStyle(&object, style);
    }
    static const std::vector<boost::uuids::uuid>& MapOrder(const HauloraInputArchive& archive)
    {
        return archive.m_mapOrder;
    }
};

} // namespace hl::importexport
