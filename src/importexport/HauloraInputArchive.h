#pragma once

// The reader of Haulora project files (".hl5"), the projects of the product
// this program replaces: a compressed binary archive whose object records
// become the stored objects of one snapshot, which Import then converts,
// record by record, into a new project of this program.

#include "date/Date.h"
#include "serialization/Color.h"
#include "serialization/InputArchive.h"

#include <boost/container_hash/hash.hpp>
#include <boost/date_time/posix_time/ptime.hpp>
#include <boost/uuid/uuid.hpp>

#include <array>
#include <atomic>
#include <cstdint>
#include <fstream>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

namespace hl::serialization {
class Memento;
class Snapshot;
class SnapshotObject;
class StateManager;
} // namespace hl::serialization

namespace hl::domain {
class Calendar;
class Dependency;
class HaulResource;
class Intersection;
class Location;
class Material;
class Object;
class Project;
class Resource;
class Task;
} // namespace hl::domain

namespace hl::presentation {
class Filter;
class Settings;
} // namespace hl::presentation

namespace hl::importexport {

class HauloraInflater;
class HauloraRecordStore;
struct HauloraRecord;

// How a work-site record becomes a task: which material it works in which
// role (exactly one is set), whether its material must be hauled, its
// stockpile times, and whether it makes a second task for the record.
struct RestoreWorkSiteOptions {
    domain::Material* sourceType = nullptr;
    domain::Material* destinationType = nullptr;
    domain::Material* otherType = nullptr;
    bool mustHaul = false;
    bool stockPileAfter = false;
    bool stockPileBefore = false;
    int stockPileDays = 0;
    bool newTask = false;
};

// The values of a font record.
struct HauloraFontValues {
    std::string family;
    int size = 0;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeout = false;
    std::uint32_t color = 0;
};

// The values of a location style record: the state colours in the order a
// location takes them, each with its default applied, the map opacity and
// the id of the font record.
struct HauloraLocationStyle {
    std::array<std::uint32_t, 5> colors {};
    double opacity = 0;
    boost::uuids::uuid font {};
};

class HauloraInputArchive : public serialization::InputArchive {
public:
    // Containers deeper than this are refused.
    static constexpr int MaxNesting = 64;

    // Opens nothing yet; draws the namespace of the ids this reading derives.
    explicit HauloraInputArchive(const std::string& path);
    ~HauloraInputArchive() override;
    HauloraInputArchive(const HauloraInputArchive&) = delete;
    HauloraInputArchive& operator=(const HauloraInputArchive&) = delete;

    // Opens and checks the file and positions the reader at the first record:
    // fails saying what is wrong with it ("the archive is cut short", ...),
    // or INVALID_FILE_VERSION for any version but the one this reader knows.
    void Open(const std::string& path);
    // Reads every record into a new snapshot (the size is not used). After
    // Open; the objects are stamped with the state manager's current time
    // once Import has given one, the clock's otherwise.
    std::unique_ptr<serialization::Snapshot> ReadSnapshot(std::uint64_t size) override;

    // Reads the file and converts it into a new project in the state manager.
    // A set cancel flag stops it with UserCancelledException at the next
    // record. Objects made before a failure stay in the state manager. A
    // damaged archive fails naming the archive, the record being converted
    // and what is wrong ("record N refers to object M, which the archive
    // does not hold").
    void Import(serialization::StateManager& stateManager, std::atomic<bool>* cancel);

    // The id derived from a class number: name-based in this reading's namespace.
    boost::uuids::uuid MakeClassId(int classNumber) const;
    // The id of the object with that number in the file; nil for 0.
    boost::uuids::uuid MakeObjectId(std::uint64_t objectNumber) const;

    // Archived colours: red in the lowest byte, then green and blue; the
    // highest byte is ignored.
    static serialization::Color ToColor(std::uint32_t color);
    // "#rrggbb" in lowercase hexadecimal.
    static std::string ToHtmlColor(std::uint32_t color);
    // The text with its markup characters escaped and line feeds as "<br/>";
    // carriage returns are dropped.
    static std::string ToHtml(const std::string& text);

private:
    friend struct HauloraArchiveTestAccess; // the conversion steps, one at a time

    // --- Reading --------------------------------------------------------
    // Reads every record into the record store, each checked as ReadSnapshot
    // would store it, and keeps its bytes: a record becomes a stored object
    // when the conversion first asks for it.
    void ReadRecords();
    // The record as a stored object of the snapshot.
    serialization::SnapshotObject& AddRecordObject(serialization::Snapshot& snapshot, const HauloraRecord& record);
    // The id of the record of that number, 0 included.
    boost::uuids::uuid MakeRecordId(std::uint64_t objectNumber) const;
    // The class id of the class number, derived once per number.
    const boost::uuids::uuid& GetClassId(std::uint32_t classNumber);
    // MakeObjectId, remembered for the objects referred to last.
    const boost::uuids::uuid& GetReferenceId(std::uint64_t objectNumber);
    // Gives up the stored objects made for the conversion once there are
    // many: the records stay, and are made again when asked for.
    void TrimConvertedObjects();

    // --- Conversion driver ------------------------------------------------
    std::unique_ptr<serialization::Memento> MakeMemento(const boost::uuids::uuid& objectId);
    std::unique_ptr<serialization::Memento> MakeReferencedMemento(
        const serialization::Memento& memento, const std::string& fieldId);
    domain::Object* GetObject(const boost::uuids::uuid& objectId) const;
    template <class T>
    T* GetOrRestore(const boost::uuids::uuid& objectId);
    template <class T>
    T* GetOrRestore(const serialization::Memento& memento, const std::string& fieldId);
    template <class T>
    T* MakeObject();
    // The property count of the object of that type made last, or 0; the
    // object of that id is made next.
    std::size_t TakePropertyCountHint(const std::type_index& type, const boost::uuids::uuid& objectId);
    void RestoreObject(const serialization::Memento& memento);
    // Converts one archived object by its class number; unknown classes are skipped.
    void RestoreByClass(const serialization::Memento& memento);
    // The number of the class id, or -1 for a class the conversion does not know.
    int FindClassNumber(const boost::uuids::uuid& classId) const;
    // The class number of the archived object of that id, as FindClassNumber.
    int FindClassNumberOf(const boost::uuids::uuid& objectId);
    // The object number the id was derived from; 0 for an id of no record.
    std::uint64_t FindObjectNumber(const boost::uuids::uuid& objectId) const;
    // The finishing passes that need every object converted, in their order.
    void RunFinishingPasses();

    // --- Conversions ------------------------------------------------------
    void RestoreCalendar(const serialization::Memento& memento);
    void RestoreNote(const serialization::Memento& memento);
    void RestoreFont(domain::Object& object, const HauloraFontValues& font);
    // The font and location style records of an id, each read once: many
    // objects share a few of them.
    const HauloraFontValues& ReadFont(const boost::uuids::uuid& fontId);
    const HauloraLocationStyle& ReadLocationStyle(const boost::uuids::uuid& styleId);
    void RestoreProject(const serialization::Memento& memento);
    void RestoreMapOrder(const serialization::Memento& mapOrder);
    void RestoreGanttColumns(const serialization::Memento& ganttLayout);
    void RestoreGanttRows();
    void RestoreStyle(domain::Object* object, const serialization::Memento& style);
    void RestoreLocationBase(domain::Location* location, const serialization::Memento& memento);
    void RestoreLocation(const serialization::Memento& memento);
    // Destroys the group tasks that received no children.
    void DestroyEmptyGroups();

    // Work sites and task groups (HauloraRestoreWorkSite.cpp).
    void RestoreWorkSiteOfClass(const serialization::Memento& memento, int classNumber);
    void RestoreWorkSite(const serialization::Memento& memento, RestoreWorkSiteOptions options);
    void RestoreDestinationWorkSite(const serialization::Memento& memento);
    void RestoreTaskGroup(const serialization::Memento& memento);
    void ApplyWorkSiteTimes();
    void ApplyStockPiles();

    // Timing tasks of intersections and usage breaks (HauloraRestoreTiming.cpp).
    std::pair<domain::Task*, bool> RestoreVariantTiming(const serialization::Memento& memento);
    void RestoreIntersection(const serialization::Memento& memento);
    void RestoreUsageBreak(const serialization::Memento& memento);

    // Filters (HauloraRestoreFilter.cpp); returns the new filter.
    presentation::Filter* RestoreFilter(const serialization::Memento& memento);

    // Dependencies and milestones (HauloraRestoreDependency.cpp).
    void RestoreDependency(const serialization::Memento& memento);
    void RestoreMilestone(const serialization::Memento& memento);
    void CreateMilestoneTasks();
    void ApplyWorkDayDelays();

    // Actual progress (HauloraRestoreActual.cpp).
    void RestoreTaskActual(const serialization::Memento& memento);
    void RestoreMaterialActual(const serialization::Memento& memento);
    void ApplyActuals();

    // Materials, resources and haul resources (HauloraRestoreMaterial.cpp).
    void RestoreMaterial(const serialization::Memento& memento);
    void RestoreResource(const serialization::Memento& memento);
    void RestoreResourceGroup(const serialization::Memento& memento);
    void RestoreHaulResource(const serialization::Memento& memento);
    void RestoreHaulCapacities();
    void SetMassCurveFactors();

    // Graphics and basic materials (HauloraRestoreGraphics.cpp).
    void RestoreBasicMaterial(const serialization::Memento& memento);
    void RestoreImage(const serialization::Memento& memento);
    void RestorePolygon(const serialization::Memento& memento);
    void RestoreMassCurve(const serialization::Memento& memento);
    void RestoreLocationLayout(const serialization::Memento& memento);

    // Draw orders (HauloraRestoreDrawOrder.cpp).
    void RestoreMaterialDependency(const serialization::Memento& memento);
    void SetMaterialDrawOrder();
    void SetMapViewDrawOrder();

    using UuidHash = boost::hash<boost::uuids::uuid>;

    // The number of the object that a reference read as the id names; 0 when
    // no reference did.
    std::uint64_t ReferencedNumber(const boost::uuids::uuid& objectId) const;
    // Import without the naming of its failures.
    void Convert(serialization::StateManager& stateManager, std::atomic<bool>* cancel);

    // --- Reading state ----------------------------------------------------
    std::string m_path;
    boost::uuids::uuid m_namespace;
    // The numbers of the objects that references named, for errors.
    mutable std::unordered_map<boost::uuids::uuid, std::uint64_t, boost::hash<boost::uuids::uuid>> m_referencedNumbers;
    // The record being converted (0 before the first), for errors.
    std::uint64_t m_recordNumber = 0;
    std::ifstream m_file;
    std::unique_ptr<HauloraInflater> m_inflater;
    // The stored objects of the records the conversion has asked for.
    std::unique_ptr<serialization::Snapshot> m_snapshot;
    // The records read by Import.
    std::unique_ptr<HauloraRecordStore> m_records;
    // When the records were read: the time of their stored objects.
    boost::posix_time::ptime m_readTime;
    // Payload bytes of the field being read.
    std::vector<std::uint8_t> m_buffer;
    // Class id to class number for the classes the conversion knows.
    std::unordered_map<boost::uuids::uuid, int, UuidHash> m_classNumbers;
    // Class number to its derived id.
    std::unordered_map<std::uint32_t, boost::uuids::uuid> m_classIds;
    // Object number to its derived id, by the number's lowest bits: the
    // records many others refer to (styles, fonts) are derived once.
    std::vector<std::pair<std::uint64_t, boost::uuids::uuid>> m_referenceIds;

    // --- Conversion state -------------------------------------------------
    serialization::StateManager* m_stateManager = nullptr;
    // The id of the object of each type made last.
    std::unordered_map<std::type_index, boost::uuids::uuid> m_lastMadeIds;
    domain::Project* m_project = nullptr;
    presentation::Settings* m_settings = nullptr;
    domain::Task* m_notesGroup = nullptr;
    domain::Task* m_imagesGroup = nullptr;
    domain::Task* m_intersectionsGroup = nullptr;
    domain::Task* m_milestonesGroup = nullptr;
    domain::Task* m_usageBreaksGroup = nullptr;
    presentation::Filter* m_notesFilter = nullptr;

    // Filled by the project record.
    std::string m_unitName;
    std::vector<boost::uuids::uuid> m_mapObjects;
    std::vector<boost::uuids::uuid> m_textBoxes;
    std::vector<boost::uuids::uuid> m_mapOrder;
    std::set<boost::uuids::uuid> m_expandedTasks;
    std::vector<boost::uuids::uuid> m_taskRows;
    std::map<boost::uuids::uuid, int> m_emptyRows;

    // Latest finish, earliest start and task of each work site.
    std::vector<std::tuple<date::Date, date::Date, domain::Task*>> m_workSiteTimes;
    // Stockpile days of a work site, after and before its work.
    struct HauloraStockPile {
        domain::Task* task = nullptr;
        int days = 0;
        bool after = false;
        bool before = false;
    };
    std::vector<HauloraStockPile> m_stockPiles;
    // Archived work-site id to the second task made for it.
    std::unordered_map<boost::uuids::uuid, domain::Task*, UuidHash> m_extraTasks;
    // Set the linked tasks' dates on timing tasks once everything else is done.
    std::vector<std::function<void()>> m_deferredActions;
    // Milestone filter to its window (start, finish), in conversion order.
    std::vector<std::tuple<presentation::Filter*, date::Date, date::Date>> m_milestoneWindows;
    // Dependencies whose delay counts work days of the predecessor's calendar.
    std::vector<std::pair<domain::Dependency*, int>> m_workDayDelays;

    // A collected actual-progress entry.
    struct HauloraActual {
        double amount = 0;
        domain::Material* material = nullptr;
        date::Date finish;
        date::Date start;
        bool ownTask = true;
        domain::Task* task = nullptr;
    };
    std::vector<HauloraActual> m_actuals;

    // Unit name to factor, by material.
    std::unordered_map<const domain::Material*, std::map<std::string, double>> m_unitFactors;
    // Capacity, unit name and haul resource, in record order.
    std::vector<std::tuple<double, std::string, domain::HaulResource*>> m_haulCapacities;

    // The font and location style records read so far, by id.
    std::unordered_map<boost::uuids::uuid, HauloraFontValues, UuidHash> m_fonts;
    std::unordered_map<boost::uuids::uuid, HauloraLocationStyle, UuidHash> m_locationStyles;
    // Archived polygon id to the location that took its points.
    std::unordered_map<boost::uuids::uuid, domain::Location*, UuidHash> m_polygonLocations;
    // Delay days, successor and predecessor of each material dependency.
    std::vector<std::tuple<int, domain::Material*, domain::Material*>> m_materialDependencies;
};

} // namespace hl::importexport
