#pragma once

// Passes over every object of a document (restoring, storing) visit the
// objects far from the order they lie in memory. They ask the processor
// for what a later object's step reads while the steps before run, in three
// stages, each reading only what the one before brought into the cache.
// Only hints: nothing changes, and null stands for nothing to ask.

namespace hl::serialization {

class SnapshotObject;
class StateObject;

// Farthest ahead: the live object's own members and its stored state.
void PrefetchObjectHeads(const StateObject* object, const SnapshotObject* stored) noexcept;
// Nearer: the lists of the object's properties and of the stored fields.
void PrefetchObjectLists(const StateObject* object, const SnapshotObject* stored) noexcept;
// Nearest: the properties and the fields themselves.
void PrefetchObjectMembers(const StateObject* object, const SnapshotObject* stored) noexcept;

// What ordering, validating and checking a live object mostly read: its own
// members, before the properties. For passes that read no stored state.
void PrefetchObjectBody(const StateObject* object) noexcept;

} // namespace hl::serialization
