#pragma once

// A topological order of a project's task graph kept from one loop check to
// the next, as labels: every edge leads from a lower label to a higher one.
// Each sum task has one more node, its entry, that the links into it lead
// to and that leads to its children, so that a link is one edge however
// many leaves lie below its successor. A hard link that agrees with the
// order costs one comparison. One that does not searches only the nodes
// ranked between its two ends (as Pearce and Kelly bound it), forward from
// the successor and backward from the predecessor in turn, and moves the
// side that finished first past the other end. The cost of a link thus
// depends on the nodes it reorders, not on the order in which tasks were
// made. The searches walk a copy of the graph's edges kept with the order,
// packed by node, rather than the tasks and links spread over the heap; a
// loop they find is checked against the graph before a link is refused.
//
// A new task takes a label right before its sum task; destroyed tasks and
// links leave the order valid, and their edges leave the copy. Moves in the
// tree, and tasks and links restored (undo, redo, open) or copied, leave it
// stale: it is made anew from the whole graph when a check next needs it.

#include <cstddef>

namespace hl::domain {

class Project;
class Task;

namespace task_order {

// What a kept order answers for a link.
enum class LinkFit {
    // No loop: the order now also agrees with the link.
    Fits,
    ClosesLoop,
    // The order does not know one of the tasks; a plain walk must answer.
    Unknown,
};

// Whether this thread keeps an order of the project that is up to date,
// making one when it is worth it (see the source).
bool HasOrderOf(const Project& project);
// For the order HasOrderOf found: whether a hard link from the predecessor
// to the successor fits, making it fit when it closes no loop.
LinkFit FitLink(const Task& predecessor, const Task& successor);
// Counts the tasks a plain walk visited while the order was stale.
void CountPlainWalk(std::size_t tasks);
// To be called once each time a link becomes an edge of the graph (made
// hard after its check) and each time one stops being one (destroyed or
// made soft), so that the edges kept with the order follow the graph.
void NoteHardLinkAdded(const Task& predecessor, const Task& successor);
void NoteHardLinkRemoved(const Task& predecessor, const Task& successor);

} // namespace task_order

} // namespace hl::domain
