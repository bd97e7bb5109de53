/*
 * Writes archive records for the tests and imports them into a state manager that belongs to one
 * HauloraImport. The Add functions rest on AddHauloraObject and chain their fields to the record
 * it returns. Apart from the project, whose numbers are fixed, the caller picks the object number,
 * and a function that writes further records takes the numbers after it. Run makes the file and
 * the reader, so lookups by object number work only after it. Save and OpenAndSave write through
 * the same function under the same fixed time, which makes their texts comparable.
 */
#include "HauloraImportFixture.h"

#include "SampleProject.h"

#include "domain/Registration.h"
#include "domain/Task.h"
#include "presentation/Registration.h"
#include "presentation/Settings.h"
#include "serialization/HistoryManager.h"
#include "serialization/ObjectManager.h"
#include "serialization/OutputArchive.h"
#include "serialization/Snapshot.h"
#include "serialization/Transaction.h"
#include "serialization/XmlInputArchive.h"
#include "serialization/XmlOutputArchive.h"

#include <boost/date_time/posix_time/posix_time.hpp>

#include <sstream>
#include <stdexcept>

namespace hl::importexport::test {

namespace {

// Shared by the importing manager and the one that reopens a saved text, so a time taken from
// either manager's clock is the same.
const boost::posix_time::ptime HauloraFixedTime = boost::posix_time::time_from_string("2024-05-01 08:00:00");

// Runs for each import and each reopening, so both registrations must bear being repeated within
// one process.
void RegisterHauloraClasses()
{
    domain::RegisterDomainClasses();
    presentation::RegisterPresentationClasses();
}

std::string SaveHauloraState(const serialization::StateManager& manager)
{
    std::ostringstream out;
    // Name and version are constants here, so they cannot make two saved texts differ.
    serialization::XmlOutputArchive archive(out, "Quorvane Project", "1.0");
    serialization::WriteArchive(archive,
        std::make_unique<const serialization::Snapshot>(manager.GetHistoryManager().GetFullSnapshot()));
    // The text is taken while the archive object still lives, so WriteArchive must have put
    // everything into the stream by now.
    return out.str();
}

} // namespace

std::int64_t HauloraSeconds(const std::string& time)
{
    // No time zone is applied: the text is read as UTC, and "1970-01-02 00:00:00" gives 86400.
    const boost::posix_time::ptime epoch(boost::gregorian::date(1970, 1, 1));
    return (boost::posix_time::time_from_string(time) - epoch).total_seconds();
}

// Field 101 is written even when the description is empty, because the reader refuses a calendar
// record that lacks it. The result is the writer's own record, not a copy, so fields chained to it
// end up in the file.
HauloraRecord& AddHauloraObject(HauloraArchiveWriter& writer, std::uint64_t number, std::uint32_t classNumber,
    const std::string& name, const std::string& description)
{
    return writer.Add(number, classNumber).Text(100, name).Text(101, description);
}

// Map takes raw bytes, so what is encoded here must agree with the two type codes passed along:
// four bytes for the key, eight for the object number.
HauloraRecord& AddHauloraIntRefMap(
    HauloraRecord& record, std::uint32_t field, const std::vector<std::pair<int, std::uint64_t>>& entries)
{
    std::vector<std::pair<HauloraBytes, HauloraBytes>> bytes;
    for (const auto& [key, value] : entries) {
        bytes.emplace_back(HauloraBytes().I32(key), HauloraBytes().U64(value));
    }
    return record.Map(field, HauloraInt32, HauloraReference, bytes);
}

// Uses the numbers 1, 9001 to 9007 and 9100 upwards, one for each column, so a test's own records
// must stay clear of them. A field number has a meaning only within its class: 201 is the client
// in record 1 but the default calendar in record 9006.
void AddHauloraProject(HauloraArchiveWriter& writer, const HauloraProjectRecord& project)
{
    // The project's real name is not in this record but is the name of record 9001, which field
    // 241 refers to.
    AddHauloraObject(writer, 1, 29, "project record", "")
        .Ref(241, 9001)
        .Date(228, HauloraSeconds(project.start))
        .Date(229, HauloraSeconds(project.finish))
        .Text(271, "EUR")
        .Text(275, "m")
        .Int(300, project.firstDayOfWeek)
        .Int(301, 4)
        .Text(201, project.client)
        .Text(202, project.planner)
        .Ref(220, 9002)
        .Ref(245, 9003)
        .Refs(273, project.mapObjects)
        .Ref(262, 9004)
        .Ref(225, 9006);
    AddHauloraObject(writer, 9001, 240, project.name);
    AddHauloraObject(writer, 9002, 241, "m3");
    AddHauloraObject(writer, 9003, 242, "status").Date(213, HauloraSeconds(project.statusStart));

    // The reference is used up by the next statement, before another record is added, so nothing
    // here depends on it outliving a later Add.
    HauloraRecord& layout = AddHauloraObject(writer, 9004, 243, "layout").Refs(209, project.textBoxes).Ref(221, 9005);
    // Without ganttLayout, record 9007 is still written and referred to, but under key 3 instead
    // of 0. The reader then meets a layout map with no entry for key 0, not a dangling reference.
    AddHauloraIntRefMap(layout, 208, project.ganttLayout ? std::vector<std::pair<int, std::uint64_t>> {{0, 9007}}
                                                         : std::vector<std::pair<int, std::uint64_t>> {{3, 9007}});
    std::vector<std::pair<HauloraBytes, HauloraBytes>> order;
    // The pairs are passed on in the given order and with any duplicates, so a test can write an
    // order that is odd on purpose.
    for (const auto& [key, value] : project.mapOrder) {
        order.emplace_back(HauloraBytes().U64(key), HauloraBytes().U64(value));
    }
    AddHauloraObject(writer, 9005, 244, "map order").Map(200, HauloraReference, HauloraReference, order);
    AddHauloraObject(writer, 9006, 245, "calendars").Ref(201, project.defaultCalendar);

    std::vector<std::uint64_t> columns;
    for (std::size_t i = 0; i < project.columns.size(); ++i) {
        const auto& [kind, position, width, visible] = project.columns[i];
        // The number follows the index in the list, not the column's position: the first entry is
        // 9100 and the second 9101, whatever positions they hold.
        const std::uint64_t number = 9100 + i;
        AddHauloraObject(writer, number, 246, "column")
            .Int(200, kind)
            .Int(201, position)
            .Int(202, width)
            .Bool(203, visible);
        columns.push_back(number);
    }
    std::vector<std::pair<HauloraBytes, HauloraBytes>> emptyRows;
    for (const auto& [task, rows] : project.emptyRows) {
        emptyRows.emplace_back(HauloraBytes().U64(task), HauloraBytes().I32(rows));
    }
    // Comes after the loop because field 203 needs the complete list of column numbers.
    AddHauloraObject(writer, 9007, 247, "gantt layout")
        .Refs(200, project.expanded)
        .Refs(201, project.rows)
        .Map(202, HauloraReference, HauloraInt32, emptyRows)
        .Refs(203, columns);
}

void AddHauloraFont(HauloraArchiveWriter& writer, std::uint64_t number, const HauloraFontRecord& font)
{
    AddHauloraObject(writer, number, 210, "font")
        .Text(205, font.family)
        .Int(200, font.size)
        .Bool(201, font.bold)
        .Bool(202, font.italic)
        .Bool(203, font.underline)
        .Bool(204, font.strikeout)
        .UInt(206, font.color);
}

void AddHauloraStyle(HauloraArchiveWriter& writer, std::uint64_t number)
{
    AddHauloraObject(writer, number, 230, "style").UInt(200, 0x00336699).Int(215, 2).Ref(217, number + 1);
    AddHauloraFont(writer, number + 1, {});
}

// Style and font take number + 1 and number + 2, so a group at 50 leaves 53 as the next free
// number.
void AddHauloraTaskGroup(HauloraArchiveWriter& writer, std::uint64_t number, const std::string& name, std::uint64_t parent)
{
    AddHauloraStyle(writer, number + 1);
    AddHauloraObject(writer, number, 9, name)
        .Ref(206, parent)
        .Text(211, "")
        .Ref(223, number + 1)
        .Bool(207, false)
        .Bool(233, false);
}

void AddHauloraUnit(HauloraArchiveWriter& writer, std::uint64_t number, const std::string& name)
{
    AddHauloraObject(writer, number, 241, name);
}

// Only the first of the four doubles follows the argument. The other three keep their values even
// when the work day is not 8 hours long.
std::string HauloraCalendarBlock(double hoursPerWorkDay)
{
    return HauloraBytes().BigI32(14).BigI32(0).F64(hoursPerWorkDay).F64(40).F64(168).F64(2000).Str();
}

// Takes three numbers: a location at 30 has its style at 31 and its font at 32. Field 217 is 0, so
// the location has no parent in the archive and comes to lie under the project's root location.
void AddHauloraPlainLocation(HauloraArchiveWriter& writer, std::uint64_t number, const std::string& name, double opacity)
{
    AddHauloraObject(writer, number, 148, name, "from the archive").Ref(217, 0).Ref(216, number + 1);
    // This style is of another class than the one AddHauloraStyle writes and refers to its font in
    // field 201, not 217, so the two cannot stand in for each other. The colour map is written
    // without entries but still states its key and value types.
    AddHauloraObject(writer, number + 1, 220, "style").Map(202, 7, 6, {}).Double(206, opacity).Ref(201, number + 2);
    AddHauloraFont(writer, number + 2, {});
}

// For a site at 40 with two parts, the style is 41, its font 42, the labels 43, the parts 44 and
// 45 and their places 46 and 47, so 48 is the next free number.
HauloraRecord& AddHauloraWorkSite(HauloraArchiveWriter& writer, std::uint64_t number, std::uint32_t classNumber,
    const std::string& name, const HauloraWorkSiteRecord& site)
{
    std::vector<std::uint64_t> parts;
    for (std::size_t i = 0; i < site.parts.size(); ++i) {
        const HauloraWorkPart& part = site.parts[i];
        const std::uint64_t partNumber = number + 4 + i;
        // All places follow all parts, so the offset includes the number of parts. Leaving it out
        // would give the first place the number of the first part.
        const std::uint64_t placeNumber = number + 4 + site.parts.size() + i;
        AddHauloraObject(writer, partNumber, 240, "part")
            .Date(209, HauloraSeconds(part.start))
            .Date(210, HauloraSeconds(part.finish))
            .Ref(200, placeNumber)
            .Double(306, part.cut)
            .Double(307, part.fill)
            .Double(300, part.other);
        AddHauloraObject(writer, placeNumber, 241, "place")
            .Ref(205, part.location)
            .Double(206, part.startStation)
            .Double(208, part.endStation);
        parts.push_back(partNumber);
    }
    AddHauloraStyle(writer, number + 1);
    std::vector<std::pair<HauloraBytes, HauloraBytes>> labels;
    for (const auto& [view, item] : site.labels) {
        labels.emplace_back(HauloraBytes().I32(view), HauloraBytes().I32(item));
    }
    AddHauloraObject(writer, number + 3, 242, "labels").Map(200, HauloraInt32, HauloraInt32, labels);
    // Added after the records it refers to, so the record handed back is the newest one and the
    // caller can go on chaining fields, such as the reference to the material.
    HauloraRecord& record = AddHauloraObject(writer, number, classNumber, name)
                                .Ref(217, site.parent)
                                .Bool(229, site.lowOrder)
                                .Ref(205, site.calendar)
                                .Refs(200, parts)
                                .Double(318, site.durationFactor)
                                .Ref(202, number + 1)
                                .Text(213, site.comment)
                                .Ref(216, number + 3);
    return AddHauloraIntRefMap(record, 228, site.resources);
}

// Both halves of an entry take eight bytes: the object number and the double.
HauloraRecord& AddHauloraRefDoubleMap(
    HauloraRecord& record, std::uint32_t field, const std::vector<std::pair<std::uint64_t, double>>& entries)
{
    std::vector<std::pair<HauloraBytes, HauloraBytes>> bytes;
    for (const auto& [key, value] : entries) {
        bytes.emplace_back(HauloraBytes().U64(key), HauloraBytes().F64(value));
    }
    return record.Map(field, HauloraReference, HauloraDouble, bytes);
}

// The reverse of AddHauloraIntRefMap: here the reference is the key and the int32 the value, so
// the type codes are swapped as well.
HauloraRecord& AddHauloraRefIntMap(
    HauloraRecord& record, std::uint32_t field, const std::vector<std::pair<std::uint64_t, int>>& entries)
{
    std::vector<std::pair<HauloraBytes, HauloraBytes>> bytes;
    for (const auto& [key, value] : entries) {
        bytes.emplace_back(HauloraBytes().U64(key), HauloraBytes().I32(value));
    }
    return record.Map(field, HauloraReference, HauloraInt32, bytes);
}

HauloraRecord& AddHauloraMaterial(HauloraArchiveWriter& writer, std::uint64_t number, const std::string& name,
    std::uint64_t unit, const std::vector<std::pair<std::uint64_t, double>>& factors,
    const std::vector<std::uint64_t>& usages, const std::vector<std::uint64_t>& outputs)
{
    AddHauloraStyle(writer, number + 1);
    // Usages, outputs and factors are written even when empty, so the reader finds empty lists and
    // an empty map here, not missing fields.
    HauloraRecord& record = AddHauloraObject(writer, number, 48, name)
                                .Ref(210, unit)
                                .Refs(405, usages)
                                .Refs(400, outputs)
                                .Ref(201, number + 1);
    return AddHauloraRefDoubleMap(record, 408, factors);
}

void AddHauloraBasicMaterial(
    HauloraArchiveWriter& writer, std::uint64_t number, const std::string& name, std::uint64_t unit)
{
    AddHauloraStyle(writer, number + 1);
    AddHauloraObject(writer, number, 46, name).Ref(210, unit).Ref(201, number + 1);
}

HauloraImport::HauloraImport()
{
    // The classes are registered before the manager is given the project's class id, as in
    // OpenAndSave.
    RegisterHauloraClasses();
    m_manager = std::make_unique<serialization::StateManager>(domain::Project::ClassId(), false);
    m_manager->SetFixedCurrentTime(HauloraFixedTime);
    // Goes together with the transaction that Run opens around the import.
    m_manager->SetTransactionRequired(true);
}

// Members go in reverse order of declaration: the reader first, then the manager it filled, and
// last the file it read.
HauloraImport::~HauloraImport() = default;

// Replaces the file and the reader but keeps the manager, so a second call would import into the
// state left by the first. Independent imports need a HauloraImport each.
void HauloraImport::Run(const HauloraArchiveWriter& writer, std::atomic<bool>* cancel)
{
    m_file = std::make_unique<HauloraTestFile>(writer);
    m_archive = std::make_unique<HauloraInputArchive>(m_file->Path());
    // One step of the history, as a document records a converted file; a
    // failed conversion is kept as it stopped, for its manager is discarded.
    serialization::Transaction transaction(m_manager->GetTransactionManager());
    try {
        m_archive->Import(*m_manager, cancel);
    } catch (...) {
        transaction.Commit("Failed");
        // Rethrown unchanged, so a test can tell a cancelled import from a damaged archive by the
        // exception's type.
        throw;
    }
    transaction.Commit("Open");
}

domain::Project& HauloraImport::Project()
{
    const auto projects = domain::test::FindObjects<domain::Project>(*m_manager);
    // Two projects are as much an error as none, so a surplus one cannot go unnoticed. Tasks and
    // FindTask pass through here and throw in the same cases.
    if (projects.size() != 1) {
        throw std::runtime_error("no single project");
    }
    return *projects.front();
}

presentation::Settings& HauloraImport::Settings()
{
    const auto settings = domain::test::FindObjects<presentation::Settings>(*m_manager);
    if (settings.size() != 1) {
        throw std::runtime_error("no single settings object");
    }
    return *settings.front();
}

// Groups are listed along with the tasks below them: an archive with a single task note gives
// "Notes" and then the note.
std::vector<domain::Task*> HauloraImport::Tasks()
{
    return Project().GetTasks(true);
}

// Compares the whole name and returns the first match in the order of Tasks, so a second task of
// the same name stays hidden. Null means that none has the name.
domain::Task* HauloraImport::FindTask(const std::string& name)
{
    for (domain::Task* task : Tasks()) {
        if (task->GetName() == name) {
            return task;
        }
    }
    return nullptr;
}

std::string HauloraImport::Save() const
{
    return SaveHauloraState(*m_manager);
}

std::string HauloraImport::OpenAndSave(const std::string& text)
{
    std::istringstream in(text);
    serialization::XmlInputArchive archive(in);
    const std::unique_ptr<serialization::Snapshot> snapshot = archive.ReadSnapshot(text.size());
    // Registered here too, since this static function can be called without any HauloraImport
    // having been made.
    RegisterHauloraClasses();
    // The manager gets a plain pointer to the snapshot, which is declared earlier and therefore
    // outlives it.
    serialization::StateManager manager(domain::Project::ClassId(), snapshot.get(), false);
    manager.SetFixedCurrentTime(HauloraFixedTime);
    return SaveHauloraState(manager);
}

} // namespace hl::importexport::test
