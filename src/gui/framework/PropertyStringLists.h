#pragma once

// Collection-valued properties as lists of texts, one per element, in the
// natural order of names, and the lists users edit read back into them.
// Every "to" function takes the owner (may be null) and the value, and gives
// an empty list for a value of another type; every "from" function writes
// the owner's property as a whole inside the caller's transaction. Texts
// that do not parse are dropped.

#include <QString>
#include <QStringList>

#include <any>
#include <string>
#include <unordered_set>
#include <vector>

namespace hl::domain {
class Material;
class Task;
} // namespace hl::domain

namespace hl::serialization {
class StateObject;
} // namespace hl::serialization

namespace hl::gui {

// The first material, or task, of the open project whose name equals the
// text in natural comparison (case ignored); null when none or no project.
domain::Material* FindMaterialByName(const QString& name);
domain::Task* FindTaskByName(const QString& name);

QStringList ToQStringList(const std::vector<std::string>& texts);
// In the set's own order.
QStringList ToQStringList(const std::unordered_set<std::string>& texts);

// "Name: capacity unit" with the project's decimals.
QStringList CapacitiesToStringList(const serialization::StateObject* owner, const std::any& value);
void CapacitiesFromStringList(serialization::StateObject& owner, const QStringList& texts);
// "Name: amount", shortest.
QStringList MaterialAmountsToStringList(const serialization::StateObject* owner, const std::any& value);
QStringList DestinationsToStringList(const serialization::StateObject* owner, const std::any& value);
QStringList SourcesToStringList(const serialization::StateObject* owner, const std::any& value);
// "(First, second): amount".
QStringList RefiningSourcesToStringList(const serialization::StateObject* owner, const std::any& value);
QStringList MaterialListToStringList(const serialization::StateObject* owner, const std::any& value);
// A task's dependencies by their predecessor task, or a material's
// predecessors with their delays.
QStringList PredecessorsToStringList(const serialization::StateObject* owner, const std::any& value);
QStringList SuccessorsToStringList(const serialization::StateObject* owner, const std::any& value);
// One entry: the number of points.
QStringList CenterlineToStringList(const serialization::StateObject* owner, const std::any& value);
QStringList PolygonToStringList(const serialization::StateObject* owner, const std::any& value);
// One entry: the byte count as a data size ("12 KB").
QStringList DataToStringList(const serialization::StateObject* owner, const std::any& value);
QStringList SubdomainsToStringList(const serialization::StateObject* owner, const std::any& value);
void SubdomainsFromStringList(serialization::StateObject& owner, const QStringList& texts);
// One entry: the comment's plain text.
QStringList CommentToStringList(const serialization::StateObject* owner, const std::any& value);
// The entries joined with "; ". A list that still reads as the comment's
// plain text leaves the comment alone, with its formatting and images.
void CommentFromStringList(serialization::StateObject& owner, const QStringList& texts);
// Finite values with the project's decimals, "..." for +infinity.
QStringList DistanceIntervalsToStringList(const serialization::StateObject* owner, const std::any& value);
// The readable numbers in list order, +infinity after a last "...".
void DistanceIntervalsFromStringList(serialization::StateObject& owner, const QStringList& texts);
// "+Name" for an included, "-Name" for an excluded object ("(None)" for an
// invisible one).
QStringList ObjectFilterToStringList(const serialization::StateObject* owner, const std::any& value);
// The picks of the filter's object filter of the class replaced by the
// named objects: "-" excludes, "+" or no sign includes.
void TaskFilterFromStringList(serialization::StateObject& owner, const QStringList& texts);
void LocationFilterFromStringList(serialization::StateObject& owner, const QStringList& texts);
void MaterialFilterFromStringList(serialization::StateObject& owner, const QStringList& texts);
void HaulFilterFromStringList(serialization::StateObject& owner, const QStringList& texts);
// The task's haul exceptions that its material can haul with.
QStringList HaulExceptionsToStringList(const serialization::StateObject* object, const std::any& value);
void HaulExceptionsFromStringList(serialization::StateObject& task, const QStringList& names);

} // namespace hl::gui
